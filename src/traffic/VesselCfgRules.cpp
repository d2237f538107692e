/*
 * Formats the own ship's values as dialog texts and reads typed texts back into the units the
 * vessel stores. VesselCfgEdit keeps the texts of VesselCfgFieldsOf from its construction as
 * opened_, against which Check and Apply decide what was changed. Apply runs Check first and
 * writes to the vessel only when no problem is found. The hull functions near the end keep no
 * state: they format, read, check and scale what they are given.
 */
#include "traffic/VesselCfgRules.h"

#include "config/Settings.h"
#include "objects/ActiveLeg.h"
#include "objects/Waypointcfg.h"
#include "platform/Numbers.h"
#include "platform/TypedEntry.h"
#include "traffic/SymbolRows.h"
#include "traffic/Vessel.h"
#include "objects/Waypoint.h"

#include <cmath>

namespace {

// Brings a finite angle into 0 up to, but not including, 360. fmod keeps the sign of its argument,
// so -10 needs 360 added and becomes 350. A tiny negative remainder plus 360 can round to exactly
// 360.0, which the last line turns into 0.
double Turned(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0)
        d += 360.0;
    return d >= 360.0 ? 0.0 : d;
}

VesselMode ModeOf(int mode)
{
    switch (mode) {
    case 1: return VesselMode::Fixed;
    case 2: return VesselMode::DeadReckoning;
    case 4: return VesselMode::Gps;
    default: return VesselMode::None;
    }
}

const QString kSecondsUnit = QStringLiteral("s");
const QString kMetresUnit = QStringLiteral("m");
// A course vector longer than a day's run is no vector on a chart.
constexpr double kMaxVectorSeconds = 86400.0;

QString CourseUnit()
{
    return QStringLiteral("° ") + Settings.CourseRefLabel.toQString();
}

FieldRule CourseRule()
{
    return NumberRule(0.0, 360.0, CourseUnit());
}

} // namespace

FieldRule SpeedFieldRule()
{
    return NumberRule(0.0, kNoLimit, Settings.SpeedUnitLabel.toQString());
}

bool TypedSpeed(const QString& text, double& knots)
{
    double v = 0.0;
    if (!ReadTypedEntry(text, v, Settings.SpeedUnitLabel.toQString()) || v < 0.0 || !(Settings.SpeedFactor > 0.0))
        return false;
    // Divides by the factor VesselCfgFieldsOf multiplies by: with a factor of 2, a typed 10 is
    // stored as 5 knots. A factor that is zero, negative or NaN has already failed above, leaving
    // knots untouched.
    knots = v / Settings.SpeedFactor;
    return true;
}

FieldRule VectorSecondsFieldRule()
{
    return NumberRule(0.0, kMaxVectorSeconds, kSecondsUnit);
}

bool TypedVectorSeconds(const QString& text, int& seconds)
{
    double v = 0.0;
    if (!ReadTypedEntry(text, v, kSecondsUnit) || v < 0.0 || v > kMaxVectorSeconds)
        return false;
    seconds = static_cast<int>(v);
    return true;
}

bool ReadChangedCoordinates(const QString& latitudeText, const QString& openedLatitude, const QString& longitudeText,
                            const QString& openedLongitude, double& latitude, double& longitude)
{
    // Works on copies, since a latitude that reads must not reach the caller when the longitude
    // then fails. A copy whose text is unchanged keeps the caller's value at full precision.
    double lat = latitude, lon = longitude;
    if (latitudeText != openedLatitude && !ReadCompactLatitude(latitudeText, lat))
        return false;
    if (longitudeText != openedLongitude && !ReadCompactLongitude(longitudeText, lon))
        return false;
    latitude = lat;
    longitude = lon;
    return true;
}

QString VesselCourseText(double trueCourse)
{
    // Rounds down before wrapping, so 359.7 shows as 359 and not as 360. A true course of 5.0 with
    // a declination of -21.5 sums to 343.5 and shows as 343. A sum that is not finite shows as
    // 000.
    const double shown = std::floor(trueCourse + Settings.MagneticDeclination + 360.0);
    const int whole = static_cast<int>(Turned(std::isfinite(shown) ? shown : 0.0));
    return QStringLiteral("%1° %2").arg(whole, 3, 10, QLatin1Char('0')).arg(Settings.CourseRefLabel.toQString());
}

