/*
 * Narrows the waypoint list to those near a screen area. ScreenPositionBox turns the pixel
 * rectangle into a box of latitudes and longitudes; WaypointsInBox widens such a box and asks the
 * grid what lies within. Each returns false when it has no usable answer.
 */
#include "view/WaypointsAbout.h"

#include "geo/Sailings.h"
#include "objects/ObjectLists.h"
#include "objects/Waypoint.h"
#include "objects/WaypointGrid.h"
#include "view/Geocanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

bool ScreenPositionBox(const GeoCanvas& view, const ViewRect& rect, const ViewRect& area, int margin,
                       PositionBox& box)
{
    const double left = double(area.Left) - margin, right = double(area.Right) + margin;
    const double top = double(area.Top) - margin, bottom = double(area.Bottom) + margin;
    // Inverted start values, so the first converted corner sets all four sides.
    box = PositionBox{1e9, 1e9, -1e9, -1e9};
    // A screen side is straight on the Mercator plane, so latitude and
    // longitude run monotonically along it and the corners bound the area.
    for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {right, bottom}, {left, bottom}}) {
        double lat = 0, lon = 0;
        if (!view.ScreenToGeo(x, y, lat, lon, rect, DatumShift::On) || !std::isfinite(lat) || !std::isfinite(lon))
            return false;
        box.South = std::min(box.South, lat);
        box.North = std::max(box.North, lat);
        box.West = std::min(box.West, lon);
        box.East = std::max(box.East, lon);
    }
    // Corners at 179 and -179 would give a box 358 degrees wide, running the wrong way round the
    // globe.
    if (!(box.East - box.West < 180))
        return false;
    // charts calibrated otherwise than Mercator bend the sides a little
    const double latSlack = (box.North - box.South) * 0.1, lonSlack = (box.East - box.West) * 0.1;
    box.South -= latSlack;
    box.North += latSlack;
    box.West -= lonSlack;
    box.East += lonSlack;
    return true;
}

bool WaypointsInBox(const PositionBox& box, std::vector<WayPoint*>& found)
{
    const WaypointGrid* grid = WaypointGrid::Of(WaypointList);
    if (!grid)
        return false;
    const double range = grid->LargestRange() / 60.0;
    const double widest = std::max(std::fabs(box.South), std::fabs(box.North)) + range;
    // A degree of longitude shrinks with the cosine of the latitude, so the margin is worked out
    // at the latitude farthest from the equator: with widest at 60, a range of 0.5 degrees needs
    // 1.0 of longitude. The cap at 89 keeps the divisor above zero.
    const double lonRange = range / std::max(0.01, std::cos(std::min(89.0, widest) * DegToRad));
    const double west = box.West - lonRange, east = box.East + lonRange;
    if (!(east - west < 180) || west < -180 || east > 180)
        return false;
    found = grid->Within(box.South - range, west, box.North + range, east);
    return true;
}
