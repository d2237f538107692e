// Terrain generation on US1AK90M at mesh steps 16 and 8 with the divisions
// "1 / 32" and "1 / 2", beside its floor: the same weighted sums over all the
// cell's soundings for every sample, with no land, unsurveyed or dredged
// questions and no files.
#include <benchmark/benchmark.h>

#include <QDirIterator>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <sys/resource.h>

#include "geo/Sailings.h"
#include "geo/Utilities.h"
#include "shell/Globals.h"
#include "vector/S57kernel.h"
#include "vector/TerrainCellDepths.h"
#include "vector/TerrainGeneration.h"
#include "vector/VectorKernel.h"
#include "BenchMain.h"

namespace {

// Takes the first match in any folder below s57, or returns an empty path, which Cell() turns into
// a null cell.
QString CellPath()
{
    QDirIterator it(bench::DataRoot() + QStringLiteral("/s57"), {QStringLiteral("US1AK90M.000")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

// The static is initialised on the first call, so the kernel is started and the cell opened once
// for all benchmarks. A failure is kept as well: each later call returns null again without
// another try, and each benchmark skips itself.
std::shared_ptr<const S57Cell> Cell()
{
    // The return type is written out because the returns differ in type: nullptr in one, a shared
    // pointer in the other.
    static const std::shared_ptr<const S57Cell> cell = []() -> std::shared_ptr<const S57Cell> {
        if (!S57Kernel.LoadModule() || !S57Kernel.LoadProcs())
            return nullptr;
        S57KernelActive = true;
        S57KernelStart();
        const QString path = CellPath();
        return path.isEmpty() ? nullptr : S57Kernel.Cell(path.toStdString());
    }();
    return cell;
}

// Dereferences the cell without a test, so callers check Cell() first, as both benchmarks do.
TerrainPlan Plan(int step, int divisor)
{
    const auto& h = Cell()->Header;
    return PlanTerrain({h.North, h.West, h.South, h.East}, step, divisor);
}

// Mean seconds per pass, left here by the benchmarks for main's closing report. A repeated run
// under the same key replaces the earlier figure.
std::map<std::string, double>& Means()
{
    static std::map<std::string, double> means;
    return means;
}

// Builds the key shared by the writers and main: step 16 and divisor 32 give "generation 16 1/32".
std::string Key(const char* what, int step, int divisor)
{
    return std::string(what) + " " + std::to_string(step) + " 1/" + std::to_string(divisor);
}

void Generation(benchmark::State& state, int step, int divisor)
{
    if (!Cell())
        return state.SkipWithError("no kernel or no US1AK90M");
    QTemporaryDir dir;
    TerrainTargets targets;
    targets.RawPath = dir.filePath(QStringLiteral("Terrain.raw"));
    targets.PicturePath = dir.filePath(QStringLiteral("Terrain.bmp"));
    const TerrainPlan plan = Plan(step, divisor);
    // The clock starts after the folder and plan are made, so the mean covers only the passes.
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(GenerateCellTerrain(plan, Cell(), {}, targets).Samples.Done);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Means()[Key("generation", step, divisor)] = s / static_cast<double>(state.iterations());
}

// Each sample measures its distance to every sounding of the cell, so the work grows as rows times
// columns times soundings; the radius only decides which of them are weighted.
void Floor(benchmark::State& state, int step, int divisor)
{
    if (!Cell())
        return state.SkipWithError("no kernel or no US1AK90M");
    const TerrainCellDepths depths(Cell());
    const auto& soundings = depths.Soundings();
    const TerrainPlan plan = Plan(step, divisor);
    const TerrainGeometry& g = plan.Geometry;
    const Utilities u;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < plan.Rows; ++i) {
            // Samples lie at the middle of their mesh: row 0 is half a spacing south of the north
            // edge, row 2 two and a half. Rows are evenly spaced in the Mercator ordinate, not in
            // latitude, hence the conversion for each row.
            const double latitude = u.InverseMercator(g.NorthOrdinate - g.SpacingY / 2 - i * g.SpacingY);
            for (int j = 0; j < plan.Columns; ++j) {
                const double longitude = (g.West + g.SpacingX / 2 + j * g.SpacingX) * RadToDeg;
                double weighted = 0, weights = 0;
                for (const auto& sd : soundings) {
                    const double d = RhumbLength(latitude, longitude, sd.Latitude, sd.Longitude);
                    if (d < plan.SoundingRadiusNm) {
                        // Weight is the inverse of distance: depths 10 at 0.5 nm and 20 at 1 nm
                        // weigh 2 and 1, giving (20 + 20) / 3 = 13.3. A sounding exactly at the
                        // sample gets weight 1 instead of a division by zero.
                        const double w = d > 0 ? 1.0 / d : 1.0;
                        weighted += sd.Depth * w;
                        weights += w;
                    }
                }
                // With no sounding inside the radius the weights stay 0, and the sample adds 0
                // rather than the NaN of 0 / 0.
                total += weights > 0 ? weighted / weights : 0;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Means()[Key("floor", step, divisor)] = s / static_cast<double>(state.iterations());
}

// The second argument is only a label; the numbers after it are the step and divisor passed on.
// Each pair here needs its match in main's loops to be reported. Iterations fixes the number of
// passes, so the library doesn't choose it.
BENCHMARK_CAPTURE(Generation, 16_32, 16, 32)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Floor, 16_32, 16, 32)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Generation, 16_2, 16, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Floor, 16_2, 16, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Generation, 8_32, 8, 32)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(Floor, 8_32, 8, 32)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(Generation, 8_2, 8, 2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(Floor, 8_2, 8, 2)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOffscreenBenchmarks(argc, argv, [&](const bench::RateReporter&) {
        const auto& m = Means();
        for (int step : {16, 8})
            for (int divisor : {32, 2}) {
                const auto o = m.find(Key("generation", step, divisor));
                const auto f = m.find(Key("floor", step, divisor));
                // A benchmark that was filtered out or skipped left no entry. The tests for end()
                // come first, so f is dereferenced only when found, and a zero floor never becomes
                // a divisor.
                if (o == m.end() || f == m.end() || f->second <= 0)
                    std::printf("terrain %d x %d, 1 / %d: no ratio (a benchmark did not run)\n", step, step,
                                divisor);
                else
                    std::printf("terrain %d x %d, 1 / %d: generation %.1f ms, floor %.1f ms, "
                                "generation/floor = %.2f\n",
                                step, step, divisor, o->second * 1e3, f->second * 1e3, o->second / f->second);
            }
        // The peak is that of the whole process, cell loading and all benchmarks included, not of
        // one generation. Linux gives ru_maxrss in kilobytes.
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak memory: %ld kB\n", usage.ru_maxrss);
    });
}
