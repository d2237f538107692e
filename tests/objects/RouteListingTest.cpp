// The route list's rules: rows, lengths, times at a speed per row, the
// distance to a route's start, typed cells and routes that go meanwhile.
#include "geo/Linkedlist.h"
#include "objects/Route.h"
#include "platform/Numbers.h"
#include "view/RouteListing.h"
#include "objects/RouteTimes.h"
#include "objects/Waypoint.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "RouteFixture.h"

#include <gtest/gtest.h>

namespace {

// With the ship at 10 knots and waypoints placed by minutes of latitude, the expected texts can be
// worked out by hand: a minute north is one nautical mile, and ten of them take an hour.
class RouteListing : public RouteFixture
{
protected:
    RouteListing() : RouteFixture(10.0) {}

    // A route of waypoints north of the ship at the given minutes of latitude.
    Route* MakeRoute(const QString& name, const std::vector<double>& minutesNorth)
    {
        // The route and its waypoints go into the global lists as raw pointers, and the fixture's
        // TearDown empties those lists. Routes are listed in the order of these calls, so the
        // first one made is row 1 of the model.
        auto* route = new Route();
        route->SetName(name);
        for (double m : minutesNorth) {
            // Minutes 10 and 30 give latitudes -22.8333 and -22.5, a leg of 20 nm due north. The
            // number also ends the name, so "Um" gets Um10 and Um30.
            auto* w = new WayPoint(-23.0 + m / 60.0, -43.0, 2, name + QString::number(m));
            WaypointList.Append(w);
            route->AddWaypoint(w);
        }
        RouteList.Append(route);
        return route;
    }

};

} // namespace

TEST_F(RouteListing, RowsShowLengthTimeAndArrival)
{
    // 20 nm at 10 knots take 2 hours, and from the fixed 08:00 that gives the arrival at 10:00.
    MakeRoute(QStringLiteral("Um"), {10, 30});
    // Its start lies 20 minutes north of the ship, hence the ship distance of 20 nm; measured to
    // the start of Um it would be 10.
    Route* active = MakeRoute(QStringLiteral("Dois"), {20, 35, 50});
    // Only this route is given a file name, and only its saved cell is expected blank; Um keeps
    // the asterisk.
    active->SetFileName(QStringLiteral("/tmp/dois.rte"));
    ActiveRoute = active;
    RouteListModel model(&canvas, now);
    const RouteListGrid grid = model.FillGrid();
    ASSERT_EQ(grid.rows.size(), 2u);
    EXPECT_EQ(grid.header[RouteListTime], QStringLiteral("ETE *"));
    const RouteListRow& one = grid.rows[0];
    EXPECT_EQ(one[RouteListSaved], QStringLiteral("*"));
    EXPECT_EQ(one[RouteListName], QStringLiteral("Um"));
    EXPECT_EQ(one[RouteListWaypoints], QStringLiteral("2"));
    EXPECT_EQ(one[RouteListLength], DisplayDecimalPoint(QStringLiteral("20.000 M")));
    EXPECT_EQ(one[RouteListTime], QStringLiteral("02:00:00s"));
    EXPECT_EQ(one[RouteListSpeed], DisplayDecimalPoint(QStringLiteral("10.0 nós")));
    EXPECT_EQ(one[RouteListArrival], QStringLiteral("10:00:00"));
    EXPECT_EQ(grid.rows[1][RouteListSaved], QString());
    EXPECT_EQ(grid.rows[1][RouteListName], QStringLiteral(">> Dois"));
    // the last route of two waypoints or more: the ship to its start
    EXPECT_EQ(grid.shipDistance, DisplayDecimalPoint(QStringLiteral("==> 20.000 M")));
    // RouteOfRow counts from 1 while grid.rows counts from 0, so row 2 is grid.rows[1]. Row 0 and
    // the row past the end give null instead of a route.
    EXPECT_EQ(model.RouteOfRow(2), active);
    EXPECT_EQ(model.RouteOfRow(0), nullptr);
    EXPECT_EQ(model.RouteOfRow(3), nullptr);
}

TEST_F(RouteListing, ARouteOfOneWaypointTakesNoTime)
{
    // A single waypoint makes no leg: the length and time are zero, the arrival is the present
    // moment, and with no route of two waypoints the ship distance stays blank.
    MakeRoute(QStringLiteral("Só"), {10});
    RouteListModel model(&canvas, now);
    const RouteListGrid grid = model.FillGrid();
    EXPECT_EQ(grid.rows[0][RouteListLength], DisplayDecimalPoint(QStringLiteral("0.000 M")));
    EXPECT_EQ(grid.rows[0][RouteListTime], QStringLiteral("0 s"));
    EXPECT_EQ(grid.rows[0][RouteListArrival], RouteArrivalText(now));
    EXPECT_EQ(grid.shipDistance, QString());
}

