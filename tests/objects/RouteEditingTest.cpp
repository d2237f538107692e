// The route editor's rules: grid texts, running totals from the destination,
// typed speeds and times, the commands, OK and objects that go meanwhile.
#include "geo/Linkedlist.h"
#include "geo/CoordinateDisplay.h"
#include "objects/DisplayTexts.h"
#include "objects/Route.h"
#include "platform/Numbers.h"
#include "view/RouteEditing.h"
#include "objects/RouteTimes.h"
#include "objects/Waypoint.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "RouteFixture.h"
#include "TestSupport.h"
#include "shell/RmcFixes.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Distances in nautical miles with three decimals, speeds in knots, true
// courses; the ship at a known place, the clock fixed.
class RouteEditing : public RouteFixture
{
protected:
    // The ship makes 6 knots, so 6 miles take an hour; tests that need another speed pass it to
    // the model.
    RouteEditing() : RouteFixture(6.0) {}

    // A waypoint of the program-wide list, north of the ship by minutes of latitude.
    WayPoint* Add(const QString& name, double minutesNorth, double minutesEast = 0.0)
    {
        // One minute of latitude is a nautical mile, so Add("A", 6) lies 6.000 M from the ship's
        // starting place. A minute of longitude is shorter here, about 0.92 miles at 23° S.
        auto* w = new WayPoint(-23.0 + minutesNorth / 60.0, -43.0 + minutesEast / 60.0, 2, name);
        WaypointList.Append(w);
        // Insert takes positions in the program-wide list, so the order of the Add calls decides
        // the indices used in the tests.
        return w;
    }
    // Also appends the route to RouteList, which is why tests can reach it there as index 0.
    Route* MakeRoute(const std::vector<WayPoint*>& legs)
    {
        auto* route = new Route();
        route->SetName(QStringLiteral("Rota 1"));
        for (WayPoint* w : legs)
            route->AddWaypoint(w);
        RouteList.Append(route);
        return route;
    }
    // Rows count from 1, as in the model. The vector's at throws for a row that does not exist,
    // and for row 0 too, since the subtraction wraps to a huge index; the column is not checked.
    static QString Cell(const RouteEditGrid& grid, int row, int column)
    {
        return grid.rows.at(std::size_t(row) - 1)[std::size_t(column)];
    }

};

} // namespace

TEST_F(RouteEditing, GridShowsLegsTotalsAndTheEmptyLastRow)
{
    WayPoint* a = Add(QStringLiteral("A"), 6);
    WayPoint* b = Add(QStringLiteral("B"), 12);
    Route* route = MakeRoute({a, b});
    RouteEditModel model(&canvas, &WaypointList, route, 6.0, now);
    const RouteEditGrid grid = model.FillGrid();
    // Two legs and the empty row below them.
    ASSERT_EQ(grid.rows.size(), 3u);
    EXPECT_EQ(grid.header[RouteColumnTtg], QStringLiteral("TTG *"));
    EXPECT_EQ(Cell(grid, 1, RouteColumnNumber), QStringLiteral("1"));
    EXPECT_EQ(Cell(grid, 1, RouteColumnName), QStringLiteral("A"));
    EXPECT_EQ(Cell(grid, 1, RouteColumnDtg), DisplayDecimalPoint(QStringLiteral("6.000 M")));
    EXPECT_EQ(Cell(grid, 1, RouteColumnBearing), DisplayDecimalPoint(QStringLiteral("0.0° T")));
    EXPECT_EQ(Cell(grid, 1, RouteColumnTtg), QStringLiteral("01:00:00s"));
    EXPECT_EQ(Cell(grid, 1, RouteColumnSpeed), DisplayDecimalPoint(QStringLiteral("6.0 nós")));
    // The total runs from the ship: 6 miles to A and 6 more to B. At 6 knots that is two hours,
    // from 08:00 to 10:00.
    EXPECT_EQ(Cell(grid, 2, RouteColumnTdtg), DisplayDecimalPoint(QStringLiteral("12.000 M")));
    EXPECT_EQ(Cell(grid, 2, RouteColumnEte), QStringLiteral("02:00:00s"));
    EXPECT_EQ(Cell(grid, 2, RouteColumnEta), QStringLiteral("10:00:00"));
    // B is 12 minutes north of 23° S, which is 0.2 degrees, hence -22.8.
    EXPECT_EQ(Cell(grid, 2, RouteColumnLatitude), DisplayCoordinate(Latitude(-22.8), 3));
    for (const QString& text : grid.rows.back())
        EXPECT_TRUE(text.isEmpty());
    // the ship's leg is not part of the route
    EXPECT_EQ(grid.totalLength, DisplayDecimalPoint(QStringLiteral("6.000 M")));
}

