// The chart view's export of a whole chart with its border into chart.bmp, in
// bands of 100 rows, beside the chart's own bitmap export (SaveAsBitmap) of
// the same chart in the same run: rates, their ratio and each one's peak
// memory.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "BenchMain.h"
#include "charts/Noaamap.h"
#include "config/SettingsTable.h"
#include "shell/Globals.h"
#include "view/ChartExport.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "RealChartView.h"

namespace {

// Tries both spellings of the extension, as file names may be case-sensitive, and returns the
// first that is a regular file. An empty string means neither exists, and both benchmarks then
// skip with an error.
QString ChartPath()
{
    for (const char* ext : {".KAP", ".kap"}) {
        const QString p = bench::DataRoot() + QStringLiteral("/kap/NZ61401") + QLatin1String(ext);
        if (QFileInfo(p).isFile())
            return p;
    }
    return {};
}

// The process's peak resident memory is reset before each benchmark and read
// after it (Linux: clear_refs 5 resets VmHWM).
void ResetPeakMemory()
{
    // The temporary stream closes at the end of this statement, so the reset has reached the
    // kernel before the function returns. A failed write goes unreported.
    std::ofstream("/proc/self/clear_refs") << "5";
}

double PeakMemoryMb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    // Takes the first word of each line as its key and drops the rest of the line. VmHWM is given
    // in kB, so 204800 comes back as 200.
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// Filled by each benchmark that runs to its end and read by the report in main; one that skips
// leaves no entry, hence no memory line.
std::map<std::string, double>& Peaks()
{
    static std::map<std::string, double> peaks;
    return peaks;
}

void ViewExport(benchmark::State& state)
{
    const QString path = ChartPath();
    if (path.isEmpty()) {
        state.SkipWithError("chart not found");
        return;
    }
    FillSettingsDefaults(Settings);
    // Set after the defaults are filled in, so that these three values stand.
    Settings.ChartQuilt = Settings.GridVisible = Settings.PaintScale = false;
    MapChartFactory factory;
    testsupport::ChartViewServices fixture(factory);
    const std::unique_ptr<GeoCanvas> centred = testsupport::CentredChartView(fixture.services, path);
    if (!centred) {
        state.SkipWithError("chart not opened");
        return;
    }
    GeoCanvas& view = *centred;
    QTemporaryDir dir;
    ExportRequest request;
    request.Area = ExportArea::Chart;
    request.WithBorder = true;
    request.PointX = 400;
    request.PointY = 300;
    // Reset only once the view is open: the peak restarts from what is resident now, so the opened
    // chart still counts but a higher peak while opening it does not.
    ResetPeakMemory();
    qint64 pixels = 0;
    for (auto _ : state) {
        if (!ExportChartImage(view, request, dir.path())) {
            state.SkipWithError("export failed");
            return;
        }
        // Counts three bytes of the written file as one pixel, so 30,000,000 bytes add 10,000,000;
        // the border is included.
        pixels += QFileInfo(ExportImagePath(dir.path())).size() / 3;
    }
    Peaks()["view export"] = PeakMemoryMb();
    state.SetItemsProcessed(pixels);
}

void ChartSaveAsBitmap(benchmark::State& state)
{
    const QString path = ChartPath();
    NoaaMap chart;
    if (path.isEmpty() || !chart.Load(path.toLocal8Bit().constData())) {
        state.SkipWithError("chart not found");
        return;
    }
    QTemporaryDir dir;
    const QByteArray out = dir.filePath(QStringLiteral("chart.bmp")).toLocal8Bit();
    ResetPeakMemory();
    qint64 pixels = 0;
    for (auto _ : state) {
        if (!chart.SaveAsBitmap(out.constData())) {
            state.SkipWithError("SaveAsBitmap failed");
            return;
        }
        // Widened before multiplying: 50,000 by 50,000 would not fit in 32 bits.
        pixels += qint64(chart.ImageWidth) * qint64(chart.ImageHeight);
    }
    Peaks()["SaveAsBitmap"] = PeakMemoryMb();
    state.SetItemsProcessed(pixels);
}

} // namespace

// The iteration count and real time become part of the benchmark's name, which main spells out in
// PrintRatio; change them together.
BENCHMARK(ViewExport)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(ChartSaveAsBitmap)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char** argv)
{
    return bench::RunOffscreenBenchmarks(argc, argv, [](const bench::RateReporter& reporter) {
        reporter.PrintRatio("NZ61401 exported whole (pixels/s)", "ViewExport/iterations:2/real_time",
                            "ChartSaveAsBitmap/iterations:2/real_time", "SaveAsBitmap", "px/s");
        for (const auto& [what, mb] : Peaks())
            std::printf("peak memory, %s: %.0f MB\n", what.c_str(), mb);
    });
}
