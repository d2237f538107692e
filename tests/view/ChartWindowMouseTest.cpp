// The chart window driven by Qt's own mouse and key events: drawing a route
// and a circle, the zoom limit in a drawing, every zoom path on a chart with
// a datum shift, Enter on empty chart, and the pointer kept inside while a
// mode is armed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <functional>
#include <string>

#include "ClockDouble.h"
#include "KapCharts.h"
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "ViewFakes.h"
#include "ZoneEditorDouble.h"
#include "config/SettingsTable.h"
#include "geo/Linkedlist.h"
#include "objects/Route.h"
#include "objects/Zone.h"
#include "shell/Globals.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"
#include "objects/Waypoint.h"
#include "view/ui/ChartCursors.h"
#include "view/ui/ChildWin.h"

using namespace ChartWindow;
using namespace viewfakes;
using testsupport::DialogsInstalled;
using testsupport::ZoneEditor;

namespace {

void Send(QWidget* area, QEvent::Type type, Qt::MouseButton button, QPoint p,
          Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                      ? Qt::MouseButtons()
                                      : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(p), area->mapToGlobal(QPointF(p)), button, held, modifiers);
    QApplication::sendEvent(area, &event);
}

void Click(QWidget* area, QPoint p)
{
    Send(area, QEvent::MouseButtonPress, Qt::LeftButton, p);
    Send(area, QEvent::MouseButtonRelease, Qt::LeftButton, p);
}

void MoveTo(QWidget* area, QPoint p)
{
    Send(area, QEvent::MouseMove, Qt::NoButton, p);
}

// The dialogs of the click actions, answering as told.
class ClickAnswers : public ChartClickDialogs {
public:
    int Choice = 1;
    int LimitAsked = 0;
    int ZoomLimitChoice(const QString&, bool, bool) override
    {
        ++LimitAsked;
        return Choice;
    }
    bool BearingMark(QString&, double&, bool&) override { return false; }
};

// A window over a fake north-up chart with the real object lists.
struct FakeWindow {
    FakeWindow()
    {
        FillSettingsDefaults(Settings);
        Settings.ChartQuilt = false;
        testsupport::EmptyObjectLists();
        ChartSpec spec = AreaChart(QStringLiteral("/c/area.kap"), -22.8, -43.3, -23.0, -43.0, 3000, 2000);
        scene.factory.Files[spec.Path] = spec;
        window = std::make_unique<TMDIChild>(nullptr, scene.services, spec.Path);
        area = window->ChartArea();
        area->setFixedSize(640, 480);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(window->Canvas()->CenterOn(-22.9, -43.15));
        window->ClickDialogs = &answers;
    }
    ~FakeWindow()
    {
        window.reset();
        testsupport::EmptyObjectLists();
        FillSettingsDefaults(Settings);
    }
    FakeWindow(const FakeWindow&) = delete;
    FakeWindow& operator=(const FakeWindow&) = delete;

    FakeScene scene;
    MessagesDouble messages;
    ClickAnswers answers;
    std::unique_ptr<TMDIChild> window;
    QWidget* area = nullptr;
};

// Three clicks, then a double click (press, release, double click, release)
// and "Termina" with a name: four waypoints, the double click's second press
// adding none.
TEST(ChartWindowMouse, RouteOfThreeClicksAndADoubleClickHasFourWaypoints)
{
    FakeWindow f;
    TMDIChild& w = *f.window;
    w.StartRouteDrawing();
    EXPECT_EQ(w.Logic.GetMode(), ModeRoute);
    EXPECT_TRUE(w.MenuButton->isVisible());
    EXPECT_TRUE(w.Timer3->isActive());
    EXPECT_TRUE(w.Logic.PointerConfined());
    EXPECT_EQ(f.area->cursor().shape(), Qt::BitmapCursor);
    Click(f.area, QPoint(100, 100));
    Click(f.area, QPoint(200, 120));
    Click(f.area, QPoint(300, 200));
    MoveTo(f.area, QPoint(350, 180));
    Send(f.area, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(400, 150));
    Send(f.area, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(400, 150));
    Send(f.area, QEvent::MouseButtonDblClick, Qt::LeftButton, QPoint(400, 150));
    Send(f.area, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(400, 150));
    ASSERT_EQ(w.Draw.Points.size(), 4u);
    EXPECT_EQ(w.Logic.GetMode(), ModeRoute);
    // the rubber line follows the pointer, not the event before it
    MoveTo(f.area, QPoint(420, 160));
    EXPECT_EQ(w.Logic.ClickX, 420);
    EXPECT_EQ(w.Logic.ClickY, 160);

    f.messages.QueueInput(true, QStringLiteral("Travessia"));
    w.TerminaDesenho1Click();
    ASSERT_EQ(w.Canvas()->Routes().Count(), 1);
    const Route& route = *w.Canvas()->Routes().GetAt(0);
    EXPECT_EQ(route.GetName(), QStringLiteral("Travessia"));
    EXPECT_EQ(route.WaypointCount(), 4);
    EXPECT_EQ(w.Canvas()->Waypoints().Count(), 4);
    EXPECT_EQ(w.Logic.GetMode(), ModeIdle);
    EXPECT_FALSE(w.MenuButton->isVisible());
    EXPECT_FALSE(w.Timer3->isActive());
    EXPECT_FALSE(w.Logic.PointerConfined());
    EXPECT_TRUE(w.Draw.Points.empty());
    EXPECT_EQ(f.area->cursor().shape(), Qt::ArrowCursor);
}

