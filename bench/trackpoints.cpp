// The points grid of the track properties on a 100,000-record track: the
// grid made (records copied, column widths measured) beside formatting the
// texts of every row alone.
#include "objects/Track.h"
#include "objects/TrackPointRows.h"
#include "objects/TrackPointsModel.h"
#include "shell/Globals.h"

#include "BenchMain.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <benchmark/benchmark.h>

namespace {

// Builds a synthetic 100,000-record track with depths, then times two jobs over it. One constructs
// the grid model, measures its column widths and reads the cells of the first 30 rows; the other
// formats and joins the text of each row without a model. Each benchmark makes its own track
// before its timed loop, and main prints the two rates as a ratio.
struct LongTrack {
    LongTrack()
    {
        Settings.SpeedFactor = 1.0;
        Settings.SpeedUnitLabel = "nós";
        Settings.CourseRefLabel = "T";
        Settings.CoordinatesDecPlaces = 3;
        track.SetHasDepth(true);
        // Record 61 gets time 100061, 2201.000S and 04301.000W. Depth is "-" when i is a multiple
        // of 7, else 12.50, so both forms are measured.
        for (int i = 0; i < 100000; ++i)
            track.AppendRecord('G',
                               QStringLiteral("16112010,%1,22%2.000S,043%3.000W,6.34,045, ,%4")
                                   .arg(100000 + i % 86400)
                                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                                   .arg((i / 60) % 60, 2, 10, QLatin1Char('0'))
                                   .arg(i % 7 ? QStringLiteral("12.50") : QStringLiteral("-")),
                               false);
    }
    Track track;
};

void BM_PointsGrid100k(benchmark::State& state)
{
    LongTrack scene;
    const QFontMetrics metrics{QFont()};
    for (auto _ : state) {
        // Constructed inside the loop so that each pass pays for building the model again.
        TrackPointsModel model(scene.track);
        const std::vector<int> widths = model.ColumnWidths(metrics);
        // the rows a window shows at first
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 10; ++c)
                benchmark::DoNotOptimize(model.data(model.index(r, c)));
        benchmark::DoNotOptimize(widths.data());
    }
    // One item is a whole grid, not a record, which matches the grids/s unit in main.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointsGrid100k)->Unit(benchmark::kMillisecond);

void BM_PointTexts100k(benchmark::State& state)
{
    LongTrack scene;
    for (auto _ : state) {
        qsizetype chars = 0;
        for (int i = 0; i < scene.track.RecordCount(); ++i)
            chars += TrackPointRow(scene.track, i).join(QString()).size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointTexts100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this must come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        reporter.PrintRatio("Track points grid, 100,000 records", "BM_PointsGrid100k", "BM_PointTexts100k",
                            "their texts formatted alone", "grids/s");
    });
}
