/*
 * Builds the route list's grid from the view's routes and applies edits to a route's name or a
 * row's speed. FillGrid rebuilds routes_, and RouteOfRow, EditText and ApplyCell then find a row's
 * route through it, so a filling must come first. Speeds are kept by row in rowSpeeds_ and outlast
 * a refilling; missing ones are taken from the vessel speed. Unlike the route editor there is no
 * accept step: a typed name goes straight into the route.
 */
#include "view/RouteListing.h"

#include "geo/Linkedlist.h"
#include "objects/ActiveLeg.h"
#include "objects/DisplayTexts.h"
#include "objects/Markslist.h"
#include "objects/Route.h"
#include "objects/RouteTimes.h"
#include "objects/Waypoint.h"
#include "platform/StringTable.h"
#include "view/Geocanvas.h"

#include <algorithm>

namespace {
// Indexed by column number, so the order must follow RouteListColumn.
constexpr int HeaderIds[RouteListColumnCount] = {321, 331, 341, 351, 361, 371, 381};
} // namespace

// A pair with a missing position is left out and the gap is not bridged: for A, B, C with no
// position for B the sum is 0. Fewer than two waypoints also give 0.
double RouteLength(const Route& route)
{
    double length = 0.0;
    for (int k = 0; k + 1 < route.WaypointCount(); ++k) {
        GeoPoint a, b;
        const WayPoint* first = route.WaypointAt(k);
        const WayPoint* second = route.WaypointAt(k + 1);
        if (first && second && first->GetPosition(a) && second->GetPosition(b))
            length += LegDistance(a, b);
    }
    return length;
}

RouteListModel::RouteListModel(GeoCanvas* canvas, double departure)
    : canvas_(canvas), departure_(departure), watch_([this](GeoObject* object) { Gone(object); })
{
    if (canvas_)
        canvas_->VesselPosition(reference_);
}

void RouteListModel::Gone(GeoObject* object)
{
    // The entry is set to null, not erased, so the other rows keep their numbers until the next
    // FillGrid.
    for (Route*& route : routes_)
        if (route == object)
            route = nullptr;
    if (Changed)
        Changed();
}

RouteListRow RouteListModel::Header()
{
    RouteListRow row;
    for (int c = 0; c < RouteListColumnCount; ++c)
        row[std::size_t(c)] = LoadStr(HeaderIds[c]);
    return row;
}

// Reads without padding the list, so the header row and rows without an entry get the current
// vessel speed.
double RouteListModel::RowSpeed(int row) const
{
    const int index = row - 1;
    if (index >= 0 && index < int(rowSpeeds_.size()))
        return rowSpeeds_[std::size_t(index)];
    return canvas_ ? canvas_->VesselSpeed() : 0.0;
}

Route* RouteListModel::RouteOfRow(int row) const
{
    return row >= 1 && row <= int(routes_.size()) ? routes_[std::size_t(row) - 1] : nullptr;
}

RouteListGrid RouteListModel::FillGrid()
{
    RouteListGrid grid;
    grid.header = Header();
    // The old watches go together with the old row pointers; each route listed below is watched
    // anew.
    watch_.UnwatchAll();
    routes_.clear();
    if (!canvas_)
        return grid;
    LinkedList<Route>& list = canvas_->Routes();
    for (auto* node = list.NodeAt(0); node; node = node->Next) {
        Route* route = node->Item;
        routes_.push_back(route);
        watch_.Watch(route);
        const int i = int(routes_.size()) - 1;
        // Only missing entries are added, so a speed typed earlier stays on its row.
        while (int(rowSpeeds_.size()) <= i)
            rowSpeeds_.push_back(canvas_->VesselSpeed());
        const double s = rowSpeeds_[std::size_t(i)];
        RouteListRow row;
        row[RouteListSaved] = route->IsSaved() ? QString() : QStringLiteral("*");
        row[RouteListName] = (route == ActiveRoute ? QStringLiteral(">> ") : QString()) + route->GetName();
        row[RouteListWaypoints] = QString::number(route->WaypointCount());
        const double length = RouteLength(*route);
        GeoPoint first;
        if (route->WaypointCount() >= 2 && route->WaypointAt(0)->GetPosition(first))
            grid.shipDistance = QStringLiteral("==> ") + DisplayDistanceText(LegDistance(reference_, first));
        row[RouteListLength] = DisplayDistanceText(length);
        row[RouteListSpeed] = RouteSpeedText(s);
        // Guards the division; at speed 0 both time and arrival read N/A.
        if (s != 0.0) {
            // A length of 24 at speed 8 gives 10800 seconds, and 10800 / 3600 / 24 adds 0.125 day
            // to the departure.
            const double t = length / s * 3600.0;
            row[RouteListTime] = RouteDurationText(t);
            row[RouteListArrival] = RouteArrivalText(departure_ + t / 3600.0 / 24.0);
        } else {
            row[RouteListTime] = row[RouteListArrival] = QStringLiteral("N/A");
        }
        grid.rows.push_back(row);
    }
    return grid;
}

// These are the three columns ApplyCell can change.
bool RouteListModel::CellSelectable(int column)
{
    return column == RouteListName || column == RouteListTime || column == RouteListSpeed;
}

QString RouteListModel::EditText(int row, int column, const QString& shown) const
{
    if (column == RouteListTime)
        return QString::fromLatin1(DurationEditText);
    // the name is edited bare: the destination's ">> " is the grid's, not the name's
    if (column == RouteListName)
        if (const Route* route = RouteOfRow(row))
            return route->GetName();
    return shown;
}

QString RouteListModel::EditMask(int column)
{
    return column == RouteListTime ? QString::fromLatin1(DurationEditMask) : QString();
}

bool RouteListModel::ApplyCell(int row, int column, const QString& started, const QString& text)
{
    // Null for the header, a row past the end or a route that went, so row - 1 below is a valid
    // index.
    Route* route = RouteOfRow(row);
    if (!route || !canvas_ || text == started)
        return false;
    const std::size_t index = std::size_t(row) - 1;
    // Pads up to this row, since the speeds may have been cleared after the last filling.
    while (rowSpeeds_.size() <= index)
        rowSpeeds_.push_back(canvas_->VesselSpeed());
    if (column == RouteListName) {
        route->SetName(TypedObjectName(text));
        return true;
    }
    if (column == RouteListSpeed) {
        double knots = 0.0;
        if (!TypedSpeedKnots(text, knots))
            return false;
        rowSpeeds_[index] = knots;
        return true;
    }
    if (column == RouteListTime) {
        double hours = 0.0;
        // Zero hours is refused because the length is divided by it.
        if (!TypedDurationHours(text, hours) || hours == 0.0)
            return false;
        // the time shown is the route's length over the speed: a typed time
        // comes back as typed
        rowSpeeds_[index] = RouteLength(*route) / hours;
        return true;
    }
    return false;
}
