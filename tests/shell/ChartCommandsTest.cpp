// The main window's chart-window commands: charts, the world grid and
// hyper-charts opened by the user stay what the user chose; the grid in every
// window; full screen and back; a route keeps its vertices through a zoom.
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "RmcFixes.h"
#include "DeferredStartHold.h"
#include "ShellFiles.h"
#include "TestSupport.h"
#include "charts/Atlas.h"
#include "charts/ui/TOmniForm.h"
#include "charts/ui/TOpenChartDlg.h"
#include "links/ui/TGpsTestDlg.h"
#include "traffic/ui/TCtrlPMAForm.h"
#include "traffic/ui/TCtrlRadarForm.h"
#include "config/OptionsModel.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "shell/ChartWindowCommands.h"
#include "shell/Globals.h"
#include "shell/NightVision.h"
#include "shell/ui/MainWindowChartCommands.h"
#include "shell/ui/RestrictedFileDialogs.h"
#include "shell/ui/TMainForm.h"
#include "view/Geocanvas.h"
#include "view/ui/ChildWin.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QListView>
#include <QListWidget>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>

using shelltest::Write;

// ---- the rules, without windows

TEST(ChartWindowCommands, AHyperChartOpensAWindowOfItsOwnOnlyWhenNoneIsOpen)
{
    struct Case { bool windowOpen, activeView, namesChart; HyperChartOpen expected; };
    const Case cases[] = {
        {false, false, true, HyperChartOpen::NewWindow},
        {false, false, false, HyperChartOpen::NewWindow},
        {true, true, true, HyperChartOpen::IntoActiveView},
        {true, true, false, HyperChartOpen::IntoActiveView},
        // a window open but none current: nothing to load into
        {true, false, true, HyperChartOpen::NewWindow},
        {true, false, false, HyperChartOpen::NewWindow},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HyperChartOpenTarget(c.windowOpen, c.activeView, c.namesChart), c.expected)
            << c.windowOpen << c.activeView << c.namesChart;
    }
}

TEST(ChartWindowCommands, AWorkAreaNamesAChartOnlyWithAFileName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case { const char* text; bool names; };
    const Case cases[] = {
        {"[Chart]\r\nFileName=/charts/14988_2.KAP\r\n", true},
        {"[chart]\r\nfilename=x.kap\r\n", true},
        {"[Chart]\r\nFileName=\r\n", false},
        {"[Chart]\r\nFileName=   \r\n", false},
        {"[Chart]\r\nLatitude=1\r\n", false},
        {"[Waypoints]\r\nWp0=a.wpt\r\n", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString file = dir.filePath(QStringLiteral("a%1.wka").arg(n++));
        Write(file, c.text);
        EXPECT_EQ(WorkAreaNamesChart(file), c.names) << c.text;
    }
    EXPECT_FALSE(WorkAreaNamesChart(dir.filePath(QStringLiteral("absent.wka"))));
}

TEST(ChartWindowCommands, SideBySideTilesCoverTheAreaWithoutOverlap)
{
    struct Case { int width, height, count; };
    const Case cases[] = {{800, 600, 1}, {800, 600, 2}, {801, 600, 3}, {1024, 700, 7}, {5, 10, 8}};
    for (const Case& c : cases) {
        const std::vector<QRect> tiles = SideBySideTiles(QSize(c.width, c.height), c.count);
        ASSERT_EQ(int(tiles.size()), c.count);
        int covered = 0;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            EXPECT_EQ(tiles[i].top(), 0);
            EXPECT_EQ(tiles[i].height(), c.height);
            EXPECT_GE(tiles[i].width(), 1);
            EXPECT_LE(tiles[i].right(), c.width - 1);
            if (c.count <= c.width) {
                EXPECT_EQ(tiles[i].left(), covered) << i;
                covered += tiles[i].width();
            }
        }
        if (c.count <= c.width) {
            EXPECT_EQ(covered, c.width);
        }
    }
    EXPECT_TRUE(SideBySideTiles(QSize(800, 600), 0).empty());
    EXPECT_TRUE(SideBySideTiles(QSize(0, 600), 2).empty());
}

TEST(ChartWindowCommands, RestoredWindowsStepDownInsideTheArea)
{
    EXPECT_EQ(RestoredChartGeometry(QSize(1000, 600), 0), QRect(0, 0, 750, 450));
    EXPECT_EQ(RestoredChartGeometry(QSize(1000, 600), 1), QRect(24, 24, 750, 450));
    // 150 pixels of room below: seven steps, then the corner again
    EXPECT_EQ(RestoredChartGeometry(QSize(1000, 600), 6), QRect(144, 144, 750, 450));
    EXPECT_EQ(RestoredChartGeometry(QSize(1000, 600), 7), QRect(0, 0, 750, 450));
    for (const QSize area : {QSize(1000, 600), QSize(40, 30), QSize(1, 1)})
        for (int i = 0; i < 20; ++i) {
            const QRect r = RestoredChartGeometry(area, i);
            EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(r)) << area.width() << " " << i;
            EXPECT_FALSE(r.isEmpty());
        }
}

