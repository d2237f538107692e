/*
 * Keeps a working list of route legs with a speed for each, turns it into grid texts and writes it
 * into a route on acceptance. legs_ and legSpeeds_ run in parallel, but the speeds may be fewer:
 * SpeedOf fills the gap with the vessel speed when FillGrid or ApplyCell needs an entry. Edits
 * leave the route itself alone until Accept rewrites its waypoints from legs_. A route made by
 * Accept belongs to the model until TakeNewRoute hands it over. Destroyed objects arrive in Gone,
 * which drops their pointers.
 */
#include "view/RouteEditing.h"

#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "geo/Linkedlist.h"
#include "objects/ActiveLeg.h"
#include "objects/DisplayTexts.h"
#include "objects/Route.h"
#include "objects/RouteTimes.h"
#include "objects/Waypoint.h"
#include "platform/StringTable.h"
#include "view/Geocanvas.h"

#include <algorithm>
#include <cmath>

namespace {
// String-table ids indexed by column number, so their order must follow the column enum, not the
// size of the ids. A column added without an id here would load string 0.
constexpr int HeaderIds[RouteColumnCount] = {541, 551, 561, 571, 581, 611, 591, 601, 621, 535, 537, 538, 539};
} // namespace

RouteEditModel::RouteEditModel(GeoCanvas* canvas, LinkedList<WayPoint>* available, Route* route, double defaultSpeed,
                               double departure)
    : canvas_(canvas), route_(route), newRoute_(route == nullptr), departure_(departure),
      defaultSpeed_(defaultSpeed), watch_([this](GeoObject* object) { Gone(object); })
{
    if (canvas_)
        canvas_->VesselPosition(reference_);
    if (route_) {
        watch_.Watch(route_);
        for (int i = 0; i < route_->WaypointCount(); ++i)
            if (WayPoint* w = route_->WaypointAt(i)) {
                legs_.push_back(w);
                // Pushed together with its leg so that both lists share one index. After
                // ClearSpeeds the entries come back from the vessel speed, not from this default.
                legSpeeds_.push_back(defaultSpeed);
                watch_.Watch(w);
            }
    }
    if (available)
        for (auto* node = available->NodeAt(0); node; node = node->Next) {
            available_.push_back(node->Item);
            watch_.Watch(node->Item);
        }
}

RouteEditModel::~RouteEditModel()
{
    // The watch ends first, so deleting an owned route does not call back into Gone and Changed
    // while the model is going away.
    watch_.UnwatchAll();
    if (ownsRoute_)
        delete route_;
}

// The object is inside its destructor here, so it is only compared by address and not read.
void RouteEditModel::Gone(GeoObject* object)
{
    if (object == route_) {
        route_ = nullptr;
        routeGone_ = true;
        // Ownership ends with the pointer; otherwise the model's destructor would delete the route
        // a second time.
        ownsRoute_ = false;
    }
    // Runs from the back so that an erase does not shift the rows still to be checked; the same
    // waypoint may stand in several rows.
    for (std::size_t i = legs_.size(); i-- > 0;)
        if (legs_[i] == object) {
            legs_.erase(legs_.begin() + std::ptrdiff_t(i));
            // the other legs keep their speeds on their rows
            if (i < legSpeeds_.size())
                legSpeeds_.erase(legSpeeds_.begin() + std::ptrdiff_t(i));
        }
    std::erase(available_, object);
    if (Changed)
        Changed();
}

WayPoint* RouteEditModel::Leg(int index) const
{
    return index >= 0 && index < LegCount() ? legs_[std::size_t(index)] : nullptr;
}

QStringList RouteEditModel::AvailableNames() const
{
    QStringList names;
    for (const WayPoint* w : available_)
        names << w->GetName();
    return names;
}

QString RouteEditModel::RouteName() const
{
    return route_ ? route_->GetName() : QString();
}

