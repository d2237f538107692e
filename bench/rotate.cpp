// Rotation of the chart layer: an 8-bit picture turned into a 1920 x 1080 view.
// At 45 degrees the view's corners need a source of about 2121 x 2121 (the
// view's diagonal), which is what a rotated chart view renders first.
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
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

constexpr int kWidth = 1920, kHeight = 1080;

// The side of the square source whose turned copy covers the whole view
// (2121 at 45 degrees).
int SourceSide(double angle)
{
    const double c = std::fabs(std::cos(angle * M_PI / 180)), s = std::fabs(std::sin(angle * M_PI / 180));
    return static_cast<int>(std::ceil(std::max(kWidth * c + kHeight * s, kWidth * s + kHeight * c)));
}

void RotateToView(benchmark::State& state)
{
    const double angle = static_cast<double>(state.range(0));
    const int width = kWidth, height = kHeight;
    const DibBlock source = Source(SourceSide(angle));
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

// For comparison: Qt's own nearest-pixel rotation of the same picture, drawn
// turned about the view's centre into a 1920 x 1080 RGB32 image (what the view
// would do with a QPainter transform instead of turning the 8-bit block).
void QtRotateToView(benchmark::State& state)
{
    const double angle = static_cast<double>(state.range(0));
    const int side = SourceSide(angle);
    const DibBlock dib = Source(side);
    QImage source(side, side, QImage::Format_Indexed8);
    source.setColorTable(DibColours(dib));
    for (int y = 0; y < side; ++y)
        std::copy_n(DibRow(dib, y), side, source.scanLine(y));
    QImage view(kWidth, kHeight, QImage::Format_RGB32);
    for (auto _ : state) {
        view.fill(Qt::black);
        QPainter painter(&view);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.translate(kWidth / 2.0, kHeight / 2.0);
        painter.rotate(angle);
        painter.drawImage(QPointF(-side / 2.0, -side / 2.0), source);
        painter.end();
        benchmark::DoNotOptimize(view.bits());
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

// Qt's raster engine may spread a transformed draw over threads: the CPU time
// of the whole process is what both are measured by.
BENCHMARK(RotateToView)->Arg(45)->Arg(10)->Arg(90)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(QtRotateToView)->Arg(45)->Arg(10)->Arg(90)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
