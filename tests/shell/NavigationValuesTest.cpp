// The navigation values towards the destination and the arrival at it: the
// course deviation's side, time to go and arrival time, the second update
// inside the radius or past the destination, the question, the last
// waypoint, and a route that visits a waypoint twice.
#include "CyclePortDouble.h"
#include "geo/Geopoint.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "shell/ArrivalQuestionPlace.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The ship's reference spot. South and west are negative, and From measures its points from here,
// so waypoint A placed at this spot has simple distances and bearings to the others.
constexpr double kLat = -22.9, kLon = -43.1;

// A point at a distance (nm) and rhumb course from the ship's spot.
GeoPoint From(double distance, double course)
{
    // RhumbDestination moves the point it is called on, so the start is built anew on each call.
    GeoPoint p(kLat, kLon);
    p.RhumbDestination(distance, course);
    return p;
}

// Builds waypoints, routes and ship positions straight into the global lists and OwnVessel, the
// state that ComputeNavigationValues and WaypointArrival act on. A test sets ActiveWaypoint and,
// where needed, ActiveRoute itself, because adding an object to a list here does not make it the
// destination.
class NavigationValuesTest : public CycleFixture
{
protected:
    // The default radius of 0.05 nm sets the scale for the ship positions below: 0.04 nm off is
    // inside it, 0.2 nm off is outside.
    WayPoint* AddWaypoint(const QString& name, const GeoPoint& at, double radius = 0.05)
    {
        auto* w = new WayPoint(at.Lat.Degrees(), at.Lon.Degrees(), 2, name);
        w->SetArrivalRadius(radius);
        WaypointList.Append(w);
        return w;
    }
    // The same waypoint pointer may be listed more than once; the route keeps the given order,
    // which decides what comes next.
    Route* AddRoute(std::initializer_list<WayPoint*> waypoints)
    {
        auto* r = new Route();
        for (WayPoint* w : waypoints)
            r->AddWaypoint(w);
        RouteList.Append(r);
        return r;
    }
    void ShipAt(const GeoPoint& p) { OwnVessel.SetPosition(p.Lat.Degrees(), p.Lon.Degrees(), 4); }
};

// Deviation is the course minus the bearing to the destination, brought into the half circle on
// either side. With the waypoint due north the bearing is 0, so the course itself shows the sign.
TEST_F(NavigationValuesTest, DeviationSideTimeToGoAndArrivalTime)
{
    WayPoint* north = AddWaypoint(QStringLiteral("N"), From(3, 0));
    ActiveWaypoint = north;
    ShipAt(GeoPoint(kLat, kLon));
    // Course 340 gives 340 - 360 = -20, to the left, and 20 gives +20, to the right. The pair 181
    // and 179 sits on both sides of the wrap: -179 and 179.
    const struct {
        double course;
        double deviation;
    } cases[] = {{340, -20}, {20, 20}, {0, 0}, {181, -179}, {179, 179}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.course);
        OwnVessel.SetCourse(c.course);
        const NavigationValues v = ComputeNavigationValues();
        ASSERT_TRUE(v.Valid);
        EXPECT_NEAR(v.Deviation, c.deviation, 1e-6);
    }
    // 3 nm at 6 knots take 0.5 hours, so a clock at 12:00 gives an arrival at 12:30.
    OwnVessel.SetSpeed(6);
    clock.SetNow(QDateTime(QDate(2024, 1, 2), QTime(12, 0)));
    NavigationValues v = ComputeNavigationValues();
    EXPECT_NEAR(v.Distance, 3, 1e-6);
    EXPECT_NEAR(v.TimeToGo, 0.5, 1e-6);
    ASSERT_TRUE(v.HasArrivalTime);
    // The absolute difference allows one second either way, since the arrival time comes from a
    // floating point number of hours.
    EXPECT_LE(std::llabs(v.ArrivalTime.secsTo(QDateTime(QDate(2024, 1, 2), QTime(12, 30)))), 1);
    EXPECT_TRUE(v.ArrivalToday);
    // Half an hour after 23:45 is 00:15 on the next day, so the arrival is still known but no
    // longer today.
    clock.SetNow(QDateTime(QDate(2024, 1, 2), QTime(23, 45)));
    v = ComputeNavigationValues();
    EXPECT_FALSE(v.ArrivalToday);

    // A stopped ship has no time to go: -1 marks that, and HasArrivalTime tells callers not to
    // read the arrival time.
    OwnVessel.SetSpeed(0);
    v = ComputeNavigationValues();
    EXPECT_EQ(v.TimeToGo, -1);
    EXPECT_FALSE(v.HasArrivalTime);

    // Without a destination the values as a whole are invalid, whatever the ship's position and
    // speed.
    ActiveWaypoint = nullptr;
    EXPECT_FALSE(ComputeNavigationValues().Valid);
}

