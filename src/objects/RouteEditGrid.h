#pragma once
// The route editor's grid as texts: what its window shows and its print job prints.
#include <QString>
#include <array>
#include <vector>

enum RouteEditColumn : int {
    RouteColumnNumber,
    RouteColumnName,
    RouteColumnDtg,
    RouteColumnBearing,
    RouteColumnTtg,
    RouteColumnSpeed,
    RouteColumnTdtg,
    RouteColumnEte,
    RouteColumnEta,
    RouteColumnLatitude,
    RouteColumnLongitude,
    RouteColumnArrival,
    RouteColumnActivation,
    RouteColumnCount
};

using RouteEditRow = std::array<QString, RouteColumnCount>;

struct RouteEditGrid {
    RouteEditRow header;
    std::vector<RouteEditRow> rows; // one a leg, then the empty last row
    QString totalLength;            // Label6: the legs between waypoints, ship leg left out
};
