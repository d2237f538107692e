#pragma once

class GeoCanvas;
class WayPoint;

// The navigation button on a chart view: the waypoint stops being the
// destination (and the route is left), or becomes it within the route being
// followed when that holds it, else within the first route that does.
void ToggleWaypointNavigation(GeoCanvas& canvas, WayPoint& waypoint);

// Leaves the destination and the route, through the chart view when there is
// one (it redraws), else on the program's own record.
void CancelNavigation(GeoCanvas* canvas);
