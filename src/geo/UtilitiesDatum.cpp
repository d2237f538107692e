// Utilities: the three-parameter datum shift of the charts.
#include "geo/Ellipsoids.h"
#include "geo/Sailings.h"
#include "geo/Utilities.h"

#include <cmath>

// Goes through earth-centred coordinates: the position becomes x, y, z on the source ellipsoid,
// the row's offsets move it, and the sum is turned back into angles on the target ellipsoid.
// Height counts as zero. WGS 84 itself or an unknown code leaves both values as they are.
void Utilities::DatumShift(int16_t direction, double& latitude, double& longitude, int datum) const
{
    if (datum == DatumWgs84 || !IsDatumCode(datum))
        return;
    const Datum& row = DatumTable[datum];
    const DatumEllipsoid& ellipsoid = DatumEllipsoidTable[row.EllipsoidIndex];
    // Nonzero goes from WGS 84 to the datum. The table's offsets lead towards WGS 84, so this way
    // subtracts them.
    const bool toDatum = direction != 0;
    const double a = toDatum ? Wgs84SemiMajorAxis : ellipsoid.SemiMajorAxis;
    const double f = 1.0 / (toDatum ? Wgs84InverseFlattening : ellipsoid.InverseFlattening);
    const double ft = 1.0 / (toDatum ? ellipsoid.InverseFlattening : Wgs84InverseFlattening);
    const double sign = toDatum ? -1.0 : 1.0;
    const double b = a * (1 - f);
    const double e2 = 2 * f - f * f;
    const double e2t = 2 * ft - ft * ft;

    const double lat = latitude;
    const double lon = longitude;
    const double phi = lat * DegToRad;
    const double lambda = lon * DegToRad;
    const bool pole = lat == 90.0 || lat == -90.0;
    const double psi = (lat == 0.0 || pole) ? phi : std::atan(std::tan(phi) * (1 - e2));
    const double t = std::tan(psi);
    const double q = a * a * t * t + b * b;
    const double rho = a * b / std::sqrt(q);
    double x, y;
    if (lon == 90.0 || lon == -90.0) {
        x = 0;
        y = rho;
    } else {
        const double tl = std::tan(lambda);
        x = rho / std::sqrt(1 + tl * tl);
        y = std::fabs(tl) * x;
    }
    // The tangent was used without its sign, so the quadrant comes back from the longitude: at 120
    // degrees x turns negative and y stays positive.
    if (lon < -90.0 || lon > 90.0)
        x = -x;
    if (lon < 0)
        y = -y;
    const double z = lat == 90.0 ? b : lat == -90.0 ? -b : t * std::sqrt(a * a * b * b / q);

    const double xs = x + sign * row.Dx;
    const double ys = y + sign * row.Dy;
    const double zs = z + sign * row.Dz;
    const double psiS = std::atan(zs / std::hypot(xs, ys));
    latitude = std::atan(std::tan(psiS) / (1 - e2t)) * RadToDeg;
    if (xs == 0 && ys == 0)
        return; // on the axis: any longitude is the pole's; keep the one given
    // atan covers only -90 to 90, so a negative xs needs half a turn added on the side of ys.
    double lonS = std::atan(ys / xs) * RadToDeg;
    if (xs < 0)
        lonS += ys > 0 ? 180.0 : -180.0;
    longitude = lonS;
}
