/*
 * Turns the values of one update into display texts and writes them to the touch panel and the
 * instrument windows. CurrentReadoutInput gathers the program's state, MakeReadoutTexts formats
 * it, and WriteReadoutTexts hands each text out together with the look that tells how current the
 * fix is. Formatting still reads units and decimal places from Settings, so the input alone does
 * not determine the texts.
 */
#include "shell/NavigationReadouts.h"

#include "config/OptionsModel.h"
#include "geo/Geoobject.h"
#include "geo/Utilities.h"
#include "objects/DisplayTexts.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"
#include "shell/Globals.h"
#include "vector/S57kernel.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGpsMode = 4;
constexpr int kDeadReckoningMode = 2;
const QString kNone = QStringLiteral("--");

// Replaces every point in the text, so it suits numbers and coordinates but not names or dates.
QString Separated(QString text, const QString& separator)
{
    return text.replace(QLatin1Char('.'), separator);
}

// A distance in nautical miles in the user's unit: "4.25 M"; the readouts
// replace the point with the separator chosen in the options.
QString DistanceText(double nm)
{
    return PointDistanceText(nm);
}

// The table's date formats write minutes "nn" and months "mm".
QString QtDateFormat(QString format)
{
    // The order matters: months become "MM" before "nn" becomes "mm", otherwise the new minutes
    // would turn into months as well. "dd/mm hh:nn" gives "dd/MM hh:mm".
    return format.replace(QStringLiteral("mm"), QStringLiteral("MM")).replace(QStringLiteral("nn"), QStringLiteral("mm"));
}

QString PositionSource(const ReadoutInput& in)
{
    // Dead reckoning after a GPS loss goes before the position mode, so the user sees it whatever
    // the mode says.
    if (in.GpsLossDeadReckoning)
        return LoadStr(6749);
    switch (in.PositionMode) {
    case kDeadReckoningMode: return LoadStr(6750);
    case kGpsMode: return in.UseVdo ? QStringLiteral("VDO") : LoadStr(6751);
    default: return LoadStr(6761);
    }
}

QString CrossTrackText(double error)
{
    // The distance is shown without a sign and the arrows carry the side: an error of -0.25 reads
    // "0.25 M >>", one of 0.25 reads "0.25 M <<", and zero has no arrows.
    QString text = DistanceText(std::fabs(error));
    if (error < 0)
        text += QStringLiteral(" >>");
    else if (error > 0)
        text += QStringLiteral(" <<");
    return text;
}

}  // namespace

QString ReadoutSeparator(const QString& typed)
{
    // Falls back to the system's decimal point when the typed separator is not usable.
    return OptionsModel::UsableDecimalSeparator(typed) ? typed : QLocale::system().decimalPoint();
}

