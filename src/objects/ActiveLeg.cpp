/*
 * Keeps track of which position in ActiveRoute is being sailed to. SetCurrentLeg stores an index
 * together with the route and waypoint of that moment, and CurrentLeg uses it while both still
 * match, searching from the start otherwise.
 */
#include "objects/ActiveLeg.h"

#include "objects/Route.h"

#include <algorithm>

WayPoint* ActiveWaypoint = nullptr;
WayPoint* PreviousWaypoint = nullptr;
Route* ActiveRoute = nullptr;
LegIndex FollowedLeg;

int VisitAtOrAfter(const Route* route, const WayPoint* waypoint, int from)
{
    if (!route || !waypoint)
        return -1;
    for (int i = std::max(from, 0); i < route->WaypointCount(); ++i)
        if (route->WaypointAt(i) == waypoint)
            return i;
    return -1;
}

namespace {

bool RecordedForNow()
{
    return FollowedLeg.route == ActiveRoute && FollowedLeg.waypoint == ActiveWaypoint;
}

// ActiveRoute must not be null here. The range is checked before the lookup because the route may
// have become shorter.
bool NamesDestination(int leg)
{
    return leg >= 0 && leg < ActiveRoute->WaypointCount() && ActiveRoute->WaypointAt(leg) == ActiveWaypoint;
}

} // namespace

int CurrentLeg()
{
    if (!ActiveRoute || !ActiveWaypoint)
        return -1;
    if (RecordedForNow()) {
        if (FollowedLeg.leg < 0)
            return -1;
        // Take a route A, B, A, C with destination A and leg 2 recorded: the answer is 2. Once the
        // first A is removed, index 2 is C, so the search below gives 1.
        if (NamesDestination(FollowedLeg.leg))
            return FollowedLeg.leg;
    }
    return VisitAtOrAfter(ActiveRoute, ActiveWaypoint, 0);
}

void SetCurrentLeg(int leg)
{
    FollowedLeg.route = ActiveRoute;
    FollowedLeg.waypoint = ActiveWaypoint;
    FollowedLeg.leg = std::max(leg, -1);
}

void ResolveFirstVisit()
{
    SetCurrentLeg(VisitAtOrAfter(ActiveRoute, ActiveWaypoint, 0));
}

void ResolveVisitFrom(int current)
{
    SetCurrentLeg(VisitAtOrAfter(ActiveRoute, ActiveWaypoint, current));
}

void ResolveAfterRewrite()
{
    if (!ActiveRoute || !ActiveWaypoint)
        return;
    // A recorded -1 does not count as kept, so a rewrite searches for the destination again.
    const bool kept = RecordedForNow() && NamesDestination(FollowedLeg.leg);
    SetCurrentLeg(kept ? FollowedLeg.leg : VisitAtOrAfter(ActiveRoute, ActiveWaypoint, 0));
}
