#pragma once
// UTM entry: the zone list of the UTM boxes, the strict readers of a typed zone,
// northing and easting, and the waypoint the UTM dialog makes from them.
// A UTM text is checked before it is trusted: "7.465.000" is no northing, "23S"
// is band S (north of the equator, as the military grid letters go), and the
// result must lie in the band its letter names or a neighbouring one.
#include <QString>
#include <QStringList>

// "%02d%c" for every zone 1..60 and every letter 'C'..'X' (I and O too).
QStringList UtmZoneItems();
// The item selected at first: zone 23, band K.
constexpr int UtmDefaultZoneItem = 492;

// A zone text: one or two digits 1..60, an optional blank, a band letter of
// the grid (C..X without I and O, either case); nothing else.
bool ReadUtmZone(const QString& text, int& zone, char& band);
// Metres: digits with at most one "," or "." point, optionally followed by
// "m"; no sign, no thousands marks.
bool ReadUtmMetres(const QString& text, double& metres);

// The ellipsoids of the UTM dialog's box, in its order.
enum UtmEllipsoidChoice : int { UtmInternational = 0, UtmWgs84 = 1 };
QStringList UtmEllipsoidItems();

struct UtmReading {
    bool ok = false;
    double latitude = 0.0;  // WGS-84
    double longitude = 0.0; // WGS-84
    QString why;            // what is wrong when not ok
};

// Zone, northing and easting texts on an ellipsoid to a WGS-84 position: the
// International ellipsoid is that of the Corrego Alegre datum, so its result is
// shifted to WGS-84. Refused: a zone or number that does not read, an easting
// outside 100-900 km, a result outside the letter's band and its neighbours.
UtmReading ReadUtmPosition(const QString& zone, const QString& northing, const QString& easting,
                           int ellipsoid);

// The result line of the UTM dialog after a waypoint was made:
// "23K N=7465000 E=690000 -> -22.910000 -43.150000 WGS-84".
QString UtmResultLine(const QString& zone, const QString& northing, const QString& easting,
                      const UtmReading& reading, int ellipsoid);
