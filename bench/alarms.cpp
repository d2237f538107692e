// The navigation alarm check of one update, each figure beside its floor: a
// bare loop of the same closest-approach computations and zone alarm tests
// (every armed target zone asked of every target, nothing gathered, grouped,
// boxed or named). Two worlds: 2,000 moving targets among 2,000 zones that
// are not armed, and 500 moving targets among 200 armed target zones of
// 1,500 vertices, each target inside one zone's box but outside its area.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "StarRing.h"
#include "geo/Utilities.h"
#include "objects/Zone.h"
#include "shell/Globals.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"

#include <QGuiApplication>

#include <cmath>
#include <vector>

namespace {

constexpr double OwnLatitude = -23.0, OwnLongitude = -43.0;

// Spread over a square of side degrees about the own ship, by a fixed sequence.
double Spread(int i, int salt, double side)
{
    return side * (((i * 7919 + salt * 104729) % 1000) / 1000.0 - 0.5);
}

void BuildWorld(int targets, int zones, int vertices, bool armed)
{
    TargetList.DeleteAll();
    ZoneList.DeleteAll();
    Settings.MinPMA = 1.0;
    Settings.MinTPMA = 5.0;
    Settings.MinDepth = 10.0;
    Settings.AlarmInterval = 10;
    OwnVessel.SetPosition(OwnLatitude, OwnLongitude, 4);
    OwnVessel.SetCourse(45);
    OwnVessel.SetSpeed(8);
    const double radius = 0.01;
    std::vector<GeoPoint> centres;
    for (int j = 0; j < zones; ++j) {
        centres.emplace_back(OwnLatitude + Spread(j, 1, 2.0), OwnLongitude + Spread(j, 2, 2.0));
        auto* zone = new Zone(Zone::KindPolygon, QStringLiteral("Z%1").arg(j),
                              Ring(vertices, centres.back().Lat.Degrees(), centres.back().Lon.Degrees(), radius),
                              0xff, 0, 1, true, false, false, 0, false, armed, true);
        zone->scope = 2;
        ZoneList.Append(zone);
    }
    for (int i = 0; i < targets; ++i) {
        auto* target = new Target();
        target->SetName(QStringLiteral("T%1").arg(i));
        double lat = OwnLatitude + Spread(i, 3, 2.0), lon = OwnLongitude + Spread(i, 4, 2.0);
        if (armed) {
            // a corner of a zone's box: its box holds the target, its area does not
            const GeoPoint& centre = centres[static_cast<std::size_t>(i % zones)];
            lat = centre.Lat.Degrees() - 0.9 * radius;
            lon = centre.Lon.Degrees() - 0.9 * radius;
        }
        target->SetPosition(lat, lon);
        target->SetReportedCourse((i * 37) % 360);
        target->SetReportedSpeed(5 + i % 15);
        TargetList.Add(target);
    }
}

void CheckAlarmsUpdate(benchmark::State& state)
{
    BuildWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
               state.range(3) != 0);
    GeoCanvas view(ViewServices{});
    QString text, name;
    int raised = 0;
    for (auto _ : state)
        raised += view.CheckAlarms(text, name, false, 0, false) != 0;
    benchmark::DoNotOptimize(raised);
    state.SetItemsProcessed(state.iterations());
    TargetList.DeleteAll();
    ZoneList.DeleteAll();
}

void BareLoopUpdate(benchmark::State& state)
{
    BuildWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)), static_cast<int>(state.range(2)),
               state.range(3) != 0);
    const Utilities util;
    GeoPoint own;
    OwnVessel.GetPosition(own);
    std::vector<Zone*> armed;
    for (int j = 0; j < ZoneList.Count(); ++j)
        if (ZoneList.GetAt(j)->IsActive())
            armed.push_back(ZoneList.GetAt(j));
    double sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < TargetList.Count(); ++i) {
            const Target* t = TargetList.Get(i);
            GeoPoint p;
            t->GetPosition(p);
            GeoPoint at;
            double cpa = 0, tcpa = 0;
            if (util.ComputeCPA(at, own, OwnVessel.GetCourse(), OwnVessel.GetSpeed(), p, t->GetCourse(),
                                t->GetSpeed(), nullptr, nullptr, &cpa, nullptr, &tcpa))
                sum += cpa;
            for (const Zone* z : armed)
                sum += z->ContainsPosition(p.Lat.Degrees(), p.Lon.Degrees());
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    TargetList.DeleteAll();
    ZoneList.DeleteAll();
}

// targets, zones, vertices per zone, armed
BENCHMARK(CheckAlarmsUpdate)->Args({2000, 2000, 20, 0})->Args({500, 200, 1500, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BareLoopUpdate)->Args({2000, 2000, 20, 0})->Args({500, 200, 1500, 1})->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOffscreenBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        reporter.PrintRatio("Alarm check, 2,000 targets among 2,000 zones not armed",
                            "CheckAlarmsUpdate/2000/2000/20/0", "BareLoopUpdate/2000/2000/20/0", "bare loop",
                            "updates/s");
        reporter.PrintRatio("Alarm check, 500 targets among 200 armed 1,500-vertex zones",
                            "CheckAlarmsUpdate/500/200/1500/1", "BareLoopUpdate/500/200/1500/1", "bare loop",
                            "updates/s");
    });
}
