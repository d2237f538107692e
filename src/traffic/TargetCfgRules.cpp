/*
 * Turns a target into the texts of its properties dialog and writes the user's edits back into it.
 * An edit starts by storing the basic texts as they stood at opening; Check and Apply then compare
 * the typed texts with that stored copy, not with the target, which may have moved on since.
 * Because text is compared with text, a rounded value nobody touched is not read back. The AIS
 * page is display only, so nothing typed there reaches Apply.
 */
#include "traffic/TargetCfgRules.h"

#include "config/Settings.h"
#include "geo/CoordinateDisplay.h"
#include "objects/Markslist.h"
#include "objects/Waypointcfg.h"
#include "platform/Numbers.h"
#include "platform/TypedEntry.h"
#include "traffic/ShipTypeTexts.h"
#include "traffic/SymbolRows.h"
#include "traffic/Target.h"
#include "traffic/VesselCfgRules.h"

#include <cmath>

namespace {

// The factor converts knots to the unit on display: with a factor of 1.852, 10 knots shows as
// 18.52 before the unit label.
QString SpeedText(double knots)
{
    return DisplayDecimalText(knots * Settings.SpeedFactor, 2) + u' ' + Settings.SpeedUnitLabel.toQString();
}

// The same suffix is written by CourseText, accepted by the rule in Check and handed to the reader
// in Apply, so the three have to change together.
const QString kCourseUnit = QStringLiteral("° T");

QString CourseText(double degrees)
{
    return DisplayDecimalText(degrees, 3) + kCourseUnit;
}

QString NumberText(double value)
{
    return DisplayDecimalPoint(QString::number(value, 'g', 15));
}

} // namespace

QString TargetTimeText(double days)
{
    const QDateTime time = DaysToDateTime(days);
    return time.isValid() ? time.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QString();
}

TargetBasicFields TargetBasicFieldsOf(const Target& target, const QStringList& symbolSections)
{
    TargetBasicFields f;
    f.name = target.GetName();
    f.comment = target.GetComment();
    double lat = 0.0, lon = 0.0;
    // Without a position both coordinate texts stay empty, so the dialog does not show 0, 0 as if
    // it were a place.
    if (target.GetPositionDegrees(lat, lon)) {
        Latitude(lat).FormatCompact(f.latitude, Settings.CoordinatesDecPlaces);
        Longitude(lon).FormatCompact(f.longitude, Settings.CoordinatesDecPlaces);
    }
    f.course = CourseText(target.GetCourse());
    f.speed = SpeedText(target.GetSpeed());
    f.time = TargetTimeText(target.GetTime());
    f.vectorSeconds = QStringLiteral("%1 s").arg(target.GetVectorSeconds());
    f.showName = target.GetShowName();
    f.vectorSymbol = target.VectorSymbol;
    f.protectedSymbol = target.IsProtectedSymbol();
    f.orientedSymbol = target.IsOrientedSymbol();
    // An AIS target leaves the section empty, which Apply reads as no symbol chosen. For the
    // others the text comes from the list itself, and a symbol that is not listed gives a negative
    // row and also stays empty.
    if (!target.IsAis) {
        const int row = SymbolRowOf(symbolSections, target.GetSymbolSection());
        if (row >= 0)
            f.symbolSection = symbolSections[row];
    }
    return f;
}

// A value whose valid flag is off leaves its text empty, since the field may still hold the last
// valid figure or its default. Basic fields such as the time have no flag and are always filled.
TargetAisPage TargetAisPageOf(const Target& t)
{
    TargetAisPage p;
    p.mmsi = t.Identifier.toQString();
    if (t.CallSignValid)
        p.callSign = QString::fromStdString(t.CallSign);
    if (t.ImoValid)
        p.imo = QString::number(t.ImoNumber);
    if (t.DraughtValid)
        p.draught = NumberText(t.Draught) + QStringLiteral(" m");
    if (t.BeamValid)
        p.beam = QString::number(t.Beam) + QStringLiteral(" m");
    if (t.LengthValid)
        p.length = QString::number(t.Length) + QStringLiteral(" m");
    p.shipTypeEntry = ShipTypeEntry(t.ShipType, t.ShipTypeValid);
    p.navStatusEntry = CodeListEntry(NavStatusEntries(), t.NavStatus, t.NavStatusValid);
    if (t.AisNameValid)
        p.name = QString::fromStdString(t.AisName);
    double lat = 0.0, lon = 0.0;
    // The AIS flag alone is not enough: the target must also yield coordinates, or lat and lon
    // would still be the zeros set above.
    if (t.PositionValid && t.GetPositionDegrees(lat, lon)) {
        p.latitude = DisplayCoordinate(Latitude(lat), Settings.CoordinatesDecPlaces);
        p.longitude = DisplayCoordinate(Longitude(lon), Settings.CoordinatesDecPlaces);
    }
    if (t.CourseValid)
        p.course = CourseText(t.GetCourse());
    if (t.SpeedValid)
        p.speed = SpeedText(t.GetSpeed());
    // The cast drops the fraction and the number is padded to three digits: 7.9 shows as 007° T.
    if (t.HeadingValid)
        p.heading = QStringLiteral("%1° T").arg(static_cast<int>(t.ReportedHeading()), 3, 10, QLatin1Char('0'));
    // The arrows give the side of the turn by sign, >> above zero and << below; a rate of exactly
    // 0 gets none.
    if (t.RateOfTurnValid) {
        const QString side = t.RateOfTurn > 0 ? QStringLiteral(">>")
                             : t.RateOfTurn < 0 ? QStringLiteral("<<")
                                                : QString();
        p.rateOfTurn = DisplayDecimalText(t.RateOfTurn, 1) + QStringLiteral("° ") + side;
    }
    p.accuracyEntry = CodeListEntry(PositionAccuracyEntries(), t.PositionAccuracy, t.PositionAccuracyValid);
    p.epfdEntry = CodeListEntry(EpfdTypeEntries(), t.EpfdType, t.EpfdTypeValid);
    if (t.DestinationValid)
        p.destination = QString::fromStdString(t.Destination);
    double eta = 0.0;
    // The flag can be on while a part is unavailable or the date does not exist; AisEta then
    // returns false and the text stays empty.
    if (t.EtaValid && t.AisEta(&eta))
        p.eta = TargetTimeText(eta);
    p.time = TargetTimeText(t.GetTime());
    return p;
}