TEST_F(RouteEditing, ArrivalsOfAnotherDayShowTheDate)
{
    WayPoint* a = Add(QStringLiteral("A"), 60);
    RouteEditModel model(&canvas, &WaypointList, MakeRoute({a}), 2.0, now);
    // 30 hours at 2 knots: the next day
    const RouteEditGrid grid = model.FillGrid();
    // From 08:00 on the 13th, 30 hours lead to 14:00 on the 14th.
    EXPECT_EQ(Cell(grid, 1, RouteColumnEta), QStringLiteral("14/12/2026 seg 02:00 PM"));
}

TEST_F(RouteEditing, ReversedLegsKeepTheSpeedsByRow)
{
    WayPoint* a = Add(QStringLiteral("A"), 6);
    WayPoint* b = Add(QStringLiteral("B"), 12);
    WayPoint* c = Add(QStringLiteral("C"), 18);
    RouteEditModel model(&canvas, &WaypointList, MakeRoute({a, b, c}), 6.0, now);
    // Three different speeds make it visible whether a speed moves with its waypoint or stays on
    // its row.
    const char* speeds[] = {"5", "6", "7"};
    // ApplyCell compares the typed text with the text the cell started with. A bare "6" differs
    // from "6.0 nós" as text, so row 2 applies too even though the speed is the same.
    for (int row = 1; row <= 3; ++row)
        ASSERT_TRUE(model.ApplyCell(row, RouteColumnSpeed, DisplayDecimalPoint(QStringLiteral("6.0 nós")), QString::fromLatin1(speeds[row - 1])));
    model.Reverse();
    const RouteEditGrid grid = model.FillGrid();
    EXPECT_EQ(Cell(grid, 1, RouteColumnName), QStringLiteral("C"));
    EXPECT_EQ(Cell(grid, 3, RouteColumnName), QStringLiteral("A"));
    // The 5 typed while A was on row 1 now belongs to C, because the speeds are kept by row.
    EXPECT_EQ(Cell(grid, 1, RouteColumnSpeed), DisplayDecimalPoint(QStringLiteral("5.0 nós")));
    EXPECT_EQ(Cell(grid, 2, RouteColumnSpeed), DisplayDecimalPoint(QStringLiteral("6.0 nós")));
    EXPECT_EQ(Cell(grid, 3, RouteColumnSpeed), DisplayDecimalPoint(QStringLiteral("7.0 nós")));
}

TEST_F(RouteEditing, TotalsToGoStartAtTheShipForTheDestination)
{
    WayPoint* a = Add(QStringLiteral("A"), 6);
    WayPoint* b = Add(QStringLiteral("B"), 12, 6);
    WayPoint* c = Add(QStringLiteral("C"), 18, 6);
    canvas.SetActiveWaypoint(b);
    // The ship has already passed A in latitude and is on B's meridian, so the distance to B is
    // plain latitude.
    OwnVessel.SetPosition(-23.0 + 9.0 / 60.0, -43.0 + 6.0 / 60.0); // 3' south of B
    RouteEditModel model(&canvas, &WaypointList, MakeRoute({a, b, c}), 6.0, now);
    const RouteEditGrid grid = model.FillGrid();
    // A lies before the destination, so its distance, time and arrival cells are empty.
    for (int column = RouteColumnDtg; column <= RouteColumnEta; ++column)
        EXPECT_TRUE(Cell(grid, 1, column).isEmpty()) << column;
    EXPECT_EQ(Cell(grid, 2, RouteColumnName), QStringLiteral(">> B"));
    EXPECT_EQ(Cell(grid, 2, RouteColumnDtg), DisplayDecimalPoint(QStringLiteral("3.000 M")));
    EXPECT_EQ(Cell(grid, 2, RouteColumnTdtg), DisplayDecimalPoint(QStringLiteral("3.000 M")));
    // 3 miles at 6 knots.
    EXPECT_EQ(Cell(grid, 2, RouteColumnEte), QStringLiteral("30:00s"));
    // distance to go: the ship to B, then B to C
    EXPECT_EQ(Cell(grid, 3, RouteColumnTdtg), DisplayDecimalPoint(QStringLiteral("9.000 M")));
    // 9 miles at 6 knots: the ship's 3 to B and the 6 from B to C.
    EXPECT_EQ(Cell(grid, 3, RouteColumnEte), QStringLiteral("01:30:00s"));
    // the route's own length, whatever the ship does
    GeoPoint pa, pb, pc;
    a->GetPosition(pa);
    b->GetPosition(pb);
    c->GetPosition(pc);
    // A to B runs at an angle, so the expected length is worked out from the positions and not
    // written as a round number.
    EXPECT_EQ(grid.totalLength, DisplayDistanceText(pb.RhumbDistance(pa) + pc.RhumbDistance(pb)));
}

