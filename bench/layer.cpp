// The object layer over a 1920 x 1080 chart view: 100 zones of 1,000
// vertices and 500 targets (half drawn to scale), painted cold (every zone
// converted), after a scroll (zones moved from their screen-point caches,
// the chart layer drawn again from its tiles) and warm, each beside the same
// view's warm paint without objects, timed in the same run (the ratio); and
// the object layer alone after zoom steps of the quilted view beside the same
// layer drawn from the points it keeps.
#include <benchmark/benchmark.h>


#include <QElapsedTimer>
#include <cmath>

#include "ViewFakes.h"
#include "config/Settings.h"
#include "objects/Zone.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"
#include "BenchMain.h"
#include "BusyObjects.h"

using namespace viewfakes;

namespace {

constexpr int W = 1920, H = 1080;

struct Scene : FakeScene {
    explicit Scene(bool quilt = false)
    {
        Settings.ChartQuilt = quilt;
        services.Vessel = &OwnVessel;
        ChartSpec spec = AreaChart("big.kap", -22, -44, -24, -40.4, 16000, 9000, 20000);
        spec.Colours = 16;
        atlas.Add(spec);
        view = std::make_unique<GeoCanvas>(services);
        view->SetClientRect(0, 0, W, H);
        view->OpenChart("big.kap", false);
        view->UpdateScrollLimits(view->ClientRect());
        view->CenterOn(-23, -42.2);
        OwnVessel.SetPosition(-23, -42.2, 10);
    }
    ~Scene()
    {
        view.reset();
        ZoneList.DeleteAll();
        TargetList.DeleteAll();
    }
    void AddObjects()
    {
        double north = 0, west = 0, south = 0, east = 0;
        view->ScreenToGeo(0, 0, north, west, view->ClientRect());
        view->ScreenToGeo(W, H, south, east, view->ClientRect());
        for (int z = 0; z < 100; ++z) {
            const double lat = south + (north - south) * ((z % 10) + 0.5) / 10;
            const double lon = west + (east - west) * ((z / 10) + 0.5) / 10;
            std::vector<GeoPoint> ring;
            for (int i = 0; i < 1000; ++i) {
                const double a = i * 2 * 3.141592653589793 / 1000;
                const double r = 0.02 * (1 + 0.3 * std::sin(7 * a));
                ring.emplace_back(lat + r * std::sin(a), lon + r * std::cos(a));
            }
            ZoneList.Append(new Zone(Zone::KindPolygon, QStringLiteral("Z%1").arg(z), ring, 0x0000FF, 0, 1, true,
                                     z % 3 == 0, false, 128, false, false, false));
        }
        for (int t = 0; t < 500; ++t) {
            const double lat = south + (north - south) * ((t % 25) + 0.3) / 25;
            const double lon = west + (east - west) * ((t / 25) + 0.7) / 20;
            auto* target = new Target(QStringLiteral("%1").arg(t), QStringLiteral("00"), QString(), QString(), lat,
                                      lon, (t * 37) % 360, 8, 0, 0, 'N');
            target->SetVectorSeconds(360);
            if (t % 2 == 0) {
                target->IsAis = true;
                target->Length = 150;
                target->Beam = 25;
            }
            TargetList.Add(target);
        }
    }
    double WarmPaintNs(DeviceContext& target, int paints)
    {
        const ViewRect r = view->ClientRect();
        view->Paint(target, r, r, false, false);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < paints; ++i) {
            view->Paint(target, r, r, false, false);
            target.Flush();
        }
        return double(timer.nsecsElapsed()) / paints;
    }
    std::unique_ptr<GeoCanvas> view;
};

enum class Case { Cold, AfterScroll, Warm };

void PaintObjects(benchmark::State& state, Case which)
{
    Scene scene;
    DeviceContext target(W, H);
    // the landed warm paint, without objects, the figure beside it
    const double bare = scene.WarmPaintNs(target, 50);
    scene.AddObjects();
    const ViewRect r = scene.view->ClientRect();
    scene.view->Paint(target, r, r, false, false);
    int step = 8;
    double total = 0;
    std::int64_t paints = 0;
    for (auto _ : state) {
        if (which == Case::Cold) {
            state.PauseTiming();
            for (int i = 0; i < ZoneList.Count(); ++i)
                ZoneList.GetAt(i)->screenCache.clear();
            state.ResumeTiming();
        } else if (which == Case::AfterScroll) {
            scene.view->ScrollBy(step, step / 2, false);
            step = -step;
        }
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(scene.view->Paint(target, r, r, false, false));
        target.Flush();
        total += double(timer.nsecsElapsed());
        ++paints;
    }
    state.counters["ratio_to_warm_paint_without_objects"] = paints ? total / paints / bare : 0;
    state.counters["warm_paint_without_objects_ms"] = bare / 1e6;
}

// The object layer of the frame flow's busy scene alone after each zoom step
// of the quilted view, in and out in turn (every zone's points worked out anew for the grid's new size),
// beside the same layer drawn from the points it keeps between paints.
void ObjectsAfterZoom(benchmark::State& state)
{
    Scene scene(true);
    // the frame flow's scene: 20-pixel zones of 1,000 vertices, a route
    const BusyObjects objects(*scene.view, BusyObjectCounts{500, 100, 1000, 20, 200});
    DeviceContext target(W, H);
    const ViewRect r = scene.view->ClientRect();
    scene.view->Paint(target, r, r, false, false);
    const auto objectsNs = [&] {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(scene.view->DrawObjects(target, r, r, false));
        target.Flush();
        return double(timer.nsecsElapsed());
    };
    objectsNs();
    double kept = 0;
    for (int i = 0; i < 20; ++i)
        kept += objectsNs();
    kept /= 20;
    bool in = true;
    double total = 0;
    std::int64_t paints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene.view->ZoomByResampling(in ? 1.25 : 0.8, W / 2.0, H / 2.0, DatumShift::Off);
        in = !in;
        state.ResumeTiming();
        total += objectsNs();
        ++paints;
    }
    state.counters["ratio_to_objects_from_kept_points"] = paints ? total / paints / kept : 0;
    state.counters["objects_from_kept_points_ms"] = kept / 1e6;
}

void PaintObjectsCold(benchmark::State& state) { PaintObjects(state, Case::Cold); }
void PaintObjectsAfterScroll(benchmark::State& state) { PaintObjects(state, Case::AfterScroll); }
void PaintObjectsWarm(benchmark::State& state) { PaintObjects(state, Case::Warm); }
BENCHMARK(PaintObjectsCold)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintObjectsAfterScroll)->Unit(benchmark::kMillisecond);
BENCHMARK(PaintObjectsWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(ObjectsAfterZoom)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOffscreenBenchmarks(argc, argv, [](const bench::RateReporter&) {});
}