// The circle action's press starts the circle; the pointer measures its
// radius; the editor's typed centre and "0,05" make the zone.
TEST(ChartWindowMouse, CircleKeepsTheTypedCentreAndRadius)
{
    FakeWindow f;
    ZoneEditor editor;
    DialogsInstalled installed(&editor);
    TMDIChild& w = *f.window;
    w.StartClickAction(ClickCircle);
    EXPECT_EQ(w.Logic.GetMode(), ModeClickAction);
    Click(f.area, QPoint(320, 240));
    EXPECT_EQ(w.Logic.GetMode(), ModeCircle);
    EXPECT_TRUE(w.Logic.PointerConfined());
    MoveTo(f.area, QPoint(380, 240));
    w.Repaint();
    const double measured = w.Draw.CircleRadius;
    EXPECT_GT(measured, 0);
    editor.Typed = {{QStringLiteral("Fundeio"), true, GeoPoint(-22.91, -43.12), QStringLiteral("0,05")}};
    w.TerminaDesenho1Click();
    ASSERT_EQ(editor.Opened, 1);
    EXPECT_DOUBLE_EQ(editor.Shown[0].radiusNm, measured);
    ASSERT_EQ(w.Canvas()->Zones().Count(), 1);
    const Zone& zone = *w.Canvas()->Zones().GetAt(0);
    EXPECT_EQ(zone.GetKind(), 11);
    EXPECT_NEAR(zone.GetVertex(0)->Lat.Degrees(), -22.91, 1e-9);
    EXPECT_NEAR(zone.GetVertex(0)->Lon.Degrees(), -43.12, 1e-9);
    EXPECT_NEAR(zone.GetVertex(1)->Lat.Degrees(), -22.91 + 0.05 / 60, 1e-9);
    EXPECT_EQ(w.Logic.GetMode(), ModeIdle);
}

// Zooming out to the limit in a drawing keeps the drawing and its mode; in
// an armed zoom action the limit ends the action.
TEST(ChartWindowMouse, ZoomLimitKeepsADrawing)
{
    FakeWindow f;
    TMDIChild& w = *f.window;
    w.StartRouteDrawing();
    Click(f.area, QPoint(100, 100));
    Click(f.area, QPoint(200, 150));
    for (int i = 0; i < 200 && f.answers.LimitAsked == 0; ++i)
        QTest::keyClick(f.area, Qt::Key_Home);
    ASSERT_EQ(f.answers.LimitAsked, 1);
    EXPECT_EQ(w.Logic.GetMode(), ModeRoute);
    EXPECT_EQ(w.Draw.Points.size(), 2u);
    EXPECT_TRUE(w.Logic.PointerConfined());
    EXPECT_TRUE(w.MenuButton->isVisible());

    QTest::keyClick(f.area, Qt::Key_Escape);
    EXPECT_EQ(w.Logic.GetMode(), ModeIdle);
    w.StartClickAction(ClickZoomOut);
    Click(f.area, QPoint(320, 240));
    EXPECT_EQ(f.answers.LimitAsked, 2);
    EXPECT_EQ(w.Logic.GetMode(), ModeIdle);
    EXPECT_FALSE(w.Logic.PointerConfined());
}

