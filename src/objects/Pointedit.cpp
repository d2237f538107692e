/*
 * Keeps one WGS-84 point and the texts that show it in four notations. A reader compares the given
 * texts with Texts, parses what differs, stores the point, records the typed texts and rewrites
 * the other notations through WriteAllBut. Nudge and Pick go through ReadMasks, while Displace
 * moves the point directly. Texts is thus both what is shown and the mark of what has been read,
 * so the caller sets the point and calls WriteAll or SetDatum before any reader. FillPicks must
 * come before Pick, and Unread compares the fields with Texts without changing the model.
 */
#include "objects/Pointedit.h"

#include "config/Settings.h"
#include "geo/Geopoint.h"
#include "objects/Utmposcfg.h"
#include "objects/Waypoint.h"
#include "objects/Waypointcfg.h"
#include "platform/TypedEntry.h"
#include "platform/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {

// Compares addresses and never looks into waypoint, so it can be asked about one that has been
// deleted.
bool Listed(LinkedList<WayPoint>& waypoints, const WayPoint* waypoint)
{
    for (int i = 0; i < waypoints.Count(); ++i)
        if (waypoints.GetAt(i) == waypoint)
            return true;
    return false;
}

// Degrees, minutes and the seconds field with its hemisphere letter; the
// letter decides the sign, since the value before the edit cannot (0 has none).
bool ReadDmsCoordinate(const QString& deg, const QString& min, const QString& rest, bool latitude,
                       double& value)
{
    // the rest as shown: seconds, their mark, the hemisphere's letter ("36.000''S")
    const QString trimmed = rest.trimmed();
    // back() below needs at least one character.
    if (trimmed.isEmpty())
        return false;
    const QChar letter = trimmed.back().toUpper();
    QString seconds = trimmed.chopped(1).trimmed();
    // The mark is optional and at most one is removed: "36.000''S" has lost its letter by now and
    // becomes "36.000".
    for (const QString& mark : {QStringLiteral("''"), QStringLiteral("\""), QStringLiteral("″")})
        if (seconds.endsWith(mark)) {
            seconds.chop(mark.size());
            break;
        }
    double d = 0.0, m = 0.0, s = 0.0;
    // A minus sign is refused in all three fields, because the hemisphere letter alone gives the
    // sign.
    if (!ReadTypedEntry(deg, d) || !ReadTypedEntry(min, m) || !ReadTypedEntry(seconds, s) || d < 0.0 || m < 0.0 ||
        s < 0.0)
        return false;
    const double limit = latitude ? 90.0 : 180.0;
    // The sum is tested, not just the degrees: 90 0 0 passes as a latitude, 90 0 1 does not.
    if (m >= 60.0 || s >= 60.0 || d + m / 60.0 + s / 3600.0 > limit)
        return false;
    const QChar positive = latitude ? u'N' : u'E';
    const QChar negative = latitude ? u'S' : u'W';
    if (letter != positive && letter != negative)
        return false;
    // 23, 30 and "36.000''S" give 23 + 0.5 + 0.01 = 23.51, stored as -23.51.
    const double magnitude = d + m / 60.0 + s / 3600.0;
    value = letter == negative ? -magnitude : magnitude;
    return true;
}

bool ReadDecimalDegrees(const QString& text, double limit, double& value)
{
    double read = 0.0;
    // The limit itself is allowed, and value changes only on success.
    if (!ReadTypedEntry(text, read) || std::fabs(read) > limit)
        return false;
    value = read;
    return true;
}

const QString kDistanceField = QStringLiteral("Dist.");
const QString kBearingField = QStringLiteral("Rumo");
const QString kDistanceUnit = QStringLiteral("M");
const QString kBearingUnit = QStringLiteral("T");

const QString kLatitudeProblem = QStringLiteral("Latitude inválida: de 0 a 90 graus, minutos e segundos abaixo de 60, N ou S.");
const QString kLongitudeProblem = QStringLiteral("Longitude inválida: de 0 a 180 graus, minutos e segundos abaixo de 60, E ou W.");

} // namespace

bool ReadEditorCompact(const QString& text, bool latitude, double& degrees)
{
    return latitude ? ReadCompactLatitude(text, degrees) : ReadCompactLongitude(text, degrees);
}

