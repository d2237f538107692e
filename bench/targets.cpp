// The periodic update of many targets (trail and recorder offer, half of
// them recording to track files); Hakefjord's VDM stream read from a file
// through the program's input path into its target list, beside the same
// stream decoded alone and gpsd's gpsdecode decoding the same file (both
// timed by their CPU time in user mode, gpsdecode's start taken away); and
// the program's own intake of a busy AIS channel:
// one second of reports from 500, 5,000 and 20,000 vessels taken through the
// read thread's recognition, the NMEA input object and its events into the
// program's target list, beside the floor of reading the same sentences into
// memory. Ratios close the output.
#include <benchmark/benchmark.h>

#include "AisTestSupport.h"
#include "BenchMain.h"
#include "SentenceInput.h"
#include "links/Nmea.h"
#include "links/Rthread.h"
#include "objects/Track.h"
#include "shell/Globals.h"
#include "shell/NmeaEvents.h"
#include "traffic/Ais.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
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

// ---- the intake of a busy AIS channel

// One second of a busy channel as a receiver writes it: a position report
// from each of n vessels (moving a little each second) and static data from
// one in thirty of them, each line with its CR LF.
std::string SecondOfReports(int n, int second)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(n) * 52);
    for (int i = 0; i < n; ++i) {
        const std::uint32_t mmsi = 710000000u + static_cast<std::uint32_t>(i);
        const double lat = -23.0 + 0.5 * std::sin(i * 0.37) + second * 1e-5;
        const double lon = -43.0 + 0.5 * std::cos(i * 0.71) + second * 1e-5;
        text += aistest::PositionReport(mmsi, lat, lon) + "\r\n";
        if ((i + second) % 30 == 0)
            text += aistest::StaticData(mmsi, "NAVIO " + std::to_string(i)) + "\r\n";
    }
    return text;
}

class Port final : public NmeaEventsPort
{
public:
    explicit Port(GeoCanvas& view) : view_(view) {}
    GeoCanvas* ActiveCanvas() override { return &view_; }
    void MarkChartWindows() override {}

private:
    GeoCanvas& view_;
};

// The program's path from completed lines to its target list: what the read
// thread does with each line, then the input object and its events on the
// user-interface thread.
struct Intake {
    Intake()
    {
        nmea.SetHandler([this](int code, const SentenceEvent& e) { return events.OnNmeaEvent(code, e); });
        nmea.Subscribe(NMEA_DATA);
    }
    ~Intake() { view.ClearTargets(); }
    // The lines of text, as the reader completes them; returns the sentences taken.
    int Take(const std::string& text)
    {
        int taken = 0;
        std::size_t from = 0;
        SentenceEvent event;
        event.portName = kPort;
        while (from < text.size()) {
            const std::size_t end = text.find('\n', from);
            line.assign(text, from, end - from + 1);
            from = end + 1;
            taken += bench::TakeLine(nmea, line, event);
        }
        return taken;
    }
    static constexpr const char* kPort = "/dev/ttyS0";
    ViewServices services;
    GeoCanvas view{services};
    Port port{view};
    Nmea nmea;
    NmeaEvents events{nmea, port};
    std::string line;
};

// One second of reports for n listed vessels.
void BM_IntakeOneSecond(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string seconds[2] = {SecondOfReports(n, 1), SecondOfReports(n, 2)};
    Intake intake;
    intake.Take(SecondOfReports(n, 0));
    if (TargetList.Count() != n) {
        state.SkipWithError("the first second did not list every vessel");
        return;
    }
    int second = 0;
    std::int64_t sentences = 0;
    for (auto _ : state)
        sentences += intake.Take(seconds[second++ & 1]);
    if (TargetList.Count() != n)
        state.SkipWithError("a report made a second target");
    state.SetItemsProcessed(sentences);
}
BENCHMARK(BM_IntakeOneSecond)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first second: every vessel is new and becomes a target.
void BM_IntakeFirstSecond(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string first = SecondOfReports(n, 0);
    Intake intake;
    for (auto _ : state) {
        state.PauseTiming();
        intake.view.ClearTargets();
        state.ResumeTiming();
        intake.Take(first);
    }
    if (TargetList.Count() != n)
        state.SkipWithError("not every vessel was listed");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * n);
}
BENCHMARK(BM_IntakeFirstSecond)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// New vessels joining a list of n: the first reports of 500 vessels not yet
// listed, each becoming a target. The time per new target is the same at
// every n when creating one does not grow with the list.
void BM_NewTargetsBeside(benchmark::State& state)
{
    constexpr int kNew = 500;
    const int n = static_cast<int>(state.range(0));
    std::string fresh;
    for (int i = 0; i < kNew; ++i) {
        const std::uint32_t mmsi = 720000000u + static_cast<std::uint32_t>(i);
        fresh += aistest::PositionReport(mmsi, -23.0 + 1e-4 * i, -43.0 - 1e-4 * i) + "\r\n";
    }
    const std::string known = aistest::PositionReport(710000000u, -23.0, -43.0) + "\r\n";
    Intake intake;
    intake.Take(SecondOfReports(n, 0));
    if (TargetList.Count() != n) {
        state.SkipWithError("the first second did not list every vessel");
        return;
    }
    for (auto _ : state) {
        intake.Take(fresh);
        state.PauseTiming();
        if (TargetList.Count() != n + kNew)
            state.SkipWithError("not every new vessel was listed");
        while (TargetList.Count() > n)
            intake.view.RemoveTarget(TargetList.Count() - 1);
        // a report of a listed vessel: the index by identifier, made again
        // after the removals, is ready before the clock runs
        intake.Take(known);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kNew);
}
BENCHMARK(BM_NewTargetsBeside)->Arg(500)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same second's sentences read into memory, line by line,
// without the program's work.
void BM_IntakeFloor(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string text = SecondOfReports(n, 1);
    std::vector<std::string> lines;
    for (auto _ : state) {
        lines.clear();
        std::size_t from = 0;
        while (from < text.size()) {
            const std::size_t end = text.find('\n', from);
            lines.emplace_back(text, from, end - from + 1);
            from = end + 1;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lines.size()));
}
BENCHMARK(BM_IntakeFloor)->Arg(500)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Hakefjord's VDM stream

