// The chart view's hot paths: a 1920 x 1080 paint, cold (every tile decoded)
// and warm (the render cache reused), beside a plain blit of the same size,
// the floor a warm repaint can reach; a re-render from cached tiles; a quilt
// of 20 charts; a course-up repaint, of one chart and of a quilt of four;
// GeoToScreen with the datum shift on.
// The charts are stand-ins with a procedural raster (their decoding is cheap
// next to a KAP row decoder: the cold figures measure the view's own work),
// and the real chart NZ61401. Each figure that has a floor (a plain blit, the
// rotation of the layer, decoding the visible rows alone) is set beside it at
// the end, with the ratio the view's frame budget asks for.
#include <benchmark/benchmark.h>


#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/resource.h>

#include "ViewFakes.h"
#include "charts/Atlas.h"
#include "config/SettingsTable.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"
#include "BenchMain.h"
#include "BusyObjects.h"
#include "geo/Utilities.h"
#include "objects/Waypoint.h"

#include <cmath>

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
    // A 16000 x 9000 chart shown at decimation d (resampling d); a whole
    // window is given for an area as the chart decoders give it, else the
    // stand-in's window a pixel short, drawn stretched.
    std::unique_ptr<GeoCanvas> ChartView(int d, bool wholeWindow = false)
    {
        ChartSpec spec = Chart("big.kap", -22, -44, -24, -40.4, 16000, 9000, 20000);
        spec.ForceDecimation = d;
        spec.WholeWindow = wholeWindow;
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

// The floor of a cold render: the chart decodes the window the view shows at
// the decimation the view draws, in one call, nothing else.
void DecodeVisibleWindow(benchmark::State& state, GeoCanvas& view)
{
    ViewChart* chart = view.CurrentChart();
    GeoBounds bounds;
    int x0 = 0, y0 = 0, w = 0, h = 0, d = 0;
    if (!chart || !view.ScreenRectToGeoBounds(view.ClientRect(), bounds)
        || !chart->GetWindowForArea(bounds, 0, 0, W, H, x0, y0, w, h, d)) {
        state.SkipWithError("no window to decode");
        return;
    }
    for (auto _ : state) {
        const DibBlock dib = chart->GetImage(x0, y0, w, h, d);
        if (dib.isNull()) {
            state.SkipWithError("the window did not decode");
            return;
        }
        benchmark::DoNotOptimize(dib.constData());
    }
    state.counters["decimation"] = d;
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
BENCHMARK(PaintCold)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

void DecodeVisibleRows(benchmark::State& state)
{
    Scene scene;
    auto view = scene.ChartView(static_cast<int>(state.range(0)));
    DecodeVisibleWindow(state, *view);
}
BENCHMARK(DecodeVisibleRows)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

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
BENCHMARK(PaintRerenderFromCachedTiles)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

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
BENCHMARK(PaintWarm)->DenseRange(1, 8)->Unit(benchmark::kMillisecond);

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

// The first course-up paint after a north-up one, which builds the kept
// north-up layer, timed on its own (first_paint_ms) and left out of the timed
// loop, so the loop's figure is the steady repaint whatever its length.
void FirstCourseUpPaint(benchmark::State& state, GeoCanvas& view, Vessel& vessel, double course,
                        DeviceContext& target)
{
    Settings.CourseUp = false;
    Paint(view, target);
    Settings.CourseUp = true;
    Settings.CutSpeed = 0.5;
    vessel.SetCourse(course);
    QElapsedTimer clock;
    clock.start();
    Paint(view, target);
    target.Flush();
    state.counters["first_paint_ms"] = static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

void CourseUpRepaint(benchmark::State& state)
{
    Scene scene;
    DeviceContext target(W, H);
    auto view = scene.ChartView(1, true);
    scene.vessel.SetPosition(-23, -42.2, 10);
    scene.vessel.SetSpeed(6);
    double course = 10;
    FirstCourseUpPaint(state, *view, scene.vessel, course, target);
    for (auto _ : state) {
        course = course >= 350 ? 10 : course + 7; // every paint turns the view
        scene.vessel.SetCourse(course);
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
}
BENCHMARK(CourseUpRepaint)->Unit(benchmark::kMillisecond);

// The floor of a course-up repaint: turning an 8-bit layer of the rotated
// extent into the window, for the same sequence of courses.
void RotateLayer(benchmark::State& state)
{
    const Utilities u;
    QList<QRgb> colours;
    for (int i = 0; i < 16; ++i)
        colours.append(qRgb(i * 16, 255 - i * 16, (i * 97) % 256));
    double course = 10;
    for (auto _ : state) {
        state.PauseTiming();
        course = course >= 350 ? 10 : course + 7;
        const double angle = 360 - course;
        int rw = W, rh = H;
        u.RotatedExtent(angle, rw, rh);
        DibBlock layer = NewDib(rw, rh, 8, colours.constData(), static_cast<int>(colours.size()));
        auto* bits = reinterpret_cast<uint8_t*>(layer.data()) + (layer.size() - DibRowBytes(rw, 8) * rh);
        for (qsizetype i = 0; i < DibRowBytes(rw, 8) * rh; ++i)
            bits[i] = static_cast<uint8_t>((i / 37) % 16);
        state.ResumeTiming();
        const DibBlock turned = u.RotateDib(angle, layer, W, H);
        benchmark::DoNotOptimize(turned.constData());
    }
}
BENCHMARK(RotateLayer)->Unit(benchmark::kMillisecond);


// The tiles a real paint at decimation 4 holds, beside their drawn size.
struct MemoryFigures {
    double TileMiB = -1, DrawnMiB = 0, PeakMiB = 0;
};
MemoryFigures RealChartMemory;

// The same paints on a real chart: NZ61401 (10517 x 6966 pixels, 4-bit KAP) from
// the data root (VELMORA_TEST_DATA, else ../shared/data beside the source tree);
// the cold renders also on 14771_1 (9513 x 7841), the other chart there larger
// than a window at every resampling.
QString RealChartPath(const char* name = "NZ61401")
{
    QString root = qEnvironmentVariable("VELMORA_TEST_DATA");
    if (root.isEmpty()) {
        root = QStringLiteral(VELMORA_SOURCE_DIR "/../shared/data");
        if (!QFileInfo::exists(root))
            root = QStringLiteral(VELMORA_SOURCE_DIR "/../../shared/data");
    }
    for (const char* extension : {".KAP", ".kap"}) {
        const QString path = root + QStringLiteral("/kap/") + QLatin1String(name) + QLatin1String(extension);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

std::unique_ptr<GeoCanvas> RealChartView(MapChartFactory& charts, TileCache& tiles, double r,
                                         Vessel* vessel = nullptr, bool quilt = false,
                                         const QString& path = RealChartPath(), ViewAtlas* catalogue = nullptr)
{
    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    Settings.PaintScale = true;
    ViewServices services;
    services.Charts = &charts;
    services.Tiles = &tiles;
    services.Vessel = vessel;
    services.Atlas = catalogue;
    auto view = std::make_unique<GeoCanvas>(services);
    view->SetClientRect(0, 0, W, H);
    if (path.isEmpty() || !view->OpenChart(path, false) || (quilt && !view->QuiltOn()))
        return nullptr;
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOnChart();
    if (r > 1)
        view->ZoomByResampling(r, W / 2, H / 2, DatumShift::Off);
    return view;
}

// The real chart's view at r 1; null, and the benchmark skipped, without
// the chart.
std::unique_ptr<GeoCanvas> RealChartViewOrSkip(benchmark::State& state, MapChartFactory& charts, TileCache& tiles)
{
    auto view = RealChartView(charts, tiles, 1);
    if (!view)
        state.SkipWithError("NZ61401 not found in the data root");
    return view;
}

// NZ61401 with a datum shift in its DTM record, in a folder of its own: the
// real charts at hand all record none. The text keeps its length, so that
// the row index at the end of the file still points at the rows.
QString ShiftedChartPath(const QTemporaryDir& dir)
{
    QFile in(RealChartPath());
    if (!dir.isValid() || !in.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = in.readAll();
    const QByteArray from = "DTM/0.000,0.000";
    const qsizetype at = bytes.indexOf(from);
    if (at < 0)
        return QString();
    bytes.replace(at, from.size(), "DTM/1.800,2.700");
    const QString path = dir.filePath(QStringLiteral("NZ61401.KAP"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return QString();
    return path;
}

// The conversion every object position takes on its way to the screen: the
// chart's own, with its datum shift applied.
void GeoToScreenWithDatumShift(benchmark::State& state)
{
    MapChartFactory charts;
    TileCache tiles;
    QTemporaryDir dir;
    auto view = RealChartView(charts, tiles, 1, nullptr, false, ShiftedChartPath(dir));
    double dlat = 0, dlon = 0;
    if (!view || !view->CurrentChart()->GetDatumShift(dlat, dlon)) {
        state.SkipWithError("NZ61401 not found in the data root, or its shift not read");
        return;
    }
    state.counters["chart_datum_shift"] = 1;
    double lat0 = 0, lon0 = 0;
    view->ScreenToGeo(W / 2, H / 2, lat0, lon0, view->ClientRect(), DatumShift::On);
    for (auto _ : state) {
        ViewPoint p;
        for (int i = 0; i < 100000; ++i)
            view->GeoToScreen(lat0 + (i % 1000) * 1e-5, lon0 + (i / 1000) * 1e-5, p, view->ClientRect(),
                              DatumShift::On);
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(GeoToScreenWithDatumShift)->Unit(benchmark::kMillisecond);

// The real chart's course-up view at its own resolution, the ship in the
// middle, quilted (the default) or not (range 1 or 0).
std::unique_ptr<GeoCanvas> RealChartCourseUpView(benchmark::State& state, MapChartFactory& charts,
                                                 TileCache& tiles, Vessel& vessel)
{
    auto view = RealChartView(charts, tiles, 1, &vessel, state.range(0) != 0);
    if (!view) {
        state.SkipWithError("NZ61401 not found in the data root");
        return nullptr;
    }
    double lat = 0, lon = 0;
    view->ScreenToGeo(W / 2, H / 2, lat, lon, view->ClientRect());
    vessel.SetPosition(lat, lon, 10);
    vessel.SetSpeed(6);
    return view;
}

// A course-up repaint of the real chart, every paint on a new course.
void RealChartCourseUpRepaint(benchmark::State& state)
{
    MapChartFactory charts;
    TileCache tiles;
    Vessel vessel;
    auto view = RealChartCourseUpView(state, charts, tiles, vessel);
    if (!view)
        return;
    DeviceContext target(W, H);
    double course = 10;
    FirstCourseUpPaint(state, *view, vessel, course, target);
    for (auto _ : state) {
        course = course >= 350 ? 10 : course + 7;
        vessel.SetCourse(course);
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
    Settings.CourseUp = false;
}
BENCHMARK(RealChartCourseUpRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first course-up paint after a north-up one (the tiles already decoded),
// which draws the layer the next courses turn; the north-up paint before it
// is set-up, outside the timing.
void RealChartCourseUpFirstPaint(benchmark::State& state)
{
    MapChartFactory charts;
    TileCache tiles;
    Vessel vessel;
    auto view = RealChartCourseUpView(state, charts, tiles, vessel);
    if (!view)
        return;
    DeviceContext target(W, H);
    Settings.CutSpeed = 0.5;
    double course = 10;
    for (auto _ : state) {
        state.PauseTiming();
        Settings.CourseUp = false;
        Paint(*view, target);
        target.Flush();
        Settings.CourseUp = true;
        course = course >= 350 ? 10 : course + 7;
        vessel.SetCourse(course);
        state.ResumeTiming();
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
    Settings.CourseUp = false;
}
BENCHMARK(RealChartCourseUpFirstPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A course-up repaint of a quilt of several charts: NZ61401 as four charts
// that overlap around its middle (tests/e2e/overlapping_charts.py: its rows
// under four outlines, each chart's colours a shade apart), catalogued as the
// program catalogues a chart folder, the ship at the middle, every paint on a
// new course. The first course-up paint, which draws the quilt, is timed
// apart (first_paint_ms).
void QuiltedChartsCourseUpRepaint(benchmark::State& state)
{
    MapChartFactory charts;
    TileCache tiles;
    Vessel vessel;
    double lat = 0, lon = 0;
    {
        auto whole = RealChartView(charts, tiles, 1);
        if (!whole || !whole->ScreenToGeo(W / 2, H / 2, lat, lon, whole->ClientRect())) {
            state.SkipWithError("NZ61401 not found in the data root");
            return;
        }
    }
    QTemporaryDir dir;
    QProcess cut;
    cut.start(QStringLiteral("python3"),
              {QStringLiteral(VELMORA_SOURCE_DIR "/tests/e2e/overlapping_charts.py"), RealChartPath(), dir.path(),
               QString::number(lat, 'f', 6), QString::number(lon, 'f', 6), QStringLiteral("0.02")});
    Atlas atlas;
    if (!dir.isValid() || !cut.waitForFinished(60000) || cut.exitCode() != 0
        || atlas.ScanDirectory(dir.path(), KindNoaa) != 4) {
        state.SkipWithError("the four overlapping charts were not made");
        return;
    }
    AtlasView catalogue(atlas);
    auto view = RealChartView(charts, tiles, 1, &vessel, true,
                              QDir(dir.path()).filePath(QStringLiteral("NZ61401_NW.KAP")), &catalogue);
    if (!view) {
        state.SkipWithError("the quilt did not open");
        return;
    }
    view->CenterOn(lat, lon);
    vessel.SetPosition(lat, lon, 10);
    vessel.SetSpeed(6);
    DeviceContext target(W, H);
    double course = 10;
    FirstCourseUpPaint(state, *view, vessel, course, target);
    int drawn = 0;
    for (const QuiltSlot& slot : view->QuiltSlots())
        drawn += slot.InUse() ? 1 : 0;
    for (auto _ : state) {
        course = course >= 350 ? 10 : course + 7;
        vessel.SetCourse(course);
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
    state.counters["charts_drawn"] = drawn;
    Settings.CourseUp = false;
}
BENCHMARK(QuiltedChartsCourseUpRepaint)->Unit(benchmark::kMillisecond);

// The quilted real chart north up, following the ship: every paint a few
// pixels on, back and forth. Range 1 paints as the program does (the layer
// scrolled, only the band it uncovers drawn); range 0 renders the whole
// window from the same kept tiles at each step, the floor it improves on.
void RealChartFollowShip(benchmark::State& state)
{
    MapChartFactory charts;
    TileCache tiles;
    auto view = RealChartView(charts, tiles, 1, nullptr, true);
    if (!view) {
        state.SkipWithError("NZ61401 not found in the data root");
        return;
    }
    DeviceContext target(W, H);
    Paint(*view, target);
    target.Flush();
    const int scrolled = view->ScrolledLayerCount();
    int step = 0;
    for (auto _ : state) {
        const int sign = (step++ / 8) % 2 == 0 ? 1 : -1;
        view->ScrollBy(3 * sign, 2 * sign, false);
        if (state.range(0) == 0)
            view->SetForceRender();
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
    state.counters["scrolled"] = view->ScrolledLayerCount() - scrolled;
}
BENCHMARK(RealChartFollowShip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Resampling of the real chart's figures, given in tenths.
double Tenths(const benchmark::State& state)
{
    return static_cast<double>(state.range(0)) / 10.0;
}

// A chart's reader keeps what its decodes learnt of the rows, so each pass
// decodes with a chart loaded anew, as for an area never shown before.
void DecodeVisibleRowsOf(benchmark::State& state, const char* name)
{
    MapChartFactory charts;
    TileCache tiles;
    const QString path = RealChartPath(name);
    auto view = RealChartView(charts, tiles, Tenths(state), nullptr, false, path);
    GeoBounds bounds;
    int x0 = 0, y0 = 0, w = 0, h = 0, d = 0;
    if (!view || !view->ScreenRectToGeoBounds(view->ClientRect(), bounds)
        || !view->CurrentChart()->GetWindowForArea(bounds, 0, 0, W, H, x0, y0, w, h, d)) {
        state.SkipWithError("the chart is not in the data root");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ViewChart> chart = charts.LoadChart(view->CurrentChart()->GetKind(), path);
        state.ResumeTiming();
        const DibBlock dib = chart ? chart->GetImage(x0, y0, w, h, d) : DibBlock();
        if (dib.isNull()) {
            state.SkipWithError("the window did not decode");
            return;
        }
        benchmark::DoNotOptimize(dib.constData());
    }
    state.counters["decimation"] = d;
}

void RealChartDecodeVisibleRows(benchmark::State& state) { DecodeVisibleRowsOf(state, "NZ61401"); }
BENCHMARK(RealChartDecodeVisibleRows)->DenseRange(10, 80, 10)->Arg(55)->Unit(benchmark::kMillisecond);

void Chart14771DecodeVisibleRows(benchmark::State& state) { DecodeVisibleRowsOf(state, "14771_1"); }
BENCHMARK(Chart14771DecodeVisibleRows)->DenseRange(10, 80, 10)->Unit(benchmark::kMillisecond);

// A busy frame on the real chart: 500 targets, 100 zones of 1,000 vertices
// and a route of 200 waypoints spread over the window.
struct BusyRealChart {
    BusyRealChart() : view(RealChartView(charts, tiles, 1, &vessel))
    {
        if (view)
            objects = std::make_unique<BusyObjects>(*view, BusyObjectCounts{500, 100, 1000, 40, 200});
    }

    MapChartFactory charts;
    TileCache tiles;
    Vessel vessel;
    std::unique_ptr<GeoCanvas> view;
    std::unique_ptr<BusyObjects> objects;
};

// Frames of a view, each painted and flushed; with drag each first scrolls
// by a few pixels, to and fro.
void DragFrames(benchmark::State& state, GeoCanvas& view, bool drag)
{
    DeviceContext target(W, H);
    Paint(view, target);
    int step = 0;
    for (auto _ : state) {
        if (drag) {
            const int dx = (step / 20) % 2 == 0 ? 3 : -3;
            ++step;
            view.ScrollBy(dx, 2 * dx / 3, false);
        }
        benchmark::DoNotOptimize(Paint(view, target));
        target.Flush();
    }
}

// Frames of the busy chart: nothing changed (warm), or a drag scrolling every
// frame by a few pixels, to and fro.
void BusyFrames(benchmark::State& state, bool drag)
{
    BusyRealChart scene;
    if (!scene.view) {
        state.SkipWithError("NZ61401 not found in the data root");
        return;
    }
    DragFrames(state, *scene.view, drag);
}

void BusyFrameWarm(benchmark::State& state) { BusyFrames(state, false); }
BENCHMARK(BusyFrameWarm)->Unit(benchmark::kMillisecond);

void BusyFrameDrag(benchmark::State& state) { BusyFrames(state, true); }
BENCHMARK(BusyFrameDrag)->Unit(benchmark::kMillisecond);

// Frames of the busy chart as the wheel zooms about the middle: ten steps in,
// ten out, each a new scale the chart and every object are drawn at.
void BusyFrameZoom(benchmark::State& state)
{
    BusyRealChart scene;
    if (!scene.view) {
        state.SkipWithError("NZ61401 not found in the data root");
        return;
    }
    DeviceContext target(W, H);
    Paint(*scene.view, target);
    int step = 0;
    for (auto _ : state) {
        const double factor = (step++ / 10) % 2 == 0 ? 0.9 : 1.1;
        scene.view->ZoomByResampling(factor, W / 2, H / 2, DatumShift::Off);
        benchmark::DoNotOptimize(Paint(*scene.view, target));
        target.Flush();
    }
}
BENCHMARK(BusyFrameZoom)->Unit(benchmark::kMillisecond);

// Course-up frames of the busy chart, the ship at the middle: holding its
// course (range 0: the objects drawn again over the kept layer, as when
// targets move) or on a new course at every frame (range 1).
void BusyFrameCourseUp(benchmark::State& state)
{
    BusyRealChart scene;
    if (!scene.view) {
        state.SkipWithError("NZ61401 not found in the data root");
        return;
    }
    double lat = 0, lon = 0;
    scene.view->ScreenToGeo(W / 2, H / 2, lat, lon, scene.view->ClientRect());
    scene.vessel.SetPosition(lat, lon, 10);
    scene.vessel.SetSpeed(6);
    DeviceContext target(W, H);
    double course = 10;
    FirstCourseUpPaint(state, *scene.view, scene.vessel, course, target);
    for (auto _ : state) {
        if (state.range(0) != 0) {
            course = course >= 350 ? 10 : course + 7;
            scene.vessel.SetCourse(course);
        }
        benchmark::DoNotOptimize(Paint(*scene.view, target));
        target.Flush();
    }
    Settings.CourseUp = false;
}
BENCHMARK(BusyFrameCourseUp)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A full redraw of the real chart (every layer drawn again, as when targets
// have moved) with a fleet of AIS targets on a lattice over an area `spread`
// times the window each way: 1 puts every target on screen, 4 one in sixteen.
// With no targets it is the floor the fleet's redraw is set beside.
void RedrawWithTargets(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int spread = static_cast<int>(state.range(1));
    MapChartFactory charts;
    TileCache tiles;
    auto view = RealChartViewOrSkip(state, charts, tiles);
    if (!view)
        return;
    const int columns = static_cast<int>(std::ceil(std::sqrt(count * double(W) / H)));
    const int rows = columns > 0 ? (count + columns - 1) / columns : 0;
    for (int i = 0; i < count; ++i) {
        const double x = W / 2.0 + (((i % columns) + 0.5) / columns - 0.5) * W * spread;
        const double y = H / 2.0 + (((i / columns) + 0.5) / rows - 0.5) * H * spread;
        double lat = 0, lon = 0;
        view->ScreenToGeo(x, y, lat, lon, view->ClientRect(), DatumShift::On);
        const QString mmsi = QString::number(710000000 + i);
        view->AddTarget(mmsi, lat, lon, (i * 37) % 360, 8 + i % 10);
        Target* t = TargetList.Get(TargetList.Count() - 1);
        t->IsAis = true;
        t->SetOrientedSymbol(true);
        t->SetProtectedSymbol(false);
        t->SetVectorSeconds(100);
        t->Identifier = mmsi.toStdString();
        // one in thirty has sent its static data: a name and a hull
        if (i % 30 == 0) {
            t->SetName(QStringLiteral("NAVIO %1").arg(i));
            t->Length = 120;
            t->Beam = 20;
            t->LengthValid = t->BeamValid = true;
        }
    }
    DeviceContext target(W, H);
    Paint(*view, target);
    for (auto _ : state) {
        view->SetForceRender();
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
    TargetList.DeleteAll();
}
BENCHMARK(RedrawWithTargets)->Args({0, 1})->Args({5000, 1})->Args({5000, 4})->Unit(benchmark::kMillisecond);

// A pan on the real chart (a scroll of a few pixels and its paint) with the
// waypoint list holding `count` waypoints spread over a region a hundred
// windows wide each way, beside the same pan with an empty list.
void PanWithWaypoints(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    MapChartFactory charts;
    TileCache tiles;
    auto view = RealChartViewOrSkip(state, charts, tiles);
    if (!view)
        return;
    double north = 0, west = 0, south = 0, east = 0;
    view->ScreenToGeo(0, 0, north, west, view->ClientRect(), DatumShift::On);
    view->ScreenToGeo(W, H, south, east, view->ClientRect(), DatumShift::On);
    const double latSpan = (north - south) * 100, lonSpan = (east - west) * 100;
    const double latMid = (north + south) / 2, lonMid = (east + west) / 2;
    std::uint64_t seed = 57;
    const auto next = [&seed] {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        return double(seed >> 11) / double(1ULL << 53) - 0.5;
    };
    for (int i = 0; i < count; ++i)
        WaypointList.Append(new WayPoint(latMid + latSpan * next(), lonMid + lonSpan * next(), 2,
                                         QStringLiteral("WPT%1").arg(i, 7, 10, QLatin1Char('0'))));
    DragFrames(state, *view, true);
    WaypointList.DeleteAll();
}
BENCHMARK(PanWithWaypoints)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);

void PaintColdOf(benchmark::State& state, const char* name)
{
    MapChartFactory charts;
    TileCache tiles;
    auto view = RealChartView(charts, tiles, Tenths(state), nullptr, false, RealChartPath(name));
    if (!view) {
        state.SkipWithError("the chart is not in the data root");
        return;
    }
    DeviceContext target(W, H);
    for (auto _ : state) {
        // nothing of the chart known, as for an area never shown before
        state.PauseTiming();
        view.reset();
        tiles.Clear();
        view = RealChartView(charts, tiles, Tenths(state), nullptr, false, RealChartPath(name));
        state.ResumeTiming();
        benchmark::DoNotOptimize(Paint(*view, target));
        target.Flush();
    }
    state.counters["resampling"] = view->Resampling();
}

void RealChartPaintCold(benchmark::State& state) { PaintColdOf(state, "NZ61401"); }
BENCHMARK(RealChartPaintCold)->DenseRange(10, 80, 10)->Arg(55)->Unit(benchmark::kMillisecond);

void Chart14771PaintCold(benchmark::State& state) { PaintColdOf(state, "14771_1"); }
BENCHMARK(Chart14771PaintCold)->DenseRange(10, 80, 10)->Unit(benchmark::kMillisecond);

void RealChartPaintWarm(benchmark::State& state)
{
    MapChartFactory charts;
    TileCache tiles;
    auto view = RealChartView(charts, tiles, Tenths(state));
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
// Peak memory of a real paint at decimation 4 (tiles of 1600 x 1600 chart
// pixels, of which the two middle ones of each 4 x 4 block are decoded and
// shrunk); run it alone for a figure of its own.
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
    // the floor: the same tiles as 8-bit pictures of the size they are drawn at
    int tw = 0, th = 0;
    GeoCanvas::TileSize(view->CurrentChart()->GetKind(), 4, tw, th);
    const double drawn = double(tiles.TileCount()) * (DibRowBytes((tw + 3) / 4, 8) * ((th + 3) / 4) + 1064);
    RealChartMemory.TileMiB = tiles.ImageBytes() / 1048576.0;
    RealChartMemory.DrawnMiB = drawn / 1048576.0;
    RealChartMemory.PeakMiB = PeakRssKb() / 1024.0;
    state.counters["drawn_size_MiB"] = RealChartMemory.DrawnMiB;
}
BENCHMARK(RealChartPaintPeakMemoryDecimation4)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK(RealChartPaintWarm)->Arg(10)->Arg(30)->Arg(80)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOffscreenBenchmarks(argc, argv, [](const bench::RateReporter& r) {
        std::printf("\nFrame budget, 1920 x 1080, each figure beside its floor from this run:\n");
        for (const char* d : {"1", "3", "8"})
            r.PrintFloorRatio((std::string("warm repaint, nothing changed, d ") + d).c_str(),
                              std::string("PaintWarm/") + d, "PlainBlit", "PlainBlit", "<= 1.5");
        r.PrintFloorRatio("course-up repaint (new course)", "CourseUpRepaint", "RotateLayer", "RotateDib of the layer",
                          "<= 2, and <= 16 ms");
        r.PrintFloorRatio("course-up repaint NZ61401 (new course)", "RealChartCourseUpRepaint/0", "RotateLayer",
                          "RotateDib of the layer", "<= 2, and <= 16 ms");
        r.PrintFloorRatio("course-up repaint NZ61401 quilted (new course)", "RealChartCourseUpRepaint/1",
                          "RotateLayer", "RotateDib of the layer", "<= 2, and <= 16 ms");
        r.PrintFloorRatio("course-up repaint, quilt of four overlapping charts (new course)",
                          "QuiltedChartsCourseUpRepaint", "RotateLayer", "RotateDib of the layer",
                          "<= 2, and <= 16 ms");
        r.PrintFloorRatio("first course-up paint NZ61401 after north up", "RealChartCourseUpFirstPaint/0",
                          "RotateLayer", "RotateDib of the layer", "<= 100 ms");
        r.PrintFloorRatio("first course-up paint NZ61401 quilted after north up", "RealChartCourseUpFirstPaint/1",
                          "RotateLayer", "RotateDib of the layer", "<= 100 ms");
        r.PrintFloorRatio("following the ship NZ61401 quilted", "RealChartFollowShip/1", "RealChartFollowShip/0",
                          "a whole render from the kept tiles", "< 1, and <= 16 ms");
        for (int d = 1; d <= 8; ++d)
            r.PrintFloorRatio(("cold render, stand-in chart, d " + std::to_string(d)).c_str(),
                              "PaintCold/" + std::to_string(d), "DecodeVisibleRows/" + std::to_string(d),
                              "decoding the visible rows", "<= 2, and <= 50 ms");
        for (const char* t : {"10", "20", "30", "40", "50", "55", "60", "70", "80"})
            r.PrintFloorRatio((std::string("cold render NZ61401, r ") + (t[1] == '5' ? "5.5" : std::string(1, t[0])))
                                  .c_str(),
                              std::string("RealChartPaintCold/") + t, std::string("RealChartDecodeVisibleRows/") + t,
                              "decoding the visible rows", "<= 2, and <= 50 ms");
        for (const char* t : {"10", "20", "30", "40", "50", "60", "70", "80"})
            r.PrintFloorRatio((std::string("cold render 14771_1, r ") + t[0]).c_str(),
                              std::string("Chart14771PaintCold/") + t,
                              std::string("Chart14771DecodeVisibleRows/") + t, "decoding the visible rows",
                              "<= 2, and <= 50 ms");
        if (RealChartMemory.TileMiB >= 0)
            std::printf("peak memory of a paint at d 4 (NZ61401): %.1f MiB resident, %.1f MiB of tiles, floor the "
                        "tiles at their drawn size %.1f MiB, ratio %.2f (goal: tiles held at drawn size)\n",
                        RealChartMemory.PeakMiB, RealChartMemory.TileMiB, RealChartMemory.DrawnMiB,
                        RealChartMemory.DrawnMiB > 0 ? RealChartMemory.TileMiB / RealChartMemory.DrawnMiB : 0.0);
        r.PrintFloorRatio("busy frame on NZ61401, warm", "BusyFrameWarm", "PlainBlit", "PlainBlit", "<= 16 ms");
        r.PrintFloorRatio("full redraw NZ61401, 5,000 AIS targets all on screen", "RedrawWithTargets/5000/1",
                          "RedrawWithTargets/0/1", "the same redraw without targets", "<= 16 ms more");
        r.PrintFloorRatio("full redraw NZ61401, 5,000 AIS targets, 1 in 16 on screen", "RedrawWithTargets/5000/4",
                          "RedrawWithTargets/0/1", "the same redraw without targets", "<= 16 ms more");
        r.PrintFloorRatio("busy frame on NZ61401, drag", "BusyFrameDrag", "PlainBlit", "PlainBlit", "<= 16 ms");
        r.PrintFloorRatio("pan NZ61401 with 1,000,000 waypoints in the list", "PanWithWaypoints/1000000",
                          "PanWithWaypoints/0", "the same pan with no waypoints", "<= 100 ms");
    });
}