QStringList PointEditModel::DatumItems() const
{
    // The order follows PointEditDatum: the index of an item is its datum value.
    return {QStringLiteral("WGS84"), QStringLiteral("Corrego Alegre")};
}

void PointEditModel::SetDatum(int datum)
{
    // Any value but Corrego Alegre falls back to WGS-84. The point does not move; the texts are
    // written again for the new datum.
    datum_ = datum == PointDatumCorregoAlegre ? PointDatumCorregoAlegre : PointDatumWgs84;
    WriteAll();
}

void PointEditModel::ShownPosition(double& latitude, double& longitude) const
{
    latitude = PointLatitude;
    longitude = PointLongitude;
    // Here the first argument 0 leads from the stored point to the shown datum; Store passes 1 for
    // the way back. The two calls must stay opposite, or each reading would shift the point.
    if (datum_ == PointDatumCorregoAlegre)
        GeoPoint(PointLatitude, PointLongitude).ConvertDatum(0, 1, latitude, longitude);
}

void PointEditModel::Store(double shownLatitude, double shownLongitude, bool keepLatitude, bool keepLongitude)
{
    // The conversion takes both coordinates together and gives both anew, so the keep flags count
    // only in WGS-84.
    if (datum_ == PointDatumCorregoAlegre) {
        double lat = shownLatitude, lon = shownLongitude;
        GeoPoint(shownLatitude, shownLongitude).ConvertDatum(1, 1, lat, lon);
        PointLatitude = lat;
        PointLongitude = lon;
        return;
    }
    // A half that was not typed keeps its stored double instead of a value that has been through a
    // text.
    if (!keepLatitude)
        PointLatitude = shownLatitude;
    if (!keepLongitude)
        PointLongitude = shownLongitude;
}

void PointEditModel::WriteAll()
{
    WriteAllBut(ShownNone);
}

void PointEditModel::WriteAllBut(Representation kept)
{
    // The notation just typed is skipped so that the user's own wording is not reformatted. The
    // displacement is reset in every case, which Displace has to allow for.
    if (kept != ShownMasks)
        WriteMasks();
    if (kept != ShownDecimal)
        WriteDecimal();
    if (kept != ShownDms)
        WriteDms();
    if (kept != ShownUtm)
        WriteUtm();
    ResetDisplacement();
}

void PointEditModel::WriteMasks()
{
    double lat = 0.0, lon = 0.0;
    ShownPosition(lat, lon);
    // Nudge takes its step from the same setting, so one step equals the last digit shown here.
    const int decimals = CoordinateDecimals(Settings);
    Latitude(lat).FormatCompact(Texts.latMask, decimals);
    Longitude(lon).FormatCompact(Texts.lonMask, decimals);
}

void PointEditModel::WriteDecimal()
{
    double lat = 0.0, lon = 0.0;
    ShownPosition(lat, lon);
    Texts.latDecimal = DisplayDecimalText(lat, 6);
    Texts.lonDecimal = DisplayDecimalText(lon, 6);
}

void PointEditModel::WriteDms()
{
    double lat = 0.0, lon = 0.0;
    ShownPosition(lat, lon);
    const int decimals = CoordinateDecimals(Settings);
    const QString latText = DisplayDecimalPoint(Latitude(lat).FormatDMS(decimals));
    const QString lonText = DisplayDecimalPoint(Longitude(lon).FormatDMS(decimals));
    // The cuts rely on fixed columns: two digits of latitude degrees or three of longitude, one
    // separator, two digits of minutes, one separator, then seconds with mark and letter. A change
    // in the width of FormatDMS's output needs new offsets here.
    Texts.latDeg = latText.mid(0, 2);
    Texts.latMin = latText.mid(3, 2);
    Texts.latRest = latText.mid(6);
    Texts.lonDeg = lonText.mid(0, 3);
    Texts.lonMin = lonText.mid(4, 2);
    Texts.lonRest = lonText.mid(7);
}

void PointEditModel::WriteUtm()
{
    double northing = 0.0, easting = 0.0;
    QString zone;
    // Taken from the point itself and not from ShownPosition, to agree with ReadUtm, which stores
    // its result without a datum conversion.
    GeoPoint(PointLatitude, PointLongitude).ToUtm(northing, easting, zone);
    Texts.utmZone = zone;
    Texts.utmNorth = DisplayDecimalText(northing, 6) + QStringLiteral(" m");
    Texts.utmEast = DisplayDecimalText(easting, 6) + QStringLiteral(" m");
}