bool TypedVesselCourse(const QString& text, double& trueCourse)
{
    double v = 0.0;
    if (!ReadTypedEntry(text, v, CourseUnit()))
        return false;
    // Undoes the declination of VesselCourseText but not its rounding: 343 with -21.5 gives 364.5,
    // wrapped to 4.5, where the course shown was 5.0. Apply therefore reads the text only when it
    // differs from the opened one.
    const double t = Turned(v - Settings.MagneticDeclination);
    if (!std::isfinite(t))
        return false;
    trueCourse = t;
    return true;
}

VesselModeControls VesselModeControlsOf(VesselMode mode)
{
    switch (mode) {
    case VesselMode::Fixed: return {true, false, true};
    case VesselMode::DeadReckoning: return {false, true, false};
    case VesselMode::Gps: return {false, false, true};
    case VesselMode::None: break;
    }
    return {false, false, false};
}

VesselCfgFields VesselCfgFieldsOf(const Vessel& vessel, const QStringList& symbolSections)
{
    VesselCfgFields f;
    f.name = vessel.GetName();
    f.comment = vessel.GetComment();
    f.contact = vessel.GetContact();
    double lat = 0.0, lon = 0.0;
    if (vessel.GetPositionDegrees(lat, lon)) {
        Latitude(lat).FormatCompact(f.latitude, Settings.CoordinatesDecPlaces);
        Longitude(lon).FormatCompact(f.longitude, Settings.CoordinatesDecPlaces);
    }
    f.course = VesselCourseText(vessel.GetCourse());
    f.speed = DisplayDecimalText(vessel.GetSpeed() * Settings.SpeedFactor, 2) + u' ' +
              Settings.SpeedUnitLabel.toQString();
    f.vectorSeconds = QStringLiteral("%1 s").arg(vessel.GetVectorSeconds());
    f.circle1 = WaypointDistanceText(vessel.Circle1Radius());
    f.circle2 = WaypointDistanceText(vessel.Circle2Radius());
    f.zoom = DisplayDecimalText(vessel.GetSymbolZoom(), 1);
    f.orientedSymbol = vessel.IsOrientedSymbol();
    f.protectedSymbol = vessel.IsProtectedSymbol();
    f.vectorSymbol = vessel.IsVectorSymbol();
    f.mode = ModeOf(vessel.GetPositionMode());
    // Reads as off in the modes that clear it, even while the vessel still has it on. Apply
    // compares with the vessel itself, so an OK that leaves it off then counts as a change.
    f.followWaypoint = vessel.FollowWaypoint() && !VesselModeControlsOf(f.mode).followCleared;
    // A section missing from the list gives a negative row and leaves symbolSection empty, which
    // Apply takes as a choice of the vector symbol.
    const int row = SymbolRowOf(symbolSections, vessel.GetSymbolSection());
    if (row >= 0 && !f.vectorSymbol)
        f.symbolSection = symbolSections[row];
    return f;
}

VesselCfgEdit::VesselCfgEdit(const Vessel& vessel, const QStringList& symbolSections)
    : opened_(VesselCfgFieldsOf(vessel, symbolSections))
{
}

void VesselCfgEdit::PointPicked(double latitude, double longitude, QString& latitudeText, QString& longitudeText)
{
    // The exact position and its two texts are stored together. PickedPosition accepts the numbers
    // only while both texts still match, so typing over either one goes back to reading the texts.
    picked_ = true;
    pickedLatitude_ = latitude;
    pickedLongitude_ = longitude;
    Latitude(latitude).FormatCompact(pickedLatitudeText_, Settings.CoordinatesDecPlaces);
    Longitude(longitude).FormatCompact(pickedLongitudeText_, Settings.CoordinatesDecPlaces);
    latitudeText = pickedLatitudeText_;
    longitudeText = pickedLongitudeText_;
}

void VesselCfgEdit::PointToEdit(const Vessel& vessel, const VesselCfgFields& typed, double& latitude,
                                double& longitude) const
{
    vessel.GetPositionDegrees(latitude, longitude);
    if (picked_ && typed.latitude == pickedLatitudeText_ && typed.longitude == pickedLongitudeText_) {
        latitude = pickedLatitude_;
        longitude = pickedLongitude_;
        return;
    }
    double lat = latitude, lon = longitude;
    // a position half typed (one coordinate unread) opens the editor at the vessel
    if (ReadChangedCoordinates(typed.latitude, opened_.latitude, typed.longitude, opened_.longitude, lat, lon)) {
        latitude = lat;
        longitude = lon;
    }
}

