// GeoPoint's UTM, local-plane and datum operations.
#include "geo/Ellipsoids.h"
#include "geo/Geopoint.h"
#include "geo/LocalPlane.h"
#include "geo/Molodensky.h"
#include "geo/Utm.h"

// Passes the stored degrees to free projection and datum functions, which write to the caller's
// references; FromUtm alone changes the point, and the datum shifts leave it as it is.
void GeoPoint::ToUtm(double& northing, double& easting, QString& zone) const
{
    ToUtmOn(Wgs84SemiMajorAxis, Wgs84EccentricitySquared, Lat.Degrees(), Lon.Degrees(), northing, easting, zone);
}

bool GeoPoint::FromUtm(double northing, double easting, const QString& zone)
{
    // Locals take the result first, so a refused zone leaves the point unchanged.
    double lat = 0, lon = 0;
    if (!FromUtmOn(Wgs84SemiMajorAxis, Wgs84EccentricitySquared, northing, easting, zone, true, lat, lon))
        return false;
    // Set limits silently: a latitude of 89.95 is stored as 89.9 and the call still returns true.
    Set(lat, lon);
    return true;
}

char GeoPoint::UtmBandLetter(double latitude)
{
    // Without the leading :: the name would find this member and recurse without end.
    return ::UtmBandLetter(latitude);
}

void GeoPoint::ToLocalPlane(double height, double originLatitude, double originLongitude,
                            double& x, double& y, double& azimuth) const
{
    LocalPlaneXY(Lat.Degrees(), Lon.Degrees(), height, originLatitude, originLongitude, x, y,
                 azimuth);
}

int GeoPoint::FromWgs84(int datumType, double& latitude, double& longitude) const
{
    return ShiftFromWgs84(Lat.Degrees(), Lon.Degrees(), datumType, latitude, longitude);
}

int GeoPoint::ToWgs84(int datumType, double& latitude, double& longitude) const
{
    return ShiftToWgs84(Lat.Degrees(), Lon.Degrees(), datumType, latitude, longitude);
}

int GeoPoint::ConvertDatum(int direction, int datumType, double& latitude, double& longitude) const
{
    switch (direction) {
    case 0: return FromWgs84(datumType, latitude, longitude);
    case 1: return ToWgs84(1, latitude, longitude); // Corrego Alegre whatever the type
    // Neither output is written here, so callers must check for 0 before using them.
    default: return 0;
    }
}
