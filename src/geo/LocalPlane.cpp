/*
 * Projects a WGS-84 position onto a plane by a series whose coefficients depend only on the
 * origin's latitude. The differences in angle are taken in arc seconds and slightly corrected, x
 * is found first, and y then uses the square of x to allow for the curve of the parallel.
 */
#include "geo/LocalPlane.h"

#include "geo/Ellipsoids.h"
#include "geo/Sailings.h"

#include <cmath>

namespace {

constexpr double A = Wgs84SemiMajorAxis;
constexpr double E2 = Wgs84EccentricitySquared;
constexpr double Sin1Second = 4.84813681109536e-6;

// The correction grows with the cube of the angle: 3600 seconds become about 3599.817.
double ArcSecondsCorrected(double arcSeconds)
{
    return arcSeconds * (1 - 3.9173e-12 * arcSeconds * arcSeconds);
}

} // namespace

void LocalPlaneXY(double latDeg, double lonDeg, double heightM, double originLatDeg,
                  double originLonDeg, double& x, double& y, double& azimuth)
{
    const double phi0 = originLatDeg * DegToRad;
    const double phi = latDeg * DegToRad;
    const double s0 = std::sin(phi0);
    const double c0 = std::cos(phi0);
    const double w0 = 1 - E2 * s0 * s0;
    const double N0 = A / std::sqrt(w0);
    const double M0 = A * (1 - E2) / std::sqrt(w0 * w0 * w0);
    const double N = A / std::sqrt(1 - E2 * std::sin(phi) * std::sin(phi));
    const double tan0 = std::tan(phi0);
    const double C = tan0 / (2 * M0 * N0 * Sin1Second);
    const double D = 3 * E2 * s0 * c0 * Sin1Second / (2 * std::pow(w0, 1.5));
    const double E = (1 + 3 * tan0 * tan0) / (6 * N0 * N0);
    const double dlam = ArcSecondsCorrected((lonDeg - originLonDeg) * 3600.0);
    const double dphi = ArcSecondsCorrected((latDeg - originLatDeg) * 3600.0);
    const double radius = std::sqrt(M0 * N0);
    const double scale = (radius + heightM) / radius;
    x = -dlam * std::cos(phi) * N * Sin1Second * scale;
    const double x2 = x * x;
    y = M0 * Sin1Second * (C * x2 + dphi + D * dphi * dphi + E * dphi * x2 + E * C * x2 * x2) * scale;
    // atan(x / y), with the origin itself (0 / 0) taken as azimuth 0
    azimuth = (x == 0 && y == 0) ? 0.0 : std::atan(x / y);
}