bool VesselCfgEdit::PickedPosition(const VesselCfgFields& typed) const
{
    return picked_ && typed.latitude == pickedLatitudeText_ && typed.longitude == pickedLongitudeText_;
}

FormProblem VesselCfgEdit::Check(const VesselCfgFields& typed) const
{
    using F = VesselCfgField;
    std::vector<FormField> fields;
    const auto changed = [&](F id, const char* name, const QString& text, const QString& opened, FieldRule rule) {
        AddChangedField(fields, static_cast<int>(id), QString::fromUtf8(name), text, opened, std::move(rule));
    };
    // A picked point skips the text rules because Apply takes its stored numbers and does not read
    // the texts.
    if (typed.mode == VesselMode::Fixed && !PickedPosition(typed)) {
        changed(F::Latitude, "Latitude", typed.latitude, opened_.latitude, CompactLatitudeRule());
        changed(F::Longitude, "Longitude", typed.longitude, opened_.longitude, CompactLongitudeRule());
    }
    changed(F::Course, "Rumo", typed.course, opened_.course, CourseRule());
    changed(F::Speed, "Velocidade", typed.speed, opened_.speed, SpeedFieldRule());
    changed(F::VectorSeconds, "Extensor", typed.vectorSeconds, opened_.vectorSeconds, VectorSecondsFieldRule());
    changed(F::Circle1, "Círculo 1 (raio)", typed.circle1, opened_.circle1, DistanceFieldRule());
    changed(F::Circle2, "Círculo 2 (raio)", typed.circle2, opened_.circle2, DistanceFieldRule());
    changed(F::Zoom, "fator escala", typed.zoom, opened_.zoom, PositiveRule());
    return FirstProblem(fields);
}

bool VesselCfgEdit::Apply(Vessel& vessel, const VesselCfgFields& typed, const QString& symbolsFile) const
{
    // The texts are checked before the first setter runs, so a bad zoom cannot leave a course
    // already changed.
    if (Check(typed).Failed())
        return false;
    bool changed = false;
    if (typed.mode == VesselMode::Fixed) {
        double lat = 0.0, lon = 0.0;
        bool take = false;
        if (PickedPosition(typed)) {
            lat = pickedLatitude_;
            lon = pickedLongitude_;
            take = true;
        } else if (typed.latitude != opened_.latitude || typed.longitude != opened_.longitude) {
            // Starts from the vessel's position so that a coordinate whose text was not touched is
            // written back unrounded.
            vessel.GetPositionDegrees(lat, lon);
            take = ReadChangedCoordinates(typed.latitude, opened_.latitude, typed.longitude, opened_.longitude, lat,
                                          lon);
        }
        if (take) {
            vessel.SetPosition(lat, lon, 10);
            changed = true;
        }
    }
    double v = 0.0;
    if (typed.course != opened_.course && TypedVesselCourse(typed.course, v)) {
        vessel.SetCourse(v);
        changed = true;
    }
    if (typed.speed != opened_.speed && TypedSpeed(typed.speed, v)) {
        vessel.SetSpeed(v);
        changed = true;
    }
    int seconds = 0;
    if (typed.vectorSeconds != opened_.vectorSeconds && TypedVectorSeconds(typed.vectorSeconds, seconds)) {
        vessel.SetVectorSeconds(seconds);
        changed = true;
    }
    // Compared before the setters run, which would otherwise make the values equal and hide the
    // change.
    changed = changed || typed.orientedSymbol != vessel.IsOrientedSymbol() ||
              typed.protectedSymbol != vessel.IsProtectedSymbol() || typed.followWaypoint != vessel.FollowWaypoint();
    vessel.SetOrientedSymbol(typed.orientedSymbol);
    vessel.SetProtectedSymbol(typed.protectedSymbol);
    if (typed.contact != opened_.contact) {
        vessel.SetContact(typed.contact);
        changed = true;
    }
    const auto circle = [&](const QString& text, const QString& opened, void (Vessel::*set)(double)) {
        double nm = 0.0;
        if (text != opened && TypedDistance(text, nm)) {
            (vessel.*set)(nm);
            changed = true;
        }
    };
    circle(typed.circle1, opened_.circle1, &Vessel::SetCircle1Radius);
    circle(typed.circle2, opened_.circle2, &Vessel::SetCircle2Radius);
    vessel.SetFollowWaypoint(typed.followWaypoint);
    // The vector symbol, or no chosen row, loads section ".." with no file unless the vessel
    // already has a vector symbol. Otherwise the outline is loaded when the row's first three
    // characters differ from the vessel's section, ignoring case, or when the row is not the one
    // opened.
    if (typed.vectorSymbol || typed.symbolSection.isEmpty()) {
        if (!vessel.IsVectorSymbol()) {
            vessel.LoadSymbolOutline(QStringLiteral(".."), QString());
            changed = true;
        }
    } else if (vessel.GetSymbolSection().compare(typed.symbolSection.left(3), Qt::CaseInsensitive) != 0 ||
               typed.symbolSection != opened_.symbolSection) {
        vessel.LoadSymbolOutline(typed.symbolSection, symbolsFile);
        changed = true;
    }
    // ModeOf turns an integer other than 1, 2 or 4 into None. Skipping None here lets such a
    // stored value survive OK.
    if (typed.mode != VesselMode::None) {
        changed = changed || static_cast<int>(typed.mode) != vessel.GetPositionMode();
        vessel.SetPositionMode(static_cast<int>(typed.mode));
    }
    if (typed.zoom != opened_.zoom && ReadTypedEntry(typed.zoom, v) && v > 0.0) {
        vessel.SetSymbolZoom(v);
        changed = true;
    }
    return changed;
}

