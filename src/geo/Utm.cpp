/*
 * Converts positions between latitude and longitude and the UTM grid, with series for the
 * transverse Mercator projection on an ellipsoid given by its radius and squared eccentricity. On
 * the way out the longitude picks the zone, the zone its central meridian, and ProjectOn computes
 * the grid position from the distance to that meridian. On the way back the zone text supplies the
 * meridian and the hemisphere before the series is reversed. The functions that take an ellipsoid
 * id check it, look up its row and pass the work on.
 */
#include "geo/Utm.h"

#include "geo/Ellipsoids.h"
#include "geo/Sailings.h"

#include <cmath>

namespace {

// Scale on the central meridian; the inverse has to divide by the same factor.
constexpr double K0 = 0.9996;
// Added so that eastings west of the central meridian stay positive.
constexpr double FalseEasting = 500000.0;
// Added south of the equator so that northings there stay positive. The coordinates alone do not
// show it, hence the need for the hemisphere.
constexpr double FalseNorthing = 10000000.0;

// Leading digits of a zone text and the hemisphere its letter gives.
struct ZoneText {
    int Zone = 0;
    bool HasLetter = false;
    bool North = false;
};

// Accepts a number from 1 to 60, optional spaces and an optional letter, as in "31U", "31 U" or
// "31". What follows the letter is ignored.
bool ParseZone(const QString& text, ZoneText& out)
{
    int i = 0;
    int zone = 0;
    // isDigit also accepts digits of other scripts, for which subtracting '0' would give a wrong
    // number.
    while (i < text.size() && text[i].isDigit() && text[i].unicode() < 128) {
        zone = zone * 10 + (text[i].unicode() - '0');
        // Tested after each digit, so a long row of digits stops here before the number can
        // overflow.
        if (zone > 60)
            return false;
        ++i;
    }
    if (i == 0 || zone < 1)
        return false;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    out.Zone = zone;
    if (i < text.size()) {
        const ushort c = text[i].toUpper().unicode();
        if (c >= 'A' && c <= 'Z') {
            out.HasLetter = true;
            // The letter is a latitude band, not a word for the hemisphere: N and later are north,
            // so "31S" is northern too.
            out.North = c >= 'N';
        }
    }
    return true;
}

} // namespace

char UtmBandLetter(double latDeg)
{
    static const char Bands[] = "CDEFGHJKLMNPQRSTUVWX";
    if (latDeg > 80.0)
        return 'Z';
    // Written as a negation so that a latitude that is not a number also ends here and never
    // becomes an index.
    if (!(latDeg >= -80.0))
        return 'A';
    // Would give index 20, one past the last letter; the top band includes its upper edge instead.
    if (latDeg == 80.0)
        return 'X';
    const int band = static_cast<int>(std::floor((latDeg + 80.0) / 8.0));
    return Bands[band];
}

namespace {

// The grid position on the meridian lon0 of a point dLonDeg east of it.
void ProjectOn(double a, double e2, double latDeg, double dLonDeg, double& northing, double& easting)
{
    const double phi = latDeg * DegToRad;
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const double tanPhi = std::tan(phi);
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    const double ep2 = e2 / (1 - e2);
    const double N = a / std::sqrt(1 - e2 * sinPhi * sinPhi);
    const double T = tanPhi * tanPhi;
    const double C = ep2 * cosPhi * cosPhi;
    // The distance from the meridian in radians, shrunk by the cosine of the latitude. The series
    // runs in powers of it, so its accuracy falls off away from the meridian.
    const double A = cosPhi * dLonDeg * DegToRad;
    // Length of the meridian arc from the equator to this latitude.
    const double M = a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * phi -
                          (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * std::sin(2 * phi) +
                          (15 * e4 / 256 + 45 * e6 / 1024) * std::sin(4 * phi) -
                          (35 * e6 / 3072) * std::sin(6 * phi));
    const double A2 = A * A;
    const double A3 = A2 * A;
    const double A4 = A3 * A;
    const double A5 = A4 * A;
    const double A6 = A5 * A;
    easting = K0 * N *
                  (A + (1 - T + C) * A3 / 6 +
                   (5 - 18 * T + T * T + 72 * C - 58 * ep2) * A5 / 120) +
              FalseEasting;
    northing = K0 * (M + N * tanPhi *
                             (A2 / 2 + (5 - T + 9 * C + 4 * C * C) * A4 / 24 +
                              (61 - 58 * T + T * T + 600 * C - 330 * ep2) * A6 / 720));
    // The equator itself counts as north, in step with UtmBandLetter, which gives it N.
    if (latDeg < 0)
        northing += FalseNorthing;
}

} // namespace

