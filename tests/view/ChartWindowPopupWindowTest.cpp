// The popup menu of a real chart window, driven offscreen: "Outras Cartas"
// over real charts, and the view the overview window is handed when windows
// close.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "KapCharts.h"
#include "ObjectListsReset.h"
#include "ViewFakes.h"
#include "charts/Atlas.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "config/SettingsTable.h"
#include "shell/Globals.h"
#include "view/ChartWindowPopup.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"
#include "objects/ui/TRouteEditDlg.h"
#include "view/ui/ChildWin.h"

namespace {

// A copy of the chart with its scale and number replaced by texts of the
// same length, so that every offset of the file stays where it was.
bool WriteRescaledCopy(const QString& from, const QString& to, const QByteArray& scale, const QByteArray& number)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = in.readAll();
    const QByteArray oldScale = "KNP/SC=40000,", oldNumber = ",NU=59,";
    const qsizetype s = bytes.indexOf(oldScale), n = bytes.indexOf(oldNumber);
    if (s < 0 || n < 0 || scale.size() != 5 || number.size() != 2)
        return false;
    bytes.replace(s + 7, 5, scale);
    bytes.replace(n + 4, 2, number);
    QFile out(to);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// Clicks an item of a shown menu where it is drawn.
void ClickItem(QMenu* menu, QAction* action)
{
    ASSERT_TRUE(menu->isVisible());
    const QRect r = menu->actionGeometry(action);
    ASSERT_TRUE(r.isValid());
    QTest::mouseMove(menu, r.center());
    QTest::mouseClick(menu, Qt::LeftButton, {}, r.center());
    QCoreApplication::processEvents();
}

// Opens a submenu of a shown menu as the keyboard does.
void OpenSubmenu(QMenu* menu, QAction* action)
{
    ASSERT_TRUE(menu->isVisible());
    menu->setActiveAction(action);
    QTest::keyClick(menu, Qt::Key_Right);
    QTRY_VERIFY(action->menu()->isVisible());
}

// The own ship put at a position for one test and back where it was after
// it: the program-wide ship answers any click on its position.
struct ShipPlaced {
    ShipPlaced(double latitude, double longitude)
    {
        OwnVessel.GetPosition(lat, lon);
        OwnVessel.SetPosition(latitude, longitude, 4);
    }
    ~ShipPlaced() { OwnVessel.SetPosition(lat, lon, 10); }
    ShipPlaced(const ShipPlaced&) = delete;
    ShipPlaced& operator=(const ShipPlaced&) = delete;
    double lat = 0, lon = 0;
};

struct ChartWindowPopupMenu : ::testing::Test {
    void SetUp() override
    {
        FillSettingsDefaults(Settings);
        Settings.ChartQuilt = false;
        Settings.GridVisible = false;
        testsupport::EmptyObjectLists();
        services.Charts = &factory;
        services.Tiles = &tiles;
    }
    void TearDown() override { FillSettingsDefaults(Settings); }

    MapChartFactory factory;
    TileCache tiles;
    ViewServices services;
};

// Three cuts of 11361_3 at 1:40000 (the original), 1:20000 and 1:90000: the
// submenu lists them by scale with the chart shown disabled and the grid
// last; choosing one opens it centred on the point; the grid keeps the
// distance shown, and with quilting on it is not offered.
TEST_F(ChartWindowPopupMenu, SortedByScaleCurrentDisabledGridKeepsTheDistance)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const QString original = testsupport::ListedKapChartPath(QStringLiteral("11361_3"));
    if (original.isEmpty())
        GTEST_SKIP() << "11361_3 is not in the data set";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString shown = dir.filePath("A.KAP");
    ASSERT_TRUE(QFile::copy(original, shown));
    ASSERT_TRUE(WriteRescaledCopy(original, dir.filePath("B.KAP"), "20000", "58"));
    ASSERT_TRUE(WriteRescaledCopy(original, dir.filePath("C.KAP"), "90000", "57"));
    Atlas atlas;
    ASSERT_EQ(atlas.ScanDirectory(dir.path(), KindNoaa), 3);
    AtlasView catalogue(atlas);
    services.Atlas = &catalogue;
    auto idOf = [&](const QString& file) {
        for (int i = 0; i < catalogue.ChartCount(); ++i)
            if (QFileInfo(catalogue.GetChart(i)->GetFilePath()).fileName() == file)
                return catalogue.GetChart(i)->GetChartId();
        return QString();
    };
    const QString idA = idOf("A.KAP"), idB = idOf("B.KAP"), idC = idOf("C.KAP");
    ASSERT_FALSE(idA.isEmpty());
    ASSERT_NE(idA, idB);
    ASSERT_NE(idA, idC);

