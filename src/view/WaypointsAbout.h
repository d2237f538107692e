#pragma once
// The waypoints about a part of a chart window, found through the grid kept
// with the waypoint list, so that a paint or a mouse move costs what is on
// the screen, not what is in the list.
#include <vector>

class GeoCanvas;
class WayPoint;
struct ViewRect;

// A box of positions in degrees; west not above east.
struct PositionBox {
    double South = 0, West = 0, North = 0, East = 0;
};

// The positions under the screen rectangle area grown by margin pixels on
// every side (rect: the window the view converts in); false when a corner does
// not convert or the box would cross 180 degrees.
bool ScreenPositionBox(const GeoCanvas& view, const ViewRect& rect, const ViewRect& area, int margin,
                       PositionBox& box);

// The waypoints of WaypointList in the box widened by the largest range
// circle drawn, in list order; false when the list keeps no grid or the box
// is unusable, and the caller then tries every waypoint.
bool WaypointsInBox(const PositionBox& box, std::vector<WayPoint*>& found);
