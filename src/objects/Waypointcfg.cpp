/*
 * Turns a waypoint into the texts of its properties dialog and the typed texts back into values.
 * WaypointCfgEdit keeps the opening texts and any point picked on the way; Refusal names the first
 * field that cannot be read, and Apply writes the fields that differ. Both compare texts rather
 * than numbers, because a text is rounded and reading it back would shift an untouched value. The
 * coordinate readers put their own checks on digits and range on top of the parser's, and the
 * field rules and problem messages all go through them.
 */
#include "objects/Waypointcfg.h"

#include "config/Settings.h"
#include "objects/ActiveLeg.h"
#include "objects/DisplayTexts.h"
#include "objects/Markslist.h"
#include "objects/Waypoint.h"
#include "platform/Numbers.h"
#include "platform/TypedEntry.h"

#include <algorithm>
#include <cmath>

WaypointCfgFields WaypointCfgFieldsOf(const WayPoint& waypoint)
{
    WaypointCfgFields f;
    f.name = waypoint.GetName();
    f.comment = waypoint.GetComment();
    double lat = 0.0, lon = 0.0;
    // Without a position both coordinate texts stay empty.
    if (waypoint.GetPositionDegrees(lat, lon)) {
        Latitude(lat).FormatCompact(f.latitude, Settings.CoordinatesDecPlaces);
        Longitude(lon).FormatCompact(f.longitude, Settings.CoordinatesDecPlaces);
    }
    f.radius = WaypointDistanceText(waypoint.ArrivalRadius());
    f.xte = WaypointDistanceText(waypoint.MaxXte());
    f.rangeShown = waypoint.IsRangeShown();
    f.symbolShown = !waypoint.IsSymbolHidden();
    f.symbolCode = waypoint.externalSymbol;
    return f;
}

QString WaypointDistanceText(double nm)
{
    return DisplayDistanceText(nm);
}

bool TypedDistance(const QString& text, double& nm)
{
    double v = 0.0;
    // The factor is display units per nautical mile, so with 1.852 a typed 1.852 gives 1. Its test
    // is negated to refuse zero and NaN before the division.
    if (!ReadTypedEntry(text, v, Settings.DistanceUnitLabel.toQString()) || v < 0.0 ||
        !(Settings.DistanceFactor > 0.0))
        return false;
    // Stored before the last check, so callers may use nm only when the result is true.
    nm = v / Settings.DistanceFactor;
    return std::isfinite(nm);
}

FieldRule DistanceFieldRule()
{
    return NumberRule(0.0, kNoLimit, Settings.DistanceUnitLabel.toQString());
}

namespace {

// Minutes, and in the degrees-minutes-seconds form seconds, below 60: the
// parser would take "2375000S" as 23° 75'.
bool SixtiesBelow60(const QString& text, int degreeDigits)
{
    // Two digits at an offset as a number, or 0 where the text is too short or holds something
    // else, so missing digits pass here and are left to the parser.
    const auto two = [&](int at) {
        return at + 1 < text.size() && text[at].isDigit() && text[at + 1].isDigit()
                   ? (text[at].digitValue() * 10 + text[at + 1].digitValue())
                   : 0;
    };
    if (two(degreeDigits) >= 60)
        return false;
    // Only format 1 has seconds in the second pair; in the others those digits may run up to 99.
    return Settings.CoordinateFormat != 1 || two(degreeDigits + 2) < 60;
}

// Within the axis: the parser would move 91°00' N to the highest latitude it
// keeps, a point thousands of miles from the one typed.
bool WithinAxis(const QString& text, int degreeDigits, int limit)
{
    int whole = 0;
    // digitValue gives -1 for a character that is no digit; it counts as 0 here.
    for (int i = 0; i < degreeDigits && i < text.size(); ++i)
        whole = whole * 10 + std::max(0, text[i].digitValue());
    // Below the limit any minutes will do. At the limit itself each later digit must be 0:
    // "9000000N" passes and "9000001N" does not.
    if (whole != limit)
        return whole < limit;
    for (qsizetype i = degreeDigits; i < text.size(); ++i)
        if (text[i].isDigit() && text[i] != u'0')
            return false;
    return true;
}

// Shared by both axes: degreeDigits is 2 for latitude and 3 for longitude, and it decides where
// the minutes start and whether the limit is 90 or 180. degrees is written only on success, so a
// caller's earlier value survives a bad text.
template <class C>
bool ReadCompact(const QString& text, double& degrees, int degreeDigits)
{
    C c;
    if (!c.Parse(text) || !SixtiesBelow60(text, degreeDigits) || !std::isfinite(c.Degrees()) ||
        !WithinAxis(text, degreeDigits, degreeDigits == 2 ? 90 : 180))
        return false;
    degrees = c.Degrees();
    return true;
}

} // namespace

