// Geodesy hot paths: the geodesic destination (drawing of rings and vectors)
// beside GeographicLib's direct solution on the same inputs, the chart datum
// shift a million times, and the closest point of approach of 500 targets.
#include <benchmark/benchmark.h>

#include "geo/Geopoint.h"
#include "geo/Utilities.h"

#include <GeographicLib/Geodesic.hpp>

#include <ctime>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

namespace {

struct Direct {
    double lat, lon, course, nm;
};

// Positions within a position's limits, courses all round, runs from a
// cable to an ocean crossing.
const std::vector<Direct>& Problems()
{
    static const std::vector<Direct> problems = [] {
        std::mt19937 gen(42);
        std::uniform_real_distribution<double> lat(-89.9, 89.9), lon(-180, 180), course(0, 360),
            logNm(-1, 3.5);
        std::vector<Direct> all(10000);
        for (Direct& d : all)
            d = {lat(gen), lon(gen), course(gen), std::pow(10.0, logNm(gen))};
        return all;
    }();
    return problems;
}

// Processor time of this thread: the machine may be shared, and the ratio
// should not depend on what else runs beside the benchmark.
double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double& OursSeconds()
{
    static double s = 0;
    return s;
}
double& PeerSeconds()
{
    static double s = 0;
    return s;
}

void BM_GeodesicDestination(benchmark::State& state)
{
    const std::vector<Direct>& problems = Problems();
    const double start = ThreadSeconds();
    for (auto _ : state) {
        for (const Direct& d : problems) {
            GeoPoint p(d.lat, d.lon);
            p.GeodesicDestination(d.nm, d.course);
            benchmark::DoNotOptimize(p);
        }
    }
    OursSeconds() = (ThreadSeconds() - start) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(problems.size()));
}

void BM_GeographicLibDirect(benchmark::State& state)
{
    const std::vector<Direct>& problems = Problems();
    const GeographicLib::Geodesic& wgs84 = GeographicLib::Geodesic::WGS84();
    const double start = ThreadSeconds();
    for (auto _ : state) {
        for (const Direct& d : problems) {
            double lat2 = 0, lon2 = 0;
            wgs84.Direct(d.lat, d.lon, d.course, d.nm * 1852.0, lat2, lon2);
            benchmark::DoNotOptimize(lat2);
            benchmark::DoNotOptimize(lon2);
        }
    }
    PeerSeconds() = (ThreadSeconds() - start) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(problems.size()));
}

// Corrego Alegre there and back over Brazil, a million shifts per iteration.
void BM_DatumShiftMillion(benchmark::State& state)
{
    constexpr int count = 1000000;
    const Utilities u;
    for (auto _ : state) {
        double lat = -22.9, lon = -43.2;
        for (int i = 0; i < count; ++i) {
            u.DatumShift(static_cast<int16_t>(i & 1), lat, lon, 24);
            lat += 1e-7;
        }
        benchmark::DoNotOptimize(lat);
        benchmark::DoNotOptimize(lon);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// The closest point of approach of 500 targets within 20 nm of the own ship.
void BM_ComputeCpa500(benchmark::State& state)
{
    struct Target {
        GeoPoint pos;
        double course, speed;
    };
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> course(0, 360), speed(0, 25), range(0.2, 20);
    const GeoPoint own(-22.9, -43.1);
    std::vector<Target> targets(500);
    for (Target& t : targets) {
        t.pos = own;
        t.pos.RhumbDestination(range(gen), course(gen));
        t.course = course(gen);
        t.speed = speed(gen);
    }
    const Utilities u;
    for (auto _ : state) {
        int approaching = 0;
        for (const Target& t : targets) {
            GeoPoint at;
            double run = 0, rng = 0, cpa = 0, brg = 0, tcpa = 0;
            approaching += u.ComputeCPA(at, own, 135, 12, t.pos, t.course, t.speed, &run, &rng,
                                        &cpa, &brg, &tcpa);
            benchmark::DoNotOptimize(cpa);
        }
        benchmark::DoNotOptimize(approaching);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(targets.size()));
}

} // namespace

BENCHMARK(BM_GeodesicDestination)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GeographicLibDirect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DatumShiftMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeCpa500)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (OursSeconds() > 0 && PeerSeconds() > 0) {
        const double n = static_cast<double>(Problems().size());
        std::printf("geodesic destination (processor time): ours %.1f ns, GeographicLib Direct %.1f ns per solution; "
                    "ratio ours / GeographicLib = %.2f\n",
                    OursSeconds() / n * 1e9, PeerSeconds() / n * 1e9, OursSeconds() / PeerSeconds());
    }
    return 0;
}
