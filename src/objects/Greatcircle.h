#pragma once
// Great-circle passages between two waypoints: the distance, initial course
// and rhumb-line distance the dialog shows, and the intermediate points at a
// spacing along the great circle.
#include "geo/Geopoint.h"

#include <QString>

#include <memory>
#include <vector>

class Route;
class WayPoint;

struct GreatCircleParameters {
    double distanceNm = 0.0;      // great circle
    double initialCourse = 0.0;   // degrees true
    double rhumbDistanceNm = 0.0; // rhumb line
    double defaultSpacingNm = 0.0; // a fifth of the great-circle distance
};

GreatCircleParameters ComputeGreatCircle(GeoPoint origin, GeoPoint destination);

constexpr int MaxGreatCirclePoints = 1000;

// The points at spacing, 2 x spacing, ... from the origin towards the
// destination, each found from the one before, until the rest is not longer
// than the spacing, the spacing exceeds 45 degrees of arc, or 1000 points are
// made. False (no points) for a spacing that is not positive and finite.
bool GreatCirclePoints(GeoPoint origin, GeoPoint destination, double spacingNm, std::vector<GeoPoint>& points);

// "GC000": the prefix and the point's index in three digits.
QString GreatCircleWaypointName(const QString& prefix, int index);

// Where generated waypoints and routes go (the chart view's lists).
class GreatCircleTarget
{
public:
    virtual ~GreatCircleTarget() = default;
    // A waypoint with the default settings; null when it cannot be added.
    virtual WayPoint* AddNamedWaypoint(double latitude, double longitude, const QString& name) = 0;
    virtual bool AddRoute(std::unique_ptr<Route> route) = 0;
};

enum class GreatCircleResult {
    Nothing,        // no spacing: nothing made, no message
    WaypointsMade,  // "Waypoints foram criados com sucesso!"
    RouteMade,      // "Rota no Grande Círculo e waypoints foram criados com sucesso!"
    Stopped,        // a waypoint or the route could not be added: no message
};

// The "Gera" command: waypoints "<prefix>000", ... at the spacing typed in the
// user's unit, and unless only waypoints are asked, the route named prefix
// from the origin through them to the destination.
// What is wrong with the spacing typed, in the dialog's words; empty when it
// reads as a positive distance.
QString GreatCircleSpacingProblem(const QString& spacingText);

GreatCircleResult GenerateGreatCircle(GreatCircleTarget& target, WayPoint& origin, WayPoint& destination,
                                      const QString& prefix, const QString& spacingText, bool onlyWaypoints);
