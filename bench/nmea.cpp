// Instrument input, in lines per second:
//   - recognition and parsing of every line of Hakefjord.log (a real sailing
//     session: fixes, depths, headings, AIS, routes) through the input
//     object, as the read thread hands them over, with every complete AIS
//     message decoded as its owner would;
//   - the same for its AIS lines alone, beside gpsd's gpsdecode on them
//     (gpsdecode decodes AIS only);
//   - the AIS sentences of gpsd's sample.aivdm repeated to a million lines,
//     from sentence to decoded message (recognition with the checksum,
//     fragment assembly, payload decoding), beside gpsdecode on them.
// Beside gpsdecode, ours reads the same file as the read thread reads a port
// and gpsdecode reads it from its standard input, a process per pass, writing
// nothing; its start, timed on an empty input in the same run, is taken from
// its figure. Both are timed by their CPU time in user mode.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "SentenceInput.h"
#include "ReceiverLog.h"
#include "links/Nmea.h"
#include "links/Sentence.h"
#include "traffic/Ais.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

struct Input
{
    QString path;                  // the file gpsdecode reads
    std::vector<std::string> lines;  // the same lines, each ended by CR LF
};

QTemporaryDir& Scratch()
{
    static QTemporaryDir dir;
    return dir;
}

const Input& Hakefjord()
{
    static const Input input = [] {
        Input in;
        in.path = QDir(bench::DataRoot()).filePath(QStringLiteral("nmea/raw/Hakefjord.log"));
        for (std::string& l : ReceiverLogLines(in.path))
            in.lines.push_back(l + "\r\n");
        return in;
    }();
    return input;
}

// sample.aivdm's sentences, the whole file repeated until a million lines,
// so that every multi-sentence message stays whole; also written to a file.
const Input& MillionAis()
{
    static const Input input = [] {
        Input in;
        const std::vector<std::string> sample =
            ReceiverLogLines(QDir(bench::DataRoot()).filePath(QStringLiteral("ais/gpsd/sample.aivdm")));
        if (sample.empty() || !Scratch().isValid())
            return in;
        std::string text;
        while (in.lines.size() < 1000000) {
            for (const std::string& l : sample) {
                in.lines.push_back(l + "\r\n");
                text += l + "\r\n";
            }
        }
        in.path = Scratch().filePath(QStringLiteral("million.aivdm"));
        QFile f(in.path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), static_cast<qint64>(text.size())) < 0)
            in.path.clear();
        return in;
    }();
    return input;
}

// Hakefjord.log's AIS sentences alone, the lines gpsdecode decodes; also
// written to a file.
const Input& HakefjordAis()
{
    static const Input input = [] {
        Input in;
        std::string text;
        for (const std::string& l : Hakefjord().lines) {
            if (l.find("VDM,") == std::string::npos && l.find("VDO,") == std::string::npos)
                continue;
            in.lines.push_back(l);
            text += l;
        }
        if (in.lines.empty() || !Scratch().isValid())
            return in;
        in.path = Scratch().filePath(QStringLiteral("hakefjord.aivdm"));
        QFile f(in.path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), static_cast<qint64>(text.size())) < 0)
            in.path.clear();
        return in;
    }();
    return input;
}

using bench::DecodeAisForOwner;
using bench::Dispatch;

// The lines through the input object, AIS messages decoded.
void RecogniseAndParse(benchmark::State& state, const Input& in)
{
    if (in.lines.empty()) {
        state.SkipWithError("input not found under VELMORA_TEST_DATA");
        return;
    }
    Nmea nmea;
    std::size_t decoded = 0;
    DecodeAisForOwner(nmea, decoded);
    std::size_t events = 0;
    for (auto _ : state)
        events += Dispatch(nmea, in.lines);
    benchmark::DoNotOptimize(events);
    state.counters["decoded"] = static_cast<double>(decoded) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.lines.size()));
}

void BM_RecogniseAndParseHakefjord(benchmark::State& state)
{
    RecogniseAndParse(state, Hakefjord());
}
BENCHMARK(BM_RecogniseAndParseHakefjord)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same from the file gpsdecode reads, as the read thread reads a port,
// timed as gpsdecode is.
void RecogniseAndParseFile(benchmark::State& state, const Input& in)
{
    if (in.lines.empty() || in.path.isEmpty()) {
        state.SkipWithError("input not found under VELMORA_TEST_DATA");
        return;
    }
    Nmea nmea;
    std::size_t decoded = 0;
    DecodeAisForOwner(nmea, decoded);
    long events = 0;
    bench::TimeUserCpu(state, [&] { events += bench::DispatchFile(nmea, in.path.toStdString()); });
    if (events <= 0)
        state.SkipWithError("the file was not read");
    state.counters["decoded"] = static_cast<double>(decoded) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.lines.size()));
}

void BM_HakefjordAis(benchmark::State& state)
{
    RecogniseAndParseFile(state, HakefjordAis());
}
BENCHMARK(BM_HakefjordAis)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_AisSentenceToMessage(benchmark::State& state)
{
    RecogniseAndParseFile(state, MillionAis());
}
BENCHMARK(BM_AisSentenceToMessage)->Unit(benchmark::kMillisecond)->UseManualTime();

void RunGpsdecode(benchmark::State& state, const Input& in)
{
    bench::RunGpsdecode(state, in.lines.empty() ? QString() : in.path, static_cast<std::int64_t>(in.lines.size()));
}

void BM_GpsdecodeHakefjordAis(benchmark::State& state)
{
    RunGpsdecode(state, HakefjordAis());
}
BENCHMARK(BM_GpsdecodeHakefjordAis)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_GpsdecodeAis(benchmark::State& state)
{
    RunGpsdecode(state, MillionAis());
}
BENCHMARK(BM_GpsdecodeAis)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_GpsdecodeStart(benchmark::State& state)
{
    bench::RunGpsdecodeStart(state);
}
BENCHMARK(BM_GpsdecodeStart)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        reporter.PrintRatioWithoutStart("Hakefjord.log's AIS lines, sentence to decoded message",
                                        "BM_HakefjordAis/manual_time", "BM_GpsdecodeHakefjordAis/manual_time",
                                        "BM_GpsdecodeStart/manual_time", "gpsdecode");
        reporter.PrintRatioWithoutStart("AIS sentence to decoded message (1M lines)",
                                        "BM_AisSentenceToMessage/manual_time", "BM_GpsdecodeAis/manual_time",
                                        "BM_GpsdecodeStart/manual_time", "gpsdecode");
    });
}
