// Waypoint and route files of arbitrary bytes, as a work area reads them: a
// waypoint file gives a position on the globe or nothing; a route file reads
// its waypoints from the files it names (the waypoint file beside it among
// them) and gives every one of them, or none. Input: the route file's bytes
// and the waypoint file's, cut by a "#~#" line (see FuzzFiles.h). Seeds
// (corpus/route_files): files as the program writes them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <vector>

#include "FuzzFiles.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<QByteArray> parts = fuzzfiles::Parts(data, size, 2);
    const QString route = fuzzfiles::Put(QStringLiteral("000.rte"), parts[0]);
    const QString waypoint = fuzzfiles::Put(QStringLiteral("000.wpt"), parts[1]);
    if (route.isEmpty() || waypoint.isEmpty())
        return 0;
    WayPoint alone;
    double latitude = 0, longitude = 0;
    if (alone.LoadFromFile(waypoint) && alone.GetPositionDegrees(latitude, longitude)
        && (!std::isfinite(latitude) || !std::isfinite(longitude) || std::fabs(latitude) > 90
            || std::fabs(longitude) > 180))
        std::abort();
    Route read;
    const bool loaded = read.LoadFromFile(route);
    if (!loaded && read.WaypointCount() != 0)
        std::abort();
    // the route owns none of the waypoints it read (a work area lists them):
    // each goes once, however often the route visits it
    std::set<WayPoint*> visited;
    for (int i = 0; i < read.WaypointCount(); ++i)
        visited.insert(read.WaypointAt(i));
    read.ClearWaypoints();
    for (WayPoint* w : visited)
        delete w;
    return 0;
}
