// The target list's refresh at 1,000, 3,000 and 5,000 targets beside the
// navigation update's filling of the closest-approach table it reads.
#include "BenchMain.h"
#include "shell/Globals.h"
#include "traffic/Target.h"
#include "traffic/TargetListModel.h"
#include "traffic/ui/TTargetsListDlg.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include <QApplication>
#include <QTableView>

#include <random>
#include <string>

namespace {

// MakeTraffic places the targets around this point and FillTable passes it on as own position, so
// the ranges drawn there are the distances the table works from.
const GeoPoint kOwn(57.70, 11.80);

// n targets within 20 nm, all under way, with names and static data.
void MakeTraffic(int n)
{
    // The list is global and still holds the targets of the previous call, so it is emptied first,
    // from the back; otherwise a run at 3,000 would also carry the 1,000 before it.
    while (TargetList.Count() > 0)
        TargetList.Delete(TargetList.Count() - 1, true);
    // The fixed seed gives the same traffic on each call with the same n, so the table fill and
    // both page refreshes are measured on equal lists.
    std::mt19937 random(1234);
    std::uniform_real_distribution<double> range(0.05, 20.0), angle(0.0, 360.0), speed(0.0, 25.0);
    for (int i = 0; i < n; ++i) {
        GeoPoint p = kOwn;
        p.RhumbDestination(range(random), angle(random));
        auto* t = new Target();
        t->SetName(QStringLiteral("ALVO %1").arg(static_cast<int>(random() % 100000)));
        t->SetPositionPoint(p);
        t->SetCourse(angle(random));
        t->SetSpeed(speed(random));
        t->Length = static_cast<std::uint32_t>(random() % 300);
        TargetList.Add(t);
    }
    // These globals are set on each call, so the figures don't depend on what they held before.
    OwnVessel.SetPosition(kOwn.Lat.Degrees(), kOwn.Lon.Degrees(), 1);
    OwnVessel.SetCourse(30);
    OwnVessel.SetSpeed(7);
    Settings.MinPMA = 1.0;
    Settings.MinTPMA = 30.0;
    Settings.CutSpeed = 0.5;
    Settings.DistanceFactor = 1.0;
    Settings.DistancesDecPlaces = 2;
}

// Course and speed are read back from OwnVessel, so MakeTraffic has to run first.
void FillTable()
{
    TargetCpaTable::Own own;
    own.position = kOwn;
    own.course = OwnVessel.GetCourse();
    own.speed = OwnVessel.GetSpeed();
    TargetCpas.Fill(&own, TargetList, Settings.CutSpeed);
}

void BM_CpaTableFill(benchmark::State& state)
{
    MakeTraffic(static_cast<int>(state.range(0)));
    for (auto _ : state)
        FillTable();
    benchmark::DoNotOptimize(TargetCpas.Revision());
}
BENCHMARK(BM_CpaTableFill)->Arg(1000)->Arg(3000)->Arg(5000)->Unit(benchmark::kMillisecond);

// One refresh of the shown page as the window runs it each second: rows
// built, sorted and handed to the view, the selection found again, and the
// visible rows painted.
void ListRefresh(benchmark::State& state, TargetListPage page)
{
    MakeTraffic(static_cast<int>(state.range(0)));
    // Filled once, before the clock runs: the refresh is timed without the fill, which main sets
    // beside it.
    FillTable();
    ViewServices services;
    GeoCanvas canvas{services};
    // The dialog reaches the canvas through a captured reference, and the canvas is built on
    // services. Declared in this order, they are destroyed in reverse, the dialog first.
    TTargetsListDlg dialog(nullptr, [&canvas] { return &canvas; }, [] {}, nullptr, QStringLiteral("/tmp"));
    dialog.ShowPage(page);
    dialog.resize(660, 420);
    dialog.show();
    // Pending show and layout events are handled here, before the viewport's size is read for the
    // picture and before the timed loop.
    QCoreApplication::processEvents();
    QTableView* grid = dialog.Grid(page);
    dialog.SelectTarget(page, dialog.Model(page)->HandleAt(dialog.Model(page)->rowCount() / 2));
    QImage picture(grid->viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        dialog.RefreshAll();
        grid->viewport()->render(&picture);
    }
    benchmark::DoNotOptimize(dialog.Model(page)->rowCount());
}

void BM_ListRefreshByApproach(benchmark::State& state)
{
    ListRefresh(state, TargetListPage::ByCpa);
}
BENCHMARK(BM_ListRefreshByApproach)->Arg(1000)->Arg(3000)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ListRefreshByName(benchmark::State& state)
{
    ListRefresh(state, TargetListPage::ByName);
}
BENCHMARK(BM_ListRefreshByName)->Arg(1000)->Arg(3000)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set before
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, [](const bench::RateReporter& reporter) {
        for (const char* n : {"1000", "3000", "5000"}) {
            for (const char* page : {"ByApproach", "ByName"}) {
                const std::string what = std::string("Target list refresh (") + page + "), " + n + " targets";
                // The parts join into registered names, such as "BM_ListRefresh" + "ByName" + "/"
                // + "3000"; a renamed benchmark or changed Arg has to be followed here.
                reporter.PrintFloorRatio(what.c_str(), std::string("BM_ListRefresh") + page + "/" + n,
                                         std::string("BM_CpaTableFill/") + n, "filling the CPA table",
                                         "refresh < 50 ms");
            }
        }
    });
}