TEST_F(RouteEditing, NothingIsReachedAfterALegAtZeroKnots)
{
    std::vector<WayPoint*> legs;
    for (int i = 1; i <= 4; ++i)
        legs.push_back(Add(QStringLiteral("W%1").arg(i), 6 * i));
    RouteEditModel model(&canvas, &WaypointList, MakeRoute(legs), 5.0, now);
    // The third leg is set to zero knots, which leaves two legs ahead of it that can be reached
    // and one behind it that cannot.
    ASSERT_TRUE(model.ApplyCell(3, RouteColumnSpeed, QStringLiteral("5.0 nós"), QStringLiteral("0")));
    const RouteEditGrid grid = model.FillGrid();
    // 12 miles at 5 knots are 2.4 hours.
    EXPECT_EQ(Cell(grid, 2, RouteColumnEte), QStringLiteral("02:24:00s"));
    EXPECT_EQ(Cell(grid, 3, RouteColumnTtg), QStringLiteral("N/A"));
    for (int row : {3, 4}) {
        EXPECT_EQ(Cell(grid, row, RouteColumnEte), QStringLiteral("N/A")) << row;
        EXPECT_EQ(Cell(grid, row, RouteColumnEta), QStringLiteral("N/A")) << row;
    }
    // the last leg's own time still shows
    EXPECT_EQ(Cell(grid, 4, RouteColumnTtg), QStringLiteral("01:12:00s"));
}

TEST_F(RouteEditing, AStillShipWithoutTypedSpeedsReachesNothing)
{
    // With the ship still and a model speed of zero there is no speed to divide by, so the times
    // must read N/A and not as a huge number.
    OwnVessel.SetSpeed(0.0);
    WayPoint* a = Add(QStringLiteral("A"), 6);
    WayPoint* b = Add(QStringLiteral("B"), 12);
    RouteEditModel model(&canvas, &WaypointList, nullptr, 0.0, now);
    // The first argument lists positions in the waypoint list; a selected row of 0 means no leg is
    // selected, so both are appended.
    model.Insert({0, 1}, 0);
    const RouteEditGrid grid = model.FillGrid();
    (void)a;
    (void)b;
    for (int row : {1, 2}) {
        EXPECT_EQ(Cell(grid, row, RouteColumnTtg), QStringLiteral("N/A"));
        EXPECT_EQ(Cell(grid, row, RouteColumnEta), QStringLiteral("N/A"));
    }
}

