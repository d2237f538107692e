#include "charts/OziDatums.h"

#include "geo/Ellipsoids.h"
#include "geo/Utilities.h"

namespace {

// The NAD27 rows follow the datum table's order (Alaska to San Salvador).
const OziDatum Datums[] = {
    {"WGS 84", "WGS84", DatumWgs84},
    {"WGS 72", "WGS72", DatumWgs72},
    {"NAD83", "NAD83", DatumNad83},
    {"Corrego Alegre", "CORREGO ALEGRE", DatumCorregoAlegre},
    {"NAD27 Alaska", "NAD27", 55},
    {"NAD27 Bahamas", "NAD27", 56},
    {"NAD27 Canada", "NAD27", 57},
    {"NAD27 Canal Zone", "NAD27", 58},
    {"NAD27 Caribbean", "NAD27", 59},
    {"NAD27 Central", "NAD27", 60},
    {"NAD27 CONUS", "NAD27", 61},
    {"NAD27 Cuba", "NAD27", 62},
    {"NAD27 Greenland", "NAD27", 63},
    {"NAD27 Mexico", "NAD27", 64},
    {"NAD27 San Salvador", "NAD27", 65},
};

struct Projection {
    const char* OziName;
    const char* KapName;
};

const Projection Projections[] = {
    {"Mercator", "MERCATOR"},
    {"Transverse Mercator", "TRANSVERSE MERCATOR"},
    {"(UTM) Universal Transverse Mercator", "UTM"},
    {"Latitude/Longitude", "EQUIRECTANGULAR"},
};

} // namespace

const OziDatum* FindOziDatum(const QString& name)
{
    const QString wanted = name.trimmed();
    for (const OziDatum& d : Datums)
        if (wanted.compare(QLatin1String(d.OziName), Qt::CaseInsensitive) == 0)
            return &d;
    return nullptr;
}

const char* KapProjectionName(const QString& name)
{
    const QString wanted = name.trimmed();
    for (const Projection& p : Projections)
        if (wanted.compare(QLatin1String(p.OziName), Qt::CaseInsensitive) == 0)
            return p.KapName;
    return nullptr;
}

void DatumShiftSeconds(int code, double latitude, double longitude, double& latitudeSeconds,
                       double& longitudeSeconds)
{
    double lat = latitude, lon = longitude;
    Utilities().DatumShift(0, lat, lon, code);
    double dLon = lon - longitude;
    if (dLon > 180)
        dLon -= 360;
    else if (dLon < -180)
        dLon += 360;
    latitudeSeconds = (lat - latitude) * 3600;
    longitudeSeconds = dLon * 3600;
}
