#pragma once
// The route list's rules without its window: a row a route with its
// waypoints, length, time and arrival at a speed per row, the distance from
// the own ship to a route's start, and what an edited cell changes. The rows
// hold their routes through the removal notice: a route destroyed meanwhile
// (a per-chart unload) leaves its row.
#include "geo/Geopoint.h"
#include "geo/ObjectWatch.h"

#include <QString>
#include <array>
#include <functional>
#include <vector>

class GeoCanvas;
class GeoObject;
class Route;

enum RouteListColumn : int {
    RouteListSaved,
    RouteListName,
    RouteListWaypoints,
    RouteListLength,
    RouteListTime,
    RouteListSpeed,
    RouteListArrival,
    RouteListColumnCount
};

using RouteListRow = std::array<QString, RouteListColumnCount>;

struct RouteListGrid {
    RouteListRow header;
    std::vector<RouteListRow> rows;
    QString shipDistance; // Label2
};

// The sum of the rhumb-line legs between consecutive waypoints.
double RouteLength(const Route& route);

class RouteListModel
{
public:
    // Without a view the grid stays empty. The own ship's position is taken now.
    RouteListModel(GeoCanvas* canvas, double departure);
    RouteListModel(const RouteListModel&) = delete;
    RouteListModel& operator=(const RouteListModel&) = delete;

    // Called from inside the destructor of a route that went.
    std::function<void()> Changed;

    RouteListGrid FillGrid();
    static RouteListRow Header();
    // The route of a grid row (row 1 the first), as of the last filling; null
    // for the header, beyond the rows, or a route that went.
    Route* RouteOfRow(int row) const;
    int RowCount() const { return int(routes_.size()); }
    // The row's speed: its entry, else the vessel speed.
    double RowSpeed(int row) const;
    double Departure() const { return departure_; }
    void SetDeparture(double days) { departure_ = days; }
    void ClearSpeeds() { rowSpeeds_.clear(); }
    int SpeedCount() const { return int(rowSpeeds_.size()); }

    static bool CellSelectable(int column);
    QString EditText(int row, int column, const QString& shown) const;
    static QString EditMask(int column);
    // A text typed into a cell and ended with Enter; an unchanged text, or
    // one that does not read, changes nothing. True when the route or the
    // row's speed changed.
    bool ApplyCell(int row, int column, const QString& started, const QString& text);

private:
    void Gone(GeoObject* object);

    GeoCanvas* canvas_;
    GeoPoint reference_;
    double departure_;
    std::vector<double> rowSpeeds_;
    std::vector<Route*> routes_;
    ObjectWatch watch_;
};
