/*
 * Turns typed UTM texts into a WGS-84 position, or into a message for the user naming what was
 * refused. ReadUtmPosition checks zone, northing and easting in that order and stops at the first
 * failure. It then converts, converts back to compare, checks the latitude against the band
 * letter, and shifts the datum last. The readers write their outputs only on success.
 */
#include "objects/Utmposcfg.h"

#include "geo/Geopoint.h"
#include "geo/Utm.h"
#include "platform/Numbers.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

constexpr char GridBands[] = "CDEFGHJKLMNPQRSTUVWX";
constexpr int InternationalRow = 14;
constexpr int Wgs84Row = 23;
constexpr double MinEasting = 100000.0;
constexpr double MaxEasting = 900000.0;
constexpr double MaxNorthing = 10000000.0;
// The inverse series drifts far from the central meridian near the poles (up
// to 2.4 km at the grid's corners at 84 N) and gives nonsense for a grid
// position no point of the zone has (northing 50670 in band K: beyond the
// pole); a position that does not read back within this is none.
constexpr double MaxReadBackMetres = 5000.0;

int BandIndex(char band)
{
    for (int i = 0; GridBands[i]; ++i)
        if (GridBands[i] == band)
            return i;
    return -1;
}

// The band a latitude falls in, counted like the letters ('C' = 0); X runs on
// to 84 N, and south of 80 S or north of 84 N the count goes past the ends.
int LatitudeBandIndex(double latitude)
{
    // Written as a negated range so that NaN lands here too; -100 is more than one away from every
    // band index, so the neighbour test refuses it.
    if (!(latitude >= -90.0 && latitude <= 90.0))
        return -100;
    // X is 12 degrees high, not 8: without this case 82 N would count as 20, past the last letter.
    if (latitude >= 72.0 && latitude <= 84.0)
        return 19;
    return static_cast<int>(std::floor((latitude + 80.0) / 8.0));
}

} // namespace

QStringList UtmZoneItems()
{
    QStringList items;
    items.reserve(60 * 22);
    for (int zone = 1; zone <= 60; ++zone)
        for (char letter = 'C'; letter <= 'X'; ++letter)
            items << QStringLiteral("%1%2").arg(zone, 2, 10, QLatin1Char('0')).arg(QLatin1Char(letter));
    return items;
}

QStringList UtmEllipsoidItems()
{
    // The order must match UtmEllipsoidChoice, whose values index this list.
    return {QStringLiteral("International"), QStringLiteral("WGS-84")};
}

bool ReadUtmZone(const QString& text, int& zone, char& band)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    int number = 0;
    while (i < t.size() && i < 2 && t[i] >= u'0' && t[i] <= u'9') {
        number = number * 10 + (t[i].unicode() - '0');
        ++i;
    }
    if (i == 0 || number < 1 || number > 60)
        return false;
    if (i < t.size() && t[i] == u' ')
        ++i;
    // Exactly one character must be left for the band. "123K" stops after two digits with "3K"
    // left and is refused, as is "23" with no letter.
    if (i + 1 != t.size())
        return false;
    const ushort c = t[i].toUpper().unicode();
    // The range test comes before the cast, which would cut U+014A down to 0x4A and let it pass as
    // J.
    if (c > 127 || BandIndex(static_cast<char>(c)) < 0)
        return false;
    zone = number;
    band = static_cast<char>(c);
    return true;
}

bool ReadUtmMetres(const QString& text, double& metres)
{
    QString t = text.trimmed();
    // The second trim removes the blank in "690000,5 m", which then reads as 690000.5; a blank
    // between digits is still refused below.
    if (t.endsWith(u'm') || t.endsWith(u'M'))
        t = t.chopped(1).trimmed();
    int digits = 0;
    int points = 0;
    std::string bytes;
    for (const QChar c : t) {
        if (c >= u'0' && c <= u'9') {
            ++digits;
            bytes += static_cast<char>(c.unicode());
        } else if (c == u'.' || c == u',') {
            ++points;
            bytes += '.';
        } else {
            return false;
        }
    }
    double value = 0.0;
    // Two marks mean thousands grouping, so "7.465.000" fails here instead of being read as 7.465;
    // a text with no digit, such as ",", fails too.
    if (digits == 0 || points > 1 || !ParseDecimal(bytes, value))
        return false;
    metres = value;
    return true;
}

UtmReading ReadUtmPosition(const QString& zone, const QString& northing, const QString& easting,
                           int ellipsoid)
{
    UtmReading r;
    int number = 0;
    char band = 0;
    double north = 0.0, east = 0.0;
    if (!ReadUtmZone(zone, number, band)) {
        r.why = QStringLiteral("Zona UTM inválida: número da zona (1 a 60) seguido da letra da banda (C a X)");
        return r;
    }
    // No lower limit is needed, since the reader accepts no sign.
    if (!ReadUtmMetres(northing, north) || north > MaxNorthing) {
        r.why = QStringLiteral("Coordenada Norte inválida: metros, com no máximo um ponto decimal");
        return r;
    }
    if (!ReadUtmMetres(easting, east)) {
        r.why = QStringLiteral("Coordenada Este inválida: metros, com no máximo um ponto decimal");
        return r;
    }
    if (east < MinEasting || east > MaxEasting) {
        r.why = QStringLiteral("Coordenada Este fora da faixa de 100 a 900 km");
        return r;
    }
    const int row = ellipsoid == UtmInternational ? InternationalRow : Wgs84Row;
    const QString zoneText = QStringLiteral("%1%2").arg(number).arg(QLatin1Char(band));
    double lat = 0.0, lon = 0.0;
    double backNorth = 0.0, backEast = 0.0;
    // The way back is forced into the typed zone, so both positions share one grid and their
    // distance in metres means something.
    const bool converted = UtmToLatLon(row, north, east, zoneText, lat, lon) &&
                           LatLonToUtmInZone(row, lat, lon, number, backNorth, backEast) &&
                           std::hypot(backNorth - north, backEast - east) <= MaxReadBackMetres;
    // One band of tolerance lets a position near a band edge carry the neighbour's letter: K (7)
    // accepts indexes 6 to 8, latitudes from -32 up to just below -8.
    if (!converted || std::abs(LatitudeBandIndex(lat) - BandIndex(band)) > 1) {
        r.why = QStringLiteral("Posição fora da banda %1").arg(QLatin1Char(band));
        return r;
    }
    if (row == InternationalRow) {
        // The International ellipsoid is the Corrego Alegre datum's; waypoints are WGS-84.
        const GeoPoint local(lat, lon);
        local.ConvertDatum(1, 1, lat, lon);
    }
    r.ok = true;
    r.latitude = lat;
    r.longitude = lon;
    return r;
}

QString UtmResultLine(const QString& zone, const QString& northing, const QString& easting,
                      const UtmReading& reading, int ellipsoid)
{
    const QStringList names = UtmEllipsoidItems();
    const QString name = names.value(ellipsoid == UtmInternational ? 0 : 1);
    // The typed texts go in unchanged and all arguments are replaced in one pass, so a "%1" inside
    // a typed text is not taken for a marker. The position is WGS-84 for either ellipsoid; the
    // name tells which one the entry was read on.
    return QStringLiteral("%1 N=%2 E=%3 -> %4 %5 %6")
        .arg(zone, northing, easting, DisplayDecimalText(reading.latitude, 6),
             DisplayDecimalText(reading.longitude, 6), name);
}
