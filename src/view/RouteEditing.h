#pragma once
// The route editor's rules without its window: the working copy of the legs
// with a speed per leg, the grid's texts (distances, bearings, times, running
// totals, arrivals), what an edited cell changes, the commands (insert,
// remove, reverse, clear, navigate) and OK writing the legs into the route.
// The waypoints offered, the legs and the route are held through their
// removal notice: a waypoint destroyed meanwhile leaves the list and its
// rows, a route destroyed meanwhile ends the editing.
#include "geo/Geopoint.h"
#include "geo/ObjectWatch.h"
#include "objects/RouteEditGrid.h"
#include "platform/FormFields.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

class GeoCanvas;
class GeoObject;
class Route;
class WayPoint;
template <class T>
class LinkedList;

class RouteEditModel
{
public:
    // available: the waypoints offered, in list order; route null for a new
    // route. The own ship's position is taken from the view now.
    RouteEditModel(GeoCanvas* canvas, LinkedList<WayPoint>* available, Route* route, double defaultSpeed,
                   double departure);
    RouteEditModel(const RouteEditModel&) = delete;
    RouteEditModel& operator=(const RouteEditModel&) = delete;

    // Called after a held object went (outside the object's destructor is the
    // caller's business: the handler runs inside it).
    std::function<void()> Changed;

    RouteEditGrid FillGrid();
    static RouteEditRow Header();

    int LegCount() const { return int(legs_.size()); }
    WayPoint* Leg(int index) const;
    const std::vector<WayPoint*>& Available() const { return available_; }
    QStringList AvailableNames() const;
    Route* GetRoute() const { return route_; }
    bool RouteGone() const { return routeGone_; }
    bool IsNewRoute() const { return newRoute_; }
    QString RouteName() const;
    double Departure() const { return departure_; }
    void SetDeparture(double days) { departure_ = days; }
    const GeoPoint& Reference() const { return reference_; }
    int SpeedCount() const { return int(legSpeeds_.size()); }

    // ---- cell editing (grid rows: 0 header, r = leg r - 1)
    static bool CellSelectable(int row, int column);
    // The editor's text and mask for a cell: the time cell starts blank under
    // its mask, the name cell shows the bare name.
    QString EditText(int row, int column, const QString& shown) const;
    static QString EditMask(int row, int column, int legCount);
    // Applies a text typed into a cell and ended with Enter; a text the
    // editor did not change, or that does not read, changes nothing. True
    // when something changed (the grid wants refilling either way).
    bool ApplyCell(int row, int column, const QString& started, const QString& text);

    // ---- commands
    // Inserts the available waypoints of the indexes, in order, before the leg
    // of the selected row (appends for row 0 or the empty row); gives the row
    // to select afterwards.
    int Insert(const std::vector<int>& availableIndexes, int selectedRow);
    bool RemoveRow(int row);
    void Reverse();
    void Clear();
    void ClearSpeeds() { legSpeeds_.clear(); }
    // What keeps OK from taking the route: a name left blank (field 0, the
    // name) or no waypoint at all (field 1, the legs); none when OK may run.
    FormProblem AcceptProblem(const QString& name) const;
    // OK: the legs become the route's waypoints (a new route is made when
    // there was none); each gets the radius-circle flag. The new route is the
    // caller's to list; false when the route went meanwhile.
    bool Accept(const QString& name, bool rangeShown);
    // Hands the route made by Accept to the caller (null when none).
    Route* TakeNewRoute();
    ~RouteEditModel();

    // The hidden navigation button: whether a leg is the destination now, and
    // the click (the selected row's leg, else the first, becomes the
    // destination and the route the followed one; pressed again, neither).
    bool Navigating() const;
    void ToggleNavigation(int selectedRow);

private:
    void Gone(GeoObject* object);
    double SpeedOf(int leg);
    bool LegOrigin(int leg, GeoPoint& origin) const;

    GeoCanvas* canvas_;
    Route* route_;
    bool newRoute_ = false;
    bool ownsRoute_ = false;
    bool routeGone_ = false;
    GeoPoint reference_;
    double departure_;
    double defaultSpeed_;
    std::vector<WayPoint*> legs_;
    std::vector<double> legSpeeds_;
    std::vector<WayPoint*> available_;
    ObjectWatch watch_;
};