// Numbers are built with a decimal point throughout, and the user's separator goes in once at the
// end. Each value that is not known becomes "--", so a text of an earlier update does not stay on
// display.
ReadoutTexts MakeReadoutTexts(const ReadoutInput& in, const QString& separator)
{
    ReadoutTexts t;
    // In this mode the two position fields hold distances from the reference point instead of
    // coordinates, north-south in the latitude field and east-west in the longitude field, each
    // followed by the quadrant, as in "1.20 M  Q1".
    if (in.XYDisplayOn) {
        double eastWest = 0, northSouth = 0;
        char quadrant = '1';
        in.XYReference.QuadrantOffset(in.Own, eastWest, northSouth, quadrant);
        const QString q = QStringLiteral("  Q") + QLatin1Char(quadrant);
        t.Latitude = DistanceText(northSouth) + q;
        t.Longitude = DistanceText(eastWest) + q;
    } else {
        const int decimals = Settings.CoordinatesDecPlaces;
        t.Latitude = in.Own.Lat.Format(decimals, false);
        t.Longitude = in.Own.Lon.Format(decimals, false);
    }
    t.Source = PositionSource(in);
    t.Look = in.Look;
    t.Speed = FormatDecimalText(in.Speed * Settings.SpeedFactor, 2) + QLatin1Char(' ')
              + Settings.SpeedUnitLabel.toQString();
    t.Course = DisplayCourseText(in.Course);

    // A correction is shown only while the vector kernel is active and the value is not zero. The
    // sign is written separately from the absolute value so that positive corrections carry a
    // plus: 1.5 gives "+1.5 m".
    if (in.KernelActive && std::fabs(in.DepthCorrection) > 0)
        t.DepthCorrection = (in.DepthCorrection >= 0 ? QStringLiteral("+") : QStringLiteral("-"))
                            + FormatDecimalText(std::fabs(in.DepthCorrection), 1) + QStringLiteral(" m");
    else
        t.DepthCorrection = kNone;
    if (in.Depth.Valid) {
        t.DepthSource = LoadStr(in.Depth.FromCharts ? 7865 : 7866);
        t.Depth = FormatDecimalText(in.Depth.Metres, 1) + QStringLiteral(" m");
    } else {
        // DepthSource stays empty here, so no source is named for a missing depth.
        t.Depth = kNone;
    }
    // A silent compass leaves the last heading and its validity in place.
    t.Heading = in.HeadingValid ? DisplayCourseText(in.Heading) : kNone;

    const NavigationValues& nav = in.Navigation;
    if (nav.Valid) {
        t.Bearing = DisplayCourseText(nav.Bearing);
        t.Distance = DistanceText(nav.Distance);
        // A time to go of -1 marks an unknown time; both fields are then blanked together.
        if (nav.TimeToGo == -1 || !nav.HasArrivalTime) {
            t.TimeToGo = kNone;
            t.Arrival = kNone;
        } else {
            QString duration;
            // The time to go is in hours and the formatter gets seconds: 1.5 becomes 5400.
            Utilities().FormatDuration(nav.TimeToGo * 3600, duration);
            t.TimeToGo = duration;
            t.Arrival = nav.ArrivalTime.toString(QtDateFormat(LoadStr(nav.ArrivalToday ? 61 : 91)));
        }
        t.CrossTrack = CrossTrackText(nav.CrossTrackError);
    } else {
        t.Bearing = t.Distance = t.TimeToGo = t.Arrival = t.CrossTrack = kNone;
    }

    t.Destination = in.HasDestination ? in.Destination : LoadStr(1931);
    // The route name needs a destination too: an active route without an active waypoint shows the
    // same text as no route.
    t.Route = in.HasDestination && in.HasRoute ? in.Route : LoadStr(1941);

    // Arrival, the source texts and the names are left out on purpose: a point in a date format or
    // in a waypoint's name is not a decimal separator.
    for (QString* text : {&t.Latitude, &t.Longitude, &t.Speed, &t.Course, &t.DepthCorrection, &t.Depth, &t.Heading,
                          &t.Bearing, &t.Distance, &t.TimeToGo, &t.CrossTrack})
        *text = Separated(*text, separator);
    return t;
}

ReadoutInput CurrentReadoutInput(const NavigationValues& values, const UpdateDepth& depth, bool useVdo,
                                 bool gpsLossDeadReckoning, FixLook look)
{
    ReadoutInput in;
    in.Look = look;
    // The result is not checked here; NavigationCycle writes the readouts only after it has
    // obtained an own position.
    OwnVessel.GetPosition(in.Own);
    in.Speed = OwnVessel.GetSpeed();
    in.Course = OwnVessel.GetCourse();
    OwnVessel.GetHeading(in.Heading, in.HeadingValid);
    in.PositionMode = OwnVessel.GetPositionMode();
    in.GpsLossDeadReckoning = gpsLossDeadReckoning;
    in.UseVdo = useVdo;
    in.KernelActive = S57KernelActive;
    in.DepthCorrection = Settings.DepthCorrection;
    in.Depth = depth;
    in.Navigation = values;
    in.HasDestination = ActiveWaypoint != nullptr;
    // The name stays empty without a waypoint, and HasDestination tells MakeReadoutTexts to use
    // the replacement text. The route below works the same way.
    if (ActiveWaypoint)
        in.Destination = ActiveWaypoint->GetName();
    in.HasRoute = ActiveRoute != nullptr;
    if (ActiveRoute)
        in.Route = ActiveRoute->GetName();
    in.XYDisplayOn = XYDisplayOn;
    in.XYReference = XYReferencePoint;
    return in;
}

