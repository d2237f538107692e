#include "geo/Sailings.h"

#include "geo/Ellipsoids.h"

#include <algorithm>
#include <cmath>

namespace {

// Ellipsoid of the meridional parts.
constexpr double MpFlattening = 1.0 / 298.26;
constexpr double MpE2 = 2 * MpFlattening - MpFlattening * MpFlattening;
constexpr double MpE4 = MpE2 * MpE2;
constexpr double MpE6 = MpE4 * MpE2;

// Below this latitude difference (degrees) the meridional parts of the two
// latitudes differ by little more than their rounding, so the rhumb formulas
// take their limit instead of dividing by a vanishing difference.
constexpr double FlatRhumbDegrees = 1e-9;

// WGS-84 for the geodesic. Its semi-minor axis is the published value it is
// defined with, a tenth of a millimetre short of a(1 - f); kept, so that the
// positions it gives do not move.
constexpr double GeodA = Wgs84SemiMajorAxis;
constexpr double GeodB = 6356752.31414091;
constexpr double GeodF = Wgs84Flattening;

// How fast the meridional parts grow with the latitude, both in minutes: a
// small change of latitude of dphi minutes changes them by dphi times this.
double MeridionalStretch(double phi)
{
    const double s = std::sin(phi);
    const double c = std::cos(phi);
    const double s2 = s * s;
    return 1.0 / c - c * (MpE2 + MpE4 * s2 + MpE6 * s2 * s2);
}

double Courseize(double radians)
{
    double deg = radians * RadToDeg;
    if (deg < 0)
        deg += 360.0;
    if (deg >= 360.0)
        deg -= 360.0;
    return deg;
}

} // namespace

double PositiveMod(double a, double b)
{
    if (b == 0)
        return a;
    if (a >= 0)
        return a - b * std::trunc(a / b);
    return a + b * (std::trunc(-a / b) + 1);
}

double FloorMod(double a, double b)
{
    if (b == 0)
        return a;
    return a - b * std::floor(a / b);
}

double WrapLongitude(double lon)
{
    if (lon >= -180.0 && lon < 180.0)
        return lon;
    // the remainder is exact for any magnitude, where a floor of the
    // quotient loses the turns of a large value
    double w = std::remainder(lon, 360.0);
    if (w >= 180.0)
        w -= 360.0;
    return w;
}

double ShortLongitudeDifference(double dlon)
{
    if (std::fabs(dlon) > 180.0)
        return dlon > 0 ? dlon - 360.0 : dlon + 360.0;
    return dlon;
}

bool SamePoint(double lat1, double lon1, double lat2, double lon2)
{
    return std::fabs(lat1 - lat2) < SamePointDegrees && std::fabs(lon1 - lon2) < SamePointDegrees;
}

double MeridionalParts(double latDeg)
{
    const double phi = latDeg * DegToRad;
    const double s = std::sin(phi);
    const double s3 = s * s * s;
    const double s5 = s3 * s * s;
    return MinutesPerRadian *
           (std::log(std::tan(Pi / 4 + phi / 2)) - (MpE2 * s + MpE4 * s3 / 3 + MpE6 * s5 / 5));
}

double RhumbCourse(double lat1, double lon1, double lat2, double lon2)
{
    if (SamePoint(lat1, lon1, lat2, lon2))
        return 0;
    const double dlon = ShortLongitudeDifference(lon2 - lon1);
    return Courseize(std::atan2(dlon * 60.0, MeridionalParts(lat2) - MeridionalParts(lat1)));
}

double RhumbLength(double lat1, double lon1, double lat2, double lon2)
{
    if (SamePoint(lat1, lon1, lat2, lon2))
        return 0;
    const double dlon = ShortLongitudeDifference(lon2 - lon1);
    const double dlat = lat2 - lat1;
    if (dlat == 0)
        return std::fabs(dlon) * 60.0 * std::cos((lat1 + lat2) / 2 * DegToRad);
    if (std::fabs(dlat) < FlatRhumbDegrees) {
        // limit of dlat / cos C as the latitudes meet
        const double departure = dlon * 60.0 / MeridionalStretch((lat1 + lat2) / 2 * DegToRad);
        return std::hypot(dlat * 60.0, departure);
    }
    const double course =
        std::atan2(dlon * 60.0, MeridionalParts(lat2) - MeridionalParts(lat1));
    return dlat * 60.0 / std::cos(course);
}

LatLon RhumbMove(double lat, double lon, double nm, double course)
{
    if (nm == 0)
        return {lat, lon};
    const double phi1 = lat * DegToRad;
    const double c = course * DegToRad;
    const bool dueEastOrWest = course == 90.0 || course == 270.0;
    // due east or west keeps the latitude exactly, as due north keeps the longitude
    const double dlatDeg = dueEastOrWest ? 0.0 : nm / 60.0 * std::cos(c);
    // So close to east or west that the latitude moves by less than the
    // meridional parts can resolve: the course is taken as east or west (the
    // latitude kept, the departure along the parallel), so that the point
    // measures back at the distance it was made with.
    const bool flat = std::fabs(dlatDeg) < FlatRhumbDegrees;
    double lat2 = flat ? lat : lat + dlatDeg;
    if (lat2 >= 90.0)
        lat2 = MaxLatitude;
    else if (lat2 <= -90.0)
        lat2 = -MaxLatitude;
    double dlonMinutes;
    if (flat)
        dlonMinutes = nm * std::sin(c) / std::cos(phi1);
    else if (course == 0.0 || course == 360.0)
        dlonMinutes = 0;
    else
        dlonMinutes = std::tan(c) * (MeridionalParts(lat2) - MeridionalParts(lat));
    return {lat2, WrapLongitude(lon + dlonMinutes / 60.0)};
}

