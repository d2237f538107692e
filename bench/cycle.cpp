// One update of the navigation cycle with 5,000 AIS targets under way, a
// chart window's view, a GPS fix to apply and a destination to steer to:
// dead reckoning, trails, alarm check, fix, track offers, chart following,
// navigation values, arrival and the silent-target pass. With armed target
// zones as well, at two fleet sizes and two zone counts, so that the growth
// of the update with each shows.
#include <benchmark/benchmark.h>

#include "ClockDouble.h"
#include "BenchMain.h"
#include "StarRing.h"
#include "links/Nmea.h"
#include "links/Sentence.h"
#include "objects/Zone.h"
#include "objects/Waypoint.h"
#include "shell/Globals.h"
#include "shell/NavigationCycle.h"
#include "shell/NavigationCyclePort.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include <string>
#include <vector>

namespace {

// A main window that shows nothing.
class QuietWindow final : public NavigationCyclePort
{
public:
    GeoCanvas* view = nullptr;
    Nmea* nmea = nullptr;
    std::vector<GeoCanvas*> ChartViews() override { return {view}; }
    Nmea* NmeaInput() override { return nmea; }
    void PostUserMessage(int) override {}
    bool OptionsLoaded() override { return true; }
    void LoadOptions() override {}
    CycleOptions Options() override
    {
        CycleOptions o;
        o.Alarms = true;
        o.AutoRemoveInterval = QStringLiteral("10");
        return o;
    }
    void BuildPluginMenu() override {}
    void EnableTimer1() override {}
    void SetUploadMenuEnabled(bool) override {}
    int Timer3Interval() override { return 0; }
    void SetTimer3Interval(int) override {}
    void SendAutopilotSentences() override {}
    bool PresentAlarm(int, const QString&, const QString&, Zone*, GeoCanvas*, double) override { return false; }
    bool AlarmBannerExists() override { return true; }
    bool ShowAlarmBanner(const QString&, int, QRgb) override { return true; }
    void HideAlarmBanner() override {}
    void PlayAlarmSound(const QString&) override {}
    void MonitorLogLine(const QString&) override {}
    void ShowFixAge(int) override {}
    void ShowGpsState(int) override {}
    void WriteReadouts(const NavigationValues&, const UpdateDepth&) override {}
    void SpeakCourse(const NavigationValues&, bool, double) override {}
    void SetNavigationButtonCaption(const QString&) override {}
    void AskNextWaypoint(const QString&, const QString&, std::function<void(bool)> answered) override { answered(false); }
    void TellUser(const QString&) override {}
    void RefreshChartWindows() override {}
};

// One update with `targets` AIS targets and `zones` armed target zones of
// 100 vertices along the fleet's line, each holding some of the targets; the
// figure beside it is the same update with none, so the targets' share of
// the update (which has 1000 ms by default) shows.
// With silentEvery, the fleet is listed anew before each update (off the
// clock) and every silentEvery-th target has been silent for eleven minutes,
// so that the update removes them all at once (the simulated ones, every
// other, keep their time fresh); -1 keeps one fleet throughout.
void RunUpdates(benchmark::State& state, int targets, int zones = 0, int silentEvery = -1)
{
    ClockDouble clock;
    Settings.GpsSerialPort = "COM1";
    Nmea nmea;
    ViewServices services;
    GeoCanvas view(services);
    QuietWindow window;
    window.view = &view;
    window.nmea = &nmea;
    OwnVessel.SetPositionMode(4);
    OwnVessel.SetPosition(57.7, 11.8, 10);
    const auto listFleet = [&] {
        const double now = DateTimeToDays(LocalNow());
        for (int i = 0; i < targets; ++i) {
            auto* t = new Target(QStringLiteral("T%1").arg(i), QString(), QString(), QString(), 57.0 + i * 1e-4,
                                 11.0, 45.0, 8.0, 50, 1, 'N');
            t->IsAis = true;
            t->SetAutonomous(i % 2 == 0);
            t->SetTime(silentEvery > 0 && i % silentEvery == silentEvery - 1 ? now - 11.0 / 1440 : now);
            TargetList.Add(t);
        }
    };
    listFleet();
    for (int j = 0; j < zones; ++j) {
        auto* zone = new Zone(Zone::KindPolygon, QStringLiteral("Z%1").arg(j), Ring(100, 57.0 + j * 0.0025, 11.0, 0.001),
                              0xff, 0, 1, true, false, false, 0, false, true, true);
        zone->scope = 2;
        ZoneList.Append(zone);
    }
    auto* destination = new WayPoint(57.9, 11.9, 2, QStringLiteral("D"));
    WaypointList.Append(destination);
    view.SetActiveWaypoint(destination);

    const std::string body = "GPRMC,120000,A,5742.000,N,01148.000,E,6.5,45.0,010124,,";
    const std::string rmc = "$" + body + "*" + NmeaChecksum(body) + "\r\n";
    const LineRecognition r = RecogniseLine(rmc);
    SentenceEvent event;
    event.kind = r.kind;
    event.text = rmc.substr(r.textStart);
    NavigationCycle cycle(window);
    for (auto _ : state) {
        if (silentEvery >= 0) {
            state.PauseTiming();
            TargetList.DeleteAll();
            listFleet();
            state.ResumeTiming();
        }
        nmea.OnPortMessage(NMEA_DATA, event);
        clock.Advance(1001);
        benchmark::DoNotOptimize(cycle.Timer2Timer());
    }
    if (silentEvery > 0 && TargetList.Count() != targets - targets / silentEvery)
        state.SkipWithError("the silent targets did not all go");
    ActiveWaypoint = PreviousWaypoint = nullptr;
    TargetList.DeleteAll();
    WaypointList.DeleteAll();
    ZoneList.DeleteAll();
    state.counters["targets"] = targets;
    state.counters["zones"] = zones;
}

void BM_UpdateWith5000Targets(benchmark::State& state)
{
    RunUpdates(state, 5000);
}
BENCHMARK(BM_UpdateWith5000Targets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdateWithoutTargets(benchmark::State& state)
{
    RunUpdates(state, 0);
}
BENCHMARK(BM_UpdateWithoutTargets)->Unit(benchmark::kMillisecond)->UseRealTime();

// targets, zones
void BM_UpdateWithZones(benchmark::State& state)
{
    RunUpdates(state, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}
BENCHMARK(BM_UpdateWithZones)
    ->Args({2500, 200})
    ->Args({5000, 200})
    ->Args({5000, 100})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// targets, every how many fell silent (0: none, the floor)
void BM_UpdateRemovingSilentTargets(benchmark::State& state)
{
    RunUpdates(state, static_cast<int>(state.range(0)), 0, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_UpdateRemovingSilentTargets)
    ->Args({5000, 0})
    ->Args({5000, 2})
    ->Args({20000, 0})
    ->Args({20000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    return bench::RunOffscreenBenchmarks(argc, argv, [](const bench::RateReporter& r) {
        r.PrintFloorRatio("update, 5,000 targets", "BM_UpdateWith5000Targets/real_time",
                          "BM_UpdateWithoutTargets/real_time", "the update without targets", "a share of the 1,000 ms");
        // linear: twice the targets (or the zones) about twice the time
        r.PrintFloorRatio("update, 5,000 targets and 200 zones", "BM_UpdateWithZones/5000/200/real_time",
                          "BM_UpdateWithoutTargets/real_time", "the update without targets", "linear");
        r.PrintFloorRatio("update, 5,000 against 2,500 targets, 200 zones", "BM_UpdateWithZones/5000/200/real_time",
                          "BM_UpdateWithZones/2500/200/real_time", "2,500 targets", "ratio about 2");
        r.PrintFloorRatio("update, 200 against 100 zones, 5,000 targets", "BM_UpdateWithZones/5000/200/real_time",
                          "BM_UpdateWithZones/5000/100/real_time", "100 zones", "ratio at most 2");
        // removing half a fleet that fell silent at once costs about what
        // walking it does
        r.PrintFloorRatio("update, half of 5,000 targets silent", "BM_UpdateRemovingSilentTargets/5000/2/real_time",
                          "BM_UpdateRemovingSilentTargets/5000/0/real_time", "none silent", "a small ratio");
        r.PrintFloorRatio("update, half of 20,000 targets silent",
                          "BM_UpdateRemovingSilentTargets/20000/2/real_time",
                          "BM_UpdateRemovingSilentTargets/20000/0/real_time", "none silent", "as at 5,000");
    });
}
