// The view's object lists on their hot paths, each beside a floor: the hit
// test of one mouse move that hits nothing over 2,000 targets and 2,000 small
// zones, and over 500 targets and 200 zones of 1,500 vertices, beside
// converting all their points to the screen once; radar duplicates dropped
// from 5,000 targets beside the scan that measures every radar target against
// every AIS target.
#include "objects/Zone.h"
#include "shell/Globals.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"

#include "BenchMain.h"
#include "ViewFakes.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Scene and RadarScene both place their objects as offsets in degrees from this point, and Scene
// also centres its view on it.
constexpr double Lat = -23.0;
constexpr double Lon = -43.0;

struct Scene {
    // Fills the global TargetList and ZoneList through the view. Sine and cosine make the
    // positions the same in every run, so two benchmarks given the same counts work on identical
    // scenes.
    Scene(int targets, int zones, int vertices)
    {
        view = fakes.MakeView(1920, 1080);
        view->CenterOn(Lat, Lon);
        // spread over about 0.4 degrees around the window
        for (int i = 0; i < targets; ++i)
            view->AddTarget(QStringLiteral("T%1").arg(i), Lat + 0.2 * std::sin(i * 0.37), Lon + 0.2 * std::cos(i * 0.71),
                            0, 0);
        for (int z = 0; z < zones; ++z) {
            std::vector<GeoPoint> ring;
            // The centres stay within 0.2 degrees of Lat and Lon: zone 0 lies at -23.0, -42.8.
            const double cLat = Lat + 0.2 * std::sin(z * 0.53), cLon = Lon + 0.2 * std::cos(z * 0.29);
            for (int k = 0; k < vertices; ++k) {
                // Steps evenly round a circle of radius 0.01 degrees: with 12 vertices, k = 3
                // gives 90 degrees, the northernmost point. The first point is not repeated at the
                // end.
                const double a = 2 * M_PI * k / vertices;
                ring.emplace_back(cLat + 0.01 * std::sin(a), cLon + 0.01 * std::cos(a));
            }
            view->AddZoneFromPoints(Zone::KindPolygon, QStringLiteral("Z%1").arg(z), ring, 0xff, 0, 1, true, false,
                                    false, 128, false, false, false);
        }
        // the mouse where nothing lies: every point is tested
        mouseX = 5;
        mouseY = 5;
        OwnVessel.SetPosition(Lat, Lon, 4);
    }
    // The lists are global and outlive the scene, so they are emptied here for the next benchmark.
    // The body runs before the members are destroyed, so view is still usable.
    ~Scene() { view->ClearAll(); }

    // Adds one to the targets and the vertices of the zones: 2,000 targets with 2,000 zones of 12
    // points give 26,001.
    std::int64_t PointCount() const
    {
        std::int64_t n = TargetList.Count() + 1;
        for (auto* node = ZoneList.NodeAt(0); node; node = node->Next)
            n += node->Item->GetPointCount();
        return n;
    }

    // Declared before view, which is made from it, so that it is destroyed after view.
    viewfakes::FakeScene fakes;
    std::unique_ptr<GeoCanvas> view;
    int mouseX = 0, mouseY = 0;
};

// The scene is built before the timed loop, so its cost stays out of the figure. One iteration is
// one mouse move, which makes the item rate moves per second.
void HitTestMove(benchmark::State& state, int targets, int zones, int vertices)
{
    Scene scene(targets, zones, vertices);
    int index = -1;
    QString description;
    for (auto _ : state)
        benchmark::DoNotOptimize(scene.view->HitTestAt(scene.mouseX, scene.mouseY, index, description, false));
    state.SetItemsProcessed(state.iterations());
}

