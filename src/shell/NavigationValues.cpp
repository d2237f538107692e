#include "shell/NavigationValues.h"

#include "geo/Geoobject.h"
#include "geo/Geopoint.h"
#include "geo/Utilities.h"
#include "objects/ActiveLeg.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"
#include "shell/Globals.h"
#include "shell/NavigationCyclePort.h"
#include "view/Geocanvas.h"

#include <cmath>

namespace {

// Fills the next field of the text's format from position from on, so that
// a "%s" inside a name filled in is never read as a field.
void FillField(QString& text, int& from, const QString& field, const QString& value)
{
    const qsizetype at = text.indexOf(field, from);
    if (at < 0)
        return;
    text.replace(at, field.size(), value);
    from = static_cast<int>(at + value.size());
}

}  // namespace

bool NavToActiveWaypoint(double& bearing, double& distance, double& timeToGo, double& crossTrackError)
{
    GeoPoint own, destination;
    if (!ActiveWaypoint || !OwnVessel.GetPosition(own) || !ActiveWaypoint->GetPosition(destination))
        return false;
    bearing = own.RhumbBearing(destination);
    distance = own.RhumbDistance(destination);
    const double speed = OwnVessel.GetSpeed();
    timeToGo = speed != 0 ? distance / speed : -1;
    crossTrackError = OwnVessel.CrossTrackError(destination);
    return true;
}

NavigationValues ComputeNavigationValues()
{
    NavigationValues v;
    v.Valid = NavToActiveWaypoint(v.Bearing, v.Distance, v.TimeToGo, v.CrossTrackError);
    if (!v.Valid)
        return v;
    if (v.TimeToGo != -1) {
        const double nowDays = DateTimeToDays(LocalNow());
        const double arrivalDays = nowDays + v.TimeToGo * 3600 / 3600 / 24;
        v.HasArrivalTime = true;
        v.ArrivalTime = DaysToDateTime(arrivalDays);
        v.ArrivalToday = std::floor(arrivalDays) == std::floor(nowDays);
    }
    double difference = 0;
    const int side = Utilities().TurnSide(v.Bearing, OwnVessel.GetCourse(), difference);
    v.Deviation = side == 2 ? -difference : difference;
    return v;
}

WaypointArrival::WaypointArrival(NavigationCyclePort& port) : port_(port) {}

void WaypointArrival::SwitchTo(WayPoint* next, bool endRoute)
{
    const std::vector<GeoCanvas*> views = port_.ChartViews();
    GeoCanvas* view = views.empty() ? nullptr : views.front();
    if (view) {
        view->SetActiveWaypoint(next);
        if (endRoute)
            view->SetActiveRoute(nullptr);
        return;
    }
    // Without a chart window the navigation state changes as the view would
    // change it.
    PreviousWaypoint = ActiveWaypoint;
    ActiveWaypoint = next;
    if (next) {
        next->SetArrivalAsked(false);
        next->arrivalTime = 0;
        next->activationTime = DateTimeToDays(LocalNow());
    }
    if (endRoute)
        ActiveRoute = nullptr;
}

void WaypointArrival::Run()
{
    GeoPoint own, destination;
    if (!ActiveWaypoint || !ActiveRoute || !OwnVessel.GetPosition(own) || !ActiveWaypoint->GetPosition(destination))
        return;
    WayPoint* reached = ActiveWaypoint;
    const double radius = reached->ArrivalRadius();
    if (reached->IsArrivalAsked())
        return;
    const double distance = own.RhumbDistance(destination);
    if (distance <= radius || OwnVessel.HasPassedPoint(destination))
        ++ArrivalCounter;
    if (ArrivalCounter != 2)
        return;

    reached->arrivalTime = DateTimeToDays(LocalNow());
    Route* route = ActiveRoute;
    WayPoint* next = route->WaypointAfter(CurrentLeg());
    ArrivalCounter = 0;
    if (!next) {
        SwitchTo(nullptr, true);
        return;
    }
    if (Settings.AutoNavNextWpt) {
        Advance(reached, route, true);
        return;
    }
    reached->SetArrivalAsked(true);
    port_.HideAlarmBanner();
    QString text = LoadStr(7289);
    int from = 0;
    FillField(text, from, QStringLiteral("%.3f"), DisplayDecimalText(radius, 3));
    FillField(text, from, QStringLiteral("%s"), reached->GetName());
    FillField(text, from, QStringLiteral("%s"), next->GetName());
    // The updates go on while the question waits; the answer acts on the
    // navigation as it is when given.
    const std::weak_ptr<const bool> alive = alive_;
    port_.AskNextWaypoint(text, LoadStr(7290), [this, alive, reached, route](bool go) {
        if (!alive.expired())
            Advance(reached, route, go);
    });
}

void WaypointArrival::Advance(WayPoint* reached, Route* route, bool go)
{
    // The navigation may have moved on or ended meanwhile: then the answer
    // is for a question that no longer stands.
    GeoPoint destination;
    if (ActiveWaypoint != reached || ActiveRoute != route || !reached->GetPosition(destination))
        return;
    // The route may have been edited meanwhile: its next waypoint is looked
    // up now.
    const int leg = CurrentLeg();
    WayPoint* next = route->WaypointAfter(leg);
    if (!go || !next) {
        SwitchTo(nullptr, true);
        return;
    }
    SwitchTo(next, false);
    // The new leg starts at the waypoint just reached, also where the route
    // visits it again (the view finds only its first visit).
    OwnVessel.SetLegOrigin(destination.Lat.Degrees(), destination.Lon.Degrees());
    SetCurrentLeg(leg + 1);
}