struct VdmFile {
    QString path;
    std::int64_t lines = 0;
};

// The VDM sentences of the log alone, in a file that ours and gpsdecode read.
const VdmFile& HakefjordVdm()
{
    static QTemporaryDir dir;
    static const VdmFile file = [] {
        VdmFile f;
        QFile in(HakefjordLog());
        if (!dir.isValid() || !in.open(QIODevice::ReadOnly))
            return f;
        QByteArray text;
        while (!in.atEnd()) {
            const QByteArray line = in.readLine().trimmed();
            if (line.contains("VDM,")) {
                text += line + "\r\n";
                ++f.lines;
            }
        }
        const QString path = dir.filePath(QStringLiteral("hakefjord.aivdm"));
        QFile out(path);
        if (f.lines > 0 && out.open(QIODevice::WriteOnly) && out.write(text) == text.size())
            f.path = path;
        return f;
    }();
    return file;
}

bool Found(benchmark::State& state, const VdmFile& in)
{
    if (in.path.isEmpty())
        state.SkipWithError("Hakefjord.log not found (VELMORA_TEST_DATA)");
    return !in.path.isEmpty();
}

// The file through the program's input path into its target list, each pass
// from an empty list: every vessel of the log becomes a target.
void BM_HakefjordIntoTargets(benchmark::State& state)
{
    const VdmFile& in = HakefjordVdm();
    if (!Found(state, in))
        return;
    Intake intake;
    long taken = 0;
    bench::TimeUserCpu(
        state, [&] { taken += bench::DispatchFile(intake.nmea, in.path.toStdString(), Intake::kPort); },
        [&] { intake.view.ClearTargets(); });
    if (taken != state.iterations() * in.lines || TargetList.Count() == 0)
        state.SkipWithError("a sentence was not taken or no target listed");
    state.counters["targets"] = TargetList.Count();
    state.SetItemsProcessed(state.iterations() * in.lines);
}
BENCHMARK(BM_HakefjordIntoTargets)->Unit(benchmark::kMillisecond)->UseManualTime();

// The same decoded only, as gpsdecode decodes them.
void BM_HakefjordDecode(benchmark::State& state)
{
    const VdmFile& in = HakefjordVdm();
    if (!Found(state, in))
        return;
    Nmea nmea;
    std::size_t decoded = 0;
    bench::DecodeAisForOwner(nmea, decoded);
    bench::TimeUserCpu(state, [&] { bench::DispatchFile(nmea, in.path.toStdString()); });
    state.counters["decoded"] = static_cast<double>(decoded) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * in.lines);
}
BENCHMARK(BM_HakefjordDecode)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_GpsdecodeHakefjord(benchmark::State& state)
{
    bench::RunGpsdecode(state, HakefjordVdm().path, HakefjordVdm().lines);
}
BENCHMARK(BM_GpsdecodeHakefjord)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_GpsdecodeStart(benchmark::State& state)
{
    bench::RunGpsdecodeStart(state);
}
BENCHMARK(BM_GpsdecodeStart)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    // a program folder as the program has it: new targets read their symbol there
    QTemporaryDir home;
    QFile::copy(QStringLiteral(VELMORA_SOURCE_DIR "/resources/symbols.ini"), home.filePath(QStringLiteral("symbols.ini")));
    // a program folder's symbols file is older than the few seconds within
    // which a change may not show in its time stamps: only then is it read once
    std::this_thread::sleep_for(std::chrono::milliseconds(3500));
    qputenv("VELMORA_HOME", home.path().toLocal8Bit());
    return bench::RunBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        for (const char* n : {"500", "5000", "20000"}) {
            const std::string what = std::string("One second of AIS reports, ") + n + " targets";
            reporter.PrintFloorRatio(what.c_str(), std::string("BM_IntakeOneSecond/") + n + "/real_time",
                                     std::string("BM_IntakeFloor/") + n + "/real_time", "reading them",
                                     "5,000: 50 ms; 20,000: 200 ms");
        }
        for (const char* n : {"500", "5000", "20000"}) {
            const std::string what = std::string("First second (every target new), ") + n + " targets";
            reporter.PrintFloorRatio(what.c_str(), std::string("BM_IntakeFirstSecond/") + n + "/real_time",
                                     std::string("BM_IntakeFloor/") + n + "/real_time", "reading them",
                                     "time per target the same at every count");
        }
        reporter.PrintRatio("500 new targets beside 20,000 against beside 500", "BM_NewTargetsBeside/20000/real_time",
                            "BM_NewTargetsBeside/500/real_time", "beside 500", "new targets/s");
        reporter.PrintRatioWithoutStart("Hakefjord VDM decoded", "BM_HakefjordDecode/manual_time",
                                        "BM_GpsdecodeHakefjord/manual_time", "BM_GpsdecodeStart/manual_time",
                                        "gpsdecode");
        reporter.PrintRatio("Hakefjord VDM into the target list against decoded alone",
                            "BM_HakefjordIntoTargets/manual_time", "BM_HakefjordDecode/manual_time",
                            "decoded alone", "messages/s");
        reporter.PrintRatio("5,000 targets updated, half recording against none", "BM_UpdateTargetsHalfRecording/real_time",
                            "BM_UpdateTargetsNoneRecording/real_time", "none recording", "targets/s");
    });
}