// The floor for HitTestMove: given the same counts it builds the same scene, then only converts
// the points, without testing them against the mouse.
void ConvertOnce(benchmark::State& state, int targets, int zones, int vertices)
{
    Scene scene(targets, zones, vertices);
    const ViewRect rect = scene.view->ClientRect();
    // Collects a coordinate of every converted point and is handed to DoNotOptimize after the
    // loop; without that use the compiler could drop conversions whose result nobody reads.
    double sum = 0;
    for (auto _ : state) {
        ViewPoint p;
        for (int i = 0; i < TargetList.Count(); ++i) {
            double lat = 0, lon = 0;
            TargetList.Get(i)->GetPositionDegrees(lat, lon);
            scene.view->GeoToScreen(lat, lon, p, rect, DatumShift::On);
            sum += p.X;
        }
        // Follows the Next links instead of asking for each node by index, so the walk itself adds
        // little to the floor.
        for (auto* node = ZoneList.NodeAt(0); node; node = node->Next) {
            const Zone& zone = *node->Item;
            for (int k = 0; k < zone.GetPointCount(); ++k) {
                double lat = 0, lon = 0;
                zone.GetPoint(k, lat, lon);
                scene.view->GeoToScreen(lat, lon, p, rect, DatumShift::On);
                sum += p.X;
            }
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
    state.counters["points"] = double(scene.PointCount());
}

// Each BM_HitTest function and its BM_Convert partner must keep the same three numbers, or their
// ratio compares different scenes. Here the zones hold 24,000 vertices in all, in the 1,500-vertex
// pair 300,000.
void BM_HitTest2000x2000(benchmark::State& s) { HitTestMove(s, 2000, 2000, 12); }
void BM_Convert2000x2000(benchmark::State& s) { ConvertOnce(s, 2000, 2000, 12); }
void BM_HitTest500x200x1500(benchmark::State& s) { HitTestMove(s, 500, 200, 1500); }
void BM_Convert500x200x1500(benchmark::State& s) { ConvertOnce(s, 500, 200, 1500); }
BENCHMARK(BM_HitTest2000x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert2000x2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTest500x200x1500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Convert500x200x1500)->Unit(benchmark::kMillisecond);

// 5,000 targets, every other one from the radar, none doubled: what every
// new target costs.
struct RadarScene {
    RadarScene()
    {
        view = fakes.MakeView(800, 600);
        for (int i = 0; i < 5000; ++i) {
            view->AddTarget(QStringLiteral("T%1").arg(i), Lat + 0.3 * std::sin(i * 0.37), Lon + 0.3 * std::cos(i * 0.71),
                            0, 0);
            // Fetches the target just added by its index, which holds only if TargetList was empty
            // when the scene began.
            Target* t = TargetList.Get(i);
            // Even indices become radar targets and odd ones AIS targets, 2,500 of each.
            t->IsTtm = i % 2 == 0;
            t->IsAis = !t->IsTtm;
        }
    }
    ~RadarScene() { view->ClearAll(); }
    viewfakes::FakeScene fakes;
    std::unique_ptr<GeoCanvas> view;
};

void BM_DropRadarDuplicates5000(benchmark::State& state)
{
    RadarScene scene;
    for (auto _ : state)
        scene.view->DropRadarDuplicates();
    // A dropped target would leave later iterations a shorter list and too good a time, so the
    // result is then marked as an error.
    if (TargetList.Count() != 5000)
        state.SkipWithError("a target was dropped");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DropRadarDuplicates5000)->Unit(benchmark::kMillisecond);

// Pairs each radar target with the whole list, at most 2,500 x 5,000 = 12.5 million visits per
// iteration.
void BM_EveryPairScan5000(benchmark::State& state)
{
    RadarScene scene;
    int close = 0;
    for (auto _ : state) {
        for (int i = 0; i < TargetList.Count(); ++i) {
            const Target* radar = TargetList.Get(i);
            if (!radar->IsTtm)
                continue;
            GeoPoint p;
            radar->GetPosition(p);
            for (int j = 0; j < TargetList.Count(); ++j) {
                const Target* ais = TargetList.Get(j);
                GeoPoint q;
                // The cheap flag comes first, so distances are measured for AIS targets only, and
                // q is read only once GetPosition has reported success.
                if (ais->IsAis && ais->GetPosition(q) && p.RhumbDistance(q) < 0.01) {
                    ++close;
                    break;
                }
            }
        }
    }
    benchmark::DoNotOptimize(close);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EveryPairScan5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // BENCHMARK registers each function under its own name, so these strings must follow any
    // renaming.
    return bench::RunOffscreenBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        reporter.PrintRatio("Hit test of a mouse move, 2,000 targets and 2,000 zones", "BM_HitTest2000x2000",
                            "BM_Convert2000x2000", "their points converted once", "moves/s");
        reporter.PrintRatio("Hit test of a mouse move, 500 targets and 200 zones of 1,500 vertices",
                            "BM_HitTest500x200x1500", "BM_Convert500x200x1500", "their points converted once",
                            "moves/s");
        reporter.PrintRatio("Radar duplicates among 5,000 targets", "BM_DropRadarDuplicates5000",
                            "BM_EveryPairScan5000", "every-pair scan", "scans/s");
    });
}
