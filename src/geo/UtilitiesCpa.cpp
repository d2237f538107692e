// Utilities: the closest point of approach of two moving objects.
#include "geo/Mercator.h"
#include "geo/Sailings.h"
#include "geo/Utilities.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double MaxTcpaHours = 65535.0;
// Refinements of the time of the closest point, and the change of time (hours)
// below which it is found.
constexpr int RefineSteps = 8;
constexpr double RefinedHours = 1e-9;

struct PlanePoint {
    double X;
    double Y;
};

// An object holding its course and speed from a start position.
struct Track {
    double Lat;    // degrees
    double Lon;    // degrees, taken beside the own object's
    double Course; // degrees
    double Knots;

    LatLon At(double hours) const { return RhumbRunOnWgs84(Lat, Lon, Course, Knots * hours * MetresPerNm); }
};

PlanePoint ToPlane(LatLon p)
{
    return {LonToMercatorX(p.Lon), LatToMercatorY(p.Lat)};
}

// Plane velocity (plane units per hour) of a track at a latitude: the true
// speed stretched by the plane's scale there.
PlanePoint PlaneVelocity(const Track& t, double latDeg)
{
    const double k = MercatorScale(latDeg);
    const double c = t.Course * DegToRad;
    return {t.Knots * k * std::sin(c), t.Knots * k * std::cos(c)};
}

// Gauss-Newton on the true distance between the two tracks: the plane is
// conformal, so near the two objects the true separation is the plane's
// divided by the scale at their middle, a scale that changes as they run
// north or south. Holding one scale for the whole run sends the time found
// astray on long, slow encounters at high latitudes.
double RefineHours(const Track& own, const Track& other, double hours)
{
    for (int i = 0; i < RefineSteps; ++i) {
        const LatLon o = own.At(hours);
        const LatLon t = other.At(hours);
        const PlanePoint po = ToPlane(o), pt = ToPlane(t);
        const PlanePoint vo = PlaneVelocity(own, o.Lat), vt = PlaneVelocity(other, t.Lat);
        const double mid = (o.Lat + t.Lat) / 2 * DegToRad;
        const double k = MercatorScale(mid * RadToDeg);
        // radians of latitude per hour of the middle of the two
        const double midRate =
            MetresPerNm / 2 *
            (own.Knots * std::cos(own.Course * DegToRad) / MeridianRadius(o.Lat * DegToRad) +
             other.Knots * std::cos(other.Course * DegToRad) / MeridianRadius(t.Lat * DegToRad));
        const double growth = MercatorScaleLogSlope(mid) * midRate;
        // u: true separation; du: its rate of change
        const double ux = (pt.X - po.X) / k, uy = (pt.Y - po.Y) / k;
        const double dux = (vt.X - vo.X) / k - ux * growth;
        const double duy = (vt.Y - vo.Y) / k - uy * growth;
        const double rate2 = dux * dux + duy * duy;
        if (!(rate2 > 0))
            break;
        const double next = std::clamp(hours - (ux * dux + uy * duy) / rate2, 0.0, MaxTcpaHours);
        if (!std::isfinite(next))
            break;
        const double change = next - hours;
        hours = next;
        if (std::fabs(change) <= RefinedHours)
            break;
    }
    return hours;
}

GeoPoint Wrapped(LatLon p)
{
    return GeoPoint(p.Lat, WrapLongitude(p.Lon));
}

} // namespace

bool Utilities::ComputeCPA(GeoPoint& ownAtCpa, GeoPoint own, double ownCourse, double ownSpeed,
                           GeoPoint other, double otherCourse, double otherSpeed, double* ownRun,
                           double* range, double* cpaDistance, double* bearing, double* tcpa) const
{
    if (tcpa)
        *tcpa = 0;
    const double ownLon = own.Lon.Degrees();
    // the other object's longitude taken beside the own one, so that objects
    // on either side of the 180 degree meridian are near each other
    const double otherLon = ownLon + ShortLongitudeDifference(other.Lon.Degrees() - ownLon);
    const Track ownTrack{own.Lat.Degrees(), ownLon, ownCourse, ownSpeed};
    const Track otherTrack{other.Lat.Degrees(), otherLon, otherCourse, otherSpeed};
    const PlanePoint o = ToPlane({ownTrack.Lat, ownTrack.Lon});
    const PlanePoint t = ToPlane({otherTrack.Lat, otherTrack.Lon});
    // The plane stretches lengths by its scale, so the speeds are stretched
    // alike (here at the middle of the two objects), and the time found is the
    // true time, not one that grows with the secant of the latitude.
    const double mid = (ownTrack.Lat + otherTrack.Lat) / 2;
    const PlanePoint vo = PlaneVelocity(ownTrack, mid);
    const PlanePoint vt = PlaneVelocity(otherTrack, mid);
    const double dvx = vt.X - vo.X;
    const double dvy = vt.Y - vo.Y;
    const double v = dvx * dvx + dvy * dvy;
    if (!std::isfinite(v))
        return false;
    double hours = 0;
    if (v != 0) {
        const double e = dvx * (o.X - t.X) + dvy * (o.Y - t.Y);
        if (e < 0)
            return false; // moving apart
        if (e > 0)
            hours = e / v;
        if (!(hours <= MaxTcpaHours))
            return false; // too slow to matter, or not a number
    }
    if (hours > 0)
        hours = RefineHours(ownTrack, otherTrack, hours);
    // at once: the present positions themselves, not their trip through the plane
    const GeoPoint ownCpa = hours == 0 ? own : Wrapped(ownTrack.At(hours));
    const GeoPoint otherCpa = hours == 0 ? other : Wrapped(otherTrack.At(hours));
    ownAtCpa.Set(ownCpa.Lat.Degrees(), ownCpa.Lon.Degrees());
    if (ownRun)
        *ownRun = own.RhumbDistance(ownCpa);
    if (range)
        *range = own.RhumbDistance(other);
    if (cpaDistance)
        *cpaDistance = ownCpa.RhumbDistance(otherCpa);
    if (bearing)
        *bearing = own.RhumbBearing(other);
    if (tcpa)
        *tcpa = hours * 3600.0;
    return true;
}