// The first qualifying Run only raises ArrivalCounter to 1; the second one acts and sets it back
// to 0. A single stray position therefore cannot change the destination.
TEST_F(NavigationValuesTest, ArrivalActsAtTheSecondQualifyingUpdate)
{
    // A question is expected only where a next waypoint exists and automatic advance is off. The
    // last waypoint ends the navigation without asking, even though that row would answer yes.
    const struct {
        const char* name;
        bool autoNext, answer, last, past;
        int questions;
        const char* destinationAfter;  // "" none
    } cases[] = {
        {"inside, automatic", true, true, false, false, 0, "B"},
        {"inside, asked, yes", false, true, false, false, 1, "B"},
        {"inside, asked, no", false, false, false, false, 1, ""},
        {"past the perpendicular", true, true, false, true, 0, "B"},
        {"last waypoint", false, true, true, false, 0, ""},
    };
    QString asked;
    // A default constructed QLocale takes the current default, so it must be made before the
    // default is replaced below.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The port and the global lists are shared by all rows, so objects and recorded questions
        // of the previous row have to go first.
        testsupport::EmptyObjectLists();
        port.questions.clear();
        Settings.AutoNavNextWpt = c.autoNext;
        port.answerYes = c.answer;
        WayPoint* a = AddWaypoint(QStringLiteral("A"), GeoPoint(kLat, kLon));
        WayPoint* b = AddWaypoint(QStringLiteral("B"), From(2, 90));
        // Putting A at the end of the route makes it the last waypoint, with B as the one already
        // passed.
        Route* route = c.last ? AddRoute({b, a}) : AddRoute({a, b});
        ActiveRoute = route;
        ActiveWaypoint = a;
        PreviousWaypoint = c.last ? b : nullptr;
        // The leg runs from the west to A; past it lies to the east.
        const GeoPoint origin = From(1, 270);
        OwnVessel.SetLegOrigin(origin.Lat.Degrees(), origin.Lon.Degrees());
        // At 0.2 nm east the ship is outside the radius, so only the passed perpendicular can
        // count as arrival. At 0.04 nm west it is inside the radius but still short of the
        // perpendicular.
        ShipAt(c.past ? From(0.2, 90) : From(0.04, 270));
        WaypointArrival arrival(port);
        arrival.Run();
        EXPECT_EQ(ActiveWaypoint, a);
        EXPECT_EQ(arrival.ArrivalCounter, 1);
        arrival.Run();
        EXPECT_EQ(arrival.ArrivalCounter, 0);
        EXPECT_EQ(port.questions.size(), c.questions);
        // No destination becomes a default QString, which matches the table's mark for none.
        EXPECT_EQ(ActiveWaypoint ? ActiveWaypoint->GetName() : QString(), QString::fromUtf8(c.destinationAfter));
        if (ActiveWaypoint) {
            EXPECT_EQ(PreviousWaypoint, a);
            EXPECT_EQ(ActiveRoute, route);
        } else {
            // A refused question and a finished route both clear the route together with the
            // destination.
            EXPECT_EQ(ActiveRoute, nullptr);
        }
        // The arrival at A is recorded in each row, also when the navigator declines to go on.
        EXPECT_NE(a->arrivalTime, 0);
        if (!port.questions.isEmpty())
            asked = port.questions[0];
    }
    // The default locale belongs to the whole process and would leak into later tests. The loop
    // holds no ASSERT, so a failed check still gets here.
    QLocale::setDefault(before);
    // the 0.05 M radius as the user reads numbers, not rounded away
    EXPECT_EQ(asked,
              QStringLiteral("Você atingiu o raio de chegada (0,050 M) ou passou a perpendicular do waypoint A, ativa o "
                             "próximo waypoint B ?"));
}