    TMDIChild window(nullptr, services, shown);
    window.ChartArea()->setFixedSize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    GeoCanvas& view = *window.Canvas();
    view.CenterOnChart();
    window.Repaint();
    ASSERT_NE(view.CurrentChart(), nullptr);
    ASSERT_EQ(view.CurrentChart()->GetChartId(), idA);

    const QPoint point(150, 120);
    double lat = 0, lon = 0;
    ASSERT_TRUE(view.ScreenToGeo(point.x(), point.y(), lat, lon, view.ClientRect(), DatumShift::Off));

    auto openPopup = [&] {
        QTest::mousePress(window.ChartArea(), Qt::RightButton, {}, point);
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.PopupMenu1->isVisible());
    };
    auto otherCharts = [&] {
        QStringList items;
        for (QAction* a : window.OutrasCartas1->menu()->actions())
            items << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
        return items;
    };
    openPopup();
    ASSERT_TRUE(window.OutrasCartas1->isVisible());
    ASSERT_TRUE(window.OutrasCartas1->isEnabled());
    EXPECT_EQ(otherCharts(), (QStringList{"1:20000\t" + idB, "1:40000\t" + idA + " (off)", "1:90000\t" + idC,
                                          QStringLiteral("Grid")}));

    // open the submenu and choose the 1:20000 cut
    OpenSubmenu(window.PopupMenu1, window.OutrasCartas1);
    QMenu* charts = window.OutrasCartas1->menu();
    ClickItem(charts, charts->actions().at(0));
    ASSERT_NE(view.CurrentChart(), nullptr);
    EXPECT_EQ(view.CurrentChart()->GetChartId(), idB);
    EXPECT_FALSE(window.PopupMenu1->isVisible());
    // centred on the point's position
    ViewPoint centre;
    ASSERT_TRUE(view.GeoToScreen(lat, lon, centre, view.ClientRect(), DatumShift::Off));
    EXPECT_NEAR(centre.X, 200, 1.0);
    EXPECT_NEAR(centre.Y, 150, 1.0);

    // the grid at the same distance
    double before = 0;
    ASSERT_TRUE(view.ViewHalfHeightDistance(before));
    ASSERT_TRUE(view.ScreenToGeo(point.x(), point.y(), lat, lon, view.ClientRect(), DatumShift::Off));
    openPopup();
    EXPECT_EQ(otherCharts().at(0), "1:20000\t" + idB + " (off)");
    OpenSubmenu(window.PopupMenu1, window.OutrasCartas1);
    ClickItem(charts, charts->actions().last());
    EXPECT_EQ(view.CurrentChart(), nullptr);
    ASSERT_NE(view.BaseGrid(), nullptr);
    EXPECT_EQ(view.BaseGrid()->GetKind(), KindGrid);
    double after = 0;
    ASSERT_TRUE(view.ViewHalfHeightDistance(after));
    EXPECT_NEAR(after / before, 1.0, 1e-3);
    ASSERT_TRUE(view.GeoToScreen(lat, lon, centre, view.ClientRect(), DatumShift::Off));
    EXPECT_NEAR(centre.X, 200, 1.0);
    EXPECT_NEAR(centre.Y, 150, 1.0);

    // with quilting on there is no grid item
    ASSERT_TRUE(view.OpenChart(shown, true));
    view.UpdateScrollLimits(view.ClientRect());
    view.CenterOnChart();
    Settings.ChartQuilt = true;
    view.SetQuilt(true);
    if (!view.GetQuilt())
        GTEST_SKIP() << "quilting does not switch on here";
    openPopup();
    EXPECT_FALSE(otherCharts().contains(QStringLiteral("Grid")));
    window.PopupMenu1->hide();
}

// The shell and the mode machine as the menu reaches them.
class ShellDouble : public ChartWindow::PopupShellPort {
public:
    bool RestrictedMode() const override { return restricted; }
    void RepaintMainWindow() override { ++repaints; }
    void PrintScreen() override { ++prints; }
    void RestrictedModePassword() override {}
    bool restricted = false;
    int repaints = 0;
    int prints = 0;
};

class ModesDouble : public ChartWindow::PopupModePort {
public:
    int CurrentMode() const override { return ChartWindow::ModeIdle; }
    void PopupClickCommand(int code) override { calls << QStringLiteral("popup %1").arg(code); }
    void StartClickAction(int code) override { calls << QStringLiteral("arm %1").arg(code); }
    void StartRouteDrawing() override { calls << "route"; }
    void StartZoneDrawing() override { calls << "zone"; }
    void Arrasta1Click() override { calls << "drag"; }
    void Movimenta1Click() override { calls << "pan"; }
    void ZoomFit1Click() override { calls << "fit"; }
    void CancelaDesenho1Click() override { calls << "cancel"; }
    void VoltaDesenho1Click() override { calls << "undo"; }
    void TerminaDesenho1Click() override { calls << "finish"; }
    void EditaDesenho1Click() override { calls << "edit"; }
    QStringList calls;
};

