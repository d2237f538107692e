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

bool TypedCount(const QString& text, int& value)
{
    double v = 0.0;
    if (!ReadTypedEntry(text, v, kSecondsUnit) || std::fabs(v) >= 2e9)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

bool ReadChangedCoordinates(const QString& latitudeText, const QString& openedLatitude, const QString& longitudeText,
                            const QString& openedLongitude, double& latitude, double& longitude)
{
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
    const double shown = std::floor(trueCourse + Settings.MagneticDeclination + 360.0);
    const int whole = static_cast<int>(Turned(std::isfinite(shown) ? shown : 0.0));
    return QStringLiteral("%1° %2").arg(whole, 3, 10, QLatin1Char('0')).arg(Settings.CourseRefLabel.toQString());
}

bool TypedVesselCourse(const QString& text, double& trueCourse)
{
    double v = 0.0;
    if (!ReadTypedEntry(text, v, QStringLiteral("° ") + Settings.CourseRefLabel.toQString()))
        return false;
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
    f.followWaypoint = vessel.FollowWaypoint() && !VesselModeControlsOf(f.mode).followCleared;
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

bool VesselCfgEdit::Apply(Vessel& vessel, const VesselCfgFields& typed, const QString& symbolsFile,
                          QStringList* rejected) const
{
    bool changed = false;
    const auto reject = [&](const char* what) {
        if (rejected)
            rejected->append(QString::fromUtf8(what));
    };
    if (typed.mode == VesselMode::Fixed) {
        double lat = 0.0, lon = 0.0;
        bool take = false;
        if (picked_ && typed.latitude == pickedLatitudeText_ && typed.longitude == pickedLongitudeText_) {
            lat = pickedLatitude_;
            lon = pickedLongitude_;
            take = true;
        } else if (typed.latitude != opened_.latitude || typed.longitude != opened_.longitude) {
            vessel.GetPositionDegrees(lat, lon);
            take = ReadChangedCoordinates(typed.latitude, opened_.latitude, typed.longitude, opened_.longitude, lat,
                                          lon);
            if (!take)
                reject("Posição");
        }
        if (take) {
            vessel.SetPosition(lat, lon, 10);
            changed = true;
        }
    }
    double v = 0.0;
    if (typed.course != opened_.course) {
        if (TypedVesselCourse(typed.course, v)) {
            vessel.SetCourse(v);
            changed = true;
        } else {
            reject("Rumo");
        }
    }
    if (typed.speed != opened_.speed) {
        if (ReadTypedEntry(typed.speed, v, Settings.SpeedUnitLabel.toQString()) && Settings.SpeedFactor > 0.0) {
            vessel.SetSpeed(v / Settings.SpeedFactor);
            changed = true;
        } else {
            reject("Velocidade");
        }
    }
    if (typed.vectorSeconds != opened_.vectorSeconds) {
        int seconds = 0;
        if (TypedCount(typed.vectorSeconds, seconds)) {
            vessel.SetVectorSeconds(seconds);
            changed = true;
        } else {
            reject("Extensor");
        }
    }
    changed = changed || typed.orientedSymbol != vessel.IsOrientedSymbol() ||
              typed.protectedSymbol != vessel.IsProtectedSymbol() || typed.followWaypoint != vessel.FollowWaypoint();
    vessel.SetOrientedSymbol(typed.orientedSymbol);
    vessel.SetProtectedSymbol(typed.protectedSymbol);
    if (typed.contact != opened_.contact) {
        vessel.SetContact(typed.contact);
        changed = true;
    }
    const auto circle = [&](const QString& text, const QString& opened, void (Vessel::*set)(double),
                            const char* what) {
        if (text == opened)
            return;
        double nm = 0.0;
        if (TypedDistance(text, nm)) {
            (vessel.*set)(nm);
            changed = true;
        } else {
            reject(what);
        }
    };
    circle(typed.circle1, opened_.circle1, &Vessel::SetCircle1Radius, "Círculo 1");
    circle(typed.circle2, opened_.circle2, &Vessel::SetCircle2Radius, "Círculo 2");
    vessel.SetFollowWaypoint(typed.followWaypoint);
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
    if (typed.mode != VesselMode::None) {
        changed = changed || static_cast<int>(typed.mode) != vessel.GetPositionMode();
        vessel.SetPositionMode(static_cast<int>(typed.mode));
    }
    if (typed.zoom != opened_.zoom) {
        if (ReadTypedEntry(typed.zoom, v) && v > 0.0) {
            vessel.SetSymbolZoom(v);
            changed = true;
        } else {
            reject("fator escala");
        }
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

HullPreview HullPreviewOf(int width, int height, double beam, double length, double offsetX, double offsetY)
{
    HullPreview p;
    if (!(beam > 0.0) || !(length > 0.0) || width <= 0 || height <= 0)
        return p;
    const double w = width, h = height;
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