QString HullMetresText(double metres)
{
    return DisplayDecimalText(metres, 2) + QStringLiteral(" m");
}

bool TypedHullSize(const QString& text, double& metres)
{
    double v = 0.0;
    if (!ReadTypedEntry(text, v, kMetresUnit))
        return false;
    metres = std::fabs(v);
    return true;
}

bool TypedHullOffset(const QString& text, double& metres)
{
    return ReadTypedEntry(text, metres, kMetresUnit);
}

FormProblem HullCheck(const QString (&typed)[4], const QString (&opened)[4], const QString (&names)[4])
{
    std::vector<FormField> fields;
    // Indexes 0 and 1 are beam and length, 2 and 3 the offsets. The arrays must keep that order,
    // because the index picks the rule and is also the field reported.
    for (int i = 0; i < 4; ++i)
        AddChangedField(fields, i, names[i], typed[i], opened[i],
                        i < 2 ? PositiveRule(kMetresUnit) : NumberRule(-kNoLimit, kNoLimit, kMetresUnit));
    return FirstProblem(fields);
}

HullPreview HullPreviewOf(int width, int height, double beam, double length, double offsetX, double offsetY)
{
    HullPreview p;
    // The negated comparisons make a NaN beam or length return the empty preview too, so the
    // divisions below have a divisor above zero.
    if (!(beam > 0.0) || !(length > 0.0) || width <= 0 || height <= 0)
        return p;
    const double w = width, h = height;
    // The length takes 60 percent of the box's height and the beam keeps its proportion to it. In
    // a box 200 by 100 with beam 5 and length 10, lp is 60 and bp 30, so the sides lie at x 45 and
    // 75 and the hull runs from y 20 to 80.
    const double lp = 0.6 * h;
    // a hull out of all proportion stays off the box rather than overflowing
    const auto clampPixel = [](double v) { return static_cast<int>(std::fmax(-1e6, std::fmin(1e6, v))); };
    const double bp = std::fmin(lp * beam / length, 1e6);
    const int xl = clampPixel(0.3 * w - bp / 2);
    const int xr = clampPixel(0.3 * w + bp / 2);
    const int xc = (xl + xr) / 2;
    const int bow = static_cast<int>(0.2 * h), shoulder = static_cast<int>(0.3 * h),
              stern = static_cast<int>(0.8 * h);
    p.outline = {{xc, bow}, {xl, shoulder}, {xl, stern}, {xr, stern}, {xr, shoulder}, {xc, bow}};
    p.centre = QPoint(xc, static_cast<int>(0.5 * h));
    // The offsets are scaled like the hull, and Y is subtracted because pixels count downwards. In
    // that same box, 1 m to starboard and 2 m forward put the antenna at (66, 38), against a hull
    // centre of (60, 50).
    const double ax = xc + bp * offsetX / beam;
    const double ay = 0.5 * h - lp * offsetY / length;
    p.antenna = QPoint(clampPixel(ax), clampPixel(ay));
    p.beamTextCentreX = xc;
    p.lengthTextLeft = xr;
    p.lengthTextRight = width;
    return p;
}

bool NavigationActive()
{
    return ActiveWaypoint != nullptr;
}
