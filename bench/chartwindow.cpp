// A mouse move over the chart window: the readouts under the pointer and
// the hit test that finds the object there, over a busy chart (500 targets
// and 100 zones of 1500 vertices) beside the same move over the bare chart.
// The ratio closes the output.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>

#include "BenchMain.h"
#include "ViewFakes.h"
#include "objects/Zone.h"
#include "shell/Globals.h"
#include "traffic/Target.h"
#include "view/ChartReadouts.h"
#include "view/Geocanvas.h"

using namespace viewfakes;

namespace {

constexpr int W = 1280, H = 800;
constexpr int Moves = 64; // pointer positions per pass, along the diagonal

struct Scene : FakeScene {
    Scene()
    {
        atlas.Add(AreaChart(QStringLiteral("chart.kap"), -22, -44, -24, -42, 8000, 8000, 20000));
        view = MakeView(W, H);
        view->OpenChart(QStringLiteral("chart.kap"), false);
        view->UpdateScrollLimits(view->ClientRect());
        view->CenterOn(-23, -43);
    }
    ~Scene()
    {
        TargetList.DeleteAll();
        ZoneList.DeleteAll();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GeoPoint At(double x, double y) const
    {
        double lat = 0, lon = 0;
        view->ScreenToGeo(x, y, lat, lon, view->ClientRect(), DatumShift::On);
        return GeoPoint(lat, lon);
    }

    void Populate()
    {
        // 500 targets on a 25 x 20 lattice over the window
        for (int i = 0; i < 500; ++i) {
            const GeoPoint p = At(25 + (i % 25) * (W - 50) / 24.0, 20 + (i / 25) * (H - 40) / 19.0);
            view->AddTarget(QStringLiteral("ALV%1").arg(i), p.Lat.Degrees(), p.Lon.Degrees(), 45, 8);
        }
        // 100 zones, each a ring of 1500 vertices 60 px across, on a 10 x 10 lattice
        for (int k = 0; k < 100; ++k) {
            const double cx = 60 + (k % 10) * (W - 120) / 9.0, cy = 50 + (k / 10) * (H - 100) / 9.0;
            std::vector<GeoPoint> ring;
            for (int i = 0; i < Zone::MaxCopiedVertices; ++i) {
                const double a = 2 * M_PI * i / Zone::MaxCopiedVertices;
                ring.push_back(At(cx + 30 * std::cos(a), cy + 30 * std::sin(a)));
            }
            ZoneList.Append(new Zone(Zone::KindPolygon, QStringLiteral("Z%1").arg(k), ring, 0xff, 0, 1, true, false,
                                     false, 255, false, true, true));
        }
    }

    std::unique_ptr<GeoCanvas> view;
};

void Move(benchmark::State& state, bool busy)
{
    Scene scene;
    if (busy)
        scene.Populate();
    ReadoutOptions options;
    for (auto _ : state) {
        for (int i = 0; i < Moves; ++i) {
            const int x = 5 + i * (W - 10) / Moves, y = 5 + i * (H - 10) / Moves;
            const PointerReadouts readouts = ReadoutsAt(*scene.view, x, y, options);
            benchmark::DoNotOptimize(readouts.PositionLine);
            int index = -1;
            QString description;
            benchmark::DoNotOptimize(scene.view->HitTestAt(x, y, index, description, false));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Moves);
}

void BM_MouseMoveBareChart(benchmark::State& state) { Move(state, false); }
BENCHMARK(BM_MouseMoveBareChart)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_MouseMoveBusyChart(benchmark::State& state) { Move(state, true); }
BENCHMARK(BM_MouseMoveBusyChart)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOffscreenBenchmarks(argc, argv, [](const bench::RateReporter& reporter) {
        reporter.PrintRatio("Mouse move over 500 targets and 100 zones of 1500 vertices against the bare chart",
                            "BM_MouseMoveBusyChart/real_time", "BM_MouseMoveBareChart/real_time", "bare chart",
                            "moves/s");
    });
}