TEST(ChartWindowCommands, BarsComeBackAfterFullScreenByTheirMenuItems)
{
    EXPECT_TRUE(BarShownAfterFullScreen(true, false));
    EXPECT_FALSE(BarShownAfterFullScreen(false, false));
    EXPECT_TRUE(BarShownAfterFullScreen(std::nullopt, false));
    // the touch layout has no bars
    EXPECT_FALSE(BarShownAfterFullScreen(true, true));
    EXPECT_FALSE(BarShownAfterFullScreen(std::nullopt, true));
}

TEST(ChartWindowCommands, TheAtlasRebuildIsAnnouncedAndTheTextPutBack)
{
    const QString kap = testsupport::DataDir(QStringLiteral("kap"));
    if (kap.isEmpty())
        GTEST_SKIP() << "no kap folder";
    for (const bool withDirectory : {false, true}) {
        Atlas atlas;
        if (withDirectory) {
            ASSERT_TRUE(atlas.AddDirectory(kap));
        }
        QString text = QStringLiteral("VELMORA");
        QStringList shown;
        QList<bool> busy;
        AtlasRebuildNotice notice;
        notice.Text = [&text] { return text; };
        notice.SetText = [&](const QString& t) {
            text = t;
            shown << t;
        };
        notice.Busy = [&](bool on) {
            busy << on;
            // the catalogue is built while the notice shows
            EXPECT_EQ(text, QStringLiteral("Carregando o Atlas. Aguarde ..."));
        };
        const int added = RebuildAtlas(atlas, notice);
        EXPECT_EQ(shown, (QStringList {QStringLiteral("Carregando o Atlas. Aguarde ..."), QStringLiteral("VELMORA")}));
        EXPECT_EQ(text, QStringLiteral("VELMORA"));
        if (withDirectory) {
            EXPECT_EQ(busy, (QList<bool> {true, false}));
            EXPECT_GE(added, 6);
            EXPECT_GE(atlas.FindChart("14988_2"), 0);
        } else {
            EXPECT_TRUE(busy.isEmpty());
            EXPECT_EQ(added, 0);
        }
    }
}

// ---- the commands on the main window, offscreen

namespace {

class MainWindowChartCommands : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kap = testsupport::DataDir(QStringLiteral("kap"));
        if (kap.isEmpty())
            GTEST_SKIP() << "no kap folder";
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
        SetAppDir(folder);
        ASSERT_TRUE(QDir().mkpath(folder + "Data/autoload"));
        const QString working = folder + "redov.ini";
        Write(working, "[Directories]\r\nData=" + (folder + "Data").toUtf8() + "\r\n[GPS]\r\nSerialPort=NULL\r\n");
        ForgetProfileFile(working);
        testsupport::EmptyObjectLists();
        ChartAtlas.Clear();
        ChartAtlas.ScanDirectory(kap, 0);
    }
    void TearDown() override
    {
        testsupport::EmptyObjectLists();
        ChartAtlas.Clear();
        SetAppDir(QString());
    }

    QString Chart(const char* id) const { return QDir(kap).filePath(QString::fromLatin1(id) + ".KAP"); }

    // A work area naming the chart (none: an empty name), with one waypoint
    // of its own when asked.
    QString WorkArea(const QString& name, const QString& chart) const
    {
        const QString file = folder + "Data/" + name;
        Write(file, "[Chart]\r\nFileName=" + chart.toUtf8() + "\r\n");
        return file;
    }

    // Shows the main window without its update timer: the deferred start
    // would open the charts of its own.
    void Show(TMainForm& form) const
    {
        form.resize(1024, 700);
        form.show();
        shelltest::HoldDeferredStart(form);
        QCoreApplication::processEvents();
    }

    // Answers the next file-open dialog, which starts in the data folder,
    // with the file (empty: cancels it).
    void PickFile(const QString& file) const
    {
        const QString data = QDir(folder + "Data").canonicalPath();
        QTimer::singleShot(0, [file, data] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(QDir(dialog->directory()).canonicalPath(), data);
            EXPECT_TRUE(dialog->nameFilters().join(QLatin1Char(';')).contains(QStringLiteral("*.wka")));
            if (file.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(file);
            QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
        });
    }

    static QString ChartIdOf(GeoCanvas* view)
    {
        return view && view->CurrentChart() ? view->CurrentChart()->GetChartId() : QString();
    }

    static bool Centre(GeoCanvas& view, double& latitude, double& longitude)
    {
        const ViewRect& r = view.ClientRect();
        return view.ScreenToGeo((r.Left + r.Right) * 0.5, (r.Top + r.Bottom) * 0.5, latitude, longitude, r);
    }

    // The ship at the first fix of the Hakefjord passage, far from every chart of the folder.
    static bool ShipAtHakefjord()
    {
        const QString nmea = testsupport::DataDir(QStringLiteral("nmea/raw"));
        const QString log = QDir(nmea).filePath(QStringLiteral("Hakefjord.log"));
        if (nmea.isEmpty() || !QFile::exists(log))
            return false;
        const std::vector<RmcFix> fixes = RmcFixes(log, "GP", true);
        return !fixes.empty() && OwnVessel.SetPosition(fixes.front().latitude, fixes.front().longitude, 2);
    }

    QTemporaryDir dir;
    QString folder;
    QString kap;
    MessagesDouble messages;
};

} // namespace

