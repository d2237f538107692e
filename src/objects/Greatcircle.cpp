#include "objects/Greatcircle.h"

#include <cmath>

GreatCircleParameters ComputeGreatCircle(GeoPoint origin, GeoPoint destination)
{
    GreatCircleParameters p;
    p.distanceNm = origin.GreatCircleDistance(destination);
    p.initialCourse = origin.GreatCircleBearing(destination);
    p.rhumbDistanceNm = origin.RhumbDistance(destination);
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
    return prefix + QStringLiteral("%1").arg(index, 3, 10, QLatin1Char('0'));
}