// Enter with nothing at the centre clicks at the pointer, press and release:
// moving afterwards does not drag the chart.
TEST(ChartWindowMouse, EnterOnEmptyChartReleasesItsPress)
{
    FakeWindow f;
    TMDIChild& w = *f.window;
    QCursor::setPos(f.area->mapToGlobal(QPoint(200, 200)));
    QTest::keyClick(f.area, Qt::Key_Return);
    EXPECT_FALSE(w.Logic.IdlePress);
    MoveTo(f.area, QPoint(260, 230));
    EXPECT_EQ(w.Logic.GetMode(), ModeIdle);
    EXPECT_EQ(w.Logic.DragOffsetX, 0);
}

// While a drawing is armed the pointer that leaves the chart area is put
// back inside; once the mode ends it goes where it likes.
TEST(ChartWindowMouse, PointerIsKeptInsideOnlyWhileArmed)
{
    FakeWindow f;
    TMDIChild& w = *f.window;
    const QPoint outside = f.area->mapToGlobal(QPoint(700, -30));
    QCursor::setPos(outside);
    if (QCursor::pos() != outside)
        GTEST_SKIP() << "this platform does not move the pointer";
    w.StartZoneDrawing();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.area, &leave);
    EXPECT_EQ(f.area->mapFromGlobal(QCursor::pos()), QPoint(639, 0));
    QTest::keyClick(f.area, Qt::Key_Escape);
    EXPECT_FALSE(w.Timer3->isActive());
    QCursor::setPos(outside);
    QApplication::sendEvent(f.area, &leave);
    EXPECT_EQ(QCursor::pos(), outside);
}

// Shift and a press on a waypoint grabs its point, a cross shows where it
// goes; the release puts it there, marks the waypoint changed and renders the
// chart again.
TEST(ChartWindowMouse, ShiftDragMovesAPointAndMarksItsObjectChanged)
{
    FakeWindow f;
    TMDIChild& w = *f.window;
    GeoCanvas& view = *w.Canvas();
    ASSERT_TRUE(view.GetPickObjects());
    ASSERT_TRUE(view.AddWaypointAt(200, 150));
    WayPoint& waypoint = *view.Waypoints().GetAt(0);
    waypoint.SetFileName(QStringLiteral("/tmp/000.wpt"));
    ASSERT_TRUE(waypoint.IsSaved());
    const int renders = view.RenderCount();
    const QColor red(255, 0, 0);
    EXPECT_NE(f.area->grab().toImage().pixelColor(265, 190), red);
    Send(f.area, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(201, 151), Qt::ShiftModifier);
    EXPECT_EQ(w.Logic.GetMode(), ModeMovePoint);
    MoveTo(f.area, QPoint(260, 190));
    // a red cross where the point will go
    const QImage moving = f.area->grab().toImage();
    for (const QPoint p : {QPoint(265, 190), QPoint(255, 190), QPoint(260, 196), QPoint(260, 184)})
        EXPECT_EQ(moving.pixelColor(p), red) << p.x() << "," << p.y();
    Send(f.area, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(260, 190));
    EXPECT_EQ(w.Logic.GetMode(), ModeIdle);
    double lat = 0, lon = 0;
    ASSERT_TRUE(view.ScreenToGeo(260, 190, lat, lon, view.ClientRect(), DatumShift::On));
    GeoPoint moved;
    ASSERT_TRUE(waypoint.GetPosition(moved));
    EXPECT_NEAR(moved.Lat.Degrees(), lat, 1e-9);
    EXPECT_NEAR(moved.Lon.Degrees(), lon, 1e-9);
    EXPECT_FALSE(waypoint.IsSaved());
    EXPECT_GT(view.RenderCount(), renders);
}