// Through the menu of a window over the world grid: cancelling the
// navigation on the own ship with a waypoint beside it, the items the
// window cannot carry out yet disabled, restricted mode, the mode commands
// handed to the mode machine.
TEST_F(ChartWindowPopupMenu, ObjectAndModeCommandsThroughTheMenu)
{
    viewfakes::FakeScene scene;
    TMDIChild window(nullptr, scene.services, QString());
    window.ChartArea()->setFixedSize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    GeoCanvas& view = *window.Canvas();
    ASSERT_TRUE(view.CenterOn(-23, -43));
    const ShipPlaced ship(-23, -43);
    ShellDouble shell;
    ChartWindow::PopupPorts ports;
    ports.Shell = &shell;
    window.SetPopupPorts(ports);

    auto at = [&](int x, int y) {
        double lat = 0, lon = 0;
        EXPECT_TRUE(view.ScreenToGeo(x, y, lat, lon, view.ClientRect(), DatumShift::On));
        return GeoPoint(lat, lon);
    };
    const GeoPoint nearPoint = at(204, 152), destPoint = at(320, 60);
    auto* near = new WayPoint(nearPoint.Lat.Degrees(), nearPoint.Lon.Degrees(), 2, "near");
    auto* dest = new WayPoint(destPoint.Lat.Degrees(), destPoint.Lon.Degrees(), 2, "dest");
    WaypointList.Append(near);
    WaypointList.Append(dest);
    view.SetActiveWaypoint(dest);

    auto openPopup = [&](int x, int y) {
        QTest::mousePress(window.ChartArea(), Qt::RightButton, {}, QPoint(x, y));
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.PopupMenu1->isVisible());
    };
    openPopup(200, 150);
    ASSERT_TRUE(window.Navega1->isVisible());
    EXPECT_EQ(window.Navega1->text(), QStringLiteral("Cancela Navegação"));
    EXPECT_FALSE(window.Remove1->isVisible());
    ClickItem(window.PopupMenu1, window.Navega1);
    EXPECT_EQ(view.GetActiveWaypoint(), nullptr);
    EXPECT_FALSE(near->IsActive());
    EXPECT_EQ(shell.repaints, 1);

    // a bare point: what needs a dialog is there but off; the zoom items run
    // through the window's own mode machine
    openPopup(60, 240);
    EXPECT_TRUE(window.ZoomIn1->isVisible());
    EXPECT_TRUE(window.ZoomIn1->isEnabled());
    EXPECT_TRUE(window.Lista1->isVisible());
    EXPECT_TRUE(window.Lista1->isEnabled());
    EXPECT_TRUE(window.Derrotas1->isEnabled());
    EXPECT_TRUE(window.Icones1->isEnabled());
    EXPECT_TRUE(window.Texto2->isEnabled());
    EXPECT_TRUE(window.PosiesEstimadas1->isEnabled());
    EXPECT_TRUE(window.Centraliza1->isEnabled());
    EXPECT_TRUE(window.ImprimeTela1->isEnabled());
    EXPECT_EQ(window.movimentorelativo1->isChecked(), view.GetRelativeMove());
    ClickItem(window.PopupMenu1, window.ImprimeTela1);
    EXPECT_EQ(shell.prints, 1);

    // restricted: only routes and waypoints are made
    shell.restricted = true;
    openPopup(60, 240);
    EXPECT_FALSE(window.Opes1->isVisible());
    EXPECT_FALSE(window.ImprimeTela1->isVisible());
    EXPECT_TRUE(window.Derrota1->isVisible());
    EXPECT_TRUE(window.Waypoint1->isVisible());
    EXPECT_FALSE(window.Alvo1->isVisible());
    EXPECT_FALSE(window.Zonas1->isVisible());
    window.PopupMenu1->hide();
    shell.restricted = false;

    // with the mode machine the zoom items run through it
    ModesDouble modes;
    ports.Modes = &modes;
    window.SetPopupPorts(ports);
    openPopup(60, 240);
    ASSERT_TRUE(window.ZoomIn1->isEnabled());
    ClickItem(window.PopupMenu1, window.ZoomIn1);
    openPopup(60, 240);
    ClickItem(window.PopupMenu1, window.Arrasta1);
    EXPECT_EQ(modes.calls, (QStringList{"popup 0", "drag"}));
    testsupport::EmptyObjectLists();
}