RouteEditRow RouteEditModel::Header()
{
    RouteEditRow row;
    for (int c = 0; c < RouteColumnCount; ++c)
        row[std::size_t(c)] = LoadStr(HeaderIds[c]);
    return row;
}

// Pads the list up to the leg asked for: with no entries, leg 2 adds three at the vessel speed.
// The index must not be negative.
double RouteEditModel::SpeedOf(int leg)
{
    while (int(legSpeeds_.size()) <= leg)
        legSpeeds_.push_back(canvas_ ? canvas_->VesselSpeed() : 0.0);
    return legSpeeds_[std::size_t(leg)];
}

// The start of a leg as the grid measures it: the own ship for the first leg
// and for the destination's, else the leg before.
bool RouteEditModel::LegOrigin(int leg, GeoPoint& origin) const
{
    const WayPoint* active = canvas_ ? canvas_->GetActiveWaypoint() : nullptr;
    // The test for leg 0 also keeps the index of the leg before, used below, from going negative.
    if (leg == 0 || legs_[std::size_t(leg)] == active) {
        origin = reference_;
        return true;
    }
    return legs_[std::size_t(leg) - 1]->GetPosition(origin);
}

// Not const, because reading a speed through SpeedOf may add entries to legSpeeds_.
RouteEditGrid RouteEditModel::FillGrid()
{
    RouteEditGrid grid;
    grid.header = Header();
    const WayPoint* active = canvas_ ? canvas_->GetActiveWaypoint() : nullptr;
    double totalDistance = 0.0, totalTime = 0.0, routeLength = 0.0;
    // after a leg at 0 knots nothing further is reached
    bool reachable = true;
    for (int i = 0; i < LegCount(); ++i) {
        WayPoint* w = legs_[std::size_t(i)];
        const double v = SpeedOf(i);
        RouteEditRow row;
        row[RouteColumnNumber] = QString::number(i + 1);
        row[RouteColumnName] = (w == active ? QStringLiteral(">> ") : QString()) + w->GetName();
        QString cumulative = QStringLiteral("N/A");
        // Rows before the destination lose the cells from RouteColumnDtg to RouteColumnEta, and
        // the running totals start again from the ship at this row. The order of the column enum
        // decides what is cleared.
        if (w == active && i > 0) {
            for (RouteEditRow& before : grid.rows)
                for (int c = RouteColumnDtg; c <= RouteColumnEta; ++c)
                    before[std::size_t(c)].clear();
            // the distance and time to go both start at the ship
            totalTime = 0.0;
            totalDistance = 0.0;
            reachable = true;
        }
        GeoPoint p, origin, previous;
        // Without a position for the waypoint or its origin the measured cells stay empty and the
        // totals are unchanged, but the row is still added so that row r remains leg r - 1.
        if (w->GetPosition(p) && LegOrigin(i, origin)) {
            row[RouteColumnLatitude] = DisplayCoordinate(p.Lat, Settings.CoordinatesDecPlaces);
            row[RouteColumnLongitude] = DisplayCoordinate(p.Lon, Settings.CoordinatesDecPlaces);
            const double d = LegDistance(origin, p);
            totalDistance += d;
            // The route's length runs from waypoint to waypoint, without the stretch from the
            // ship, so it is not reset at the destination as totalDistance is.
            if (i > 0 && legs_[std::size_t(i) - 1]->GetPosition(previous))
                routeLength += LegDistance(previous, p);
            QString legTime = QStringLiteral("N/A");
            if (v != 0.0) {
                // In seconds: a distance of 5 at speed 10 gives 5 / 10 * 3600 = 1800.
                const double t = d / v * 3600.0;
                totalTime += t;
                legTime = RouteDurationText(t);
                if (reachable)
                    cumulative = RouteDurationText(totalTime);
            } else {
                // From here on the cumulative time and arrival read N/A, until the destination's
                // row sets reachable again. Later legs still show their own time, and the distance
                // keeps adding up.
                reachable = false;
                totalTime = 0.0;
            }
            row[RouteColumnDtg] = DisplayDistanceText(d);
            row[RouteColumnTdtg] = DisplayDistanceText(totalDistance);
            row[RouteColumnBearing] = RouteBearingText(origin.RhumbBearing(p));
            row[RouteColumnTtg] = legTime;
            row[RouteColumnSpeed] = RouteSpeedText(v);
            row[RouteColumnEte] = cumulative;
            // The departure is in days, so 1800 seconds add 1800 / 3600 / 24, about 0.0208. A
            // total of zero also reads N/A.
            row[RouteColumnEta] = reachable && totalTime != 0.0
                                      ? RouteArrivalText(departure_ + totalTime / 3600.0 / 24.0)
                                      : QStringLiteral("N/A");
        }
        if (w->arrivalTime != 0.0)
            row[RouteColumnArrival] = RouteArrivalText(w->arrivalTime);
        if (w->activationTime != 0.0)
            row[RouteColumnActivation] = RouteArrivalText(w->activationTime);
        grid.rows.push_back(row);
    }
    // The empty last row is row LegCount() + 1, which Insert takes as a request to append.
    grid.rows.push_back(RouteEditRow{});
    grid.totalLength = DisplayDistanceText(routeLength);
    return grid;
}

