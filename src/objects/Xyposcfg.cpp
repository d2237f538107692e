#include "objects/Xyposcfg.h"

#include "config/Settings.h"
#include "geo/Geopoint.h"
#include "objects/Markslist.h"
#include "objects/Pointedit.h"
#include "objects/TypedNumbers.h"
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
    double value = 0.0;
    if (!LeadingTypedNumber(text, value) || !(Settings.DistanceFactor > 0.0))
        return false;
    const double miles = std::fabs(value) / Settings.DistanceFactor;
    if (!std::isfinite(miles))
        return false;
    nm = miles;
    return true;
}

QString XYWaypointName(const QString& text)
{
    return TypedObjectName(text).left(79);
}

QString XYEntryRefusal(const QString& xText, const QString& yText, const QString& name)
{
    // the dialog's fields are read whole: "2x" is no distance there
    const QString unit = Settings.DistanceUnitLabel.toQString();
    double nm = 0.0;
    if (!ReadTypedEntry(xText, nm, unit) || !ReadXYDistance(xText, nm))
        return TypedEntryProblem(QStringLiteral("Dist.X"), xText);
    if (!ReadTypedEntry(yText, nm, unit) || !ReadXYDistance(yText, nm))
        return TypedEntryProblem(QStringLiteral("Dist.Y"), yText);
    return WaypointNameProblem(XYWaypointName(name));
}

QString XYQuadrantText(int item)
{
    return QStringLiteral("Q%1").arg(item >= 0 && item <= 3 ? item + 1 : 1);
}