void PointEditModel::ResetDisplacement()
{
    Texts.distance = DisplayDecimalText(0.0, 3);
    Texts.bearing = QStringLiteral("000");
}

bool PointEditModel::ReadMasks(const QString& latText, const QString& lonText)
{
    const bool latTyped = latText != Texts.latMask;
    const bool lonTyped = lonText != Texts.lonMask;
    // False here means nothing new, while false further down means a text was refused; callers
    // that need the reason ask Unread.
    if (!latTyped && !lonTyped)
        return false;
    double shownLat = 0.0, shownLon = 0.0;
    ShownPosition(shownLat, shownLon);
    // A half that was not typed enters as the shown position, because Store needs a full pair in
    // one datum to convert. Parsing into these locals also means that a good latitude beside a bad
    // longitude changes nothing.
    double lat = shownLat, lon = shownLon;
    if ((latTyped && !ReadEditorCompact(latText, true, lat)) || (lonTyped && !ReadEditorCompact(lonText, false, lon)))
        return false;
    Store(lat, lon, !latTyped, !lonTyped);
    // Recorded as typed, so the same texts given again are seen as already read. This has to
    // precede nothing but the next comparison, since WriteAllBut leaves the masks alone.
    Texts.latMask = latText;
    Texts.lonMask = lonText;
    WriteAllBut(ShownMasks);
    return true;
}

bool PointEditModel::ReadDecimal(const QString& latText, const QString& lonText)
{
    const bool latTyped = latText != Texts.latDecimal;
    const bool lonTyped = lonText != Texts.lonDecimal;
    if (!latTyped && !lonTyped)
        return false;
    double lat = 0.0, lon = 0.0;
    ShownPosition(lat, lon);
    if ((latTyped && !ReadDecimalDegrees(latText, 90.0, lat)) || (lonTyped && !ReadDecimalDegrees(lonText, 180.0, lon)))
        return false;
    // With the point at -23.5000004 the field shows six decimals, -23.500000. Typing only a
    // longitude in WGS-84 keeps the latitude's further digits, because its text is never parsed.
    Store(lat, lon, !latTyped, !lonTyped);
    Texts.latDecimal = latText;
    Texts.lonDecimal = lonText;
    WriteAllBut(ShownDecimal);
    return true;
}

bool PointEditModel::ReadDms(const QString& latDeg, const QString& latMin, const QString& latRest,
                             const QString& lonDeg, const QString& lonMin, const QString& lonRest)
{
    // The three fields form one coordinate: a change in any of them reads all three again, with
    // the hemisphere letter from the last.
    const bool latTyped = latDeg != Texts.latDeg || latMin != Texts.latMin || latRest != Texts.latRest;
    const bool lonTyped = lonDeg != Texts.lonDeg || lonMin != Texts.lonMin || lonRest != Texts.lonRest;
    if (!latTyped && !lonTyped)
        return false;
    double lat = 0.0, lon = 0.0;
    ShownPosition(lat, lon);
    if ((latTyped && !ReadDmsCoordinate(latDeg, latMin, latRest, true, lat)) ||
        (lonTyped && !ReadDmsCoordinate(lonDeg, lonMin, lonRest, false, lon)))
        return false;
    Store(Latitude(lat).Degrees(), Longitude(lon).Degrees(), !latTyped, !lonTyped);
    Texts.latDeg = latDeg;
    Texts.latMin = latMin;
    Texts.latRest = latRest;
    Texts.lonDeg = lonDeg;
    Texts.lonMin = lonMin;
    Texts.lonRest = lonRest;
    WriteAllBut(ShownDms);
    return true;
}

