/*
 * Turns a typed distance and bearing into a chain of positions and adds them to the view as
 * waypoints. ReadChainStep gives the numbers and ChainStepProblem the message for the same two
 * texts; the step then goes through ChainPoints to AddChainWaypoints.
 */
#include "view/Outroapartirdlg.h"

#include "config/Settings.h"
#include "objects/Waypoint.h"
#include "objects/Waypointcfg.h"
#include "platform/TypedEntry.h"
#include "view/Geocanvas.h"

#include <cmath>

namespace {

const QString kBearingUnit = QStringLiteral("T");

} // namespace

bool ReadChainStep(const QString& distance, const QString& bearing, ChainStep& step)
{
    double nm = 0.0, course = 0.0;
    if (!TypedDistance(distance, nm) || !ReadTypedEntry(bearing, course, kBearingUnit))
        return false;
    // Written only once both texts have been read, so a failed call leaves the caller's step as it
    // was.
    step.nm = nm;
    step.bearing = course;
    return true;
}

QString ChainStepProblem(const QString& distance, const QString& bearing)
{
    double value = 0.0;
    if (!ReadTypedEntry(distance, value, Settings.DistanceUnitLabel.toQString()))
        return TypedEntryProblem(QStringLiteral("Distância"), distance);
    if (value < 0.0)
        return QStringLiteral("Distância: a distância não pode ser negativa.");
    if (!ReadTypedEntry(bearing, value, kBearingUnit))
        return TypedEntryProblem(QStringLiteral("Rumo"), bearing);
    return QString();
}

// The start itself is not in the result: with a step of 5 miles and repeat 2 the points lie 5, 10
// and 15 miles along. A negative repeat gives none.
std::vector<GeoPoint> ChainPoints(GeoPoint start, const ChainStep& step, int repeat)
{
    std::vector<GeoPoint> points;
    if (repeat < 0)
        return points;
    points.reserve(static_cast<size_t>(repeat) + 1);
    GeoPoint at = start;
    for (int i = 0; i <= repeat; ++i) {
        // Moves the point in place, so each leg starts where the last one ended.
        at.RhumbDestination(step.nm, step.bearing);
        points.push_back(at);
    }
    return points;
}

int AddChainWaypoints(GeoCanvas& view, const WayPoint& start, const ChainStep& step, int repeat)
{
    double lat = 0.0, lon = 0.0;
    if (!start.GetPositionDegrees(lat, lon))
        return 0;
    int made = 0;
    for (const GeoPoint& p : ChainPoints(GeoPoint(lat, lon), step, repeat)) {
        // The count is read again for each point, so the names advance as the list grows: 7 listed
        // gives "007", then "008".
        const QString name = QStringLiteral("%1").arg(view.Waypoints().Count(), 3, 10, QLatin1Char('0'));
        if (!view.AddNamedWaypoint(name, p.Lat.Degrees(), p.Lon.Degrees(), false))
            break;
        ++made;
    }
    return made;
}