// The question waits while the updates go on; its answer acts on the
// navigation as it is when given.
TEST_F(NavigationValuesTest, OpenQuestionLetsTheUpdatesGoOn)
{
    // What happens between the question and its answer. The answer may only move the navigation on
    // if A is still the destination and the arrival object still exists.
    enum class Meanwhile { Nothing, OtherDestination, NavigationEnded, ArrivalGone };
    const struct {
        const char* name;
        Meanwhile meanwhile;
        bool answer;
        const char* destinationAfter; // "" none
        bool routeAfter;
    } cases[] = {
        {"yes", Meanwhile::Nothing, true, "B", true},
        {"no", Meanwhile::Nothing, false, "", false},
        {"yes after the navigator chose C", Meanwhile::OtherDestination, true, "C", true},
        {"yes after the navigation ended", Meanwhile::NavigationEnded, true, "", false},
        {"yes after the cycle ended", Meanwhile::ArrivalGone, true, "A", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::EmptyObjectLists();
        CyclePortDouble asking;
        // Keeps the answer callbacks in pendingAnswers instead of calling them at once, so the
        // test decides when the navigator replies.
        asking.holdAnswers = true;
        WayPoint* a = AddWaypoint(QStringLiteral("A"), GeoPoint(kLat, kLon));
        WayPoint* b = AddWaypoint(QStringLiteral("B"), From(2, 90));
        WayPoint* other = AddWaypoint(QStringLiteral("C"), From(2, 0));
        Route* route = AddRoute({a, b, other});
        ActiveRoute = route;
        ActiveWaypoint = a;
        ShipAt(From(0.01, 0));
        // Held by pointer so that one row can destroy it while its question is still open.
        auto arrival = std::make_unique<WaypointArrival>(asking);
        arrival->Run();
        arrival->Run();
        ASSERT_EQ(asking.pendingAnswers.size(), 1u);
        EXPECT_EQ(ActiveWaypoint, a) << "nothing changes before the answer";
        // Further updates while the question is open: the ship sails on, no
        // second question.
        for (int update = 0; update < 5; ++update) {
            // The ship moves from 0.01 to 0.09 nm east in steps of 0.02 and so leaves the 0.05 nm
            // radius with the question still open.
            ShipAt(From(0.01 + 0.02 * update, 90));
            arrival->Run();
        }
        EXPECT_EQ(asking.questions.size(), 1);
        switch (c.meanwhile) {
        case Meanwhile::Nothing: break;
        case Meanwhile::OtherDestination: ActiveWaypoint = other; break;
        case Meanwhile::NavigationEnded:
            ActiveWaypoint = nullptr;
            ActiveRoute = nullptr;
            break;
        case Meanwhile::ArrivalGone: arrival.reset(); break;
        }
        // In the row where the arrival object is gone, this callback outlives it and must leave A
        // and the route as they are.
        asking.pendingAnswers.front()(c.answer);
        EXPECT_EQ(ActiveWaypoint ? ActiveWaypoint->GetName() : QString(), QString::fromUtf8(c.destinationAfter));
        EXPECT_EQ(ActiveRoute != nullptr, c.routeAfter);
        if (c.meanwhile == Meanwhile::Nothing && c.answer) {
            // B is the second waypoint of the route, leg 1. The new leg starts at A's own
            // position, not at the ship, which by now lies 0.09 nm farther east.
            EXPECT_EQ(CurrentLeg(), 1);
            EXPECT_NEAR(OwnVessel.LegOrigin().Lat.Degrees(), kLat, 1e-9);
            EXPECT_NEAR(OwnVessel.LegOrigin().Lon.Degrees(), kLon, 1e-9);
        }
    }
}

// A is both first and last here. Looking up the current waypoint by pointer alone would find the
// first A again and send the ship round forever.
TEST_F(NavigationValuesTest, RouteThatReturnsToItsFirstWaypointEnds)
{
    Settings.AutoNavNextWpt = true;
    WayPoint* a = AddWaypoint(QStringLiteral("A"), GeoPoint(kLat, kLon));
    WayPoint* b = AddWaypoint(QStringLiteral("B"), From(1, 90));
    WayPoint* c = AddWaypoint(QStringLiteral("C"), From(1, 0));
    Route* route = AddRoute({a, b, c, a});
    ActiveRoute = route;
    ActiveWaypoint = a;
    WaypointArrival arrival(port);
    QStringList sailed;
    // Each waypoint takes two updates, so the four stops need 8; the limit of 20 ends the test if
    // the route never does.
    for (int update = 0; update < 20 && ActiveWaypoint; ++update) {
        GeoPoint at;
        ActiveWaypoint->GetPosition(at);
        ShipAt(at);
        const WayPoint* before = ActiveWaypoint;
        arrival.Run();
        // Also true when the destination becomes null, which is how the final A gets into the
        // list.
        if (ActiveWaypoint != before)
            sailed << before->GetName();
        // Each new leg starts at the waypoint just reached.
        if (ActiveWaypoint && ActiveWaypoint != before) {
            EXPECT_NEAR(OwnVessel.LegOrigin().Lat.Degrees(), at.Lat.Degrees(), 1e-9);
            EXPECT_NEAR(OwnVessel.LegOrigin().Lon.Degrees(), at.Lon.Degrees(), 1e-9);
        }
    }
    EXPECT_EQ(sailed, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));
    EXPECT_EQ(ActiveWaypoint, nullptr);
    EXPECT_EQ(ActiveRoute, nullptr);
}

}  // namespace

