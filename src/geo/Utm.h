#pragma once
// Universal Transverse Mercator on a named ellipsoid (arithmetic zones of 6
// degrees, no special zones) and the latitude band letters.
#include <QString>

// 'C'..'X' in bands of 8 degrees from 80 S ('X' also holds 80 N); 'Z' north
// of 80 N and 'A' south of 80 S (a letter before 'N', so it reads back south).
char UtmBandLetter(double latDeg);

// On the ellipsoid of the named table's row (1..23); false for another id.
bool LatLonToUtm(int ellipsoidId, double latDeg, double lonDeg, double& northing, double& easting,
                 QString& zone);
// The same in the given zone (1..60), the longitude taken as it is, not
// wrapped: a point far outside the zone gives a grid position far off.
bool LatLonToUtmInZone(int ellipsoidId, double latDeg, double lonDeg, int zone, double& northing,
                       double& easting);
// Zone text: the zone number (1..60), then the band letter; a letter from 'N'
// on is north, an earlier one south, none south. False (outputs untouched) for
// an unknown ellipsoid, a text without a valid zone number, or a result that
// is not a number.
bool UtmToLatLon(int ellipsoidId, double northing, double easting, const QString& zone,
                 double& latDeg, double& lonDeg);

// The same on any ellipsoid (semi-major axis a, eccentricity squared e2).
void ToUtmOn(double a, double e2, double latDeg, double lonDeg, double& northing, double& easting,
             QString& zone);
// northWithoutLetter: the hemisphere when the zone text has no band letter.
bool FromUtmOn(double a, double e2, double northing, double easting, const QString& zone,
               bool northWithoutLetter, double& latDeg, double& lonDeg);
