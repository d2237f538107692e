// Plane geometry hot paths: the inverse Mercator ordinate behind every chart
// pixel-to-position conversion, and point-in-polygon on a zone or chart outline
// of 1,500 vertices (the largest zone the program keeps).
#include <benchmark/benchmark.h>

#include "geo/Utilities.h"

#include <QPointF>
#include <cmath>
#include <vector>

namespace {

std::vector<QPointF> Outline(int n)
{
    // a wavy ring, like a coastline-following zone
    std::vector<QPointF> v;
    v.reserve(n);
    for (int i = 0; i < n; ++i) {
        const double a = i * 2.0 * M_PI / n;
        const double r = 1.0 + 0.2 * std::sin(a * 37.0) + 0.05 * std::cos(a * 211.0);
        v.emplace_back(-43.0 + r * std::cos(a), -23.0 + r * std::sin(a));
    }
    return v;
}

void BM_InverseMercator(benchmark::State& state)
{
    const Utilities u;
    std::vector<double> ordinates;
    for (double lat = -80.0; lat <= 80.0; lat += 0.37)
        ordinates.push_back(u.MercatorOrdinate(lat));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(u.InverseMercator(ordinates[i]));
        i = (i + 1) % ordinates.size();
    }
}
BENCHMARK(BM_InverseMercator);

void BM_PointInPolygon1500(benchmark::State& state)
{
    const Utilities u;
    const std::vector<QPointF> outline = Outline(1500);
    std::vector<QPointF> probes;
    for (int i = 0; i < 257; ++i)
        probes.emplace_back(-44.3 + 2.6 * ((i * 37) % 257) / 257.0,
                            -24.3 + 2.6 * ((i * 91) % 257) / 257.0);
    size_t i = 0;
    for (auto _ : state) {
        const QPointF& p = probes[i];
        benchmark::DoNotOptimize(
            u.PointInPolygon(outline.data(), int(outline.size()), p.x(), p.y()));
        i = (i + 1) % probes.size();
    }
}
BENCHMARK(BM_PointInPolygon1500);

} // namespace

BENCHMARK_MAIN();