// A chart or hyper-chart the user opens in a new window stays while the
// automatic chart choice that the start switched on would swap in the chart
// at the ship; a window the start opens for itself still follows the ship.
TEST_F(MainWindowChartCommands, AChartTheUserOpensInANewWindowStaysWithTheShipElsewhere)
{
    if (!ShipAtHakefjord())
        GTEST_SKIP() << "no Hakefjord log";
    const QString area = WorkArea(QStringLiteral("h14988.wka"), Chart("14988_2"));
    enum How { ChartDialog, HyperChart, StartsOwn };
    for (const How how : {ChartDialog, HyperChart, StartsOwn}) {
        SCOPED_TRACE(int(how));
        Settings.AutoChart = true;
        Settings.BestChart = false;
        Settings.ChartQuilt = true;
        TMainForm form;
        Show(form);
        switch (how) {
        case ChartDialog:
            QTimer::singleShot(0, [] {
                auto* dialog = dynamic_cast<TOpenChartDlg*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                const auto found = dialog->ListBox1->findItems(QStringLiteral("14988_2"), Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1);
                dialog->ListBox1->setCurrentItem(found.front());
                dialog->Button1->click();
            });
            form.AbrirCarta1Click();
            break;
        case HyperChart:
            PickFile(area);
            form.AbrirVorovAzezi1Click();
            break;
        case StartsOwn:
            // as the start opens the chart at the ship
            form.OpenChartWindow(Chart("14988_2"));
            break;
        }
        ASSERT_EQ(form.ChartWindows().size(), 1);
        GeoCanvas* view = form.ActiveCanvas();
        ASSERT_EQ(ChartIdOf(view), QStringLiteral("14988_2"));
        // what every update does to each chart window
        view->AutoChart();
        if (how == StartsOwn) {
            EXPECT_TRUE(ChartIdOf(view).isEmpty()) << "the start's window follows the ship";
        } else {
            EXPECT_EQ(ChartIdOf(view), QStringLiteral("14988_2"));
            EXPECT_FALSE(view->GetAutoChart());
            EXPECT_FALSE(view->GetRelativeMove());
            EXPECT_FALSE(view->GetBestChart());
        }
    }
}

TEST_F(MainWindowChartCommands, HyperChartsOpenInANewWindowOrTheActiveView)
{
    const QString with11361 = WorkArea(QStringLiteral("a.wka"), Chart("11361_3"));
    const QString bare = WorkArea(QStringLiteral("bare.wka"), QString());
    const QString with14988 = WorkArea(QStringLiteral("b.wka"), Chart("14988_2"));
    TMainForm form;
    Show(form);

    PickFile(QString());
    form.AbrirVorovAzezi1Click();
    EXPECT_TRUE(form.ChartWindows().isEmpty());

    // no window open: a window of its own, with or without a chart
    PickFile(bare);
    form.AbrirVorovAzezi1Click();
    ASSERT_EQ(form.ChartWindows().size(), 1);
    EXPECT_TRUE(ChartIdOf(form.ActiveCanvas()).isEmpty());
    form.ChartWindows().front()->parentWidget()->close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.ChartWindows().isEmpty());

    PickFile(with11361);
    form.AbrirVorovAzezi1Click();
    ASSERT_EQ(form.ChartWindows().size(), 1);
    EXPECT_EQ(ChartIdOf(form.ActiveCanvas()), QStringLiteral("11361_3"));

    // a window open: into its view
    PickFile(with14988);
    form.SpeedButton2Click();
    ASSERT_EQ(form.ChartWindows().size(), 1);
    EXPECT_EQ(ChartIdOf(form.ActiveCanvas()), QStringLiteral("14988_2"));
    EXPECT_FALSE(form.ActiveCanvas()->GetAutoChart());
}