// The number and name cells can be selected, yet ApplyCell changes nothing for them.
bool RouteEditModel::CellSelectable(int row, int column)
{
    return row > 0
           && (column == RouteColumnNumber || column == RouteColumnName || column == RouteColumnTtg
               || column == RouteColumnSpeed);
}

QString RouteEditModel::EditText(int row, int column, const QString& shown) const
{
    if (row >= 1 && row <= LegCount()) {
        if (column == RouteColumnTtg)
            return QString::fromLatin1(DurationEditText);
        if (column == RouteColumnName)
            return legs_[std::size_t(row) - 1]->GetName();
    }
    return shown;
}

QString RouteEditModel::EditMask(int row, int column, int legCount)
{
    return row >= 1 && row <= legCount && column == RouteColumnTtg ? QString::fromLatin1(DurationEditMask)
                                                                    : QString();
}

bool RouteEditModel::ApplyCell(int row, int column, const QString& started, const QString& text)
{
    if (row < 1 || !canvas_ || text == started)
        return false;
    const int leg = row - 1;
    if (leg >= LegCount())
        return false;
    if (column == RouteColumnSpeed) {
        double knots = 0.0;
        if (!TypedSpeedKnots(text, knots))
            return false;
        // Called for its padding: the entry must exist before the next line writes to it.
        SpeedOf(leg);
        legSpeeds_[std::size_t(leg)] = knots;
        return true;
    }
    if (column == RouteColumnTtg) {
        double hours = 0.0;
        GeoPoint origin, p;
        // A time of zero is refused because the distance is divided by it below.
        if (!TypedDurationHours(text, hours) || hours == 0.0 || !LegOrigin(leg, origin)
            || !legs_[std::size_t(leg)]->GetPosition(p))
            return false;
        SpeedOf(leg);
        // A typed time is kept as the speed that yields it, over the same origin FillGrid uses. A
        // distance of 12 in 1.5 hours stores 8, and the next filling gives 12 / 8 * 3600 = 5400
        // seconds, the time typed.
        legSpeeds_[std::size_t(leg)] = LegDistance(origin, p) / hours;
        return true;
    }
    return false;
}

