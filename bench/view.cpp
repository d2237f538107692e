// The chart view's hot paths: a 1920 x 1080 paint, cold (every tile decoded)
// and warm (the render cache reused), beside a plain blit of the same size,
// the floor a warm repaint can reach; a re-render from cached tiles; a quilt
// of 20 charts; a course-up repaint; GeoToScreen with the datum shift on.
// The charts are stand-ins with a procedural raster (their decoding is cheap
// next to a KAP row decoder: the cold figures measure the view's own work).
#include <benchmark/benchmark.h>


#include <QElapsedTimer>
#include <QFileInfo>
#include <sys/resource.h>

#include "ViewFakes.h"
#include "config/SettingsTable.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"
#include "BenchMain.h"

using namespace viewfakes;

namespace {

constexpr int W = 1920, H = 1080;

struct Scene : FakeScene {
    Scene()
    {
        Settings.PaintScale = true;
        services.Vessel = &vessel;
    }
    ChartSpec Chart(const QString& path, double n, double w, double s, double e, double width,
                    double height, double scale)
    {
        ChartSpec spec = AreaChart(path, n, w, s, e, width, height, scale);
        spec.Colours = 16;
        return spec;
    }
    // A 16000 x 9000 chart shown at decimation d (resampling d).
    std::unique_ptr<GeoCanvas> ChartView(int d)
    {
        ChartSpec spec = Chart("big.kap", -22, -44, -24, -40.4, 16000, 9000, 20000);
        spec.ForceDecimation = d;
        atlas.Add(spec);
        auto view = std::make_unique<GeoCanvas>(services);
        view->SetClientRect(0, 0, W, H);
        view->OpenChart("big.kap", false);
        view->UpdateScrollLimits(view->ClientRect());
        view->CenterOn(-23, -42.2);
        if (d > 1)
            view->ZoomByResampling(d, W / 2, H / 2, DatumShift::Off);
        return view;
    }
    Vessel vessel;
};

bool Paint(GeoCanvas& view, DeviceContext& target)
{
    const ViewRect r = view.ClientRect();
    return view.Paint(target, r, r, false, false);
}

long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Runs first, while the process's high-water mark is still low.
void PaintPeakMemoryDecimation4(benchmark::State& state)
{
    Scene scene;
    DeviceContext target(W, H);
    const long before = PeakRssKb();
    for (auto _ : state) {
        auto view = scene.ChartView(4);
        benchmark::DoNotOptimize(Paint(*view, target));
    }
    state.counters["peak_rss_growth_MiB"] = (PeakRssKb() - before) / 1024.0;
    state.counters["peak_rss_MiB"] = PeakRssKb() / 1024.0;
    state.counters["tile_bytes_MiB"] = scene.tiles.ImageBytes() / 1048576.0;
}
BENCHMARK(PaintPeakMemoryDecimation4)->Iterations(1)->Unit(benchmark::kMillisecond);

void PlainBlit(benchmark::State& state)
{
    QImage source(W, H, QImage::Format_RGB32);
    source.fill(qRgb(10, 120, 200));
    DeviceContext target(W, H);
    for (auto _ : state) {
        target.BitBlt(0, 0, W, H, source, 0, 0);
        target.Flush();
    }
}
BENCHMARK(PlainBlit)->Unit(benchmark::kMillisecond);

void PaintCold(benchmark::State& state)
{
    Scene scene;
    DeviceContext target(W, H);
    auto view = scene.ChartView(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.tiles.Clear();
        view->SetForceRender();
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
    state.counters["tiles_decoded_per_paint"] =
        benchmark::Counter(scene.factory.Count.ImagesDecoded, benchmark::Counter::kAvgIterations);
}
BENCHMARK(PaintCold)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

void PaintRerenderFromCachedTiles(benchmark::State& state)
{
    Scene scene;
    DeviceContext target(W, H);
    auto view = scene.ChartView(static_cast<int>(state.range(0)));
    Paint(*view, target);
    for (auto _ : state) {
        view->SetForceRender();
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
}
BENCHMARK(PaintRerenderFromCachedTiles)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

void PaintWarm(benchmark::State& state)
{
    Scene scene;
    DeviceContext target(W, H);
    auto view = scene.ChartView(static_cast<int>(state.range(0)));
    Paint(*view, target);
    const int renders = view->RenderCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
    if (view->RenderCount() != renders)
        state.SkipWithError("the warm paint rendered again");
    // the floor: a plain blit of the same size, timed in the same run
    QImage source(W, H, QImage::Format_RGB32);
    source.fill(qRgb(10, 120, 200));
    QElapsedTimer blitTimer;
    blitTimer.start();
    constexpr int blits = 200;
    for (int i = 0; i < blits; ++i) {
        target.BitBlt(0, 0, W, H, source, 0, 0);
        target.Flush();
    }
    const double blitNs = double(blitTimer.nsecsElapsed()) / blits;
    QElapsedTimer paintTimer;
    paintTimer.start();
    for (int i = 0; i < blits; ++i)
        Paint(*view, target);
    const double paintNs = double(paintTimer.nsecsElapsed()) / blits;
    state.counters["ratio_to_plain_blit"] = paintNs / blitNs;
}
BENCHMARK(PaintWarm)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

void Quilt20Charts(benchmark::State& state)
{
    Scene scene;
    // 5 x 4 adjacent charts of 2000 x 2000 pixels, 0.2 degree each
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            scene.atlas.Add(scene.Chart(QStringLiteral("q%1_%2.kap").arg(i).arg(j), -22 - 0.2 * j,
                                        -44 + 0.2 * i, -22.2 - 0.2 * j, -43.8 + 0.2 * i, 2000, 2000,
                                        20000));
    Settings.ChartQuilt = true;
    auto view = std::make_unique<GeoCanvas>(scene.services);
    view->SetClientRect(0, 0, W, H);
    view->OpenChart("q2_1.kap", false);
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-22.4, -43.5);
    view->ZoomByResampling(8, W / 2, H / 2, DatumShift::Off);
    DeviceContext target(W, H);
    Paint(*view, target);
    int charts = 0;
    for (const QuiltSlot& slot : view->QuiltSlots())
        charts += slot.InUse() ? 1 : 0;
    for (auto _ : state) {
        view->SetForceRender();
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
    state.counters["charts_drawn"] = charts;
}
BENCHMARK(Quilt20Charts)->Unit(benchmark::kMillisecond);

void CourseUpRepaint(benchmark::State& state)
{
    Scene scene;
    DeviceContext target(W, H);
    auto view = scene.ChartView(1);
    Settings.CourseUp = true;
    Settings.CutSpeed = 0.5;
    scene.vessel.SetPosition(-23, -42.2, 10);
    scene.vessel.SetSpeed(6);
    double course = 10;
    Paint(*view, target);
    for (auto _ : state) {
        course = course >= 350 ? 10 : course + 7; // every paint turns the view
        scene.vessel.SetCourse(course);
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
}
BENCHMARK(CourseUpRepaint)->Unit(benchmark::kMillisecond);

void GeoToScreenWithDatumShift(benchmark::State& state)
{
    Scene scene;
    ChartSpec spec = scene.Chart("dtm.kap", -22, -44, -24, -42, 8000, 8000, 20000);
    spec.Datum = DatumUnknown;
    spec.ShiftLat = 0.0004;
    spec.ShiftLon = -0.0003;
    scene.atlas.Add(spec);
    GeoCanvas view(scene.services);
    view.SetClientRect(0, 0, W, H);
    view.OpenChart("dtm.kap", false);
    view.UpdateScrollLimits(view.ClientRect());
    view.CenterOn(-23, -43);
    for (auto _ : state) {
        ViewPoint p;
        for (int i = 0; i < 100000; ++i)
            view.GeoToScreen(-23 + (i % 1000) * 1e-5, -43 + (i / 1000) * 1e-5, p, view.ClientRect(),
                             DatumShift::On);
        benchmark::DoNotOptimize(p);
    }
    state.counters["chart_lookups"] = scene.factory.Count.ContainsCalls;
}
BENCHMARK(GeoToScreenWithDatumShift)->Unit(benchmark::kMillisecond);

// The same paints on a real chart: NZ61401 (10517 x 6966 pixels, 4-bit KAP) from
// the data root (VELMORA_TEST_DATA, else ../shared/data beside the source tree).
QString RealChartPath()
{
    QString root = qEnvironmentVariable("VELMORA_TEST_DATA");
    if (root.isEmpty()) {
        root = QStringLiteral(VELMORA_SOURCE_DIR "/../shared/data");
        if (!QFileInfo::exists(root))
            root = QStringLiteral(VELMORA_SOURCE_DIR "/../../shared/data");
    }
    for (const char* name : {"/kap/NZ61401.KAP", "/kap/NZ61401.kap"})
        if (QFileInfo::exists(root + QLatin1String(name)))
            return root + QLatin1String(name);
    return QString();
}

std::unique_ptr<GeoCanvas> RealChartView(MapChartFactory& charts, TileCache& tiles, int d)
{
    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    Settings.PaintScale = true;
    ViewServices services;
    services.Charts = &charts;
    services.Tiles = &tiles;
    auto view = std::make_unique<GeoCanvas>(services);
    view->SetClientRect(0, 0, W, H);
    if (!view->OpenChart(RealChartPath(), false))
        return nullptr;
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOnChart();
    if (d > 1)
        view->ZoomByResampling(d, W / 2, H / 2, DatumShift::Off);
    return view;
}

void RealChartPaintCold(benchmark::State& state)
{
    MapChartFactory charts;
    TileCache tiles;
    auto view = RealChartView(charts, tiles, static_cast<int>(state.range(0)));
    if (!view) {
        state.SkipWithError("NZ61401 not found in the data root");
        return;
    }
    DeviceContext target(W, H);
    for (auto _ : state) {
        tiles.Clear();
        view->SetForceRender();
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
    state.counters["resampling"] = view->Resampling();
}
BENCHMARK(RealChartPaintCold)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

void RealChartPaintWarm(benchmark::State& state)
{
    MapChartFactory charts;
    TileCache tiles;
    auto view = RealChartView(charts, tiles, static_cast<int>(state.range(0)));
    if (!view) {
        state.SkipWithError("NZ61401 not found in the data root");
        return;
    }
    DeviceContext target(W, H);
    Paint(*view, target);
    for (auto _ : state) {
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
}
// Peak memory of a real paint at decimation 4 (tiles of 1600 x 1600 decoded
// at full size and shrunk); run it alone for a figure of its own.
void RealChartPaintPeakMemoryDecimation4(benchmark::State& state)
{
    const long before = PeakRssKb();
    MapChartFactory charts;
    TileCache tiles;
    auto view = RealChartView(charts, tiles, 4);
    if (!view) {
        state.SkipWithError("NZ61401 not found in the data root");
        return;
    }
    DeviceContext target(W, H);
    for (auto _ : state)
        benchmark::DoNotOptimize(Paint(*view, target));
    state.counters["peak_rss_MiB"] = PeakRssKb() / 1024.0;
    state.counters["peak_rss_growth_MiB"] = (PeakRssKb() - before) / 1024.0;
    state.counters["tile_bytes_MiB"] = tiles.ImageBytes() / 1048576.0;
    state.counters["resampling"] = view->Resampling();
}
BENCHMARK(RealChartPaintPeakMemoryDecimation4)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(RealChartPaintWarm)->Arg(1)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOffscreenBenchmarks(argc, argv, [](const bench::RateReporter&) {});
}