TEST_F(MainWindowChartCommands, RestrictedModesHyperChartDialogOpensFilesOnly)
{
    const QString area = WorkArea(QStringLiteral("a.wka"), QString());
    RestrictedMode = true;
    RestrictedFileDialogs guard(folder);
    TMainForm form;
    Show(form);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_TRUE(dialog->testOption(QFileDialog::ReadOnly));
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        auto* newFolder = dialog->findChild<QToolButton*>(QStringLiteral("newFolderButton"));
        ASSERT_NE(newFolder, nullptr);
        EXPECT_FALSE(newFolder->isEnabled());
        for (const char* name : {"qt_rename_action", "qt_delete_action", "qt_new_folder_action"}) {
            const auto* action = dialog->findChild<QAction*>(QString::fromLatin1(name));
            if (action) {
                EXPECT_FALSE(action->isEnabled()) << name;
            }
        }
        // the Delete key on the file leaves it where it is
        auto* list = dialog->findChild<QListView*>(QStringLiteral("listView"));
        ASSERT_NE(list, nullptr);
        dialog->selectFile(area);
        QCoreApplication::processEvents();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        QCoreApplication::processEvents();
        EXPECT_TRUE(QFileInfo::exists(area));
        // and opening is what it still does
        dialog->selectFile(area);
        QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    });
    form.SpeedButton2Click();
    RestrictedMode = false;
    EXPECT_TRUE(seen);
    EXPECT_EQ(form.ChartWindows().size(), 1) << "the chosen work area opened";
    EXPECT_TRUE(QFileInfo::exists(area));
}

TEST_F(MainWindowChartCommands, TheWorldGridKeepsTheCentreOrOpensAtZeroZero)
{
    Settings.ChartQuilt = true;
    TMainForm form;
    Show(form);
    form.AbrirGridMercator1Click();
    ASSERT_EQ(form.ChartWindows().size(), 1);
    double latitude = 99, longitude = 99;
    ASSERT_TRUE(Centre(*form.ActiveCanvas(), latitude, longitude));
    EXPECT_NEAR(latitude, 0, 0.05);
    EXPECT_NEAR(longitude, 0, 0.05);
    EXPECT_FALSE(form.ActiveCanvas()->GetAutoChart());

    for (const char* id : {"14988_2", "11361_3", "NZ61401"}) {
        SCOPED_TRACE(id);
        GeoCanvas* view = form.ActiveCanvas();
        ASSERT_TRUE(view->OpenChart(Chart(id), true));
        view->UpdateScrollLimits(view->ClientRect());
        view->CenterOnChart();
        double before[2] = {0, 0}, after[2] = {0, 0};
        ASSERT_TRUE(Centre(*view, before[0], before[1]));
        form.AbrirGridMercator1Click();
        ASSERT_EQ(form.ChartWindows().size(), 1);
        EXPECT_TRUE(ChartIdOf(view).isEmpty());
        EXPECT_FALSE(view->GetQuilt());
        ASSERT_TRUE(Centre(*view, after[0], after[1]));
        // within a pixel or two of the world grid
        EXPECT_NEAR(after[0], before[0], 0.05);
        EXPECT_NEAR(after[1], before[1], 0.05);
    }
}

// The grid switched from the menu shows in every chart window, not only in
// the active one, whose chart layer the others would keep from before.
TEST_F(MainWindowChartCommands, TheGridShowsInEveryWindow)
{
    Settings.GridVisible = false;
    TMainForm form;
    auto* item = new QAction(QStringLiteral("Grid"), &form);
    item->setObjectName(QStringLiteral("Grid1"));
    item->setCheckable(true);
    ConnectChartCommands(form);
    Show(form);
    form.OpenChartWindow(Chart("14988_2"));
    form.OpenChartWindow(Chart("11361_3"));
    form.WindowTileItemClick();
    QCoreApplication::processEvents();
    const QList<TMDIChild*> windows = form.ChartWindows();
    ASSERT_EQ(windows.size(), 2);
    form.RefreshChartWindows();
    std::vector<int> renders;
    std::vector<QImage> pictures;
    for (TMDIChild* child : windows) {
        ASSERT_GT(child->Canvas()->RenderCount(), 0);
        renders.push_back(child->Canvas()->RenderCount());
        pictures.push_back(child->Canvas()->CachedBitmap().copy());
    }
    item->trigger();
    EXPECT_TRUE(Settings.GridVisible);
    EXPECT_TRUE(item->isChecked());
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_GT(windows[i]->Canvas()->RenderCount(), renders[std::size_t(i)]);
        EXPECT_NE(windows[i]->Canvas()->CachedBitmap(), pictures[std::size_t(i)]);
    }
    item->trigger();
    EXPECT_FALSE(Settings.GridVisible);
    EXPECT_FALSE(item->isChecked());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(windows[i]->Canvas()->CachedBitmap(), pictures[std::size_t(i)]) << i;
    }
}

namespace {
// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
    int paints = 0;
};
} // namespace

