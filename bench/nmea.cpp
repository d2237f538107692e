// Instrument input, in lines per second, each beside gpsd's gpsdecode on the
// same input in the same run:
//   - recognition and parsing of every line of Hakefjord.log (a real sailing
//     session: fixes, depths, headings, AIS, routes) through the input
//     object, as the read thread hands them over, with every complete AIS
//     message decoded as its owner would (gpsdecode decodes them too);
//   - the AIS sentences of gpsd's sample.aivdm repeated to a million lines,
//     from sentence to decoded message (recognition with the checksum,
//     fragment assembly, payload decoding).
// gpsdecode reads the same file from its standard input; its figure includes
// starting the process once per pass. The ratios ours / gpsdecode close the
// output.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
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
                text += l + "\n";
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

// One pass of the lines through recognition and the input object.
std::size_t Dispatch(Nmea& nmea, const std::vector<std::string>& lines)
{
    std::size_t events = 0;
    SentenceEvent event;
    for (const std::string& line : lines) {
        const LineRecognition r = RecogniseLine(line);
        if (r.verdict != LineVerdict::Sentence)
            continue;
        event.kind = r.kind;
        event.text.assign(line, r.textStart);
        nmea.OnPortMessage(NMEA_DATA, event);
        ++events;
    }
    return events;
}

// Decodes every complete AIS message the input object hands its owner, as
// the main window does; counts those that decode.
void DecodeAisForOwner(Nmea& nmea, std::size_t& decoded)
{
    nmea.Subscribe(NMEA_DATA);
    nmea.SetHandler([&nmea, &decoded](int, const SentenceEvent& e) {
        if (e.kind == KIND_VDM
            && Ais::DecodeMessage(nmea.VdmPayload.data(), static_cast<int>(nmea.VdmPayload.size()),
                                  nmea.VdmFillBits))
            ++decoded;
        return 1;
    });
}

void BM_RecogniseAndParseHakefjord(benchmark::State& state)
{
    const Input& in = Hakefjord();
    if (in.lines.empty()) {
        state.SkipWithError("Hakefjord.log not found under VELMORA_TEST_DATA");
        return;
    }
    Nmea nmea;
    std::size_t events = 0;
    std::size_t decoded = 0;
    DecodeAisForOwner(nmea, decoded);
    for (auto _ : state)
        events += Dispatch(nmea, in.lines);
    benchmark::DoNotOptimize(events);
    state.counters["decoded"] = static_cast<double>(decoded) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.lines.size()));
}
BENCHMARK(BM_RecogniseAndParseHakefjord)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AisSentenceToMessage(benchmark::State& state)
{
    const Input& in = MillionAis();
    if (in.lines.empty()) {
        state.SkipWithError("ais/gpsd/sample.aivdm not found under VELMORA_TEST_DATA");
        return;
    }
    Nmea nmea;
    std::size_t decoded = 0;
    DecodeAisForOwner(nmea, decoded);
    for (auto _ : state)
        Dispatch(nmea, in.lines);
    benchmark::DoNotOptimize(decoded);
    state.counters["decoded"] = static_cast<double>(decoded) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * in.lines.size()));
}
BENCHMARK(BM_AisSentenceToMessage)->Unit(benchmark::kMillisecond)->UseRealTime();

// gpsdecode on the same file, one process per pass.
void RunGpsdecode(benchmark::State& state, const Input& in)
{
    bench::RunToolOnFile(state, "gpsdecode", "gpsd-clients", in.lines.empty() ? QString() : in.path,
                         static_cast<std::int64_t>(in.lines.size()));
}

void BM_GpsdecodeHakefjord(benchmark::State& state)
{
    RunGpsdecode(state, Hakefjord());
}
BENCHMARK(BM_GpsdecodeHakefjord)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GpsdecodeAis(benchmark::State& state)
{
    RunGpsdecode(state, MillionAis());
}
BENCHMARK(BM_GpsdecodeAis)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        reporter.PrintRatio("Hakefjord.log recognition and parsing", "BM_RecogniseAndParseHakefjord/real_time",
                            "BM_GpsdecodeHakefjord/real_time", "gpsdecode", "lines/s");
        reporter.PrintRatio("AIS sentence to decoded message (1M lines)", "BM_AisSentenceToMessage/real_time",
                            "BM_GpsdecodeAis/real_time", "gpsdecode", "lines/s");
    });
}
