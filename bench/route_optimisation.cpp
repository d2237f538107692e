// Route optimisation on the 35 lights of US1AK90M: windows up to 8 beside the
// cheapest insertion alone, and how soon a stop inside a window of 12 (10!
// orders per position) gives the tour back.
#include "objects/TravellingSalesman.h"

#include "../tests/objects/AlaskaLights.h"
#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Times whole solves of one set of lights at two window limits, and the delay between a stop
// request and the solve's return. The lights are loaded once, on first use, and each iteration
// fills a fresh solver from them. The stop benchmark runs the solve on a second thread and learns
// its progress from two atomic flags. main then prints both results against the insertion-only
// time.
const std::vector<std::pair<double, double>>& Lights()
{
    static const auto lights = AlaskaLightsUnder(bench::DataRoot());
    return lights;
}

void Fill(TravellingSalesman& tsp, int maxWindow)
{
    tsp.MaxWindow = maxWindow;
    for (const auto& [lat, lon] : Lights())
        tsp.AddNode(lat, lon);
}

// Whole solves of the lights, windows up to maxWindow (3: insertion alone).
void SolveLights(benchmark::State& state, int maxWindow)
{
    if (Lights().empty()) {
        state.SkipWithError("no US1AK90M lights");
        return;
    }
    // Building and filling the solver is inside the timed loop, so no iteration starts from a tour
    // that an earlier one improved.
    for (auto _ : state) {
        TravellingSalesman tsp;
        Fill(tsp, maxWindow);
        benchmark::DoNotOptimize(tsp.Solve());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_LightsInsertion(benchmark::State& state)
{
    SolveLights(state, 3);
}
BENCHMARK(BM_LightsInsertion)->Unit(benchmark::kMillisecond);

void BM_LightsWindow8(benchmark::State& state)
{
    SolveLights(state, 8);
}
BENCHMARK(BM_LightsWindow8)->Unit(benchmark::kMillisecond);

// From the stop request to the solve's return, the stop coming inside the
// first window of 12.
void BM_StopAtWindow12(benchmark::State& state)
{
    if (Lights().empty()) {
        state.SkipWithError("no US1AK90M lights");
        return;
    }
    for (auto _ : state) {
        TravellingSalesman tsp;
        std::atomic<bool> reached{false};
        tsp.SetCallback(
            [](void* user, std::int32_t kind, void* data) -> std::int32_t {
                // The kind is tested before the cast, because data is read as a GraphWindowEvent
                // for kind 4 alone.
                if (kind == 4 && static_cast<GraphWindowEvent*>(data)->WindowSize >= 12)
                    static_cast<std::atomic<bool>*>(user)->store(true);
                return 1;
            },
            &reached);
        Fill(tsp, 12);
        std::atomic<bool> finished{false};
        std::thread worker([&] {
            tsp.Solve();
            finished = true;
        });
        // finished ends the wait when the solve returns without reaching a window of 12.
        while (!finished && !reached)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The pause lets the search get going inside the window before the clock starts, and is
        // not part of the measured time.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto stop = std::chrono::steady_clock::now();
        tsp.RequestStop();
        worker.join();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - stop).count());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StopAtWindow12)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, [](const bench::RateReporter& reporter) {
        reporter.PrintFloorRatio("US1AK90M lights, windows up to 8", "BM_LightsWindow8", "BM_LightsInsertion",
                                 "insertion alone", "a few times insertion");
        // Iterations(3) and UseManualTime() add the suffixes to the registered name, so a change
        // there must be made here too.
        reporter.PrintFloorRatio("Stop inside a window of 12 to the tour returned", "BM_StopAtWindow12/iterations:3/manual_time",
                                 "BM_LightsInsertion", "insertion alone", "< 100 ms");
    });
}
