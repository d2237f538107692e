/*
 * Moves positions between WGS-84 and two other datums with the abridged Molodensky formulas, which
 * need no height. The two named directions look up the datum by type and call the same general
 * shift, with the ellipsoids exchanged and the offsets negated for the way back.
 */
#include "geo/Molodensky.h"

#include "geo/Ellipsoids.h"
#include "geo/Sailings.h"

#include <cmath>

namespace {

struct ShiftDatum {
    double A;
    double F;
    double Dx, Dy, Dz; // from WGS-84 to the datum
};

// For an unknown type out is not written, so callers must test the result before using it. They
// return 0 then and leave their own outputs alone.
bool DatumOfType(int type, ShiftDatum& out)
{
    switch (type) {
    case 1: out = {6378388.0, 0.003366994921004306, 206, -172, 6}; return true;
    case 2: out = {6378160.0, 0.003352891869237217, 60, 2, 41}; return true;
    default: return false;
    }
}

} // namespace

int MolodenskyShift(double latDeg, double lonDeg, double sourceA, double sourceF, double targetA,
                    double targetF, double dx, double dy, double dz, double& outLat,
                    double& outLon)
{
    const double phi = latDeg * DegToRad;
    const double lambda = lonDeg * DegToRad;
    const double a = sourceA;
    const double f = sourceF;
    const double e2 = 2 * f - f * f;
    // Target minus source, so these change sign with the direction, just as the offsets must.
    const double da = targetA - sourceA;
    const double df = targetF - sourceF;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double sinLam = std::sin(lambda);
    const double cosLam = std::cos(lambda);
    const double w = 1 - e2 * sinPhi * sinPhi;
    const double M = a * (1 - e2) / std::pow(w, 1.5);
    const double N = a / std::sqrt(w);
    // The sum is a northward shift in metres; dividing by the meridian radius M turns it into
    // radians.
    const double dphi = (-dx * sinPhi * cosLam - dy * sinPhi * sinLam + dz * cosPhi +
                         (a * df + f * da) * std::sin(2 * phi)) /
                        M;
    // The eastward shift is divided by the radius of the parallel, so the same metres give about
    // twice the change of longitude at 60 degrees as at the equator.
    const double dlam = (-dx * sinLam + dy * cosLam) / (N * cosPhi);
    outLat = (phi + dphi) * RadToDeg;
    outLon = (lambda + dlam) * RadToDeg;
    // Exactly 180 or -180 is kept as computed.
    if (outLon > 180.0 || outLon < -180.0)
        outLon = WrapLongitude(outLon);
    return 1;
}

int MolodenskyShift(GeoPoint point, double sourceA, double sourceF, double targetA, double targetF,
                    double dx, double dy, double dz, double& outLat, double& outLon)
{
    return MolodenskyShift(point.Lat.Degrees(), point.Lon.Degrees(), sourceA, sourceF, targetA,
                           targetF, dx, dy, dz, outLat, outLon);
}

int ShiftFromWgs84(double latDeg, double lonDeg, int datumType, double& outLat, double& outLon)
{
    ShiftDatum d;
    if (!DatumOfType(datumType, d))
        return 0;
    return MolodenskyShift(latDeg, lonDeg, Wgs84SemiMajorAxis, Wgs84Flattening, d.A, d.F, d.Dx,
                           d.Dy, d.Dz, outLat, outLon);
}

int ShiftToWgs84(double latDeg, double lonDeg, int datumType, double& outLat, double& outLon)
{
    ShiftDatum d;
    if (!DatumOfType(datumType, d))
        return 0;
    // Not an exact inverse of ShiftFromWgs84: the formulas are evaluated at the shifted position
    // on the other ellipsoid, so a round trip comes back close to the start but not necessarily
    // equal.
    return MolodenskyShift(latDeg, lonDeg, d.A, d.F, Wgs84SemiMajorAxis, Wgs84Flattening, -d.Dx,
                           -d.Dy, -d.Dz, outLat, outLon);
}