TEST_F(RouteEditing, TypedCellsApplyOnlyWhenChangedAndReadable)
{
    WayPoint* a = Add(QStringLiteral("A"), 6);
    // This model stays untouched and serves the exact-time check after the loop.
    RouteEditModel model(&canvas, &WaypointList, MakeRoute({a}), 4.96, now);
    // A row gives the column, the text the cell started with, the text left in it, whether it
    // applies, and the speed shown afterwards.
    struct Case {
        int column;
        const char* started;
        const char* typed;
        bool applies;
        const char* speedShown;
    } cases[] = {
        {RouteColumnSpeed, "5.0 nós", "5.0 nós", false, "5.0 nós"}, // untouched: 4.96 stays
        {RouteColumnSpeed, "5.0 nós", "0,5", true, "0.5 nós"},
        {RouteColumnSpeed, "5.0 nós", "abc", false, "5.0 nós"},
        {RouteColumnSpeed, "5.0 nós", "nan", false, "5.0 nós"},
        {RouteColumnSpeed, "5.0 nós", "inf", false, "5.0 nós"},
        {RouteColumnSpeed, "5.0 nós", "-3", false, "5.0 nós"},
        {RouteColumnTtg, DurationEditText, "00d 00h 00m 00s", false, "5.0 nós"},
        {RouteColumnTtg, DurationEditText, "00d 00h 00m 0_s", false, "5.0 nós"},
        {RouteColumnTtg, DurationEditText, "00d 02h 00m 00s", true, "3.0 nós"},
        {RouteColumnName, "A", "Z", false, "5.0 nós"},
        {RouteColumnNumber, "1", "7", false, "5.0 nós"},
    };
    // The cells start with the shown text, which the user may leave as it is.
    const auto shown = [](const char* text) { return DisplayDecimalPoint(QString::fromUtf8(text)); };
    for (const Case& c : cases) {
        // A new model per case keeps a speed applied by one from showing in the next. A typed time
        // of two hours on A's 6 miles, for example, leaves 3.0 knots behind.
        RouteEditModel fresh(&canvas, &WaypointList, a ? RouteList.GetAt(0) : nullptr, 4.96, now);
        EXPECT_EQ(fresh.ApplyCell(1, c.column, shown(c.started), shown(c.typed)), c.applies) << c.typed;
        EXPECT_EQ(Cell(fresh.FillGrid(), 1, RouteColumnSpeed), shown(c.speedShown)) << c.typed;
    }
    // the untouched speed keeps its leg time exact: 6 nm at 4.96 kn
    EXPECT_EQ(Cell(model.FillGrid(), 1, RouteColumnTtg), RouteDurationText(6.0 / 4.96 * 3600));
    // the row below the last leg and the header take nothing
    EXPECT_FALSE(model.ApplyCell(2, RouteColumnSpeed, QString(), QStringLiteral("3")));
    EXPECT_FALSE(model.ApplyCell(0, RouteColumnSpeed, QString(), QStringLiteral("3")));
}

// A typed time is stored as a speed and the time is worked out again from it, so the round trip
// must lose nothing that shows.
TEST_F(RouteEditing, ATimeTypedOnTheDestinationShowsBackAsTyped)
{
    WayPoint* a = Add(QStringLiteral("A"), 6);
    WayPoint* b = Add(QStringLiteral("B"), 12, 3);
    canvas.SetActiveWaypoint(b);
    // An odd place gives an uneven distance of about 5.02 miles to B. One hour then means about
    // 5.02 knots; kept as the shown 5.0 it would come back some 11 seconds longer.
    OwnVessel.SetPosition(-23.0 + 7.3 / 60.0, -43.0 + 1.1 / 60.0);
    RouteEditModel model(&canvas, &WaypointList, MakeRoute({a, b}), 6.0, now);
    const char* typed[] = {"00d 01h 00m 00s", "00d 00h 17m 09s", "01d 00h 00m 00s", "00d 00h 00m 01s"};
    // The form depends on the length: hours, minutes and seconds, then minutes and seconds, then
    // days with hours and minutes, then bare seconds.
    const char* shown[] = {"01:00:00s", "17:09s", "1d  00:00", "1 s"};
    for (int i = 0; i < 4; ++i) {
        // The four times go into one model in turn, so each must replace the speed left by the one
        // before. The last asks for about 18000 knots, which is still accepted.
        ASSERT_TRUE(model.ApplyCell(2, RouteColumnTtg, DurationEditText, QString::fromLatin1(typed[i])));
        EXPECT_EQ(Cell(model.FillGrid(), 2, RouteColumnTtg), QString::fromLatin1(shown[i])) << typed[i];
    }
}

TEST_F(RouteEditing, BearingsJustBelowNorthShowNorth)
{
    struct Case {
        double bearing;
        const char* shown;
    } cases[] = {{359.96, "0.0° T"}, {359.94, "359.9° T"}, {0.04, "0.0° T"}, {-0.04, "0.0° T"}, {180.06, "180.1° T"}};
    for (const Case& c : cases)
        EXPECT_EQ(RouteBearingText(c.bearing), DisplayDecimalPoint(QString::fromUtf8(c.shown))) << c.bearing;
}

