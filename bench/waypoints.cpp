// The waypoint list and the coordinate picker on large lists: filling the
// list's grid with 5,000 waypoints beside formatting the rows' texts alone,
// and listing a 100,000-record track in the picker beside reading its records.
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Waypointpick.h"
#include "objects/Waypointslist.h"
#include "objects/ui/TWaypointsListDlg.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "BenchMain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Scene shared by both waypoint benchmarks. It fills the global settings, own vessel and waypoint
// list, so one scene must be gone before the next is built.
struct Waypoints {
    Waypoints()
    {
        Settings.DistanceFactor = 1.0;
        Settings.DistanceUnitLabel = "M";
        Settings.SpeedFactor = 1.0;
        Settings.SpeedUnitLabel = "nós";
        Settings.CourseRefLabel = "T";
        Settings.DistancesDecPlaces = 2;
        Settings.CoordinatesDecPlaces = 3;
        // The masks are built from Settings, so this call comes after the fields above are filled.
        BuildEditMasks(Settings);
        OwnVessel.SetPosition(-23.0, -43.0, 4);
        // Names run from W0000 to W4999. The positions stay within half a degree of 23 S 43 W and
        // are the same on every run, so timings can be compared.
        for (int i = 0; i < 5000; ++i)
            canvas.AddNamedWaypoint(QStringLiteral("W%1").arg(i, 4, 10, QLatin1Char('0')),
                                    -23.0 + 0.5 * std::sin(i * 0.37), -43.0 + 0.5 * std::cos(i * 0.71), false);
    }
    // The list is global. Without this, the next scene would add its 5,000 waypoints to the ones
    // already there.
    ~Waypoints() { WaypointList.DeleteAll(); }
    // Members are built in this order and before the constructor's body: services must exist when
    // canvas receives it, and canvas when the body adds waypoints.
    ViewServices services;
    GeoCanvas canvas{services};
};

void BM_FillGrid5000(benchmark::State& state)
{
    Waypoints scene;
    TWaypointsListDlg dialog(nullptr, &scene.canvas);
    for (auto _ : state)
        dialog.FillGrid();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FillGrid5000)->Unit(benchmark::kMillisecond);

// The floor for the grid. One item is a pass over all the rows, as one item above is a whole fill,
// so the two rates can be divided. The summed lengths keep the compiler from dropping the work.
void BM_RowTexts5000(benchmark::State& state)
{
    Waypoints scene;
    WaypointListModel model(GeoPoint(-23.0, -43.0), 46000.5);
    qsizetype chars = 0;
    for (auto _ : state)
        for (int i = 0; i < WaypointList.Count(); ++i)
            chars += model.Row(i, *WaypointList.GetAt(i), false, 6.0, 46000.0).join(QString()).size();
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RowTexts5000)->Unit(benchmark::kMillisecond);

struct LongTrack {
    LongTrack()
    {
        auto* track = new Track;
        track->SetFileName(QStringLiteral("/dados/Tracks/longa.trk"));
        // Qt reads up to two digits after a percent sign, so the markers are %1, %20 and %30, and
        // each arg() replaces the lowest one left. Record 61 gives 100061, 220100S and 0430100W.
        for (int i = 0; i < 100000; ++i)
            track->AppendRecord('G',
                                QStringLiteral("16112010,%1,22%2000S,043%3000W,6.34,045,,")
                                    .arg(100000 + i % 86400)
                                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                                    .arg((i / 60) % 60, 2, 10, QLatin1Char('0')),
                                false);
        TrackList.Append(track);
    }
    // The list is emptied after each run, so GetAt(0) finds the track of the current scene and the
    // count stays at 100,000 records.
    ~LongTrack() { TrackList.DeleteAll(); }
};

void BM_PickerTrack100k(benchmark::State& state)
{
    LongTrack track;
    WaypointPickModel model;
    // The choice is made again in every turn, so its cost is part of the time along with fetching
    // the list.
    for (auto _ : state) {
        model.Choose(1);
        benchmark::DoNotOptimize(model.Available().size());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PickerTrack100k)->Unit(benchmark::kMillisecond);

// The floor for the picker: each record is parsed into fresh variables and nothing is kept but the
// sum of the results, which stops the compiler from removing the loop.
void BM_ReadRecords100k(benchmark::State& state)
{
    LongTrack track;
    const Track* t = TrackList.GetAt(0);
    for (auto _ : state) {
        int read = 0;
        for (int i = 0; i < t->RecordCount(); ++i) {
            char kind = 0;
            QString date, time, text;
            double lat = 0, lon = 0, speed = 0, course = 0;
            read += t->ParseRecord(i, kind, date, time, lat, lon, speed, course, text);
        }
        benchmark::DoNotOptimize(read);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadRecords100k)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform while the application object is built, so the variable has to be set
    // first. The offscreen platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        // The reporter finds the results by these strings, so a renamed benchmark function must be
        // renamed here too.
        reporter.PrintRatio("Waypoint list grid, 5,000 waypoints", "BM_FillGrid5000", "BM_RowTexts5000",
                            "their texts formatted alone", "fills/s");
        reporter.PrintRatio("Coordinate picker on a 100,000-record track", "BM_PickerTrack100k",
                            "BM_ReadRecords100k", "its records read", "lists/s");
    });
}