bool ReadEditedPosition(const QString& openedLatitude, const QString& openedLongitude,
                        const QString& typedLatitude, const QString& typedLongitude, double& latitude,
                        double& longitude)
{
    const bool latEdited = typedLatitude != openedLatitude;
    const bool lonEdited = typedLongitude != openedLongitude;
    // Work on copies: when the latitude reads but the longitude does not, neither of the caller's
    // values may change.
    double lat = latitude, lon = longitude;
    if (!latEdited && !lonEdited)
        return false;
    if (latEdited && !ReadCompactLatitude(typedLatitude, lat))
        return false;
    if (lonEdited && !ReadCompactLongitude(typedLongitude, lon))
        return false;
    latitude = lat;
    longitude = lon;
    return true;
}

bool ReadCompactLatitude(const QString& text, double& degrees)
{
    return ReadCompact<Latitude>(text, degrees, 2);
}

bool ReadCompactLongitude(const QString& text, double& degrees)
{
    return ReadCompact<Longitude>(text, degrees, 3);
}

QString CompactLatitudeProblem(const QString& text)
{
    double unused = 0.0;
    return ReadCompactLatitude(text, unused)
               ? QString()
               : QStringLiteral("Latitude inválida: de 0 a 90 graus, minutos abaixo de 60, N ou S.");
}

QString CompactLongitudeProblem(const QString& text)
{
    double unused = 0.0;
    return ReadCompactLongitude(text, unused)
               ? QString()
               : QStringLiteral("Longitude inválida: de 0 a 180 graus, minutos abaixo de 60, E ou W.");
}

FieldRule CompactLatitudeRule()
{
    // The first text goes unused, since the message already names its axis.
    return [](const QString&, const QString& text) { return CompactLatitudeProblem(text); };
}

FieldRule CompactLongitudeRule()
{
    return [](const QString&, const QString& text) { return CompactLongitudeProblem(text); };
}

WaypointCfgEdit::WaypointCfgEdit(const WayPoint* waypoint)
{
    if (waypoint)
        opened_ = WaypointCfgFieldsOf(*waypoint);
}

void WaypointCfgEdit::PointPicked(double latitude, double longitude, QString& latitudeText, QString& longitudeText)
{
    // A later pick replaces the earlier one. The texts are kept next to the exact values because
    // Apply and Refusal recognise an unedited pick by its text.
    picked_ = true;
    pickedLatitude_ = latitude;
    pickedLongitude_ = longitude;
    Latitude(latitude).FormatCompact(pickedLatitudeText_, Settings.CoordinatesDecPlaces);
    Longitude(longitude).FormatCompact(pickedLongitudeText_, Settings.CoordinatesDecPlaces);
    latitudeText = pickedLatitudeText_;
    longitudeText = pickedLongitudeText_;
}