void ToUtmOn(double a, double e2, double latDeg, double lonDeg, double& northing, double& easting,
             QString& zone)
{
    // Wrapped first, because the zone formula yields 1 to 60 only from -180 up to, but not
    // including, 180. Longitude 2.35 gives trunc(30.39) + 1 = 31, with the meridian at 3.
    const double lon = WrapLongitude(lonDeg);
    const int z = static_cast<int>(std::trunc((lon + 180.0) / 6.0)) + 1;
    const double lon0 = 6.0 * z - 183.0;
    zone = QStringLiteral("%1%2").arg(z).arg(QLatin1Char(UtmBandLetter(latDeg)));
    ProjectOn(a, e2, latDeg, lon - lon0, northing, easting);
}

// Inverse of ToUtmOn. A letter in the zone text decides the hemisphere; northWithoutLetter counts
// only if there is none. On false latDeg and lonDeg keep their values.
bool FromUtmOn(double a, double e2, double northing, double easting, const QString& zone,
               bool northWithoutLetter, double& latDeg, double& lonDeg)
{
    ZoneText zt;
    if (!ParseZone(zone, zt) || !std::isfinite(northing) || !std::isfinite(easting))
        return false;
    const bool north = zt.HasLetter ? zt.North : northWithoutLetter;
    const double y = north ? northing : northing - FalseNorthing;
    const double lon0 = 6.0 * zt.Zone - 183.0;
    const double x = easting - FalseEasting;
    const double r = std::sqrt(1 - e2);
    const double e1 = (1 - r) / (1 + r);
    const double ep2 = e2 / (1 - e2);
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    const double mu = (y / K0) / (a * (1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256));
    const double e1_2 = e1 * e1;
    const double e1_3 = e1_2 * e1;
    const double e1_4 = e1_3 * e1;
    // The latitude on the central meridian whose arc length equals the northing. The terms below
    // correct it for the distance from that meridian.
    const double phi1 = mu + (3 * e1 / 2 - 27 * e1_3 / 32) * std::sin(2 * mu) +
                        (21 * e1_2 / 16 - 55 * e1_4 / 32) * std::sin(4 * mu) +
                        (151 * e1_3 / 96) * std::sin(6 * mu);
    const double s1 = std::sin(phi1);
    const double c1 = std::cos(phi1);
    const double t1 = std::tan(phi1);
    const double w = 1 - e2 * s1 * s1;
    const double N1 = a / std::sqrt(w);
    const double T1 = t1 * t1;
    const double C1 = ep2 * c1 * c1;
    const double R1 = a * (1 - e2) / std::pow(w, 1.5);
    const double D = x / (N1 * K0);
    const double D2 = D * D;
    const double D3 = D2 * D;
    const double D4 = D3 * D;
    const double D5 = D4 * D;
    const double D6 = D5 * D;
    const double phi =
        phi1 - (N1 * t1 / R1) *
                   (D2 / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * ep2) * D4 / 24 +
                    (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * ep2 - 3 * C1 * C1) * D6 / 720);
    const double dlon = (D - (1 + 2 * T1 + C1) * D3 / 6 +
                         (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * ep2 + 24 * T1 * T1) * D5 / 120) /
                        c1;
    const double lat = phi * RadToDeg;
    // Not wrapped: a point far enough east in zone 60, whose meridian is 177, comes out above 180.
    const double lon = lon0 + dlon * RadToDeg;
    if (!std::isfinite(lat) || !std::isfinite(lon))
        return false;
    latDeg = lat;
    lonDeg = lon;
    return true;
}

bool LatLonToUtm(int ellipsoidId, double latDeg, double lonDeg, double& northing, double& easting,
                 QString& zone)
{
    if (!IsEllipsoidId(ellipsoidId))
        return false;
    const Ellipsoid& e = EllipsoidTable()[ellipsoidId];
    ToUtmOn(e.EquatorialRadius, e.EccentricitySquared, latDeg, lonDeg, northing, easting, zone);
    return true;
}

// Keeps to the given zone even if the longitude belongs to another, so points on both sides of a
// zone border can share one grid.
bool LatLonToUtmInZone(int ellipsoidId, double latDeg, double lonDeg, int zone, double& northing,
                       double& easting)
{
    if (!IsEllipsoidId(ellipsoidId) || zone < 1 || zone > 60)
        return false;
    const Ellipsoid& e = EllipsoidTable()[ellipsoidId];
    ProjectOn(e.EquatorialRadius, e.EccentricitySquared, latDeg, lonDeg - (6.0 * zone - 183.0), northing, easting);
    return std::isfinite(northing) && std::isfinite(easting);
}

bool UtmToLatLon(int ellipsoidId, double northing, double easting, const QString& zone,
                 double& latDeg, double& lonDeg)
{
    if (!IsEllipsoidId(ellipsoidId))
        return false;
    const Ellipsoid& e = EllipsoidTable()[ellipsoidId];
    // The false makes a zone without a letter southern: for "31" the false northing is subtracted.
    return FromUtmOn(e.EquatorialRadius, e.EccentricitySquared, northing, easting, zone, false,
                     latDeg, lonDeg);
}
