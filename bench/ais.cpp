// AIS decoding: one million real payloads, 80 % position reports (ids 1, 3
// and 18) and 20 % static data (ids 5 and 24), in messages per second, as
// bare payloads and as the VDM sentences that carry them, read from a file
// through the input path; beside the sentences, gpsd's gpsdecode decoding the
// same file, its process start (timed on an empty input in the same run)
// taken from its figure, both timed by their CPU time in user mode.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "SentenceInput.h"
#include "links/Sentence.h"
#include "traffic/Ais.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Payload
{
    const char* text;
    int fillBits;
};

// Real payloads from public sample feeds (gpsd's and pyais's test data).
const Payload PositionReports[] = {
    {"15RTgt0PAso;90TKcjM8h6g208CQ", 0}, {"16SteH0P00Jt63hHaa6SagvJ087r", 0},
    {"13aIkM@P00PJ@qPNL=e@0?wJ28JO", 0}, {"133sVfPP00PD>hRMDH@jNOvN20S8", 0},
    {"38Id705000rRVJhE7cl9n;160000", 0}, {"33P;Tw0tjBQO22:E7dm66DrB20UP", 0},
    {"35VwAv0300QcEQ`EGcpN40jD0PUQ", 0}, {"B52K>;h00Fc>jpUlNV@ikwpUoP06", 0},
    {"B52KB8h006fu`Q6:g1McCwb5oP06", 0}, {"B5O6hr00<veEKmUaMFdEow`UWP06", 0},
};
const Payload StaticData[] = {
    {"55?MbV02;H;s<HtKR20EHE:0@T4@Dn2222222216L961O5Gf0NSQEp6ClRp888888888880", 2},
    {"53aDpaT000010;CKKB0h4Q8TpLDr222222222216<P:656rd07Tai0CKk5hDQ1C`8888880", 2},
    {"542M92h00001@<7;?G0PD4i@R0<tqA8tj37>220o0h:2240Ht5000000000000000000000", 2},
    {"H42O55i18tMET00000000000000", 2}, {"H42O55lti4hhhilD3nink000?050", 0},
    {"H7lca<@P5<qE9w3F22222222220", 2}, {"H7lca<DlPPPPPPPI4koloP1h>550", 0},
};

struct Prepared
{
    const char* text;
    int length;
    int fillBits;
};

std::vector<Prepared> MillionPayloads()
{
    constexpr int count = 1000000;
    std::vector<Prepared> all;
    all.reserve(count);
    const int positions = static_cast<int>(std::size(PositionReports));
    const int statics = static_cast<int>(std::size(StaticData));
    for (int i = 0; i < count; ++i) {
        const Payload& p = i % 5 == 4 ? StaticData[(i / 5) % statics] : PositionReports[i % positions];
        all.push_back({p.text, static_cast<int>(std::strlen(p.text)), p.fillBits});
    }
    return all;
}

void BM_AisDecodeMillion(benchmark::State& state)
{
    const std::vector<Prepared> payloads = MillionPayloads();
    for (auto _ : state) {
        std::size_t decoded = 0;
        for (const Prepared& p : payloads) {
            const auto message = Ais::DecodeMessage(p.text, p.length, p.fillBits);
            decoded += message != nullptr;
            benchmark::DoNotOptimize(message.get());
        }
        if (decoded != payloads.size()) {
            state.SkipWithError("a payload failed to decode");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(payloads.size()));
    state.counters["messages_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(payloads.size()),
        benchmark::Counter::kIsRate);
}

BENCHMARK(BM_AisDecodeMillion)->Unit(benchmark::kMillisecond)->UseRealTime();

// "!AIVDM,...*hh" with its checksum and CR LF.
std::string Sentence(int count, int number, const std::string& sequence, const std::string& payload,
                     int fillBits)
{
    const std::string body = "AIVDM," + std::to_string(count) + "," + std::to_string(number) + "," +
                             sequence + ",A," + payload + "," + std::to_string(fillBits);
    return "!" + body + "*" + NmeaChecksum(body) + "\r\n";
}

// The same million payloads as sentences of at most 60 payload characters,
// each ended by CR LF as a port hands it over, in a file that ours and
// gpsdecode both read.
QString MillionSentencesFile(QTemporaryDir& dir)
{
    std::string text;
    int sequence = 0;
    for (const Prepared& p : MillionPayloads()) {
        const std::string payload(p.text, static_cast<std::size_t>(p.length));
        if (payload.size() <= 60) {
            text += Sentence(1, 1, "", payload, p.fillBits);
        } else {
            const std::string id = std::to_string(sequence);
            sequence = (sequence + 1) % 10;
            text += Sentence(2, 1, id, payload.substr(0, 60), 0);
            text += Sentence(2, 2, id, payload.substr(60), p.fillBits);
        }
    }
    const QString path = dir.filePath(QStringLiteral("million.aivdm"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.data(), static_cast<qint64>(text.size())) < 0)
        return {};
    return path;
}

const QString& MillionSentences()
{
    static QTemporaryDir dir;
    static const QString path = dir.isValid() ? MillionSentencesFile(dir) : QString();
    return path;
}

void BM_AisSentencesMillion(benchmark::State& state)
{
    const QString& path = MillionSentences();
    if (path.isEmpty()) {
        state.SkipWithError("sentences not made");
        return;
    }
    Nmea nmea;
    std::size_t decoded = 0;
    bench::DecodeAisForOwner(nmea, decoded);
    bench::TimeUserCpu(state, [&] { bench::DispatchFile(nmea, path.toStdString()); });
    if (decoded != static_cast<std::size_t>(state.iterations()) * 1000000)
        state.SkipWithError("a message failed to decode");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000000);
}
BENCHMARK(BM_AisSentencesMillion)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_GpsdecodeMillion(benchmark::State& state)
{
    bench::RunGpsdecode(state, MillionSentences(), 1000000);
}
BENCHMARK(BM_GpsdecodeMillion)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_GpsdecodeStart(benchmark::State& state)
{
    bench::RunGpsdecodeStart(state);
}
BENCHMARK(BM_GpsdecodeStart)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        reporter.PrintRatioWithoutStart("AIS sentences to decoded messages (1M messages)",
                                        "BM_AisSentencesMillion/manual_time", "BM_GpsdecodeMillion/manual_time",
                                        "BM_GpsdecodeStart/manual_time", "gpsdecode");
    });
}