// With three legs, row 2 selected and two valid indexes, the new legs take rows 2 and 3 and the
// result is 4, where the old second leg now stands. Indexes out of range are skipped.
int RouteEditModel::Insert(const std::vector<int>& availableIndexes, int selectedRow)
{
    int row = selectedRow;
    for (int index : availableIndexes) {
        if (index < 0 || index >= int(available_.size()))
            continue;
        WayPoint* w = available_[std::size_t(index)];
        // The rows shift, so speeds kept by row would land on other legs; all go back to the
        // vessel speed.
        ClearSpeeds();
        watch_.Watch(w);
        if (row <= 0 || row > LegCount()) {
            legs_.push_back(w);
            // Points at the empty row after the new leg, so the remaining waypoints are appended
            // in order too.
            row = LegCount() + 1;
        } else {
            legs_.insert(legs_.begin() + (row - 1), w);
            ++row;
        }
    }
    return row;
}

// Unlike Gone, this resets the speeds of all legs. The waypoint stays watched, since it may still
// be on offer or in another row.
bool RouteEditModel::RemoveRow(int row)
{
    if (row < 1 || row > LegCount())
        return false;
    legs_.erase(legs_.begin() + (row - 1));
    ClearSpeeds();
    return true;
}

void RouteEditModel::Reverse()
{
    std::reverse(legs_.begin(), legs_.end());
}

void RouteEditModel::Clear()
{
    legs_.clear();
    ClearSpeeds();
}

FormProblem RouteEditModel::AcceptProblem(const QString& name) const
{
    // Copied into the rule below, which tests this flag and ignores the text passed to it.
    const bool legs = !legs_.empty();
    return FirstProblem({
        {0, QStringLiteral("Nome da rota"), name, NameRule()},
        {1, QStringLiteral("Waypoints"), QString(),
         ReadRule([legs](const QString&) { return legs; },
                  QStringLiteral("Waypoints: a rota precisa de ao menos um waypoint (escolha na lista e use <<)."))},
    });
}

bool RouteEditModel::Accept(const QString& name, bool rangeShown)
{
    // Checked before anything is written, so a refusal leaves the route as it was.
    if (routeGone_ || AcceptProblem(name).Failed())
        return false;
    // A later Accept finds route_ set and rewrites the same route instead of making another.
    if (!route_) {
        route_ = new Route();
        ownsRoute_ = true;
        watch_.Watch(route_);
    }
    route_->ClearWaypoints();
    route_->SetName(name);
    for (WayPoint* w : legs_) {
        route_->AddWaypoint(w);
        w->SetRangeShown(rangeShown);
    }
    // Must come after the loop, when the active route holds its new waypoints.
    if (route_ == ActiveRoute)
        ResolveAfterRewrite();
    ClearSpeeds();
    return true;
}

// route_ stays set and watched after the handover, so the model can go on editing it; a second
// call gives null.
Route* RouteEditModel::TakeNewRoute()
{
    if (!ownsRoute_)
        return nullptr;
    ownsRoute_ = false;
    return route_;
}

bool RouteEditModel::Navigating() const
{
    const WayPoint* active = canvas_ ? canvas_->GetActiveWaypoint() : nullptr;
    return active && std::find(legs_.begin(), legs_.end(), active) != legs_.end();
}

void RouteEditModel::ToggleNavigation(int selectedRow)
{
    if (!canvas_)
        return;
    // A destination that is not among these legs does not count as navigating, so the click
    // replaces it.
    if (Navigating() || legs_.empty()) {
        canvas_->SetActiveWaypoint(nullptr);
        canvas_->SetActiveRoute(nullptr);
        return;
    }
    WayPoint* target = selectedRow >= 1 && selectedRow <= LegCount() ? legs_[std::size_t(selectedRow) - 1] : legs_[0];
    canvas_->SetActiveWaypoint(target);
    // A new route still owned here would be deleted with the model, so the view gets null until
    // TakeNewRoute has been called.
    canvas_->SetActiveRoute(newRoute_ && ownsRoute_ ? nullptr : route_);
    // Legs count from 0 and rows from 1: row 3 sets leg 2, and no valid row sets leg 0, matching
    // the target above.
    SetCurrentLeg(selectedRow >= 1 && selectedRow <= LegCount() ? selectedRow - 1 : 0);
}