// Over a target the window names it beside the status line and shows its
// hint; off the target the hint goes, and the name once it is more
// than two seconds old. An object without a description names nothing.
TEST(ChartWindowMouse, ObjectNameShowsAndExpires)
{
    ClockDouble clock;
    FakeWindow f;
    TMDIChild& w = *f.window;
    GeoCanvas& view = *w.Canvas();
    ASSERT_TRUE(view.GetPickObjects());
    ASSERT_TRUE(view.AddTargetAt(200, 150));
    const QString name = view.Targets().Get(0)->GetName();
    ASSERT_FALSE(name.isEmpty());
    MoveTo(f.area, QPoint(200, 150));
    EXPECT_EQ(w.NameLabel->text(), name);
    EXPECT_TRUE(QToolTip::text().startsWith(name + QStringLiteral(" - "))) << QToolTip::text().toStdString();
    MoveTo(f.area, QPoint(400, 300));
    // Qt lets a hint fade: wait for it to be gone, however long that takes
    for (int i = 0; i < 100 && QToolTip::isVisible(); ++i)
        QTest::qWait(50);
    EXPECT_FALSE(QToolTip::isVisible());
    EXPECT_EQ(w.NameLabel->text(), name);
    clock.Advance(2000);
    w.Logic.Tick();
    EXPECT_EQ(w.NameLabel->text(), name);
    clock.Advance(1);
    w.Logic.Tick();
    EXPECT_TRUE(w.NameLabel->text().isEmpty());

    MoveTo(f.area, QPoint(200, 150));
    EXPECT_EQ(w.NameLabel->text(), name);
    ASSERT_TRUE(view.AddWaypointAt(420, 300));
    MoveTo(f.area, QPoint(420, 300));
    EXPECT_TRUE(w.NameLabel->text().isEmpty());
}