// A waypoint placed with a click in one chart window shows at once in the
// other window on the same waters, not at the next update.
TEST_F(MainWindowChartCommands, AChangeInOneWindowRepaintsEveryWindow)
{
    TMainForm form;
    Show(form);
    TMDIChild* first = form.OpenChartWindow(Chart("14988_2"));
    TMDIChild* second = form.OpenChartWindow(Chart("14988_2"));
    form.WindowTileItemClick();
    QCoreApplication::processEvents();
    PaintCounter firstPaints(first->ChartArea()), secondPaints(second->ChartArea());

    const int waypoints = WaypointList.Count();
    first->StartClickAction(2); // "Waypoint" of the click actions
    const QSize size = first->ChartArea()->size();
    first->FormMouseDown(Qt::LeftButton, {}, size.width() / 2, size.height() / 2);
    first->FormMouseUp(Qt::LeftButton, size.width() / 2, size.height() / 2);
    ASSERT_EQ(WaypointList.Count(), waypoints + 1);
    EXPECT_GT(firstPaints.paints, 0);
    EXPECT_GT(secondPaints.paints, 0) << "the other window is repainted before the event loop runs";
}

// Three vertices of a route survive "ZOOM" and become the route's three waypoints.
TEST_F(MainWindowChartCommands, ARoutesVerticesSurviveAZoomAndBecomeItsWaypoints)
{
    TMainForm form;
    Show(form);
    TMDIChild* child = form.OpenChartWindow(Chart("14988_2"));
    QCoreApplication::processEvents();
    child->StartRouteDrawing();
    const int points[3][2] = {{100, 100}, {300, 150}, {250, 400}};
    for (const auto& p : points) {
        child->FormMouseDown(Qt::LeftButton, {}, p[0], p[1]);
        child->FormMouseUp(Qt::LeftButton, p[0], p[1]);
    }
    ASSERT_EQ(child->Draw.Points.size(), 3u);
    const std::vector<GeoPoint> drawn = child->Draw.Points;
    const int rendersBefore = child->Canvas()->RenderCount();
    double zoomBefore = 0;
    child->Canvas()->ViewHalfHeightDistance(zoomBefore);

    // what "ZOOM" of the toolbar hands over
    child->StartClickAction(0);
    EXPECT_EQ(child->CurrentMode(), ChartWindow::ModeRoute);
    double zoomAfter = 0;
    child->Canvas()->ViewHalfHeightDistance(zoomAfter);
    EXPECT_LT(zoomAfter, zoomBefore * 0.75) << "zoomed at once";
    child->Repaint();
    EXPECT_GT(child->Canvas()->RenderCount(), rendersBefore);
    // a drag in between goes back to the drawing
    child->Arrasta1Click();
    child->FormMouseDown(Qt::LeftButton, {}, 200, 200);
    child->FormMouseMove({}, 220, 210);
    child->FormMouseUp(Qt::LeftButton, 220, 210);
    EXPECT_EQ(child->CurrentMode(), ChartWindow::ModeRoute);
    ASSERT_EQ(child->Draw.Points.size(), 3u);

    messages.QueueInput(true, QStringLiteral("R1"));
    const int routes = RouteList.Count();
    child->TerminaDesenho1Click();
    ASSERT_EQ(RouteList.Count(), routes + 1);
    Route* route = RouteList.GetAt(RouteList.Count() - 1);
    ASSERT_NE(route, nullptr);
    ASSERT_EQ(route->WaypointCount(), 3);
    for (int i = 0; i < 3; ++i) {
        double latitude = 0, longitude = 0;
        ASSERT_TRUE(route->GetPoint(i, latitude, longitude));
        EXPECT_NEAR(latitude, drawn[std::size_t(i)].Lat.Degrees(), 1e-6) << i;
        EXPECT_NEAR(longitude, drawn[std::size_t(i)].Lon.Degrees(), 1e-6) << i;
    }
}

TEST_F(MainWindowChartCommands, FullScreenAndBackWithTheBarsTheMenuChecks)
{
    TMainForm form;
    const auto item = [&form](const char* name, bool checked) {
        auto* action = new QAction(QString::fromLatin1(name), &form);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setChecked(checked);
        return action;
    };
    QAction* full = item("CartanaTelaInteira1", false);
    item("BarradeFerramentas1", true);
    item("BarradeStatus1", false);
    ConnectChartCommands(form);
    Show(form);
    ASSERT_TRUE(form.menuBar()->isVisible());

    // without a chart window there is nothing to show in full screen
    full->trigger();
    EXPECT_FALSE(form.isFullScreen());
    EXPECT_TRUE(form.menuBar()->isVisible());

    form.OpenChartWindow(Chart("14988_2"));
    QMdiSubWindow* sub = form.ClientArea->currentSubWindow();
    ASSERT_NE(sub, nullptr);
    sub->showNormal();
    full->trigger();
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.isFullScreen());
    EXPECT_TRUE(full->isChecked());
    EXPECT_FALSE(form.menuBar()->isVisible());
    EXPECT_FALSE(form.SpeedPanel->isVisible());
    EXPECT_FALSE(form.statusBar()->isVisible());
    EXPECT_TRUE(sub->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_TRUE(form.FSButton->isVisible());
    EXPECT_EQ(form.FSButton->pos(), QPoint(2, 2));

    // the way back needs no chart window
    sub->close();
    QCoreApplication::processEvents();
    form.FSButton->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isFullScreen());
    EXPECT_FALSE(full->isChecked());
    EXPECT_TRUE(form.menuBar()->isVisible());
    EXPECT_TRUE(form.SpeedPanel->isVisible());
    EXPECT_FALSE(form.statusBar()->isVisible()) << "its menu item is not checked";
    EXPECT_FALSE(form.FSButton->isVisible());

    // and back with a window: its frame again, maximised
    form.OpenChartWindow(Chart("14988_2"));
    sub = form.ClientArea->currentSubWindow();
    full->trigger();
    form.FSButtonClick();
    QCoreApplication::processEvents();
    EXPECT_FALSE(sub->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_FALSE(form.isFullScreen());
}