bool WaypointCfgEdit::Apply(WayPoint& waypoint, const WaypointCfgFields& typed) const
{
    bool changed = false;
    double lat = 0.0, lon = 0.0;
    if (waypoint.GetPositionDegrees(lat, lon)) {
        // each coordinate from what the dialog holds for it: the point editor's
        // value while its text stands, a retyped text, or the waypoint's own
        const auto take = [&](const QString& text, const QString& opened, const QString& pickedText,
                              double pickedValue, bool (*read)(const QString&, double&), double& value) {
            // The pick is tested before the opening text: a point picked so close by that both
            // round to the same text still moves the waypoint to the exact value.
            if (picked_ && text == pickedText) {
                value = pickedValue;
                return true;
            }
            if (text == opened)
                return true;
            return read(text, value);
        };
        double newLat = lat, newLon = lon;
        // Both coordinates must read before either is set, so one bad text cannot leave the
        // waypoint half moved.
        if (take(typed.latitude, opened_.latitude, pickedLatitudeText_, pickedLatitude_, ReadCompactLatitude,
                 newLat) &&
            take(typed.longitude, opened_.longitude, pickedLongitudeText_, pickedLongitude_,
                 ReadCompactLongitude, newLon)) {
            // An exact comparison works because an untouched coordinate is still the very value
            // read above; its setter is then not called.
            if (newLat != lat) {
                waypoint.SetLatitude(newLat);
                changed = true;
            }
            if (newLon != lon) {
                waypoint.SetLongitude(newLon);
                changed = true;
            }
        }
    }
    // Compared after TypedObjectName, so typing only characters that it drops does not count as a
    // change.
    const QString name = TypedObjectName(typed.name);
    if (name != opened_.name) {
        waypoint.SetName(name);
        changed = true;
    }
    if (typed.comment != opened_.comment) {
        waypoint.SetComment(typed.comment);
        changed = true;
    }
    double nm = 0.0;
    if (typed.radius != opened_.radius && TypedDistance(typed.radius, nm)) {
        waypoint.SetArrivalRadius(nm);
        changed = true;
    }
    if (typed.xte != opened_.xte && TypedDistance(typed.xte, nm)) {
        waypoint.SetMaxXte(nm);
        changed = true;
    }
    // Must come before the three setters below, which would make both sides equal. symbolShown and
    // IsSymbolHidden are opposites, so being equal means the choice changed.
    changed = changed || typed.rangeShown != waypoint.IsRangeShown() ||
              typed.symbolShown == waypoint.IsSymbolHidden() || typed.symbolCode != waypoint.externalSymbol;
    waypoint.SetRangeShown(typed.rangeShown);
    waypoint.SetSymbolHidden(!typed.symbolShown);
    waypoint.externalSymbol = typed.symbolCode;
    return changed;
}

QString WaypointNameProblem(const QString& typed)
{
    // Trimmed only for the test; the name that gets stored is not trimmed here.
    return TypedObjectName(typed).trimmed().isEmpty() ? QStringLiteral("Dê um nome ao waypoint.") : QString();
}

// Follows the same tests as Apply, so a text that Apply would not read is not refused either.
// Checks run in the order name, latitude, longitude, radius, XTE, and the first problem is the one
// reported.
QString WaypointCfgEdit::Refusal(const WaypointCfgFields& typed) const
{
    if (QString why = WaypointNameProblem(typed.name); !why.isEmpty())
        return why;
    // A picked or untouched text is not parsed. This lets a waypoint without a position, whose
    // coordinate texts open empty, still have its name changed.
    if (!(picked_ && typed.latitude == pickedLatitudeText_) && typed.latitude != opened_.latitude)
        if (QString why = CompactLatitudeProblem(typed.latitude); !why.isEmpty())
            return why;
    if (!(picked_ && typed.longitude == pickedLongitudeText_) && typed.longitude != opened_.longitude)
        if (QString why = CompactLongitudeProblem(typed.longitude); !why.isEmpty())
            return why;
    double nm = 0.0;
    if (typed.radius != opened_.radius && !TypedDistance(typed.radius, nm))
        return TypedEntryProblem(QStringLiteral("Raio"), typed.radius);
    if (typed.xte != opened_.xte && !TypedDistance(typed.xte, nm))
        return TypedEntryProblem(QStringLiteral("XTE"), typed.xte);
    return QString();
}

QString WaypointNavCaption(bool destination)
{
    return destination ? QStringLiteral("Cancelar navegação") : QStringLiteral("Navegar para");
}
