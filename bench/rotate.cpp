// Rotation of the chart layer: an 8-bit picture turned into a 1920 x 1080 view.
// At 45 degrees the view's corners need a source of about 2121 x 2121 (the
// view's diagonal), which is what a rotated chart view renders first.
#include <benchmark/benchmark.h>

#include <cmath>

#include "geo/Utilities.h"

namespace {

DibBlock Source(int side)
{
    QRgb colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = qRgb(i, 255 - i, (i * 7) & 255);
    DibBlock dib = NewDib(side, side, 8, colours, 256);
    for (int y = 0; y < side; ++y) {
        uint8_t* row = DibRow(dib, y);
        for (int x = 0; x < side; ++x)
            row[x] = static_cast<uint8_t>((x / 16 + y / 16) * 37);
    }
    return dib;
}

void RotateToView(benchmark::State& state)
{
    const double angle = static_cast<double>(state.range(0));
    const int width = 1920, height = 1080;
    // the square source whose turned copy covers the whole view (2121 at 45 degrees)
    const double c = std::fabs(std::cos(angle * M_PI / 180)), s = std::fabs(std::sin(angle * M_PI / 180));
    const int side = static_cast<int>(std::ceil(std::max(width * c + height * s, width * s + height * c)));
    const DibBlock source = Source(side);
    const Utilities u;
    for (auto _ : state) {
        DibBlock view = u.RotateDib(angle, source, width, height);
        benchmark::DoNotOptimize(view.data());
    }
    state.SetItemsProcessed(state.iterations() * width * height);
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(width) * height / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

} // namespace

BENCHMARK(RotateToView)->Arg(45)->Arg(10)->Arg(90)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