LatLon GeodesicMove(double lat, double lon, double nm, double course)
{
    if (nm == 0)
        return {lat, lon};
    const double s = nm * MetresPerNm;
    const double alpha1 = course * DegToRad;
    const double sinA1 = std::sin(alpha1);
    const double cosA1 = std::cos(alpha1);
    const double tanU1 = (1 - GeodF) * std::tan(lat * DegToRad);
    const double u1 = std::atan(tanU1);
    const double sinU1 = std::sin(u1);
    const double cosU1 = std::cos(u1);
    const double sigma1 = std::atan2(tanU1, cosA1);
    const double sinAlpha = cosU1 * sinA1;
    const double cos2Alpha = 1 - sinAlpha * sinAlpha;
    const double u2 = cos2Alpha * (GeodA * GeodA - GeodB * GeodB) / (GeodB * GeodB);
    const double A = 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)));
    const double B = u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)));

    const double sigma0 = s / (GeodB * A);
    double sigma = sigma0;
    double cos2SigmaM = 0;
    for (int i = 0; i < 100; ++i) {
        cos2SigmaM = std::cos(2 * sigma1 + sigma);
        const double sinS = std::sin(sigma);
        const double cosS = std::cos(sigma);
        const double c2 = cos2SigmaM * cos2SigmaM;
        const double dSigma =
            B * sinS *
            (cos2SigmaM + B / 4 *
                              (cosS * (-1 + 2 * c2) -
                               B / 6 * cos2SigmaM * (-3 + 4 * sinS * sinS) * (-3 + 4 * c2)));
        const double next = sigma0 + dSigma;
        const bool done = std::fabs(next - sigma) <= 1e-6;
        sigma = next;
        if (done)
            break;
    }
    const double sinS = std::sin(sigma);
    const double cosS = std::cos(sigma);
    const double t = sinU1 * sinS - cosU1 * cosS * cosA1;
    const double phi2 = std::atan2(sinU1 * cosS + cosU1 * sinS * cosA1,
                                   (1 - GeodF) * std::sqrt(sinAlpha * sinAlpha + t * t));
    const double lambda = std::atan2(sinS * sinA1, cosU1 * cosS - sinU1 * sinS * cosA1);
    const double C = GeodF / 16 * cos2Alpha * (4 + GeodF * (4 - 3 * cos2Alpha));
    const double L =
        lambda - (1 - C) * GeodF * sinAlpha *
                     (sigma + C * sinS * (cos2SigmaM + C * cosS * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
    return {phi2 * RadToDeg, WrapLongitude(lon + L * RadToDeg)};
}

double GreatCircleLength(double lat1, double lon1, double lat2, double lon2, bool longWay)
{
    if (SamePoint(lat1, lon1, lat2, lon2))
        return 0;
    const double phi1 = lat1 * DegToRad;
    const double phi2 = lat2 * DegToRad;
    const double dl = (lon2 - lon1) * DegToRad;
    // the arc in atan2 form: the cosine form loses the short arcs and can
    // leave the domain of acos by rounding
    const double y = std::hypot(std::cos(phi2) * std::sin(dl),
                                std::cos(phi1) * std::sin(phi2) -
                                    std::sin(phi1) * std::cos(phi2) * std::cos(dl));
    const double x = std::sin(phi1) * std::sin(phi2) + std::cos(phi1) * std::cos(phi2) * std::cos(dl);
    const double nm = std::atan2(y, x) * RadToDeg * 60.0;
    if (longWay && std::fabs(dl) > Pi)
        return 21600.0 - nm;
    return nm;
}

double GreatCircleCourse(double lat1, double lon1, double lat2, double lon2)
{
    if (SamePoint(lat1, lon1, lat2, lon2))
        return 0;
    const double phi1 = lat1 * DegToRad;
    const double phi2 = lat2 * DegToRad;
    if (std::fabs(std::cos(phi1)) < 1e-19)
        return phi1 > 0 ? 180.0 : 0.0;
    if (lon1 == lon2)
        return phi1 > phi2 ? 180.0 : 0.0;
    const double dl = (lon2 - lon1) * DegToRad;
    return Courseize(std::atan2(std::sin(dl) * std::cos(phi2),
                                std::cos(phi1) * std::sin(phi2) -
                                    std::sin(phi1) * std::cos(phi2) * std::cos(dl)));
}

LatLon GreatCircleMove(double lat, double lon, double nm, double course)
{
    const double phi1 = lat * DegToRad;
    const double tc = course * DegToRad;
    const double sigma = nm * NmToRad;
    const double sinPhi = std::clamp(std::sin(phi1) * std::cos(sigma) +
                                         std::cos(phi1) * std::sin(sigma) * std::cos(tc),
                                     -1.0, 1.0);
    const double phi = std::asin(sinPhi);
    const double dl = std::atan2(std::sin(tc) * std::sin(sigma) * std::cos(phi1),
                                 std::cos(sigma) - std::sin(phi1) * sinPhi);
    return {phi * RadToDeg, WrapLongitude(lon + dl * RadToDeg)};
}