// Position, speed, course and the values derived from them take the look of the fix, since they
// age with it. Depth, heading and the names do not depend on it and stay current. There is no
// default label, so a compiler that warns about unhandled enumerators can point out a new
// instrument.
FixLook LookOf(Instrument window, FixLook fix)
{
    switch (window) {
    case Instrument::LatLon: case Instrument::Sog: case Instrument::Cog: case Instrument::Brg:
    case Instrument::Dtg: case Instrument::Ttg: case Instrument::Eta: case Instrument::Xte:
        return fix;
    case Instrument::DptOffset: case Instrument::Dpt: case Instrument::Hdg: case Instrument::Wpt:
    case Instrument::Rte:
        break;
    }
    return FixLook::Current;
}

// The same split for the panel. The GPS button stays current because its text names the position
// source itself.
FixLook LookOf(PanelLabel label, FixLook fix)
{
    switch (label) {
    case PanelLabel::Lat: case PanelLabel::Lon: case PanelLabel::Sog: case PanelLabel::Cog: case PanelLabel::Brg:
    case PanelLabel::Dtg: case PanelLabel::Ttg: case PanelLabel::Eta: case PanelLabel::Xte:
        return fix;
    case PanelLabel::GpsButton: case PanelLabel::Dpt: case PanelLabel::Hdg: case PanelLabel::WptName:
    case PanelLabel::RouteName:
        break;
    }
    return FixLook::Current;
}

void WriteReadoutTexts(const ReadoutTexts& t, bool kernelActive, ReadoutTargets& out)
{
    // every value written takes its look with it
    const auto panel = [&out, &t](PanelLabel label, const QString& text) {
        out.SetPanelLook(label, LookOf(label, t.Look));
        out.SetPanelText(label, text);
    };
    const auto window = [&out, &t](Instrument w, InstrumentLabel label, const QString& text) {
        out.SetInstrumentLook(w, LookOf(w, t.Look));
        out.SetInstrumentText(w, label, text);
    };
    // The panel label is written in every case, the instrument window only while it is shown.
    // Layout follows the text so that it works on the new value.
    const auto both = [&out, &panel, &window](PanelLabel label, Instrument w, const QString& text) {
        panel(label, text);
        if (out.InstrumentShown(w)) {
            window(w, InstrumentLabel::Value, text);
            out.LayoutValue(w);
        }
    };
    const bool ready = out.PanelReady();
    if (ready) {
        panel(PanelLabel::Lat, t.Latitude);
        panel(PanelLabel::Lon, t.Longitude);
        panel(PanelLabel::GpsButton, t.Source);
    }
    if (out.InstrumentShown(Instrument::LatLon)) {
        window(Instrument::LatLon, InstrumentLabel::Value, t.Latitude);
        // The look belongs to the whole window and was set with the first text, so the other
        // labels need only their texts. The depth window below does the same.
        out.SetInstrumentText(Instrument::LatLon, InstrumentLabel::Second, t.Longitude);
        out.SetInstrumentText(Instrument::LatLon, InstrumentLabel::Title, t.Source);
        out.LayoutValue(Instrument::LatLon);
    }
    both(PanelLabel::Sog, Instrument::Sog, t.Speed);
    both(PanelLabel::Cog, Instrument::Cog, t.Course);
    if (out.InstrumentShown(Instrument::DptOffset)) {
        window(Instrument::DptOffset, InstrumentLabel::Value, t.DepthCorrection);
        if (kernelActive)
            out.LayoutValue(Instrument::DptOffset);
    }
    if (out.InstrumentShown(Instrument::Dpt)) {
        window(Instrument::Dpt, InstrumentLabel::Source, t.DepthSource);
        out.SetInstrumentText(Instrument::Dpt, InstrumentLabel::Value, t.Depth);
        out.LayoutValue(Instrument::Dpt);
    }
    // Written apart from the window because the depth window has a source label as well, which the
    // shared helper does not handle.
    panel(PanelLabel::Dpt, t.Depth);
    both(PanelLabel::Hdg, Instrument::Hdg, t.Heading);
    both(PanelLabel::Brg, Instrument::Brg, t.Bearing);
    both(PanelLabel::Dtg, Instrument::Dtg, t.Distance);
    both(PanelLabel::Ttg, Instrument::Ttg, t.TimeToGo);
    both(PanelLabel::Eta, Instrument::Eta, t.Arrival);
    both(PanelLabel::Xte, Instrument::Xte, t.CrossTrack);
    both(PanelLabel::WptName, Instrument::Wpt, t.Destination);
    both(PanelLabel::RouteName, Instrument::Rte, t.Route);
}
