// A mouse move over the chart window: the readouts under the pointer and
// the hit test that finds the object there, over a busy chart (500 targets
// and 100 zones of 1500 vertices) beside the same move over the bare chart.
// The ratio closes the output.
#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "BenchMain.h"
#include "BusyObjects.h"
#include "ViewFakes.h"
#include "objects/Zone.h"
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
    // 500 targets on a 25 x 20 lattice over the window and 100 zones, each a
    // ring of 1500 vertices 60 px across, on a 10 x 10 lattice
    void Populate() { objects = std::make_unique<BusyObjects>(*view, BusyObjectCounts{500, 100, Zone::MaxCopiedVertices, 30, 0}); }

    std::unique_ptr<GeoCanvas> view;
    std::unique_ptr<BusyObjects> objects;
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