TEST_F(RouteEditing, TypedSpeedsReadWhole)
{
    // The unit settings are shared by the whole program. They are put back at the end, which the
    // checks in between always reach because EXPECT does not leave the test.
    const double factor = Settings.SpeedFactor;
    const QString label = Settings.SpeedUnitLabel.toQString();
    Settings.SpeedFactor = 1.0;
    Settings.SpeedUnitLabel = QStringLiteral("nós");
    const struct {
        const char* text;
        bool reads;
        double knots;
    } cases[] = {{"6,5", true, 6.5}, {"6.5 nós", true, 6.5}, {"6nós", true, 6.0}, {"5x", false, 0},
                 {"-1", false, 0},   {"", false, 0},          {"6 km/h", false, 0}};
    for (const auto& c : cases) {
        // -1 is a value no case reads, so finding it again shows that a refused text leaves the
        // output alone.
        double knots = -1;
        EXPECT_EQ(TypedSpeedKnots(QString::fromUtf8(c.text), knots), c.reads) << c.text;
        EXPECT_EQ(knots, c.reads ? c.knots : -1) << c.text;
    }
    Settings.SpeedFactor = factor;
    Settings.SpeedUnitLabel = label;
}

// All four fields must be there, in the order d, h, m, s, and nothing may follow. Capital letters
// pass.
TEST_F(RouteEditing, TypedDurationsReadFourFields)
{
    struct Case {
        const char* text;
        bool reads;
        double hours;
    } cases[] = {
        {"01d 02h 30m 00s", true, 26.5}, {"00d 00h 00m 36s", true, 0.01}, {"01d 02h 30m", false, 0},
        {"d h m s", false, 0},           {"", false, 0},                   {"00d 00h 90m 00s", true, 1.5},
        {"01d 02x 30m 00s", false, 0},   {"01h 02d 30m 00s", false, 0},    {"01d 02h 30m 00sx", false, 0},
        {"01D 02H 30M 00S", true, 26.5},
    };
    for (const Case& c : cases) {
        double hours = -1;
        EXPECT_EQ(TypedDurationHours(QString::fromLatin1(c.text), hours), c.reads) << c.text;
        if (c.reads) {
            // The hours come from divisions, so they are compared within a small tolerance.
            EXPECT_NEAR(hours, c.hours, 1e-12) << c.text;
        }
    }
}

TEST_F(RouteEditing, InsertionsAppendOrGoBeforeTheSelectedLegInListOrder)
{
    std::vector<WayPoint*> w;
    for (const char* name : {"A", "B", "C", "D", "E"})
        w.push_back(Add(QString::fromLatin1(name), 6 * double(w.size() + 1)));
    RouteEditModel model(&canvas, &WaypointList, nullptr, 6.0, now);
    // Insert returns the row to select next. After three appended legs that is row 4, the empty
    // one.
    EXPECT_EQ(model.Insert({0, 1, 2}, 0), 4);
    ASSERT_EQ(model.LegCount(), 3);
    EXPECT_EQ(model.Leg(0), w[0]);
    EXPECT_EQ(model.Leg(2), w[2]);
    // row 2 selected: D and E before B, the selection stays on B
    EXPECT_EQ(model.Insert({3, 4}, 2), 4);
    const WayPoint* expected[] = {w[0], w[3], w[4], w[1], w[2]};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(model.Leg(i), expected[i]) << i;
    // each insertion put the speeds back to the ship's
    EXPECT_EQ(model.SpeedCount(), 0);
    EXPECT_TRUE(model.RemoveRow(1));
    // Four legs are left after the first removal, so row 5 is the empty row and there is nothing
    // to remove.
    EXPECT_FALSE(model.RemoveRow(5));
    EXPECT_EQ(model.LegCount(), 4);
    model.Clear();
    EXPECT_EQ(model.LegCount(), 0);
}

