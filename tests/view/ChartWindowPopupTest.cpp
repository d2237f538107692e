// The popup's commands on a real view with the real object lists: the menu
// built at a point, "Navega" on the object it was built for, "Adiciona a
// rota", "Funde áreas" and the scale box's answer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ObjectListsFixture.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/Numbers.h"
#include "view/ChartWindowPopup.h"

using namespace ChartWindow;

namespace {

using ChartWindowPopupCommands = ObjectListsFixture;

struct Pixel {
    double x, y;
};

// A polygon zone of screen points (objects convert with the datum shift).
Zone* MakeZone(ObjectListsFixture& f, const QString& name, const std::vector<Pixel>& pixels, bool closed = true)
{
    std::vector<GeoPoint> points;
    for (const Pixel& p : pixels)
        points.push_back(f.At(p.x, p.y));
    auto* zone = new Zone(Zone::KindPolygon, name, points, 0xff, 0, 1, closed, false, false, 255, false, false, true);
    EXPECT_EQ(ZoneList.Append(zone), 1);
    return zone;
}

std::vector<Pixel> Square(double left, double top, double right, double bottom)
{
    return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
}

WayPoint* MakeWaypoint(ObjectListsFixture& f, const QString& name, double x, double y)
{
    const GeoPoint p = f.At(x, y);
    auto* w = new WayPoint(p.Lat.Degrees(), p.Lon.Degrees(), 2, name);
    EXPECT_EQ(WaypointList.Append(w), 1);
    return w;
}

bool TypedNumberForTest(const char* text, double& value)
{
    return ParseDecimal(QString::fromLatin1(text).trimmed().toStdString(), value);
}

QStringList NamesOf(const Route& route)
{
    QStringList names;
    for (int i = 0; i < route.WaypointCount(); ++i)
        names << route.WaypointAt(i)->GetName();
    return names;
}

// On the own ship the menu offers to cancel the navigation; the command
// acts on the ship, not on a waypoint lying within the hit radius of it.
TEST_F(ChartWindowPopupCommands, CancelNavigationOnTheShipIgnoresAWaypointBesideIt)
{
    WayPoint* near = MakeWaypoint(*this, "near", 204, 152); // 4.5 px from the ship
    WayPoint* destination = MakeWaypoint(*this, "dest", 300, 60);
    auto* route = new Route();
    route->SetName("R");
    route->AddWaypoint(near);
    route->AddWaypoint(destination);
    ASSERT_EQ(RouteList.Append(route), 1);
    view->SetActiveRoute(route);
    view->SetActiveWaypoint(destination);

    const PopupTarget target = PopupTargetAt(*view, nullptr, ModeIdle, 200, 150, false);
    ASSERT_EQ(target.Kind, GeoCanvas::KindOwnShip);
    const PopupMenuState menu = BuildPopup(target.Context);
    ASSERT_TRUE(menu.Item("Navega1").Visible);
    EXPECT_EQ(menu.Item("Navega1").Caption, QStringLiteral("Cancela Navegação"));

    EXPECT_TRUE(NavigateOn(*view, target.Object, target.Kind));
    EXPECT_EQ(view->GetActiveWaypoint(), nullptr);
    EXPECT_EQ(ActiveRoute, nullptr);
    EXPECT_FALSE(near->IsActive());

    // on the waypoint itself it toggles that waypoint
    double lat = 0, lon = 0;
    ASSERT_TRUE(destination->GetPositionDegrees(lat, lon));
    const ViewPoint at = ScreenOf(lat, lon);
    const PopupTarget onWaypoint = PopupTargetAt(*view, nullptr, ModeIdle, int(at.X), int(at.Y), false);
    ASSERT_EQ(onWaypoint.Object, destination);
    EXPECT_TRUE(NavigateOn(*view, onWaypoint.Object, onWaypoint.Kind));
    EXPECT_EQ(view->GetActiveWaypoint(), destination);
    EXPECT_EQ(ActiveRoute, route);

    // an object gone from the lists while the menu was open: nothing
    ASSERT_TRUE(view->RemoveWaypoint(0)); // "near"
    EXPECT_FALSE(NavigateOn(*view, near, GeoCanvas::KindWaypoint));
    EXPECT_EQ(view->GetActiveWaypoint(), destination);
}

// "Adiciona a rota" lists the routes without the waypoint: added to its own
// route it would sit beside itself and the next waypoint would never be
// reached. The command puts it beside the nearest waypoint.
TEST_F(ChartWindowPopupCommands, AddToRouteOffersOnlyRoutesWithoutTheWaypoint)
{
    WayPoint* w1 = MakeWaypoint(*this, "001", 50, 50);
    WayPoint* w2 = MakeWaypoint(*this, "002", 120, 60);
    WayPoint* w3 = MakeWaypoint(*this, "003", 200, 70);
    WayPoint* loose = MakeWaypoint(*this, "004", 130, 100);
    auto* own = new Route();
    own->SetName("Own");
    for (WayPoint* w : {w1, w2, w3})
        own->AddWaypoint(w);
    auto* other = new Route();
    other->SetName("Other");
    other->AddWaypoint(loose);
    ASSERT_EQ(RouteList.Append(own), 1);
    ASSERT_EQ(RouteList.Append(other), 1);

    const PopupTarget target = PopupTargetAt(*view, nullptr, ModeIdle, 120, 60, false);
    ASSERT_EQ(target.Object, w2);
    const PopupMenuState menu = BuildPopup(target.Context);
    ASSERT_EQ(menu.AddToRoute.size(), 1u);
    EXPECT_EQ(menu.AddToRoute[0].Caption, QStringLiteral("Other"));
    EXPECT_EQ(menu.AddToRoute[0].AfterTag, 2); // the route's own index in the list
    EXPECT_EQ(menu.AddToRoute[0].BeforeTag, -2);

    // the command refuses the waypoint's own route and leaves it as it was
    EXPECT_FALSE(AddWaypointToRoute(*own, *w2, false));
    EXPECT_FALSE(AddWaypointToRoute(*own, *w2, true));
    EXPECT_EQ(NamesOf(*own).join(' '), QStringLiteral("001 002 003"));

    // beside the nearest waypoint of another route, before or after
    struct Case {
        const char* route;
        double x, y;
        bool before;
        const char* result;
    } cases[] = {
        {"001 002 003", 118, 90, false, "001 002 W 003"},
        {"001 002 003", 118, 90, true, "001 W 002 003"},
        {"001 002 003", 210, 80, false, "001 002 003 W"}, // after the last: appended
        {"001 002 003", 40, 40, true, "W 001 002 003"},
        {"", 40, 40, true, "W"}, // an empty route takes it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        Route route;
        for (const QString& name : QString(c.route).split(' ', Qt::SkipEmptyParts))
            route.AddWaypoint(name == "001" ? w1 : name == "002" ? w2 : w3);
        WayPoint* w = MakeWaypoint(*this, "W", c.x, c.y);
        EXPECT_TRUE(AddWaypointToRoute(route, *w, c.before));
        EXPECT_EQ(NamesOf(route).join(' '), QString(c.result));
    }
}

// "Funde áreas" only for a hole-free closed polygon wholly inside a closed
// polygon with room for a hole; the popup offers it exactly then, and a
// refusal changes nothing.
TEST_F(ChartWindowPopupCommands, MergeZonesOnlyWhollyInsideAndElseChangesNothing)
{
    const auto big = Square(20, 20, 380, 280);
    struct Case {
        const char* name;
        std::function<Zone*(ObjectListsFixture&)> inner;
        std::function<Zone*(ObjectListsFixture&)> outer;
        bool merges;
    };
    auto outerZone = [big](ObjectListsFixture& f) { return MakeZone(f, "Z2", big); };
    const Case cases[] = {
        {"inside", [](ObjectListsFixture& f) { return MakeZone(f, "Z1", Square(100, 100, 160, 160)); }, outerZone,
         true},
        {"overlapping", [](ObjectListsFixture& f) { return MakeZone(f, "Z1", Square(100, 100, 390, 160)); },
         outerZone, false},
        {"open polyline", [](ObjectListsFixture& f) { return MakeZone(f, "Z1", Square(100, 100, 160, 160), false); },
         outerZone, false},
        {"circle",
         [](ObjectListsFixture& f) {
             std::vector<GeoPoint> points{f.At(130, 130), f.At(140, 130)};
             auto* zone = new Zone(Zone::KindCircle, "Z1", points, 0xff, 0, 1, true, false, false, 255, false, false,
                                   true);
             ZoneList.Append(zone);
             return zone;
         },
         outerZone, false},
        {"inner with a hole",
         [](ObjectListsFixture& f) {
             Zone* zone = MakeZone(f, "Z1", Square(100, 100, 200, 200));
             EXPECT_TRUE(zone->AddHole());
             for (const Pixel& p : Square(140, 140, 160, 160)) {
                 const GeoPoint g = f.At(p.x, p.y);
                 zone->AddPoint(g.Lat.Degrees(), g.Lon.Degrees());
             }
             return zone;
         },
         outerZone, false},
        {"vertices inside, edge across a notch",
         [](ObjectListsFixture& f) { return MakeZone(f, "Z1", Square(100, 100, 300, 140)); },
         [](ObjectListsFixture& f) {
             // a U: the notch from x 180 to 220 reaches down to y 200
             return MakeZone(f, "Z2", {{20, 20}, {180, 20}, {180, 200}, {220, 200}, {220, 20}, {380, 20}, {380, 280},
                                      {20, 280}});
         },
         false},
        {"outer open",
         [](ObjectListsFixture& f) { return MakeZone(f, "Z1", Square(100, 100, 160, 160)); },
         [big](ObjectListsFixture& f) { return MakeZone(f, "Z2", big, false); }, false},
        {"outer full of holes",
         [](ObjectListsFixture& f) { return MakeZone(f, "Z1", Square(100, 100, 160, 160)); },
         [big](ObjectListsFixture& f) {
             Zone* zone = MakeZone(f, "Z2", big);
             for (int k = 0; k < 10; ++k) {
                 EXPECT_TRUE(zone->AddHole());
                 for (const Pixel& p : Square(30 + 30 * k, 240, 45 + 30 * k, 255)) {
                     const GeoPoint g = f.At(p.x, p.y);
                     zone->AddPoint(g.Lat.Degrees(), g.Lon.Degrees());
                 }
             }
             return zone;
         },
         false},
        {"holding a hole of the outer",
         [](ObjectListsFixture& f) { return MakeZone(f, "Z1", Square(100, 100, 200, 200)); },
         [big](ObjectListsFixture& f) {
             Zone* zone = MakeZone(f, "Z2", big);
             EXPECT_TRUE(zone->AddHole());
             for (const Pixel& p : Square(140, 140, 160, 160)) {
                 const GeoPoint g = f.At(p.x, p.y);
                 zone->AddPoint(g.Lat.Degrees(), g.Lon.Degrees());
             }
             return zone;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->ClearZones();
        Zone* outer = c.outer(*this);
        Zone* inner = c.inner(*this);
        const int outerVertices = outer->VertexCount();
        const int outerHoles = outer->GetOutlinePartCount();
        const int innerVertices = inner->VertexCount();
        // the point of the press: a vertex of the inner zone
        double lat = 0, lon = 0;
        ASSERT_TRUE(inner->GetPoint(0, lat, lon));
        const ViewPoint at = ScreenOf(lat, lon);
        const int x = int(std::lround(at.X)), y = int(std::lround(at.Y));

        const PopupTarget target = PopupTargetAt(*view, nullptr, ModeIdle, x, y, false);
        ASSERT_EQ(target.Object, inner);
        EXPECT_EQ(BuildPopup(target.Context).Item("Fundereas1").Visible, c.merges);

        EXPECT_EQ(MergeZoneAt(*view, target.Object, x, y), c.merges);
        if (c.merges) {
            ASSERT_EQ(ZoneList.Count(), 1);
            EXPECT_EQ(ZoneList.GetAt(0), outer);
            EXPECT_EQ(outer->GetOutlinePartCount(), outerHoles + 1);
            EXPECT_EQ(outer->VertexCount(), outerVertices + innerVertices);
            EXPECT_EQ(outer->GetOutlinePartStart(outerHoles), outerVertices);
            // the hole is no longer inside the zone, the rest still is
            const GeoPoint middle = At(130, 130);
            EXPECT_FALSE(outer->IsAlarmPosition(middle.Lat.Degrees(), middle.Lon.Degrees(), true));
            const GeoPoint outside = At(60, 60);
            EXPECT_TRUE(outer->IsAlarmPosition(outside.Lat.Degrees(), outside.Lon.Degrees(), true));
        } else {
            ASSERT_EQ(ZoneList.Count(), 2);
            EXPECT_EQ(outer->VertexCount(), outerVertices);
            EXPECT_EQ(outer->GetOutlinePartCount(), outerHoles);
            EXPECT_EQ(inner->VertexCount(), innerVertices);
        }
    }
}

// "Outro a partir deste": waypoints at d, 2d, 3d along the bearing, named
// after the count; what is not a number makes nothing.
TEST_F(ChartWindowPopupCommands, OtherFromThisMakesWaypointsAlongTheBearing)
{
    WayPoint* from = MakeWaypoint(*this, "from", 150, 150);
    GeoPoint start;
    ASSERT_TRUE(from->GetPosition(start));
    struct Case {
        double factor;
        const char* distance;
        const char* bearing;
        int repeat;
        int made;
        double stepNm;
    } cases[] = {
        {1, "1", "90", 2, 3, 1},
        {1.852, "1,852", " 45 ", 0, 1, 1}, // kilometres, a ',' before the fraction
        {1, "abc", "90", 2, 0, 0},
        {1, "1", "", 2, 0, 0},
        {1, "0", "90", 2, 0, 0},
        {1, "1", "90", -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.bearing);
        while (WaypointList.Count() > 1)
            ASSERT_TRUE(view->RemoveWaypoint(1));
        Settings.DistanceFactor = c.factor;
        EXPECT_EQ(AddWaypointsFrom(*view, from, GeoCanvas::KindWaypoint, c.distance, c.bearing, c.repeat), c.made);
        ASSERT_EQ(WaypointList.Count(), 1 + c.made);
        for (int i = 1; i <= c.made; ++i) {
            WayPoint* w = WaypointList.GetAt(i);
            EXPECT_EQ(w->GetName(), QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
            GeoPoint p;
            ASSERT_TRUE(w->GetPosition(p));
            EXPECT_NEAR(start.RhumbDistance(p), i * c.stepNm, 1e-6);
            double bearing = 0;
            ASSERT_TRUE(TypedNumberForTest(c.bearing, bearing));
            EXPECT_NEAR(start.RhumbBearing(p), bearing, 1e-6);
        }
    }
    Settings.DistanceFactor = 1;
    // a waypoint gone from the list makes nothing
    WayPoint gone(0, 0, 2, "gone");
    EXPECT_EQ(AddWaypointsFrom(*view, &gone, GeoCanvas::KindWaypoint, "1", "90", 0), 0);
}

// The scale box previews on the view itself: closed without Ok its preview
// is undone and nothing applies; with Ok the distance asked for applies once,
// on the view as it opened, whatever the box left previewed.
class PreviewingSelector : public ZoomSelectorPort {
public:
    bool Execute(ZoomSelection& s) override
    {
        opened = s.Edit;
        openedAsked = s.Asked;
        // the slider at its far right: sixteen times the distance
        EXPECT_EQ(s.View->ZoomByResampling(16, s.ClickX, s.ClickY, DatumShift::Off), 0);
        s.View->CenterOn(s.ClickLatitude, s.ClickLongitude);
        s.AppliedDistance = s.StartDistance * 16;
        s.Asked = s.StartDistance * asked;
        return ok;
    }
    bool ok = false;
    double asked = 1; // times the distance at opening
    QString opened;
    double openedAsked = 0;
};

TEST_F(ChartWindowPopupCommands, ScaleBoxClosedWithoutOkUndoesItsPreview)
{
    Settings.DistanceFactor = 1;
    Settings.DistanceUnitLabel = "M";
    ASSERT_EQ(view->ZoomByResampling(0.25, 200, 150, DatumShift::Off), 0);
    const double r0 = view->Resampling();
    struct Case {
        bool ok;
        double asked;
        ScaleOutcome outcome;
        double ratio;
    } cases[] = {
        {false, 16, ScaleOutcome::Cancelled, 1},
        {true, 16, ScaleOutcome::Applied, 16},
        {true, 2, ScaleOutcome::Applied, 2},
        {true, 1, ScaleOutcome::Applied, 1},          // the distance at opening: no zoom at all
        {true, 0, ScaleOutcome::Cancelled, 1},        // no distance: nothing
        {true, NAN, ScaleOutcome::Cancelled, 1},      // no number: nothing
        {true, INFINITY, ScaleOutcome::Cancelled, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ok << " " << c.asked);
        double before = 0;
        ASSERT_TRUE(view->ViewHalfHeightDistance(before));
        PreviewingSelector selector;
        selector.ok = c.ok;
        selector.asked = c.asked;
        EXPECT_EQ(ScaleAtPoint(*view, selector, 150, 100), c.outcome);
        EXPECT_EQ(selector.opened, DisplayDecimalText(before, 2) + QStringLiteral(" M"));
        EXPECT_EQ(selector.openedAsked, before);
        if (c.ratio == 1)
            EXPECT_EQ(view->Resampling(), r0);
        else
            EXPECT_DOUBLE_EQ(view->Resampling(), r0 * c.ratio);
        // back to the start for the next case
        ASSERT_TRUE(view->Resampling() == r0 || RestoreResampling(*view, r0, 200, 150));
        ASSERT_EQ(view->Resampling(), r0);
    }
}

// A catalogue id that is not there, or a point off the chart, leaves the
// view as it was.
TEST_F(ChartWindowPopupCommands, OtherChartNotCataloguedLeavesTheView)
{
    const double originX = view->ScrollOriginX(), originY = view->ScrollOriginY();
    EXPECT_FALSE(OpenOtherChartAt(*view, atlas, QStringLiteral("nope"), 100, 100));
    EXPECT_EQ(view->ScrollOriginX(), originX);
    EXPECT_EQ(view->ScrollOriginY(), originY);
}

} // namespace
