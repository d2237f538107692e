// The autopilot reads the origin waypoint every period: removing that
// waypoint from the chart leaves it no pointer to a freed one.
#include <gtest/gtest.h>

#include "ObjectListsFixture.h"
#include "links/AutoPilot.h"
#include "objects/Waypoint.h"

namespace {

using AutoPilotOrigin = ObjectListsFixture;

TEST_F(AutoPilotOrigin, SendingAfterTheOriginIsRemoved)
{
    ASSERT_TRUE(view->AddWaypointAt(100, 100));
    ASSERT_TRUE(view->AddWaypointAt(200, 150));
    PreviousWaypoint = WaypointList.GetAt(0);
    WayPoint* destination = WaypointList.GetAt(1);
    ASSERT_TRUE(PreviousWaypoint && destination);
    OwnVessel.SetLegOrigin(ShipLat, ShipLon);

    AutoPilot pilot;  // no port: the set is built and goes nowhere
    pilot.SetChoices({true, true, true, true, false});
    ASSERT_TRUE(pilot.SendNavigationSentences(&OwnVessel, destination, PreviousWaypoint));
    ASSERT_TRUE(view->RemoveWaypoint(0));
    EXPECT_EQ(PreviousWaypoint, nullptr);
    destination = WaypointList.GetAt(0);
    ASSERT_NE(destination, nullptr);
    EXPECT_TRUE(pilot.SendNavigationSentences(&OwnVessel, destination, PreviousWaypoint));

    NavigationInput input;
    input.Ship = &OwnVessel;
    input.Destination = destination;
    input.Origin = PreviousWaypoint;
    std::string set;
    ASSERT_TRUE(BuildNavigationSentences(input, set));
    EXPECT_NE(set.find("$GPRMB,A,"), std::string::npos);
}

}  // namespace