TEST_F(MainWindowChartCommands, LeavingFullScreenAtNightAlsoEndsTheNight)
{
    TMainForm form;
    Show(form);
    form.OpenChartWindow(Chart("14988_2"));
    form.CartanaTelaInteira1Click();
    EXPECT_TRUE(form.isFullScreen());
    form.VisoNoturna1->trigger();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ASSERT_TRUE(form.Night().On());
    form.FSButtonClick();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_FALSE(form.Night().On());
    EXPECT_FALSE(form.isFullScreen());
    EXPECT_TRUE(form.menuBar()->isVisible());
}

TEST_F(MainWindowChartCommands, WindowCommandsCloseMinimiseAndTileTheChartWindows)
{
    TMainForm form;
    Show(form);
    // nothing to act on: nothing happens
    form.FecharCarta1Click();
    form.WindowTileItemClick();
    form.WindowMinimizeItemClick();
    form.SpeedButton5Click();
    form.SalvarVorovAzezi1Click();
    for (int i = 0; i < 3; ++i)
        form.OpenChartWindow(Chart("14988_2"));
    const QList<QMdiSubWindow*> subs = form.ClientArea->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 3);
    form.WindowTileItemClick();
    const int width = form.ClientArea->viewport()->width();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(subs[i]->isMaximized());
        EXPECT_EQ(subs[i]->geometry().top(), 0);
        EXPECT_EQ(subs[i]->geometry().left(), i * (width / 3)) << i;
    }
    form.WindowMinimizeItemClick();
    for (QMdiSubWindow* sub : subs) {
        EXPECT_TRUE(sub->isMinimized());
    }
    form.WindowArrangeItemClick();
    form.WindowCascadeItemClick();
    form.ClientArea->setActiveSubWindow(subs[1]);
    form.FecharCarta1Click();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.ChartWindows().size(), 2);
}

TEST_F(MainWindowChartCommands, PositionCentresOnTheShipAndFollowsIt)
{
    TMainForm form;
    Show(form);
    Settings.RelativeMove = false;
    TMDIChild* child = form.OpenChartWindow(Chart("14988_2"));
    // a point of the chart, away from its centre
    double latitude = 0, longitude = 0;
    GeoCanvas* view = child->Canvas();
    const ViewRect& r = view->ClientRect();
    ASSERT_TRUE(view->ScreenToGeo(r.Left + 20, r.Top + 20, latitude, longitude, r));
    ASSERT_TRUE(OwnVessel.SetPosition(latitude, longitude, 2));
    form.LoadOptions();
    form.SpeedButton5Click();
    double centreLatitude = 0, centreLongitude = 0;
    ASSERT_TRUE(Centre(*view, centreLatitude, centreLongitude));
    EXPECT_NEAR(centreLatitude, latitude, 0.01);
    EXPECT_NEAR(centreLongitude, longitude, 0.01);
    EXPECT_TRUE(view->GetRelativeMove());
    EXPECT_TRUE(form.Options()->Control(OptionsControl::CheckBox1).Checked);
}

TEST_F(MainWindowChartCommands, TheOverviewFollowsItsItemAndButton)
{
    TMainForm form;
    QAction* item = form.MenuItem(QStringLiteral("RadaDore1"));
    QAbstractButton* button = form.BarButton(QStringLiteral("SpeedButton11"));
    ASSERT_TRUE(item && button);
    Show(form);
    // before the overview exists nothing happens
    form.RadaDore1Click();
    EXPECT_FALSE(item->isChecked());
    form.CreateToolWindows();
    ASSERT_NE(OmniForm, nullptr);
    const bool shown = OmniForm->isVisible();
    // from the first frame the controls show the overview's state
    EXPECT_EQ(item->isChecked(), shown);
    EXPECT_EQ(button->isChecked(), shown);
    item->trigger();
    EXPECT_EQ(OmniForm->isVisible(), !shown);
    EXPECT_EQ(item->isChecked(), !shown);
    EXPECT_EQ(button->isChecked(), !shown);
    // the button waits disabled for a chart window; the coupling is the same
    button->setEnabled(true);
    button->click();
    EXPECT_EQ(OmniForm->isVisible(), shown);
    EXPECT_EQ(item->isChecked(), shown);
    EXPECT_EQ(button->isChecked(), shown);
    // hidden however it goes (its close box), the controls follow
    OmniForm->show();
    OmniForm->hide();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(button->isChecked());
}

