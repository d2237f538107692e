/*
 * Turns the texts typed for the local XY entry into coordinates, distances in nautical miles and a
 * waypoint name. XYEntryRefusal runs the same distance and name functions that deliver the values,
 * so a text is judged as it would be used.
 */
#include "objects/Xyposcfg.h"

#include "config/Settings.h"
#include "geo/Geopoint.h"
#include "objects/DisplayTexts.h"
#include "objects/Markslist.h"
#include "objects/Pointedit.h"
#include "objects/Waypointcfg.h"
#include "platform/TypedEntry.h"

#include <cmath>

bool XYDisplayAfter(int result, bool wasOn)
{
    switch (result) {
    case RefPtOk: return true;
    case RefPtHideXY: return false;
    default: return wasOn;
    }
}

void ApplyReferencePoint(GeoPoint& point, const QString& latText, const QString& lonText)
{
    double lat = 0.0, lon = 0.0;
    if (ReadEditorCompact(latText, true, lat))
        point.Lat.Set(lat);
    if (ReadEditorCompact(lonText, false, lon))
        point.Lon.Set(lon);
}

bool ReadXYDistance(const QString& text, double& nm)
{
    // Read into a local first, so nm keeps its value when the text is refused.
    double miles = 0.0;
    if (!TypedDistanceNm(text, miles))
        return false;
    nm = std::fabs(miles);
    return true;
}

QString XYWaypointName(const QString& text)
{
    return TypedObjectName(text).left(79);
}

QString XYEntryRefusal(const QString& xText, const QString& yText, const QString& name)
{
    double nm = 0.0;
    if (!ReadXYDistance(xText, nm))
        return TypedEntryProblem(QStringLiteral("Dist.X"), xText);
    if (!ReadXYDistance(yText, nm))
        return TypedEntryProblem(QStringLiteral("Dist.Y"), yText);
    return WaypointNameProblem(XYWaypointName(name));
}

QString XYQuadrantText(int item)
{
    // Item 0 gives Q1 and 3 gives Q4; an item out of range, such as -1 for no selection, gives Q1.
    return QStringLiteral("Q%1").arg(item >= 0 && item <= 3 ? item + 1 : 1);
}