TEST_F(RouteEditing, OkWritesTheLegsAndTheRadiusFlags)
{
    WayPoint* a = Add(QStringLiteral("A"), 6);
    WayPoint* b = Add(QStringLiteral("B"), 12);
    // Set to true first, so that the false passed to Accept has something to change.
    a->SetRangeShown(true);
    Route* route = MakeRoute({a});
    RouteEditModel model(&canvas, &WaypointList, route, 6.0, now);
    // Position 1 in the waypoint list is B, appended because no leg is selected.
    model.Insert({1}, 0);
    ASSERT_TRUE(model.Accept(QStringLiteral("Volta"), false));
    EXPECT_EQ(route->GetName(), QStringLiteral("Volta"));
    ASSERT_EQ(route->WaypointCount(), 2);
    EXPECT_EQ(route->WaypointAt(1), b);
    // Accept's second argument is written to the route's waypoints, not to the route alone.
    EXPECT_FALSE(a->IsRangeShown());
    // The edited route was changed in place, so none is waiting to be taken.
    EXPECT_EQ(model.TakeNewRoute(), nullptr);
}

TEST_F(RouteEditing, ANewRouteExistsOnlyAfterOk)
{
    Add(QStringLiteral("A"), 6);
    {
        RouteEditModel cancelled(&canvas, &WaypointList, nullptr, 6.0, now);
        cancelled.Insert({0}, 0);
        EXPECT_EQ(cancelled.TakeNewRoute(), nullptr);
    }
    RouteEditModel model(&canvas, &WaypointList, nullptr, 6.0, now);
    model.Insert({0}, 0);
    ASSERT_TRUE(model.Accept(QStringLiteral("Nova"), true));
    // The caller now owns the route, and the unique_ptr deletes it at the end.
    std::unique_ptr<Route> made(model.TakeNewRoute());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->WaypointCount(), 1);
    EXPECT_EQ(made->GetName(), QStringLiteral("Nova"));
    // Accept makes the route but does not list it; that is left to whoever takes it.
    EXPECT_EQ(RouteList.Count(), 0);
}

TEST_F(RouteEditing, NavigationFollowsTheSelectedLegAndStopsAgain)
{
    WayPoint* a = Add(QStringLiteral("A"), 6);
    WayPoint* b = Add(QStringLiteral("B"), 12);
    Route* route = MakeRoute({a, b});
    RouteEditModel model(&canvas, &WaypointList, route, 6.0, now);
    EXPECT_FALSE(model.Navigating());
    model.ToggleNavigation(2);
    EXPECT_EQ(ActiveWaypoint, b);
    EXPECT_EQ(ActiveRoute, route);
    EXPECT_TRUE(model.Navigating());
    // A second call on the leg already being followed ends the navigation and clears both the
    // waypoint and the route.
    model.ToggleNavigation(2);
    EXPECT_EQ(ActiveWaypoint, nullptr);
    EXPECT_EQ(ActiveRoute, nullptr);
    // the empty row: the first leg
    model.ToggleNavigation(3);
    EXPECT_EQ(ActiveWaypoint, a);
}

TEST_F(RouteEditing, AWaypointRemovedMeanwhileLeavesItsRowsAndTheList)
{
    WayPoint* a = Add(QStringLiteral("A"), 6);
    WayPoint* b = Add(QStringLiteral("B"), 12);
    WayPoint* c = Add(QStringLiteral("C"), 18);
    Route* route = MakeRoute({a, b, c});
    RouteEditModel model(&canvas, &WaypointList, route, 6.0, now);
    ASSERT_TRUE(model.ApplyCell(3, RouteColumnSpeed, DisplayDecimalPoint(QStringLiteral("6.0 nós")), QStringLiteral("3")));
    int told = 0;
    // The model calls this when its contents change under it, which is how an open dialog knows to
    // refill.
    model.Changed = [&told] { ++told; };
    // Index 1 in the waypoint list is B, which is also the second leg.
    ASSERT_TRUE(canvas.RemoveWaypoint(1));
    // At least one call is required; further ones for the same removal do no harm to whoever
    // refills.
    EXPECT_GE(told, 1);
    ASSERT_EQ(model.LegCount(), 2);
    EXPECT_EQ(model.Leg(1), c);
    EXPECT_EQ(model.AvailableNames(), QStringList({QStringLiteral("A"), QStringLiteral("C")}));
    // C keeps its typed speed on its new row
    EXPECT_EQ(Cell(model.FillGrid(), 2, RouteColumnSpeed), DisplayDecimalPoint(QStringLiteral("3.0 nós")));
    EXPECT_FALSE(model.RouteGone());
    ASSERT_TRUE(canvas.RemoveRoute(0));
    EXPECT_TRUE(model.RouteGone());
    // With its route gone the model has nothing to write to, so Accept refuses.
    EXPECT_FALSE(model.Accept(QStringLiteral("x"), false));
}