// The window's clock runs only while it has work: a name waiting to expire
// or the chart panned towards a held button. Idle, the window wakes for
// nothing; the name still goes and the panning still runs on its ticks.
TEST(ChartWindowMouse, ClockRunsOnlyWhileANameWaitsOrTheChartIsPanned)
{
    ClockDouble clock;
    FakeWindow f;
    TMDIChild& w = *f.window;
    GeoCanvas& view = *w.Canvas();
    const auto stopped = [&w] { return QTest::qWaitFor([&w] { return !w.Timer1->isActive(); }, 5000); };
    EXPECT_FALSE(w.Timer1->isActive());
    ASSERT_TRUE(view.AddTargetAt(200, 150));
    MoveTo(f.area, QPoint(200, 150));
    ASSERT_FALSE(w.NameLabel->text().isEmpty());
    EXPECT_TRUE(w.Timer1->isActive());
    MoveTo(f.area, QPoint(400, 300));
    clock.Advance(2001);
    EXPECT_TRUE(stopped());
    EXPECT_TRUE(w.NameLabel->text().isEmpty());

    w.Movimenta1Click();
    EXPECT_FALSE(w.Timer1->isActive());
    // the longitude at the window's middle
    const auto centre = [&view] {
        const ViewRect& r = view.ClientRect();
        double latitude = 0, longitude = 0;
        EXPECT_TRUE(view.ScreenToGeo((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, latitude, longitude, r));
        return longitude;
    };
    const double start = centre();
    Send(f.area, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(500, 240));
    EXPECT_TRUE(w.Timer1->isActive());
    // the press moved the centre one step east; the ticks keep it running
    const double pressed = centre();
    EXPECT_GT(pressed, start);
    EXPECT_TRUE(QTest::qWaitFor([&] { return centre() > pressed; }, 5000));
    Send(f.area, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(500, 240));
    EXPECT_TRUE(stopped());
}

// Pixels of one colour in a rectangle of an image.
int CountColour(const QImage& image, const QRect& box, QRgb colour)
{
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return count;
}

// The bearing and length of the rubber line, and the circle's radius, are
// written white on black just right of and below the pointer; the chart
// alone has no such box there.
TEST(ChartWindowMouse, DrawingTextsSitBesideThePointer)
{
    FakeWindow f;
    TMDIChild& w = *f.window;
    const QPoint pointer(300, 200);
    const QRect box(pointer + QPoint(3, 3), QSize(40, 10));
    MoveTo(f.area, pointer);
    const QImage bare = f.area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_LT(CountColour(bare, box, qRgb(0, 0, 0)), box.width() * box.height() / 2);

    w.StartRouteDrawing();
    Click(f.area, QPoint(100, 100));
    MoveTo(f.area, pointer);
    const QImage route = f.area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(CountColour(route, box, qRgb(0, 0, 0)), box.width() * box.height() / 2);
    EXPECT_GT(CountColour(route, box, qRgb(255, 255, 255)), 10);
    // nothing above the pointer
    EXPECT_EQ(route.copy(QRect(pointer + QPoint(10, -30), QSize(20, 20))),
              bare.copy(QRect(pointer + QPoint(10, -30), QSize(20, 20))));
    QTest::keyClick(f.area, Qt::Key_Escape);

    w.StartClickAction(ClickCircle);
    Click(f.area, QPoint(200, 200));
    ASSERT_EQ(w.Logic.GetMode(), ModeCircle);
    MoveTo(f.area, pointer);
    const QImage circle = f.area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(CountColour(circle, box, qRgb(0, 0, 0)), box.width() * box.height() / 2);
    EXPECT_GT(CountColour(circle, box, qRgb(255, 255, 255)), 10);
}

// A hatched zone shows its hatch in its colour over the area drawn so far,
// an unhatched one only its outline.
TEST(ChartWindowMouse, HatchedDrawingShowsItsHatch)
{
    FakeWindow f;
    TMDIChild& w = *f.window;
    const QRect inside(QPoint(150, 150), QSize(100, 100));
    int blue[2] = {0, 0};
    for (const bool hatch : {false, true}) {
        w.Draw.Hatch = hatch;
        w.StartZoneDrawing();
        for (const QPoint p : {QPoint(100, 100), QPoint(300, 100), QPoint(300, 300), QPoint(100, 300)})
            Click(f.area, p);
        MoveTo(f.area, QPoint(90, 310));
        const QImage shown = f.area->grab().toImage().convertToFormat(QImage::Format_RGB32);
        blue[hatch] = CountColour(shown, inside, qRgb(0, 0, 255));
        QTest::keyClick(f.area, Qt::Key_Escape);
    }
    EXPECT_EQ(blue[0], 0);
    EXPECT_GT(blue[1], 500);
}

// While the chart is panned towards the pointer a blue cross marks the
// centre it runs to; idle, the centre is the chart's own.
TEST(ChartWindowMouse, PanModesMarkTheCentre)
{
    FakeWindow f;
    TMDIChild& w = *f.window;
    const QRgb blue = qRgb(0, 0, 255);
    const QRect centre(QPoint(318, 240), QSize(5, 1));
    w.Repaint();
    EXPECT_EQ(CountColour(TMDIChild::BackBuffer(), centre, blue), 0);
    w.Movimenta1Click();
    w.Repaint();
    EXPECT_EQ(CountColour(TMDIChild::BackBuffer(), centre, blue), centre.width() * centre.height());
    QTest::keyClick(f.area, Qt::Key_Escape);
    w.Repaint();
    EXPECT_EQ(CountColour(TMDIChild::BackBuffer(), centre, blue), 0);
}

// A route drawing shows its cross over the whole program until it ends, by
// Esc or by its window closing.
TEST(ChartWindowMouse, ScreenCursorLastsWhileARouteIsDrawn)
{
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        FakeWindow f;
        TMDIChild& w = *f.window;
        w.StartRouteDrawing();
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->pixmap().toImage(),
                  ChartCursor(Cursor::Cross).pixmap().toImage());
        QTest::keyClick(f.area, Qt::Key_Escape);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        // a polygon zone keeps the cursor to its own window
        w.StartZoneDrawing();
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        QTest::keyClick(f.area, Qt::Key_Escape);
        w.StartRouteDrawing();
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// Each panning cursor shows the arrow of the sector it is chosen for (the
// diagonal ids point the other way from their names).
TEST(ChartWindowMouse, PanningCursorsPointIntoTheirSectors)
{
    for (int angle = 0; angle < 360; angle += 45)
        EXPECT_EQ(ChartCursorArrowAngle(SectorCursor(angle)), angle) << angle;
    for (Cursor c : {Cursor::Pan, Cursor::Cross, Cursor::Hand, Cursor::Move, Cursor::Default})
        EXPECT_EQ(ChartCursorArrowAngle(c), -1);
    EXPECT_EQ(ChartCursor(Cursor::Default).shape(), Qt::ArrowCursor);
    EXPECT_FALSE(ChartCursor(Cursor::NorthWest).pixmap().isNull());
}

// ---- a real chart with a datum shift

// Counts the waypoint dialogs that Enter opens.
class WaypointDialogCount : public ObjectDialogs {
public:
    int Opened = 0;
    bool EditWaypoint(WayPoint&) override
    {
        ++Opened;
        return true;
    }
    bool EditTrack(Track&, int) override { return false; }
};

// 11361_3 with its datum made unknown and a DTM shift of (1.6", -0.6"), the
// header edited in place to the same length.
QString ShiftedChart(const QTemporaryDir& dir)
{
    const QString source = testsupport::ListedKapChartPath(QStringLiteral("11361_3"));
    if (source.isEmpty())
        return {};
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = in.readAll();
    const QByteArray datum("GD=NAD83,"), dtm("DTM/0.0000000000,0.0000000000");
    const qsizetype d = bytes.indexOf(datum), t = bytes.indexOf(dtm);
    if (d < 0 || t < 0)
        return {};
    bytes.replace(d, datum.size(), QByteArray("GD=NONE.,"));
    bytes.replace(t, dtm.size(), QByteArray("DTM/1.6000000000,-0.600000000"));
    const QString path = dir.filePath(QStringLiteral("dtm.kap"));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return {};
    return path;
}

// Every zoom path brings the chart point it zooms at to the window centre
// within a pixel, and the wheel keeps it under the pointer: the view's own
// geometry never takes the datum shift, and no press leaves it on for the
// next.
TEST(ChartWindowMouse, EveryZoomPathKeepsThePointOnAShiftedChart)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    QTemporaryDir dir;
    const QString path = ShiftedChart(dir);
    if (path.isEmpty())
        GTEST_SKIP() << "11361_3 is not in the data set";
    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    Settings.GridVisible = false;
    testsupport::EmptyObjectLists();
    MapChartFactory factory;
    TileCache tiles;
    ViewServices services;
    services.Charts = &factory;
    services.Tiles = &tiles;
    MessagesDouble messages;
    TMDIChild w(nullptr, services, path);
    QWidget* area = w.ChartArea();
    area->setFixedSize(640, 480);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    GeoCanvas& view = *w.Canvas();
    ASSERT_NE(view.CurrentChart(), nullptr);
    double dlat = 0, dlon = 0;
    ASSERT_TRUE(view.CurrentChart()->GetDatumShift(dlat, dlon));
    ASSERT_NE(dlat, 0.0);
    // a waypoint under the pointer makes every press convert with the shift
    ASSERT_TRUE(view.AddWaypointAt(320, 240));

    const QPoint centre(320, 240);
    struct Path {
        const char* name;
        QPoint at;
        std::function<void()> run;
    };
    const std::vector<Path> paths = {
        {"ctrl keypad +", centre, [&] { QTest::keyClick(area, Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier); }},
        {"ctrl keypad -", centre, [&] { QTest::keyClick(area, Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier); }},
        {"end", centre, [&] { QTest::keyClick(area, Qt::Key_End); }},
        {"home", centre, [&] { QTest::keyClick(area, Qt::Key_Home); }},
        {"zoom in action", QPoint(150, 100),
         [&] {
             w.StartClickAction(ClickZoomIn);
             Click(area, QPoint(150, 100));
             w.EndMode();
         }},
        {"zoom out action", QPoint(500, 380),
         [&] {
             w.StartClickAction(ClickZoomOut);
             Click(area, QPoint(500, 380));
             w.EndMode();
         }},
        {"zoom window", QPoint(200, 140),
         [&] {
             w.ZoomFit1Click();
             Send(area, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(100, 80));
             MoveTo(area, QPoint(300, 200));
             Send(area, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(300, 200));
         }},
        {"wheel", QPoint(420, 300),
         [&] {
             QWheelEvent event(QPointF(420, 300), area->mapToGlobal(QPointF(420, 300)), QPoint(), QPoint(0, 120),
                               Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
             QApplication::sendEvent(area, &event);
         }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.name);
        // a press on the waypoint first, as a user's would be
        Click(area, centre);
        double lat = 0, lon = 0;
        ASSERT_TRUE(view.ScreenToGeo(p.at.x(), p.at.y(), lat, lon, view.ClientRect(), DatumShift::Off));
        const double before = view.Resampling();
        p.run();
        EXPECT_NE(view.Resampling(), before);
        ViewPoint shown;
        ASSERT_TRUE(view.GeoToScreen(lat, lon, shown, view.ClientRect(), DatumShift::Off));
        const QPoint stays = std::string(p.name) == "wheel" ? p.at : centre;
        EXPECT_NEAR(shown.X, stays.x(), 1.0);
        EXPECT_NEAR(shown.Y, stays.y(), 1.0);
        EXPECT_EQ(w.Logic.GetMode(), ModeIdle);
    }
    EXPECT_TRUE(messages.Questions().isEmpty());

    // Enter opens the waypoint at the window centre
    WaypointDialogCount dialogs;
    DialogsInstalled installed(&dialogs);
    ASSERT_TRUE(view.AddWaypointAt(320, 240));
    QTest::keyClick(area, Qt::Key_Return);
    EXPECT_EQ(dialogs.Opened, 1);
    testsupport::EmptyObjectLists();
    FillSettingsDefaults(Settings);
}

} // namespace
