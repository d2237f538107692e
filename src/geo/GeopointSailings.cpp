// GeoPoint's rhumb-line, great-circle and geodesic operations.
#include "geo/Geopoint.h"
#include "geo/Sailings.h"

#include <cmath>

namespace {

void SetTo(GeoPoint& point, LatLon p)
{
    point.Set(p.Lat, p.Lon);
}

} // namespace

double GeoPoint::RhumbDistance(GeoPoint other) const
{
    return RhumbLength(Lat.Degrees(), Lon.Degrees(), other.Lat.Degrees(), other.Lon.Degrees());
}

double GeoPoint::RhumbBearing(GeoPoint other) const
{
    return RhumbCourse(Lat.Degrees(), Lon.Degrees(), other.Lat.Degrees(), other.Lon.Degrees());
}

void GeoPoint::RhumbDestination(double distance, double course)
{
    // Returning early leaves the point exactly as it was; otherwise it would pass through degrees
    // and Set again, which can round or limit it.
    if (distance == 0)
        return;
    SetTo(*this, RhumbMove(Lat.Degrees(), Lon.Degrees(), distance, course));
}

void GeoPoint::GeodesicDestination(double distance, double course)
{
    if (distance == 0)
        return;
    SetTo(*this, GeodesicMove(Lat.Degrees(), Lon.Degrees(), distance, course));
}

double GeoPoint::GreatCircleDistance(GeoPoint other, bool longWay) const
{
    return GreatCircleLength(Lat.Degrees(), Lon.Degrees(), other.Lat.Degrees(),
                             other.Lon.Degrees(), longWay);
}

double GeoPoint::GreatCircleBearing(GeoPoint other) const
{
    return GreatCircleCourse(Lat.Degrees(), Lon.Degrees(), other.Lat.Degrees(),
                             other.Lon.Degrees());
}

bool GeoPoint::GreatCirclePointAt(GeoPoint other, double distance, GeoPoint& out) const
{
    // Written as a negated "less than" so that a NaN distance is refused along with one that
    // reaches or passes the other point. The second test refuses arcs above Pi / 4 radians, 45
    // degrees. On either refusal out is left untouched.
    if (!(distance < GreatCircleDistance(other)) || distance * NmToRad > Pi / 4)
        return false;
    SetTo(out, GreatCircleMove(Lat.Degrees(), Lon.Degrees(), distance, GreatCircleBearing(other)));
    return true;
}

// Works only from its arguments, not from this object's position. The inputs are taken by value
// and the outputs written last, so a caller may pass the same variables for both, as
// GreatCircleSegments does.
void GeoPoint::GreatCircleStep(double latitude, double longitude, double& outLatitude,
                               double& outLongitude, double course, double distance) const
{
    // every leg on the signed spherical direct formula, on the radius of the
    // great-circle distance, so that the legs add up to the route
    const LatLon p = GreatCircleMove(latitude, longitude, distance, course);
    outLatitude = p.Lat;
    outLongitude = p.Lon;
}

void GeoPoint::GreatCircleSegments(GeoPoint end, double legLength, int& count,
                                   std::vector<double>& latitudes,
                                   std::vector<double>& longitudes) const
{
    latitudes.clear();
    longitudes.clear();
    count = 0;
    const double whole = GreatCircleDistance(end);
    // Zero, negative and NaN leg lengths all end here, with count 0 and both lists empty.
    if (!(legLength > 0))
        return;
    // Kept as a double until it has been checked against MaxGreatCircleLegs, because converting a
    // quotient too large for int is undefined. Only whole legs count: 250 miles in legs of 100
    // gives 2, with points at 100 and 200 and the last 50 left to the caller. A route no longer
    // than one leg becomes a single leg of its full length.
    double legs = 1;
    if (whole > legLength)
        legs = std::trunc(whole / legLength);
    else
        legLength = whole;
    if (legs > MaxGreatCircleLegs)
        return;
    count = static_cast<int>(legs);
    latitudes.reserve(count);
    longitudes.reserve(count);
    double lat = Lat.Degrees();
    double lon = Lon.Degrees();
    const double endLat = end.Lat.Degrees();
    const double endLon = end.Lon.Degrees();
    // The course is worked out afresh from each point reached, since it changes along a great
    // circle. The lists hold the end of each leg, never the starting point.
    for (int i = 0; i < count; ++i) {
        GreatCircleStep(lat, lon, lat, lon, GreatCircleCourse(lat, lon, endLat, endLon), legLength);
        latitudes.push_back(lat);
        longitudes.push_back(lon);
    }
}

void GeoPoint::QuadrantOffset(GeoPoint other, double& eastWest, double& northSouth,
                              char& quadrant) const
{
    const double lat1 = Lat.Degrees(), lon1 = Lon.Degrees();
    const double lat2 = other.Lat.Degrees(), lon2 = other.Lon.Degrees();
    // Without this case two zero offsets would fall through both tests below and come out as
    // quadrant '3'.
    if (SamePoint(lat1, lon1, lat2, lon2)) {
        eastWest = 0;
        northSouth = 0;
        quadrant = '1';
        return;
    }
    // A degree of latitude counts as 60 miles, and longitude shrinks by the cosine of the mean
    // latitude. From 59N 10E to 61N 12E gives 120 north and 120 * cos 60 = 60 east, quadrant '1'.
    const double ns = (lat2 - lat1) * 60.0;
    // the short way round, as the rhumb line goes
    const double ew =
        ShortLongitudeDifference(lon2 - lon1) * 60.0 * std::cos((lat1 + lat2) / 2 * DegToRad);
    // Quadrants run clockwise from north-east. A zero offset counts as south or west, so due east
    // gives '2' and due north gives '4'. The signs are dropped below, so the quadrant alone
    // carries the direction.
    if (ns > 0)
        quadrant = ew > 0 ? '1' : '4';
    else
        quadrant = ew > 0 ? '2' : '3';
    eastWest = std::fabs(ew);
    northSouth = std::fabs(ns);
}
