// Which visit of the destination a route that passes a waypoint twice is
// sailing to: the rules, and each command that sets the destination.
#include "objects/ActiveLeg.h"
#include "objects/Route.h"
#include "view/RouteEditing.h"
#include "objects/Waypoint.h"
#include "objects/Waypointcfg.h"
#include "view/WaypointNavigation.h"
#include "objects/ui/TRoutesListDlg.h"
#include "objects/ui/TWaypointsListDlg.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include "ObjectListsReset.h"
#include "ObjectsFixture.h"
#include "WaypointSettings.h"

#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// A B C D in the list; the route "Volta" sails A B C A B, "Outra" D A.
class ActiveLegs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        UseWaypointTestUnits();
        for (int i = 0; i < 4; ++i)
            canvas.AddNamedWaypoint(QString(QChar(u'A' + i)), -23.0 + i / 60.0, -43.0, false);
        volta = MakeRoute(QStringLiteral("Volta"), {0, 1, 2, 0, 1});
        outra = MakeRoute(QStringLiteral("Outra"), {3, 0});
    }
    void TearDown() override { testsupport::EmptyObjectLists(); }

    WayPoint* W(int i) { return WaypointList.GetAt(i); }
    Route* MakeRoute(const QString& name, std::initializer_list<int> legs)
    {
        auto* route = new Route();
        route->SetName(name);
        for (int i : legs)
            route->AddWaypoint(W(i));
        RouteList.Append(route);
        return route;
    }
    // Following route towards waypoint at the recorded leg.
    void Follow(Route* route, int waypoint, int leg)
    {
        canvas.SetActiveRoute(route);
        canvas.SetActiveWaypoint(waypoint < 0 ? nullptr : W(waypoint));
        SetCurrentLeg(leg);
    }

    DefaultObjectSettings settings;
    ViewServices services;
    GeoCanvas canvas{services};
    Route* volta = nullptr;
    Route* outra = nullptr;
};

} // namespace

TEST_F(ActiveLegs, VisitAtOrAfter)
{
    struct Case {
        int waypoint, from, visit;
    };
    const Case cases[] = {{0, 0, 0}, {0, 1, 3}, {0, 3, 3}, {0, 4, -1}, {1, -5, 1}, {1, 2, 4},
                          {2, 3, -1}, {3, 0, -1}, {1, 99, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(VisitAtOrAfter(volta, W(c.waypoint), c.from), c.visit) << c.waypoint << " from " << c.from;
    EXPECT_EQ(VisitAtOrAfter(nullptr, W(0), 0), -1);
    EXPECT_EQ(VisitAtOrAfter(volta, nullptr, 0), -1);
}

TEST_F(ActiveLegs, CurrentLegReadsTheRecordedVisitOnlyForItsRouteAndDestination)
{
    // the recorded visit
    Follow(volta, 0, 3);
    EXPECT_EQ(CurrentLeg(), 3);
    // recorded none
    SetCurrentLeg(-1);
    EXPECT_EQ(CurrentLeg(), -1);
    // a destination set by a command that records nothing: its first visit
    Follow(volta, 0, 3);
    canvas.SetActiveWaypoint(W(1));
    EXPECT_EQ(CurrentLeg(), 1);
    // another route holding the destination
    Follow(volta, 0, 3);
    canvas.SetActiveRoute(outra);
    EXPECT_EQ(CurrentLeg(), 1);
    // a recorded leg that names another waypoint
    Follow(volta, 0, 2);
    EXPECT_EQ(CurrentLeg(), 0);
    Follow(volta, 0, 17);
    EXPECT_EQ(CurrentLeg(), 0);
    // nothing followed
    Follow(nullptr, 0, 0);
    EXPECT_EQ(CurrentLeg(), -1);
    Follow(volta, -1, 0);
    EXPECT_EQ(CurrentLeg(), -1);
    // a destination the route does not hold
    Follow(volta, 3, 0);
    EXPECT_EQ(CurrentLeg(), -1);
}

TEST_F(ActiveLegs, ListNavegaGoesOnFromTheLegSailed)
{
    struct Case {
        int destination, recorded; // -1: none
        int picked;
        int leg;
    };
    const Case cases[] = {
        {2, 2, 0, 3},   // C sailed: A's next visit
        {0, 0, 1, 1},   // A's first visit sailed: B's first
        {0, 3, 1, 4},   // A's second visit sailed: B's second
        {1, 4, 0, -1},  // B's last visit sailed: A lies behind, none
        {-1, 0, 0, 0},  // nothing sailed yet: the first visit
        {2, 2, 3, -1},  // D is not on the route
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.destination << "@" << c.recorded << " to " << c.picked);
        Follow(volta, c.destination, c.recorded);
        TWaypointsListDlg list(nullptr, &canvas);
        list.StringGrid1->setCurrentCell(c.picked, WptColumnName);
        list.Button4->click();
        EXPECT_EQ(ActiveRoute, volta) << "the route followed stays";
        EXPECT_EQ(ActiveWaypoint, W(c.picked));
        EXPECT_EQ(CurrentLeg(), c.leg);
    }
}

TEST_F(ActiveLegs, OtherCommandsRecordTheirVisit)
{
    // waypoint properties: the route followed when it holds the waypoint, its first visit
    Follow(volta, 2, 2);
    ToggleWaypointNavigation(canvas, *W(0));
    EXPECT_EQ(ActiveRoute, volta);
    EXPECT_EQ(CurrentLeg(), 0);
    // ... else the first route that holds it
    Follow(outra, 3, 0);
    ToggleWaypointNavigation(canvas, *W(2));
    EXPECT_EQ(ActiveRoute, volta);
    EXPECT_EQ(CurrentLeg(), 2);

    // route list: the first leg
    Follow(nullptr, -1, 0);
    {
        TRoutesListDlg routes(nullptr, &canvas);
        routes.SelectRow(1);
        routes.Button7->click();
    }
    EXPECT_EQ(ActiveRoute, volta);
    EXPECT_EQ(ActiveWaypoint, W(0));
    EXPECT_EQ(CurrentLeg(), 0);

    // route editor: the selected row's leg, kept by OK while it names the destination
    Follow(nullptr, -1, 0);
    {
        RouteEditModel editor(&canvas, &WaypointList, volta, 6.0, 46000.0);
        editor.ToggleNavigation(4);
        EXPECT_EQ(ActiveWaypoint, W(0));
        EXPECT_EQ(CurrentLeg(), 3);
        ASSERT_TRUE(editor.Accept(QStringLiteral("Volta"), false));
        EXPECT_EQ(CurrentLeg(), 3);
    }
    // ... re-resolved when OK moved the visit: reversed, leg 3 is B
    {
        RouteEditModel editor(&canvas, &WaypointList, volta, 6.0, 46000.0);
        editor.Reverse();
        ASSERT_TRUE(editor.Accept(QStringLiteral("Volta"), false));
        EXPECT_EQ(volta->WaypointAt(3), W(1));
        EXPECT_EQ(CurrentLeg(), 1);
        EXPECT_EQ(FollowedLeg.leg, 1) << "recorded again for the rewritten route";
    }
    // a row without a leg: the first leg
    Follow(nullptr, -1, 0);
    RouteEditModel editor(&canvas, &WaypointList, volta, 6.0, 46000.0);
    editor.ToggleNavigation(6);
    EXPECT_EQ(ActiveWaypoint, volta->WaypointAt(0));
    EXPECT_EQ(CurrentLeg(), 0);
}