bool PointEditModel::ReadUtm(const QString& zone, const QString& northing, const QString& easting)
{
    // Zone, northing and easting give a position only together, so one changed field reads all
    // three and replaces both coordinates.
    if (zone == Texts.utmZone && northing == Texts.utmNorth && easting == Texts.utmEast)
        return false;
    const UtmReading reading = ReadUtmPosition(zone, northing, easting, UtmWgs84);
    if (!reading.ok)
        return false;
    // The UTM fields are WGS-84 whatever datum the others show.
    PointLatitude = reading.latitude;
    PointLongitude = reading.longitude;
    Texts.utmZone = zone;
    Texts.utmNorth = northing;
    Texts.utmEast = easting;
    WriteAllBut(ShownUtm);
    return true;
}

namespace {

// The displacement as the fields hold it; the unit labels beside them may be typed too.
bool ReadDisplacement(const QString& distance, const QString& bearing, double& nm, double& course)
{
    // May leave nm or course changed when it returns false, so callers pass locals. The limits
    // must match those of DisplacementProblem; 0 and 360 are both accepted.
    return ReadTypedEntry(distance, nm, kDistanceUnit) && nm >= 0.0 && ReadTypedEntry(bearing, course, kBearingUnit)
           && course >= 0.0 && course <= 360.0;
}

} // namespace

QString PointEditModel::DisplacementProblem(const QString& distance, const QString& bearing)
{
    double value = 0.0;
    // Goes through the conditions of ReadDisplacement one at a time and in the same order, so the
    // first fault is the one named.
    if (!ReadTypedEntry(distance, value, kDistanceUnit))
        return TypedEntryProblem(kDistanceField, distance);
    if (value < 0.0)
        return QStringLiteral("%1: a distância não pode ser negativa.").arg(kDistanceField);
    if (!ReadTypedEntry(bearing, value, kBearingUnit))
        return TypedEntryProblem(kBearingField, bearing);
    if (value < 0.0 || value > 360.0)
        return TypedRangeProblem(kBearingField, bearing, 0, 360);
    return QString();
}

bool PointEditModel::Displace(const QString& distance, const QString& bearing)
{
    double nm = 0.0, course = 0.0;
    if (!ReadDisplacement(distance, bearing, nm, course))
        return false;
    GeoPoint point(PointLatitude, PointLongitude);
    point.RhumbDestination(nm, course);
    PointLatitude = point.Lat.Degrees();
    PointLongitude = point.Lon.Degrees();
    // Resets the displacement fields, so the typed texts are put back after it. Being equal to
    // Texts again, they are not reported by Unread as a move still to be made.
    WriteAllBut(ShownNone);
    Texts.distance = distance;
    Texts.bearing = bearing;
    return true;
}

bool PointEditModel::Nudge(bool latitude, bool up)
{
    // Starts from the mask text, not from the point, so digits beyond those shown are dropped and
    // the step lands on a displayed value.
    const QString text = latitude ? Texts.latMask : Texts.lonMask;
    double value = 0.0;
    if (!ReadEditorCompact(text, latitude, value))
        return false;
    const int decimals = CoordinateDecimals(Settings);
    // The step is in minutes: with 3 decimals it is 0.001 up or -0.001 down.
    const double step = std::pow(10.0, -decimals) * (up ? 1.0 : -1.0);
    QString moved;
    if (latitude) {
        Latitude l(value);
        l.AddMinutes(step, false);
        l.FormatCompact(moved, decimals);
        // Handing back the other mask as shown makes ReadMasks treat that axis as not typed.
        return ReadMasks(moved, Texts.lonMask);
    }
    Longitude l(value);
    l.AddMinutes(step, false);
    l.FormatCompact(moved, decimals);
    return ReadMasks(Texts.latMask, moved);
}

void PointEditModel::FillPicks(LinkedList<WayPoint>& waypoints)
{
    std::vector<WayPoint*> sorted;
    for (int i = 0; i < waypoints.Count(); ++i)
        if (WayPoint* w = waypoints.GetAt(i))
            sorted.push_back(w);
    // The stable sort keeps list order among names that differ only in case or not at all.
    std::stable_sort(sorted.begin(), sorted.end(), [](const WayPoint* a, const WayPoint* b) {
        return a->GetName().compare(b->GetName(), Qt::CaseInsensitive) < 0;
    });
    // Entry 0 is null here and an empty name below. Both lists must keep the same order, since
    // Pick uses the box's index on picks_. The pointers are borrowed and can outlive their
    // waypoints.
    picks_.assign(1, nullptr);
    picks_.insert(picks_.end(), sorted.begin(), sorted.end());
    pickNames_ = QStringList{QString()};
    for (const WayPoint* w : sorted)
        pickNames_ << w->GetName();
}

