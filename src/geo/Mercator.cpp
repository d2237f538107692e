/*
 * Converts between degrees and the Mercator plane, and runs constant courses over the ellipsoid.
 * Northings go through the isometric latitude, which has a closed form one way and is solved by
 * iteration the other way. Latitudes are clamped short of the poles, where the projection runs to
 * infinity.
 */
#include "geo/Mercator.h"

#include "geo/Ellipsoids.h"
#include "geo/Sailings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double A = Wgs84SemiMajorAxis;
constexpr double E2 = Wgs84EccentricitySquared;
constexpr double PlaneLimit = 89.9999 * DegToRad;

double E() { return std::sqrt(E2); }

} // namespace

double IsometricLatitude(double phi)
{
    phi = std::clamp(phi, -PlaneLimit, PlaneLimit);
    const double e = E();
    const double es = e * std::sin(phi);
    return std::log(std::tan(Pi / 4 + phi / 2) * std::pow((1 - es) / (1 + es), e / 2));
}

double InverseIsometricLatitude(double psi)
{
    // beyond the limit of the forward function there is nothing to solve for
    const double top = IsometricLatitude(PlaneLimit);
    if (psi >= top)
        return PlaneLimit;
    if (psi <= -top)
        return -PlaneLimit;
    // The exact answer for a sphere, which leaves only the small effect of the flattening for the
    // Newton steps below.
    double phi = 2 * std::atan(std::exp(psi)) - Pi / 2;
    for (int i = 0; i < 21; ++i) {
        // The divisor in the step is the derivative of the isometric latitude at phi.
        const double s = std::sin(phi);
        const double step =
            (IsometricLatitude(phi) - psi) / ((1 - E2) / (std::cos(phi) * (1 - E2 * s * s)));
        phi -= step;
        // Tested after the step has been applied, so the last correction is part of the result.
        if (std::fabs(step) <= 1e-5)
            break;
    }
    return phi;
}

double LonToMercatorX(double lonDeg)
{
    // Longitude is not wrapped, so 190 degrees lies east of 180 on the plane.
    return lonDeg * DegToRad * A / MetresPerNm;
}

double LatToMercatorY(double latDeg)
{
    return IsometricLatitude(latDeg * DegToRad) * A / MetresPerNm;
}

double MercatorXToLon(double x)
{
    return x * MetresPerNm / A * RadToDeg;
}

double MercatorYToLat(double y)
{
    return InverseIsometricLatitude(y * MetresPerNm / A) * RadToDeg;
}

double MercatorScale(double latDeg)
{
    const double phi = std::clamp(latDeg * DegToRad, -PlaneLimit, PlaneLimit);
    const double s = std::sin(phi);
    // 1 at the equator and about 1.995 at 60 degrees.
    return std::sqrt(1 - E2 * s * s) / std::cos(phi);
}

double MercatorScaleLogSlope(double phi)
{
    phi = std::clamp(phi, -PlaneLimit, PlaneLimit);
    const double s = std::sin(phi);
    // The derivative of the logarithm of MercatorScale, so the two must change together. This one
    // takes radians, the other degrees.
    return std::tan(phi) - E2 * s * std::cos(phi) / (1 - E2 * s * s);
}

double MeridianRadius(double phi)
{
    const double s = std::sin(phi);
    const double w = 1 - E2 * s * s;
    return A * (1 - E2) / (w * std::sqrt(w));
}

LatLon RhumbRunOnWgs84(double latDeg, double lonDeg, double course, double metres)
{
    const double limit = MaxLatitude * DegToRad;
    const double c = course * DegToRad;
    const double north = metres * std::cos(c);
    const double east = metres * std::sin(c);
    const double phi0 = std::clamp(latDeg * DegToRad, -limit, limit);
    // the meridian arc taken on the radius of its middle
    const double mid = std::clamp(phi0 + north / (2 * MeridianRadius(phi0)), -limit, limit);
    const double radius = MeridianRadius(mid);
    const double phi = std::clamp(phi0 + north / radius, -limit, limit);
    // Measured after clamping, so a run stopped at the limit uses the latitude it really gained.
    const double dphi = phi - phi0;
    // Isometric latitude gained per radian of latitude: the change of longitude
    // is tan C times the isometric change, written so that it holds on courses
    // near east or west too, where the latitude barely moves.
    const double slope = std::fabs(dphi) > 1e-7
                             ? (IsometricLatitude(phi) - IsometricLatitude(phi0)) / dphi
                             : MercatorScale((phi + phi0) / 2 * RadToDeg) *
                                   MeridianRadius((phi + phi0) / 2) / A;
    // The northward distance cancels out of tan C times the isometric change, which leaves east *
    // slope / radius with no division by zero on course 90. The slope switches to its derivative
    // form below 1e-7 radians, about 0.6 metres, where a quotient of tiny differences would be
    // mostly rounding error.
    return {phi * RadToDeg, lonDeg + east * slope / radius * RadToDeg};
}