// The route editor on the route of the waypoint under the mouse, and the
// route and bearing-mark lists, each shown modally from the menu.
TEST_F(ChartWindowPopupMenu, RouteEditorAndRouteListFromTheMenu)
{
    viewfakes::FakeScene scene;
    TMDIChild window(nullptr, scene.services, QString());
    window.ChartArea()->setFixedSize(400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    GeoCanvas& view = *window.Canvas();
    ASSERT_TRUE(view.CenterOn(-23, -43));
    ShellDouble shell;
    ChartWindow::PopupPorts ports;
    ports.Shell = &shell;
    window.SetPopupPorts(ports);
    double lat = 0, lon = 0;
    ASSERT_TRUE(view.ScreenToGeo(200, 150, lat, lon, view.ClientRect(), DatumShift::On));
    // the ship away from the clicks: the menu is built for the waypoint
    const ShipPlaced ship(lat + 1, lon + 1);
    auto* first = new WayPoint(lat - 0.1, lon, 2, "first");
    auto* under = new WayPoint(lat, lon, 2, "under");
    WaypointList.Append(first);
    WaypointList.Append(under);
    auto* route = new Route();
    route->SetName(QStringLiteral("Rota"));
    route->AddWaypoint(first);
    route->AddWaypoint(under);
    RouteList.Append(route);

    // the modal dialog the menu opens, closed from inside its event loop
    QString seen;
    QTimer watcher;
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        watcher.stop();
        seen = modal->windowTitle();
        if (auto* editor = dynamic_cast<TRouteEditDlg*>(modal))
            seen += QStringLiteral(" row %1").arg(editor->SelectedRow());
        modal->close();
    });
    auto closeModal = [&watcher] { watcher.start(); };
    QTest::mousePress(window.ChartArea(), Qt::RightButton, {}, QPoint(200, 150));
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.PropriedadesdaDerrota1->isVisible());
    ASSERT_TRUE(window.PropriedadesdaDerrota1->isEnabled());
    closeModal();
    ClickItem(window.PopupMenu1, window.PropriedadesdaDerrota1);
    EXPECT_EQ(seen, QStringLiteral("Edita rota row 2"));
    EXPECT_EQ(route->WaypointCount(), 2);

    seen.clear();
    QTest::mousePress(window.ChartArea(), Qt::RightButton, {}, QPoint(60, 240));
    QCoreApplication::processEvents();
    OpenSubmenu(window.PopupMenu1, window.Lista1);
    closeModal();
    ClickItem(window.Lista1->menu(), window.Derrotas1);
    EXPECT_EQ(seen, QStringLiteral("Lista de rotas"));

    seen.clear();
    QTest::mousePress(window.ChartArea(), Qt::RightButton, {}, QPoint(60, 240));
    QCoreApplication::processEvents();
    OpenSubmenu(window.PopupMenu1, window.Lista1);
    ASSERT_TRUE(window.Marcaes1->isEnabled());
    closeModal();
    ClickItem(window.Lista1->menu(), window.Marcaes1);
    EXPECT_EQ(seen, QStringLiteral("Lista de Marcações"));
    testsupport::EmptyObjectLists();
}

// Closing a window hands the overview the newest window left, or nothing:
// it never keeps a view that is gone.
class OverviewDouble : public ChartWindow::OverviewPort {
public:
    void SetCanvas(GeoCanvas* view) override
    {
        canvas = view;
        ++handed;
    }
    void Refresh(bool) override {}
    GeoCanvas* canvas = nullptr;
    int handed = 0;
};

TEST_F(ChartWindowPopupMenu, ClosingAWindowHandsTheOverviewTheNewestLeftOrNothing)
{
    OverviewDouble overview;
    ChartWindow::PopupPorts ports;
    ports.Overview = &overview;
    auto first = std::make_unique<TMDIChild>(nullptr, services, QString());
    auto second = std::make_unique<TMDIChild>(nullptr, services, QString());
    auto third = std::make_unique<TMDIChild>(nullptr, services, QString());
    for (TMDIChild* w : {first.get(), second.get(), third.get()})
        w->SetPopupPorts(ports);
    GeoCanvas* firstView = first->Canvas();
    GeoCanvas* secondView = second->Canvas();

    overview.canvas = third->Canvas(); // the newest was activated last
    third.reset();
    EXPECT_EQ(overview.canvas, secondView);
    overview.canvas = firstView; // the first activated again
    second.reset();
    EXPECT_EQ(overview.canvas, firstView);
    first.reset();
    EXPECT_EQ(overview.canvas, nullptr);
    EXPECT_EQ(LatestChartCanvas, nullptr);
    EXPECT_EQ(overview.handed, 3);
}

} // namespace