TargetCfgEdit::TargetCfgEdit(const Target& target, const QStringList& symbolSections)
    : opened_(TargetBasicFieldsOf(target, symbolSections))
{
}

// Only changed fields are gathered, so an untouched value outside its rule does not block OK. They
// go in from name to vector, which is the order FirstProblem receives them in.
FormProblem TargetCfgEdit::Check(const TargetBasicFields& typed) const
{
    using F = TargetCfgField;
    std::vector<FormField> fields;
    const auto changed = [&](F id, const char* name, const QString& text, const QString& opened, FieldRule rule) {
        AddChangedField(fields, static_cast<int>(id), QString::fromUtf8(name), text, opened, std::move(rule));
    };
    // the name as it would be kept: one of characters a file name cannot hold only is none
    if (typed.name != opened_.name)
        fields.push_back({static_cast<int>(F::Name), QStringLiteral("Nome"), TypedObjectName(typed.name), NameRule()});
    changed(F::Latitude, "Latitude", typed.latitude, opened_.latitude, CompactLatitudeRule());
    changed(F::Longitude, "Longitude", typed.longitude, opened_.longitude, CompactLongitudeRule());
    changed(F::Course, "COG", typed.course, opened_.course, NumberRule(0.0, 360.0, kCourseUnit));
    changed(F::Speed, "SOG", typed.speed, opened_.speed, SpeedFieldRule());
    changed(F::VectorSeconds, "Extensor", typed.vectorSeconds, opened_.vectorSeconds, VectorSecondsFieldRule());
    return FirstProblem(fields);
}

bool TargetCfgEdit::Apply(Target& target, const TargetBasicFields& typed, const QString& symbolsFile) const
{
    // The whole form is checked before the first setter runs, so one bad field leaves the target
    // entirely as it was.
    if (Check(typed).Failed())
        return false;
    bool changed = false;
    double v = 0.0;
    if (typed.course != opened_.course && ReadTypedEntry(typed.course, v, kCourseUnit)) {
        target.SetCourse(v);
        changed = true;
    }
    if (typed.speed != opened_.speed && TypedSpeed(typed.speed, v)) {
        target.SetSpeed(v);
        changed = true;
    }
    // a name shown as it stands, even one with characters no longer typed, is kept
    if (typed.name != opened_.name) {
        target.SetName(TypedObjectName(typed.name));
        changed = true;
    }
    if (typed.comment != opened_.comment) {
        target.SetComment(typed.comment);
        changed = true;
    }
    if (typed.latitude != opened_.latitude || typed.longitude != opened_.longitude) {
        // a coordinate left as shown keeps the target's own, unrounded
        double lat = 0.0, lon = 0.0;
        // Starts from the position the target holds now, not the one at opening. If only the
        // latitude was typed, the longitude written back is the current one at full precision.
        target.GetPositionDegrees(lat, lon);
        if (ReadChangedCoordinates(typed.latitude, opened_.latitude, typed.longitude, opened_.longitude, lat, lon)) {
            target.SetPosition(lat, lon);
            changed = true;
        }
    }
    int seconds = 0;
    if (typed.vectorSeconds != opened_.vectorSeconds && TypedVectorSeconds(typed.vectorSeconds, seconds)) {
        target.SetVectorSeconds(seconds);
        changed = true;
    }
    // An empty section means no row was chosen, so the symbol the target already has is not
    // reloaded.
    if (!typed.symbolSection.isEmpty() && typed.symbolSection != opened_.symbolSection) {
        target.LoadSymbolOutline(typed.symbolSection, symbolsFile);
        changed = true;
    }
    // This comparison has to come before the four writes below; after them the values would be
    // equal and a change of flag alone would return false.
    changed = changed || typed.orientedSymbol != target.IsOrientedSymbol() ||
              typed.protectedSymbol != target.IsProtectedSymbol() || typed.showName != target.GetShowName() ||
              typed.vectorSymbol != target.VectorSymbol;
    target.SetOrientedSymbol(typed.orientedSymbol);
    target.SetProtectedSymbol(typed.protectedSymbol);
    target.SetShowName(typed.showName);
    target.VectorSymbol = typed.vectorSymbol;
    return changed;
}