// A chart window that opens after the overview has been placed brings its
// "MENU" button (shown while an action is armed): the overview moves clear of
// it, unless the navigator has moved the overview himself.
TEST_F(MainWindowChartCommands, TheOverviewLeavesANewChartWindowsMenuButtonClear)
{
    TMainForm form;
    Show(form);
    form.CreateToolWindows();
    ASSERT_NE(OmniForm, nullptr);
    OmniForm->show();
    QCoreApplication::processEvents();
    TMDIChild* child = form.OpenChartWindow(Chart("14988_2"));
    ASSERT_NE(child, nullptr);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QPushButton* button = child->MenuButton;
    const QRect menu(button->parentWidget()->mapToGlobal(button->pos()), button->sizeHint().expandedTo(button->size()));
    EXPECT_FALSE(OmniForm->frameGeometry().intersects(menu))
        << "overview " << OmniForm->frameGeometry().x() << "," << OmniForm->frameGeometry().y() << " menu "
        << menu.x() << "," << menu.y();
}

// The radar plot, also after its compact-form button, and the Garmin USB
// console open in the tool windows' row below the toolbar, beside the
// overview, never in the screen's middle over the chart and the bars.
TEST_F(MainWindowChartCommands, TheRadarPlotAndTheGarminConsoleOpenInTheToolWindowsRow)
{
    TMainForm form;
    Show(form);
    form.CreateToolWindows();
    ASSERT_NE(OmniForm, nullptr);
    ASSERT_NE(CtrlRadarForm, nullptr);
    OmniForm->show();
    const int toolbarFoot = form.SpeedPanel->mapToGlobal(QPoint(0, form.SpeedPanel->height())).y();
    const QRect objectBar(form.ObjectPanel->mapToGlobal(QPoint(0, 0)), form.ObjectPanel->size());
    const auto expectInTheRow = [&](const QWidget* window) {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const QRect r = window->frameGeometry();
        SCOPED_TRACE(window->objectName().toStdString() + " at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height()) + " overview " + std::to_string(OmniForm->frameGeometry().right()) + "," + std::to_string(OmniForm->frameGeometry().bottom()) + " pma " + std::to_string(CtrlPMAForm->frameGeometry().right()) + "," + std::to_string(CtrlPMAForm->frameGeometry().bottom()));
        EXPECT_GE(r.top(), toolbarFoot);
        EXPECT_FALSE(r.intersects(objectBar));
        // the test screen (800 x 600) has no free room beside the overview and the approach panel:
        // the window keeps to the area's corner below the toolbar, on the screen
        EXPECT_TRUE(form.screen()->availableGeometry().contains(r.topLeft()));
    };
    CtrlRadarForm->show();
    expectInTheRow(CtrlRadarForm);
    auto* compact = CtrlRadarForm->findChild<QPushButton*>(QStringLiteral("Button5"));
    ASSERT_NE(compact, nullptr);
    for (int i = 0; i < 2; ++i) {
        compact->click();
        expectInTheRow(CtrlRadarForm);
    }
    if (QWidget* garmin = form.findChild<QWidget*>(QStringLiteral("GarminUSBCtrlForm"))) {
        garmin->show();
        expectInTheRow(garmin);
        EXPECT_FALSE(garmin->frameGeometry().intersects(CtrlRadarForm->frameGeometry()));
    }
}

// A listed chart that the loader refuses (the file damaged since the list was
// made) says why, in a window of its own or in the active one; Abre with no
// chart chosen says so and keeps the dialog open.
TEST_F(MainWindowChartCommands, AChartThatDoesNotOpenSaysWhy)
{
    const QString broken = folder + "14988_2.KAP";
    ASSERT_TRUE(QFile::copy(Chart("14988_2"), broken));
    ChartAtlas.Clear();
    ChartAtlas.ScanDirectory(folder, 0);
    ASSERT_GE(ChartAtlas.FindChart("14988_2"), 0);
    {
        QFile f(broken);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a chart any more\r\n");
    }
    TMainForm form;
    Show(form);
    for (const bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow);
        if (withWindow)
            form.OpenChartWindow(Chart("11361_3"));
        messages.Clear();
        bool emptyAsked = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TOpenChartDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->ListBox1->setCurrentItem(nullptr);
            dialog->Button1->click();
            emptyAsked = dialog->isVisible() && messages.Questions().size() == 1
                         && messages.Questions()[0].text.startsWith(QStringLiteral("Nenhuma carta selecionada"));
            const auto found = dialog->ListBox1->findItems(QStringLiteral("14988_2"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            dialog->ListBox1->setCurrentItem(found.front());
            dialog->Button1->click();
        });
        form.AbrirCarta1Click();
        EXPECT_TRUE(emptyAsked);
        ASSERT_EQ(messages.Questions().size(), 2);
        EXPECT_EQ(messages.Questions()[1].text,
                  QStringLiteral("A carta 14988_2.KAP não foi aberta: o arquivo %1 está danificado ou não é uma "
                                 "carta que o programa saiba desenhar.")
                      .arg(broken));
    }
}

