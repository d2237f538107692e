// The per-chart work areas after a paint of a quilt of 50 charts: the common
// case, where no chart has a work area (one file-existence test each) or
// every chart's work area is loaded already (no file touched), beside the
// floor of 50 bare existence tests of the same paths.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "BenchMain.h"
#include "ViewFakes.h"
#include "platform/AppDir.h"
#include "shell/Globals.h"
#include "view/ChartWorkAreas.h"
#include "view/Geocanvas.h"
#include "objects/WorkAreaFiles.h"

using namespace viewfakes;

namespace {

// The benchmark names and report texts below say fifty in words and do not follow this constant if
// it changes.
constexpr int Slots = GeoCanvas::QuiltSlotCount;

// Scene with every quilt slot filled, with or without a work area file for each chart. The folder
// and settings file come first, then the view, then the charts.
struct Quilt : FakeScene {
    explicit Quilt(bool withFiles)
    {
        SetAppDir(dir.path());
        QFile ini(dir.filePath("redov.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write(("[Directories]\r\nData=" + dir.path() + "\r\n").toUtf8());
        // Closing writes the buffered text to disk, so the settings are complete before the view
        // is made or a work area path is asked for.
        ini.close();
        services.WorkAreas = &areas;
        view = MakeView(1920, 1080);
        view->QuiltOn();
        view->ClearQuiltSlots();
        // The charts form a strip from north to south, each sharing an edge with the next: chart 0
        // covers latitudes -20 to -20.1 and chart 49 covers -24.9 to -25.
        for (int i = 0; i < Slots; ++i) {
            ChartSpec spec = AreaChart(QStringLiteral("c%1.kap").arg(i), -20 - i * 0.1, -40, -20.1 - i * 0.1, -39.9,
                                       1000, 1000);
            charts.push_back(std::make_shared<FakeChart>(spec, &counters));
            view->AddQuiltSlot(spec.Path, charts.back(), GeoBounds{spec.West, spec.North, spec.East, spec.South});
            if (withFiles) {
                // an empty work area: loading it reads no object
                QFile wka(ChartWorkAreaPath(spec.ChartId));
                // Opening for writing is enough to create the file. It is closed with no content
                // when wka goes out of scope.
                wka.open(QIODevice::WriteOnly);
            }
        }
        view->NoteShownCharts();
    }
    // The view goes first, while the services, work areas and charts it was given still exist and
    // the application folder is still set.
    ~Quilt()
    {
        view.reset();
        SetAppDir(QString());
    }
    QTemporaryDir dir;
    ChartWorkAreas areas;
    Counters counters;
    std::vector<std::shared_ptr<FakeChart>> charts;
    std::unique_ptr<GeoCanvas> view;
};

void BM_SyncNoWorkAreas(benchmark::State& state)
{
    Quilt quilt(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(quilt.view->SyncChartWorkAreas());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SyncNoWorkAreas);

// The call before the loop does the loading, so the timed calls find every work area already held.
void BM_SyncAllLoaded(benchmark::State& state)
{
    Quilt quilt(true);
    quilt.view->SyncChartWorkAreas(); // loads all 50 once
    for (auto _ : state)
        benchmark::DoNotOptimize(quilt.view->SyncChartWorkAreas());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SyncAllLoaded);

void BM_FiftyExistenceTests(benchmark::State& state)
{
    // No work area files are made, so each test below gets the answer "missing", as in
    // BM_SyncNoWorkAreas.
    Quilt quilt(false);
    std::vector<QString> paths;
    // The paths are built before the timing, leaving the bare tests in the loop. The names are
    // spelled out by hand and must match what ChartWorkAreaPath gives for c0.kap to c49.kap.
    for (int i = 0; i < Slots; ++i)
        paths.push_back(quilt.dir.filePath(QStringLiteral("H_c%1.wka").arg(i)));
    for (auto _ : state)
        for (const QString& p : paths)
            benchmark::DoNotOptimize(QFileInfo::exists(p));
    // One item is a pass over all the paths, to match one sync over all the slots.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FiftyExistenceTests);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunOffscreenBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        reporter.PrintRatio("Per-chart work areas of 50 quilt slots, none on disk", "BM_SyncNoWorkAreas",
                            "BM_FiftyExistenceTests", "50 bare existence tests", "syncs/s");
        reporter.PrintRatio("Per-chart work areas of 50 quilt slots, all loaded", "BM_SyncAllLoaded",
                            "BM_FiftyExistenceTests", "50 bare existence tests", "syncs/s");
    });
}