// The arrival question takes the first corner, then edge middle, of the chart
// area that keeps clear of the own ship and the legs ahead of it; where none
// does, the one farthest from the ship.
TEST(ArrivalQuestionPlace, ClearOfTheShipAndTheRouteAhead)
{
    const QRect area(0, 0, 1280, 700);
    // In the 1280 by 700 area this box has its corner places at x 0 or 880 and y 0 or 550.
    const QSize box(400, 150);
    // The points ahead continue a line that starts at the ship. From (1000, 100) to (100, 100) it
    // crosses both top corners, so the bottom left is taken; going on to (100, 650) blocks that
    // too and leaves (880, 550).
    const struct {
        const char* what;
        QRect area;
        QPoint ship;
        std::vector<QPoint> ahead;
        // Clearance in pixels around the box: a ship at x 410 is 10 beyond the box's right edge at
        // 400, less than 20, so the top left is refused.
        int margin;
        QPoint place;
    } cases[] = {
        {"ship in the middle heading east", area, {640, 350}, {{1000, 350}}, 20, {0, 0}},
        {"ship under the top left corner", area, {100, 80}, {{100, 600}}, 20, {880, 0}},
        {"a leg into the top left corner", area, {640, 350}, {{50, 50}}, 20, {880, 0}},
        {"the route along the top", area, {1000, 100}, {{100, 100}, {100, 120}}, 20, {0, 550}},
        {"a turn back under the left corners", area, {1000, 100}, {{100, 100}, {100, 650}}, 20, {880, 550}},
        {"the margin counts", area, {410, 80}, {}, 20, {880, 0}},
        {"no corner is clear", QRect(0, 0, 500, 300), {100, 250}, {}, 200, {0, 0}},
        {"a box larger than the area", QRect(10, 20, 300, 100), {50, 50}, {}, 20, {10, 20}},
        {"an offset area", QRect(100, 50, 1000, 600), {300, 150}, {{900, 150}}, 20, {100, 500}},
    };
    for (const auto& c : cases) {
        const QPoint at = ArrivalQuestionPlace(c.area, box, c.ship, c.ahead, c.margin);
        EXPECT_EQ(at, c.place) << c.what << ": " << at.x() << "," << at.y();
    }
}
