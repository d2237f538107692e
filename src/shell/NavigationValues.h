#pragma once
// The navigation values towards the destination waypoint, computed at every
// update for the readouts and the spoken course, and the arrival at the
// destination of the route being followed.
#include <QDateTime>

#include <memory>

class GeoCanvas;
class NavigationCyclePort;
class Route;
class WayPoint;

struct NavigationValues
{
    bool Valid = false;
    double Bearing = 0;         // degrees true, rhumb line from the own ship
    double Distance = 0;        // nautical miles, rhumb line
    double TimeToGo = -1;       // hours; -1 when the speed over ground is 0
    double CrossTrackError = 0; // nautical miles, signed
    bool HasArrivalTime = false;
    QDateTime ArrivalTime;      // local, when the time to go is known
    bool ArrivalToday = false;  // shown with the time only
    double Deviation = 0;       // degrees, positive with the destination to port
};

// Bearing, distance, time to go and cross-track error towards ActiveWaypoint;
// false when there is no destination or the own ship or the destination has
// no position.
bool NavToActiveWaypoint(double& bearing, double& distance, double& timeToGo, double& crossTrackError);

// The set of values of one update, with the arrival time (from the local
// clock) and the course deviation.
NavigationValues ComputeNavigationValues();

// The arrival step: counts the updates inside the arrival radius (or past
// the destination) and, at the second, switches to the next waypoint of the
// route, asks the navigator, or ends the navigation at the last one.
class WaypointArrival
{
public:
    explicit WaypointArrival(NavigationCyclePort& port);

    void Run();

    // Qualifying updates counted towards an arrival; reset only by an arrival.
    int ArrivalCounter = 0;

private:
    // Makes next (null: none) the destination, through the active chart
    // window's view when there is one.
    void SwitchTo(WayPoint* next, bool endRoute);
    // After the arrival at reached on route: the next leg (go) or the end of
    // the navigation, when reached and route are still the destination.
    void Advance(WayPoint* reached, Route* route, bool go);

    NavigationCyclePort& port_;
    // Answers that come after this is gone find it expired.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};
