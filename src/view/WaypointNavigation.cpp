/*
 * Switches or drops the waypoint being steered for, through a chart view or on the shared
 * ActiveWaypoint, PreviousWaypoint and ActiveRoute.
 */
#include "view/WaypointNavigation.h"

#include "objects/ActiveLeg.h"
#include "objects/Waypoint.h"
#include "traffic/VesselCfgRules.h"
#include "view/Geocanvas.h"

void ToggleWaypointNavigation(GeoCanvas& canvas, WayPoint& waypoint)
{
    canvas.ToggleDestination(&waypoint);
    ResolveFirstVisit();
}

void CancelNavigation(GeoCanvas* canvas)
{
    if (!NavigationActive())
        return;
    if (canvas) {
        canvas->SetActiveWaypoint(nullptr);
        canvas->SetActiveRoute(nullptr);
        return;
    }
    ActiveWaypoint->ClearActive();
    // The old destination has to be copied before ActiveWaypoint is nulled.
    PreviousWaypoint = ActiveWaypoint;
    ActiveWaypoint = nullptr;
    ActiveRoute = nullptr;
}