// A route of ten waypoints along the Hakefjord track, followed fix by fix:
// the distance to go is the ship's to the destination plus the legs after it,
// the route's length stays, a time typed on the destination comes back.
TEST_F(RouteEditing, HakefjordTimesFollowTheShip)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/raw"));
    const QString log = QDir(dir).filePath(QStringLiteral("Hakefjord.log"));
    if (!QFile::exists(log))
        GTEST_SKIP() << "Hakefjord.log absent";
    std::vector<RmcFix> fixes = RmcFixes(log, "GP", true);
    // An assertion, because the waypoint indices below reach up to 656 and would run past a
    // shorter log.
    ASSERT_GE(fixes.size(), 657u);
    fixes.resize(657);
    std::vector<int> at;
    std::vector<WayPoint*> legs;
    for (int k = 0; k < 10; ++k) {
        // Spreads ten waypoints over the 657 fixes. Integer division gives 0, 72, 145 and so on up
        // to 656, so the first and the last lie exactly on the ends of the track.
        const int index = k * 656 / 9;
        at.push_back(index);
        legs.push_back(new WayPoint(fixes[std::size_t(index)].latitude, fixes[std::size_t(index)].longitude, 2,
                                    QStringLiteral("H%1").arg(k)));
        WaypointList.Append(legs.back());
    }
    Route* route = MakeRoute(legs);
    std::vector<GeoPoint> p(10);
    // The route's length is added up here from the positions, without the model, to have an
    // independent value to compare with.
    double length = 0;
    for (int k = 0; k < 10; ++k) {
        legs[std::size_t(k)]->GetPosition(p[std::size_t(k)]);
        if (k > 0)
            length += p[std::size_t(k)].RhumbDistance(p[std::size_t(k) - 1]);
    }
    // A rough check that the log holds the expected track before the detailed comparisons start.
    EXPECT_NEAR(length, 1.7, 0.3);
    int checkedTimes = 0;
    for (std::size_t f = 0; f < fixes.size(); ++f) {
        // The destination is the first waypoint whose fix is still ahead. At fix 72 the ship is on
        // waypoint 1, so the target moves to 2; from fix 583 on it stays at 9, the last.
        int destination = 1;
        while (destination < 9 && at[std::size_t(destination)] <= int(f))
            ++destination;
        canvas.SetActiveWaypoint(legs[std::size_t(destination)]);
        OwnVessel.SetPosition(fixes[f].latitude, fixes[f].longitude);
        OwnVessel.SetSpeed(5.0);
        GeoPoint ship;
        OwnVessel.GetPosition(ship);
        // Distance to go: from the ship to the destination, then leg by leg to the end of the
        // route.
        double toGo = p[std::size_t(destination)].RhumbDistance(ship);
        for (int k = destination + 1; k < 10; ++k)
            toGo += p[std::size_t(k)].RhumbDistance(p[std::size_t(k) - 1]);
        // Made anew for each fix, so the speed typed at the previous one does not carry over.
        RouteEditModel model(&canvas, &WaypointList, route, 5.0, now);
        const RouteEditGrid grid = model.FillGrid();
        // Row 10 is the last waypoint, whose running total is the whole distance to go. The
        // assertion stops at the first fix that differs and prints its number.
        ASSERT_EQ(Cell(grid, 10, RouteColumnTdtg), DisplayDistanceText(toGo)) << f;
        ASSERT_EQ(grid.totalLength, DisplayDistanceText(length)) << f;
        // At the last fix the ship is on the destination itself, and no speed can turn a distance
        // of zero into seven minutes.
        if (p[std::size_t(destination)].RhumbDistance(ship) > 0.0) {
            // The destination counts from 0 and the rows from 1, hence the added one.
            ASSERT_TRUE(model.ApplyCell(destination + 1, RouteColumnTtg, DurationEditText,
                                        QStringLiteral("00d 00h 07m 13s")));
            ASSERT_EQ(Cell(model.FillGrid(), destination + 1, RouteColumnTtg), QStringLiteral("07:13s")) << f;
            ++checkedTimes;
        }
    }
    // Makes sure the guarded block ran for nearly all of the 657 fixes and was not skipped
    // unnoticed.
    EXPECT_GT(checkedTimes, 600);
}
