// The target plot with 5,000 targets around the own ship: one repaint of the
// 500-pixel plot (ring, circles, vectors) beside filling the same image
// black, the least any repaint costs.
#include "shell/Globals.h"
#include "view/RadarPlot.h"
#include "traffic/Target.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Both benchmarks use this side for their images, so plot and fill touch the same 500 x 500
// pixels, 1,000,000 bytes at four bytes each.
constexpr int Side = 500;
constexpr int Targets = 5000;

// Puts the targets into the global TargetList and keeps the own ship as a member, which is handed
// to Paint.
struct Scene {
    Scene()
    {
        own.Valid = true;
        own.Position = GeoPoint(58.0, 11.5);
        own.Course = 30.0;
        own.Speed = 7.0;
        for (int i = 0; i < Targets; ++i) {
            GeoPoint at = own.Position;
            // spread over the plot and a little beyond it
            at.RhumbDestination(0.05 + 1.2 * std::fmod(i * 0.618034, 1.0), std::fmod(i * 137.508, 360.0));
            auto* target = new Target();
            target->SetName(QStringLiteral("ALV%1").arg(i));
            target->SetPosition(at.Lat.Degrees(), at.Lon.Degrees());
            target->SetCourse(std::fmod(i * 37.0, 360.0));
            // Speeds run from 0 to 19, so every twentieth target stands still.
            target->SetSpeed(i % 20);
            target->Length = static_cast<std::uint32_t>(i % 250);
            TargetList.Add(target);
        }
    }
    // The list is global and would otherwise keep the targets after the scene.
    ~Scene() { TargetList.DeleteAll(); }
    PlotOwnShip own;
};

void BM_PlotRepaint5000(benchmark::State& state)
{
    Scene scene;
    RadarPlot plot;
    plot.RangeTenths = 10;
    QImage image(Side, Side, QImage::Format_RGB32);
    for (auto _ : state) {
        plot.Paint(image, scene.own, {});
        // Marks the pixels as used, so the painting cannot be optimised away; constBits() does not
        // detach the image as bits() may.
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlotRepaint5000)->Unit(benchmark::kMillisecond);

void BM_ImageFillOnly(benchmark::State& state)
{
    QImage image(Side, Side, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::black);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ImageFillOnly)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOffscreenBenchmarks(argc, argv, [](const bench::RateReporter& reporter) {
        reporter.PrintFloorRatio("Target plot, 5,000 targets, 500 x 500: a repaint beside filling the image",
                                 "BM_PlotRepaint5000", "BM_ImageFillOnly", "image fill alone", "a repaint < 50 ms");
    });
}