// The monitors opened from the options (here the GPS test) open below the
// toolbar, never over the title and menu bar; a tool window dragged over the
// bars comes back to its row, one dragged to a free place stays there.
TEST_F(MainWindowChartCommands, ToolWindowsAndMonitorsKeepClearOfTheBars)
{
    TMainForm form;
    Show(form);
    form.CreateToolWindows();
    ASSERT_NE(OmniForm, nullptr);
    OmniForm->show();
    const int toolbarFoot = form.SpeedPanel->mapToGlobal(QPoint(0, form.SpeedPanel->height())).y();
    const QRect menuBar(form.menuBar()->mapToGlobal(QPoint(0, 0)), form.menuBar()->size());
    auto* monitor = form.findChild<TGpsTestDlg*>();
    ASSERT_NE(monitor, nullptr);
    monitor->move(0, 0);
    form.ShowMonitor(*monitor);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(monitor->isVisible());
    EXPECT_GE(monitor->frameGeometry().top(), toolbarFoot);
    EXPECT_FALSE(monitor->frameGeometry().intersects(OmniForm->frameGeometry()));
    monitor->hide();

    // what the window manager does at a showing is its own: wait past it
    QTest::qWait(1200);
    OmniForm->move(menuBar.topLeft());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_GE(OmniForm->frameGeometry().top(), toolbarFoot) << "back from over the menu bar";
    // dragged a little down and to the right of its row place
    const QPoint free = OmniForm->pos() + QPoint(30, 10);
    OmniForm->move(free);
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(OmniForm->pos(), free) << "a free place the navigator chose stays";
}

TEST_F(MainWindowChartCommands, TheAtlasRebuildMessageShowsInTheCaption)
{
    TMainForm form;
    Show(form);
    ChartAtlas.Clear();
    ASSERT_TRUE(ChartAtlas.AddDirectory(kap));
    const QString caption = form.windowTitle();
    QStringList captions;
    QObject::connect(&form, &QWidget::windowTitleChanged, [&captions](const QString& t) { captions << t; });
    form.Dispatch(TMainForm::WM_RELOAD_ATLAS);
    EXPECT_EQ(captions, (QStringList {QStringLiteral("Carregando o Atlas. Aguarde ..."), caption}));
    EXPECT_GE(ChartAtlas.FindChart("12205_7"), 0);
}

// The middle button at the right of the menu bar, over a maximised chart
// window, gives every chart window back at a size that shows its chart.
TEST_F(MainWindowChartCommands, RestoreShowsTheChartWindowsAsNormalWindows)
{
    TMainForm form;
    Show(form);
    form.OpenChartWindow(Chart("14988_2"));
    form.OpenChartWindow(Chart("14988_2"));
    QCoreApplication::processEvents();
    const QList<QMdiSubWindow*> subs = form.ClientArea->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(subs.size(), 2);
    ASSERT_TRUE(subs[1]->isMaximized());
    // the maximised window's minimise, restore and close buttons
    QWidget* buttons = form.menuBar()->cornerWidget(Qt::TopRightCorner);
    ASSERT_NE(buttons, nullptr);
    ASSERT_TRUE(buttons->isVisible());
    QTest::mouseClick(buttons, Qt::LeftButton, {}, QPoint(buttons->width() / 2, buttons->height() / 2));
    QCoreApplication::processEvents();
    const QSize area = form.ClientArea->viewport()->size();
    for (QMdiSubWindow* sub : subs) {
        SCOPED_TRACE(sub->geometry().width());
        EXPECT_TRUE(sub->isVisible());
        EXPECT_FALSE(sub->isMaximized());
        EXPECT_FALSE(sub->isMinimized());
        EXPECT_GE(sub->width(), area.width() / 2);
        EXPECT_GE(sub->height(), area.height() / 2);
        EXPECT_TRUE(QRect(QPoint(0, 0), area).contains(sub->geometry()));
        EXPECT_GE(sub->widget()->height(), area.height() / 3) << "the chart, not only the title bar";
    }
    EXPECT_NE(subs[0]->pos(), subs[1]->pos()) << "one window does not hide the other";
}
