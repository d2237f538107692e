/*
 * Computes the figures of a great-circle passage and turns a typed spacing into waypoints and, if
 * wanted, a route. GenerateGreatCircle reads the spacing, steps along the circle with
 * GreatCirclePoints, then hands each named point to the target. GreatCircleSpacingProblem reads
 * the text through the same TypedDistanceNm, so its message and the command agree on what counts
 * as a distance.
 */
#include "objects/Greatcircle.h"

#include "objects/DisplayTexts.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "platform/TypedEntry.h"

#include <cmath>

GreatCircleParameters ComputeGreatCircle(GeoPoint origin, GeoPoint destination)
{
    GreatCircleParameters p;
    p.distanceNm = origin.GreatCircleDistance(destination);
    p.initialCourse = origin.GreatCircleBearing(destination);
    p.rhumbDistanceNm = origin.RhumbDistance(destination);
    // For a passage of 1000 nautical miles this suggests 200.
    p.defaultSpacingNm = p.distanceNm * 0.2;
    return p;
}

bool GreatCirclePoints(GeoPoint origin, GeoPoint destination, double spacingNm, std::vector<GeoPoint>& points)
{
    points.clear();
    // a negative spacing would march away from the destination
    if (!(spacingNm > 0.0) || !std::isfinite(spacingNm))
        return false;
    GeoPoint current = origin;
    // Each step aims afresh from the last point. True with an empty list is a normal result, when
    // not even the first step can be made.
    while (static_cast<int>(points.size()) < MaxGreatCirclePoints) {
        GeoPoint next;
        if (!current.GreatCirclePointAt(destination, spacingNm, next))
            break;
        points.push_back(next);
        current = next;
    }
    return true;
}

QString GreatCircleWaypointName(const QString& prefix, int index)
{
    // Index 7 with prefix "GC" gives "GC007". The limit of 1000 points makes 999 the highest index
    // generated, so three digits suffice.
    return prefix + QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
}

QString GreatCircleSpacingProblem(const QString& spacingText)
{
    const QString field = QStringLiteral("Distância entre wpts");
    double spacing = 0.0;
    if (!TypedDistanceNm(spacingText, spacing))
        return TypedEntryProblem(field, spacingText);
    // Zero and negative numbers do read as distances, so they need a message of their own.
    if (!(spacing > 0.0))
        return QStringLiteral("%1: deve ser maior que zero.").arg(field);
    return QString();
}

GreatCircleResult GenerateGreatCircle(GreatCircleTarget& target, WayPoint& origin, WayPoint& destination,
                                      const QString& prefix, const QString& spacingText, bool onlyWaypoints)
{
    // The spacing and both positions are checked before anything is added, so Nothing means that
    // the target is unchanged.
    double spacing = 0.0;
    GeoPoint from, to;
    if (!TypedDistanceNm(spacingText, spacing) || !origin.GetPosition(from) || !destination.GetPosition(to))
        return GreatCircleResult::Nothing;
    std::vector<GeoPoint> points;
    if (!GreatCirclePoints(from, to, spacing, points))
        return GreatCircleResult::Nothing;
    std::vector<WayPoint*> made;
    for (size_t i = 0; i < points.size(); ++i) {
        WayPoint* w = target.AddNamedWaypoint(points[i].Lat.Degrees(), points[i].Lon.Degrees(),
                                              GreatCircleWaypointName(prefix, static_cast<int>(i)));
        // Waypoints added before the failure remain in the target; nothing is rolled back.
        if (!w)
            return GreatCircleResult::Stopped;
        made.push_back(w);
    }
    if (onlyWaypoints)
        return GreatCircleResult::WaypointsMade;
    // Filled completely before ownership passes to the target. Without intermediate points it
    // still joins origin and destination.
    auto route = std::make_unique<Route>();
    route->SetName(prefix);
    route->AddWaypoint(&origin);
    for (WayPoint* w : made)
        route->AddWaypoint(w);
    route->AddWaypoint(&destination);
    return target.AddRoute(std::move(route)) ? GreatCircleResult::RouteMade : GreatCircleResult::Stopped;
}
