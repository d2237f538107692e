// Utilities: the closest point of approach of two moving objects.
#include "geo/Mercator.h"
#include "geo/Sailings.h"
#include "geo/Utilities.h"

#include <cmath>

namespace {

constexpr double MaxTcpaHours = 65535.0;

struct PlanePoint {
    double X;
    double Y;
};

GeoPoint FromPlane(PlanePoint p)
{
    return GeoPoint(MercatorYToLat(p.Y), WrapLongitude(MercatorXToLon(p.X)));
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
    const PlanePoint o{LonToMercatorX(ownLon), LatToMercatorY(own.Lat.Degrees())};
    const PlanePoint t{LonToMercatorX(otherLon), LatToMercatorY(other.Lat.Degrees())};
    // The plane stretches lengths by its scale, so the speeds are stretched
    // alike (here at the middle of the two objects), and the time found is the
    // true time, not one that grows with the secant of the latitude.
    const double k = MercatorScale((own.Lat.Degrees() + other.Lat.Degrees()) / 2);
    const double co = ownCourse * DegToRad;
    const double ct = otherCourse * DegToRad;
    const double vxo = ownSpeed * k * std::sin(co), vyo = ownSpeed * k * std::cos(co);
    const double vxt = otherSpeed * k * std::sin(ct), vyt = otherSpeed * k * std::cos(ct);
    const double dvx = vxt - vxo;
    const double dvy = vyt - vyo;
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
    // at once: the present positions themselves, not their trip through the plane
    const GeoPoint ownCpa = hours == 0 ? own : FromPlane({o.X + vxo * hours, o.Y + vyo * hours});
    const GeoPoint otherCpa =
        hours == 0 ? other : FromPlane({t.X + vxt * hours, t.Y + vyt * hours});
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