bool PointEditModel::Pick(int entry, LinkedList<WayPoint>& waypoints)
{
    if (entry <= 0 || entry >= static_cast<int>(picks_.size()))
        return false;
    WayPoint* waypoint = picks_[static_cast<size_t>(entry)];
    // Must come before any use of the pointer, as the waypoint may have been deleted since
    // FillPicks.
    if (!Listed(waypoints, waypoint)) {
        // Clearing the slot instead of erasing it keeps the later entries in line with pickNames_.
        picks_[static_cast<size_t>(entry)] = nullptr;
        return false;
    }
    double lat = 0.0, lon = 0.0;
    if (!waypoint->GetPositionDegrees(lat, lon))
        return false;
    // The masks are read in the shown datum, so the waypoint's position is converted first; Store
    // converts it back.
    if (datum_ == PointDatumCorregoAlegre)
        GeoPoint(lat, lon).ConvertDatum(0, 1, lat, lon);
    const int decimals = CoordinateDecimals(Settings);
    QString latText, lonText;
    Latitude(lat).FormatCompact(latText, decimals);
    Longitude(lon).FormatCompact(lonText, decimals);
    // Read back like typed text, so the point is what the masks hold; forget the
    // shown texts first so that both are read even when one matches.
    Texts.latMask.clear();
    Texts.lonMask.clear();
    return ReadMasks(latText, lonText);
}

QString PointEditModel::Unread(const PointEditTexts& typed) const
{
    // The masks first: the compact text is what the waypoint dialogs show.
    if (typed.latMask != Texts.latMask)
        if (QString why = CompactLatitudeProblem(typed.latMask); !why.isEmpty())
            return why;
    if (typed.lonMask != Texts.lonMask)
        if (QString why = CompactLongitudeProblem(typed.lonMask); !why.isEmpty())
            return why;
    // Receives values that are thrown away: the parsers run here just to learn whether a changed
    // text reads.
    double unused = 0.0;
    if (typed.latDecimal != Texts.latDecimal && !ReadDecimalDegrees(typed.latDecimal, 90.0, unused))
        return QStringLiteral("Latitude inválida: graus decimais de -90 a 90.");
    if (typed.lonDecimal != Texts.lonDecimal && !ReadDecimalDegrees(typed.lonDecimal, 180.0, unused))
        return QStringLiteral("Longitude inválida: graus decimais de -180 a 180.");
    if ((typed.latDeg != Texts.latDeg || typed.latMin != Texts.latMin || typed.latRest != Texts.latRest) &&
        !ReadDmsCoordinate(typed.latDeg, typed.latMin, typed.latRest, true, unused))
        return kLatitudeProblem;
    if ((typed.lonDeg != Texts.lonDeg || typed.lonMin != Texts.lonMin || typed.lonRest != Texts.lonRest) &&
        !ReadDmsCoordinate(typed.lonDeg, typed.lonMin, typed.lonRest, false, unused))
        return kLongitudeProblem;
    if (typed.utmZone != Texts.utmZone || typed.utmNorth != Texts.utmNorth || typed.utmEast != Texts.utmEast) {
        const UtmReading reading = ReadUtmPosition(typed.utmZone, typed.utmNorth, typed.utmEast, UtmWgs84);
        // UTM texts that read well but differ from Texts are still reported, because the point
        // does not hold them yet.
        return reading.ok ? QStringLiteral("Posição UTM não aplicada: confira a zona e as coordenadas.") : reading.why;
    }
    // A displacement typed but not applied would be lost without a word.
    if (typed.distance != Texts.distance || typed.bearing != Texts.bearing) {
        if (QString why = DisplacementProblem(typed.distance, typed.bearing); !why.isEmpty())
            return why;
        double nm = 0.0, course = 0.0;
        // A new bearing with distance 0 would move nothing, so it passes; 2 miles not yet applied
        // does not.
        if (ReadDisplacement(typed.distance, typed.bearing, nm, course) && nm > 0.0)
            return QStringLiteral("Deslocamento não aplicado: pressione \"Deslocar\" ou volte a distância a zero.");
    }
    return QString();
}