TEST_F(RouteListing, ATypedTimeGivesTheSpeedThatShowsItBack)
{
    // the first waypoint 10 nm from the ship, legs of 40 nm
    MakeRoute(QStringLiteral("Longa"), {10, 30, 50});
    RouteListModel model(&canvas, now);
    model.FillGrid();
    // The third argument is the text the editor started with, the fourth the text typed. 40 nm in
    // 5 hours need 8 knots, and 08:00 plus 5 hours is 13:00.
    ASSERT_TRUE(model.ApplyCell(1, RouteListTime, DurationEditText, QStringLiteral("00d 05h 00m 00s")));
    const RouteListGrid grid = model.FillGrid();
    EXPECT_EQ(grid.rows[0][RouteListTime], QStringLiteral("05:00:00s"));
    EXPECT_EQ(grid.rows[0][RouteListSpeed], DisplayDecimalPoint(QStringLiteral("8.0 nós")));
    EXPECT_EQ(grid.rows[0][RouteListArrival], QStringLiteral("13:00:00"));
    // a time of nothing is not applied, a speed without a number changes nothing
    EXPECT_FALSE(model.ApplyCell(1, RouteListTime, DurationEditText, DurationEditText));
    EXPECT_FALSE(model.ApplyCell(1, RouteListSpeed, QStringLiteral("8.0 nós"), QStringLiteral("rápido")));
    // A speed of zero is accepted, unlike a text without a number; time and arrival then read N/A,
    // as no duration can be divided out of it.
    ASSERT_TRUE(model.ApplyCell(1, RouteListSpeed, QStringLiteral("8.0 nós"), QStringLiteral("0")));
    EXPECT_EQ(model.FillGrid().rows[0][RouteListTime], QStringLiteral("N/A"));
    EXPECT_EQ(model.FillGrid().rows[0][RouteListArrival], QStringLiteral("N/A"));
}

TEST_F(RouteListing, TheNameIsEditedBare)
{
    Route* route = MakeRoute(QStringLiteral("001"), {10, 20});
    ActiveRoute = route;
    RouteListModel model(&canvas, now);
    const RouteListGrid grid = model.FillGrid();
    const QString shown = grid.rows[0][RouteListName];
    ASSERT_EQ(shown, QStringLiteral(">> 001"));
    // The marker of the active route belongs to the display only. EditText takes it off before
    // editing, otherwise it would end up in the stored name.
    const QString started = model.EditText(1, RouteListName, shown);
    EXPECT_EQ(started, QStringLiteral("001"));
    // Enter on the untouched name changes nothing
    EXPECT_FALSE(model.ApplyCell(1, RouteListName, started, started));
    EXPECT_EQ(route->GetName(), QStringLiteral("001"));
    // The slash is dropped from the typed name, so "0/02" is stored as "002"; the next FillGrid
    // puts the marker in front again.
    ASSERT_TRUE(model.ApplyCell(1, RouteListName, started, QStringLiteral("0/02")));
    EXPECT_EQ(route->GetName(), QStringLiteral("002"));
    EXPECT_EQ(model.FillGrid().rows[0][RouteListName], QStringLiteral(">> 002"));
    // A time is edited from the fixed duration template that goes with its mask, not from the text
    // in the cell.
    EXPECT_EQ(model.EditText(1, RouteListTime, QStringLiteral("02:00:00s")), QString::fromLatin1(DurationEditText));
    EXPECT_EQ(RouteListModel::EditMask(RouteListTime), QString::fromLatin1(DurationEditMask));
    EXPECT_TRUE(RouteListModel::EditMask(RouteListSpeed).isEmpty());
}

TEST_F(RouteListing, OnlyNameTimeAndSpeedCanBeSelected)
{
    // The values stand by column position, so a new or moved column needs its place here; one
    // added at the end without a value would count as false.
    const bool selectable[RouteListColumnCount] = {false, true, false, false, true, true, false};
    for (int c = 0; c < RouteListColumnCount; ++c)
        EXPECT_EQ(RouteListModel::CellSelectable(c), selectable[c]) << c;
}

TEST_F(RouteListing, ARouteThatGoesLeavesItsRow)
{
    MakeRoute(QStringLiteral("A"), {10, 20});
    MakeRoute(QStringLiteral("B"), {30, 40});
    RouteListModel model(&canvas, now);
    model.FillGrid();
    int told = 0;
    model.Changed = [&told] { ++told; };
    // RemoveRoute counts from 0, so this takes away A, the model's row 1. The model hears of it
    // through the canvas and calls Changed once.
    ASSERT_TRUE(canvas.RemoveRoute(0));
    EXPECT_EQ(told, 1);
    // The row stays without a route until the next FillGrid; it does not pass to B. An edit begun
    // on A therefore cannot rename B.
    EXPECT_EQ(model.RouteOfRow(1), nullptr);
    EXPECT_FALSE(model.ApplyCell(1, RouteListName, QStringLiteral("A"), QStringLiteral("C")));
    const RouteListGrid grid = model.FillGrid();
    ASSERT_EQ(grid.rows.size(), 1u);
    EXPECT_EQ(grid.rows[0][RouteListName], QStringLiteral("B"));
}

TEST_F(RouteListing, WithoutAViewTheGridIsEmpty)
{
    MakeRoute(QStringLiteral("A"), {10, 20});
    // The route is in the list all the same: it is the null view that leaves the grid without rows
    // and makes ApplyCell refuse.
    RouteListModel model(nullptr, now);
    EXPECT_TRUE(model.FillGrid().rows.empty());
    EXPECT_FALSE(model.ApplyCell(1, RouteListSpeed, QString(), QStringLiteral("3")));
}
