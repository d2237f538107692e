// The periodic update of many targets (trail and recorder offer, half of
// them recording to track files), and Hakefjord's VDM stream decoded and
// copied into targets kept by MMSI, in messages per second beside gpsd's
// gpsdecode on the same sentences. Ratios close the output.
#include <benchmark/benchmark.h>

#include "AisTestSupport.h"
#include "BenchMain.h"
#include "objects/Track.h"
#include "traffic/Ais.h"
#include "traffic/Target.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <vector>

namespace {

QString HakefjordLog()
{
    return bench::DataRoot() + QStringLiteral("/nmea/raw/Hakefjord.log");
}

// 5,000 targets under way; every other one records with a 1-s rule.
void UpdateTargets(benchmark::State& state, bool recording)
{
    constexpr int count = 5000;
    QTemporaryDir dir;
    std::vector<std::unique_ptr<Target>> targets;
    for (int i = 0; i < count; ++i) {
        auto t = std::make_unique<Target>(QStringLiteral("T%1").arg(i), QString(), QString(), QString(),
                                          57.0 + i * 1e-4, 11.0, 45.0, 8.0, 50, 1, 'N');
        if (recording && i % 2 == 0) {
            auto* track = new Track(dir.filePath(QStringLiteral("t%1.trk").arg(i)));
            track->SetTimeInterval(1);
            track->SetMaxRecords(1000000);
            t->Recorder().Attach(track);
        }
        targets.push_back(std::move(t));
    }
    double step = 0.0;
    for (auto _ : state) {
        step += 1e-5;
        for (auto& t : targets) {
            double lat = 0.0;
            double lon = 0.0;
            t->GetPositionDegrees(lat, lon);
            t->SetPosition(lat + 1e-5, lon + 1e-5);
            benchmark::DoNotOptimize(t->UpdateTrail(0.5));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * count);
}

void BM_UpdateTargetsHalfRecording(benchmark::State& state)
{
    UpdateTargets(state, true);
}
BENCHMARK(BM_UpdateTargetsHalfRecording)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdateTargetsNoneRecording(benchmark::State& state)
{
    UpdateTargets(state, false);
}
BENCHMARK(BM_UpdateTargetsNoneRecording)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<aistest::LogPayload> VdmPayloads()
{
    std::vector<aistest::LogPayload> vdm;
    for (aistest::LogPayload& p : aistest::ReadLogPayloads(HakefjordLog()))
        if (!p.own)
            vdm.push_back(std::move(p));
    return vdm;
}

void BM_HakefjordDecodeAndCopy(benchmark::State& state)
{
    const std::vector<aistest::LogPayload> payloads = VdmPayloads();
    if (payloads.empty()) {
        state.SkipWithError("Hakefjord.log not found (VELMORA_TEST_DATA)");
        return;
    }
    for (auto _ : state) {
        std::map<std::uint32_t, std::unique_ptr<Target>> targets;
        for (const aistest::LogPayload& p : payloads) {
            const auto message = Ais::DecodeMessage(p.payload.c_str(), static_cast<int>(p.payload.size()),
                                                    std::max(p.fillBits, 0));
            Target scratch;
            if (!message || !Ais::UpdateTarget(message.get(), &scratch))
                continue;
            auto it = targets.find(scratch.Mmsi);
            if (it == targets.end()) {
                if (!Target::ReportCreatesTarget(scratch, message->MessageId))
                    continue;
                it = targets.emplace(scratch.Mmsi, std::make_unique<Target>()).first;
            }
            it->second->TakeAisReport(scratch, message->MessageId);
        }
        benchmark::DoNotOptimize(targets.size());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * payloads.size()));
}
BENCHMARK(BM_HakefjordDecodeAndCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

// The VDM sentences of the log alone, for gpsdecode's standard input.
QString VdmSentencesFile(QTemporaryDir& dir)
{
    QFile in(HakefjordLog());
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray text;
    while (!in.atEnd()) {
        const QByteArray line = in.readLine().trimmed();
        if (line.contains("VDM,"))
            text += line + "\r\n";
    }
    const QString path = dir.filePath(QStringLiteral("hakefjord.aivdm"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(text) < 0)
        return {};
    return path;
}

void BM_GpsdecodeHakefjord(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.isValid() ? VdmSentencesFile(dir) : QString();
    bench::RunToolOnFile(state, "gpsdecode", "gpsd-clients", path, static_cast<std::int64_t>(VdmPayloads().size()));
}
BENCHMARK(BM_GpsdecodeHakefjord)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        reporter.PrintRatio("Hakefjord VDM decoded into targets", "BM_HakefjordDecodeAndCopy/real_time",
                            "BM_GpsdecodeHakefjord/real_time", "gpsdecode", "messages/s");
        reporter.PrintRatio("5,000 targets updated, half recording against none", "BM_UpdateTargetsHalfRecording/real_time",
                            "BM_UpdateTargetsNoneRecording/real_time", "none recording", "targets/s");
    });
}
