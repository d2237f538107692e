// The object matrix with the own vessel, 500 waypoints and 500 moving
// targets: one refresh tick of the window (new snapshot, the cells in view
// drawn) beside computing all N^2 cells, which a table refilled whole costs.
#include "view/ObjMatrix.h"
#include "objects/Waypoint.h"
#include "objects/ui/TObjMatrixDlg.h"
#include "shell/Globals.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "BenchMain.h"

#include <QApplication>
#include <QRadioButton>
#include <QTableView>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Sets up the globals both benchmarks read: units, own vessel, waypoints and targets. With 1 + 500
// + 500 objects N is 1,001, so a full refill covers 1,002,001 cells.
struct Scene {
    Scene()
    {
        Settings.DistanceFactor = 1.0;
        Settings.DistanceUnitLabel = "M";
        Settings.CourseRefLabel = "T";
        Settings.DistancesDecPlaces = 2;
        OwnVessel.SetPosition(-23.0, -43.0, 4);
        OwnVessel.SetCourse(45.0);
        OwnVessel.SetSpeed(8.0);
        for (int i = 0; i < 500; ++i) {
            WaypointList.Append(new WayPoint(-23.0 + 0.5 * std::sin(i * 0.37), -43.0 + 0.5 * std::cos(i * 0.71), 2,
                                             QStringLiteral("W%1").arg(i)));
            auto* target = new Target();
            target->SetName(QStringLiteral("T%1").arg(i));
            target->SetPosition(-23.0 + 0.4 * std::cos(i * 0.53), -43.0 + 0.4 * std::sin(i * 0.29));
            // Courses wrap at 360: target 10 gets 370 - 360 = 10 degrees. Speeds run from 5 to 19,
            // so no target stands still.
            target->SetCourse(std::fmod(i * 37.0, 360.0));
            target->SetSpeed(5.0 + i % 15);
            TargetList.Add(target);
        }
    }
    // Both lists are global, so the objects made with new above are deleted here before another
    // Scene appends its own.
    ~Scene()
    {
        WaypointList.DeleteAll();
        TargetList.DeleteAll();
    }
    // Must stay before canvas, whose initialiser takes it.
    ViewServices services;
    GeoCanvas canvas{services};
};

void BM_MatrixTick(benchmark::State& state)
{
    Scene scene;
    TObjMatrixDlg dialog(nullptr, &scene.canvas);
    // Leaves the loop's direct calls to Timer1Timer as the only ticks.
    dialog.Timer1->stop();
    dialog.RadioButton3->click();
    dialog.resize(1024, 700);
    // A hidden widget is not painted, so the dialog is shown before the loop.
    dialog.show();
    for (auto _ : state) {
        dialog.Timer1Timer();
        // repaint() draws at once, whereas update() would only queue a paint event that this loop
        // never processes.
        dialog.StringGrid1->viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatrixTick)->Unit(benchmark::kMillisecond);

void BM_MatrixFullRefill(benchmark::State& state)
{
    Scene scene;
    ObjMatrix matrix;
    matrix.Value = MatrixValue::CpaDistance;
    for (auto _ : state) {
        matrix.Refill(&scene.canvas);
        // Adding up the text lengths makes use of every cell, so none of the work can be optimised
        // away.
        qsizetype chars = 0;
        for (int r = 0; r < matrix.Count(); ++r)
            for (int c = 0; c < matrix.Count(); ++c)
                chars += matrix.Cell(r, c).size();
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MatrixFullRefill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Has to precede QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, [](const bench::RateReporter& reporter) {
        // the ratio the other way round: how many ticks one whole refill costs
        reporter.PrintFloorRatio("Object matrix, 1 + 500 waypoints + 500 moving targets: all N^2 cells beside a tick",
                                 "BM_MatrixFullRefill", "BM_MatrixTick", "one tick (cells in view)",
                                 "a tick < 50 ms");
    });
}
