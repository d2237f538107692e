/*
 * Feeds fixes from the serial input or the Garmin USB stream to the own ship and keeps the GPS
 * state up to date. GpsStep runs once per update: it takes a fix from the source in use, passes it
 * to ApplyGpsFix, corrects the state for the positioning mode, checks for silence and shows the
 * result. GpsState, InvalidFixCount and GpsLossDeadReckoning carry the situation from one step to
 * the next. Look reads the same state to tell the readouts how far the position can be relied on.
 */
#include "shell/GpsFix.h"

#include "links/Nmea.h"
#include "links/Nmeaparsers.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "shell/PortOpening.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"

#include <QColor>

namespace {

constexpr QRgb kYellow = 0xFFFFFF00u;
constexpr QRgb kRed = 0xFFFF0000u;

// Positioning modes of the own ship.
constexpr int kDeadReckoning = 2;
constexpr int kGps = 4;

}  // namespace

QColor GpsStateColour(int state)
{
    static const QColor colours[5] = {Qt::darkGray, Qt::red, Qt::green, QColor(255, 160, 0), QColor(0, 160, 255)};
    // A state outside 0 to 4 takes the first colour instead of reading past the array.
    return colours[state < 0 || state > 4 ? 0 : state];
}

GpsFix::GpsFix(NavigationCyclePort& port) : port_(port) {}

CycleOptions GpsFix::Options() const
{
    return port_.OptionsLoaded() ? port_.Options() : CycleOptions{};
}

bool GpsFix::TakeFixApplied()
{
    // Reading clears the flag, so one applied fix is reported to one caller.
    const bool applied = fixApplied_;
    fixApplied_ = false;
    return applied;
}

FixLook GpsFix::Look() const
{
    // InputHasFix is left at its default of true, which stands when there is neither a USB source
    // nor an NMEA input.
    FixStatus status{OwnVessel.GetPositionMode(), GpsState, lastPlacedMs_ < 0 ? -1 : MonotonicMs() - lastPlacedMs_};
    // A port that failed or fell silent clears the input's fix at once; the
    // external interface's own-ship lines place the ship without it.
    if (Options().GarminUsb) {
        status.InputHasFix = GarminPvt.Valid;
    } else if (const Nmea* nmea = port_.NmeaInput()) {
        status.InputHasFix = nmea->FixValid || Settings.GpsSerialPort.toQString().compare(
                                                   QLatin1String("EXT"), Qt::CaseInsensitive) == 0;
    }
    return LookOfFix(status, kNoDataMs);
}

bool GpsFix::ApplyGpsFix(bool fixSeen, double latitude, double longitude, double speed, double course,
                         double variation)
{
    if (!fixSeen) {
        if (GpsState == 3)
            return false;
        // The loss is reported once: further invalid fixes, until a valid one
        // returns, change nothing (a no-data timeout between them would
        // otherwise alternate with a new loss at every update).
        const int before = InvalidFixCount;
        // The count stops at 3 and the loss is handled when it goes from 2 to 3. The first two
        // invalid fixes are just counted, the third raises the alarm, and later ones find before
        // at 3 and return.
        if (InvalidFixCount < 3)
            ++InvalidFixCount;
        if (before != 2)
            return false;
        port_.MonitorLogLine(QStringLiteral("GPSVALIDITYCOUNT"));
        // Taken before GpsState becomes 3 below, because both the fallback and the choice of text
        // depend on the state before the loss.
        const bool tracking = GpsState == 2 || GpsState == 4;
        if (Settings.DR && tracking) {
            // Marks the reckoning as caused by the loss. GpsStep then goes on reading fixes in
            // this mode, and the next valid one switches back to GPS.
            GpsLossDeadReckoning = true;
            OwnVessel.SetPositionMode(kDeadReckoning);
        }
        const CycleOptions options = Options();
        if (options.Alarms && port_.AlarmBannerExists()) {
            const QString text = LoadStr(Settings.DR && tracking ? 7341 : 7331);
            if (port_.ShowAlarmBanner(text, Settings.VisualAlarmDuration * 1000, kYellow) && options.AlarmSound)
                port_.PlayAlarmSound(LoadStr(7861));
        }
        GpsState = 3;
        return false;
    }

    InvalidFixCount = 0;
    Nmea* nmea = port_.NmeaInput();
    GpsState = nmea && nmea->GgaValid && (nmea->GgaQuality == 2 || nmea->GgaQuality == 4 || nmea->GgaQuality == 5)
                   ? 4
                   : 2;
    // Dead reckoning that was not started by a GPS loss is left alone, so a fix does not override
    // a mode chosen otherwise.
    if (GpsLossDeadReckoning) {
        GpsLossDeadReckoning = false;
        OwnVessel.SetPositionMode(kGps);
    }
    bool placed = false;
    // A fix may come without a position. State, speed and course are still updated, but
    // lastPlacedMs_ stays, so Look turns stale if no position follows.
    if (latitude != kNoLatitude && longitude != kNoLongitude) {
        OwnVessel.UpdateTrail(0);
        OwnVessel.SetPosition(latitude, longitude, 4);
        placed = true;
        fixApplied_ = true;
        lastPlacedMs_ = MonotonicMs();
    }
    if (Settings.GPSMagDecl) {
        OwnVessel.SetMagneticVariation(variation);
        // The declination in the settings follows the receiver just while the course reference
        // label starts with M; the own ship's variation is set either way.
        if (Settings.CourseRefLabel.c_str()[0] == 'M')
            Settings.MagneticDeclination = variation;
    }
    if (speed != kNoSpeed)
        OwnVessel.SetSpeed(speed);
    if (course != kNoCourse)
        OwnVessel.SetCourse(course);
    const std::vector<GeoCanvas*> views = port_.ChartViews();
    if (!views.empty() && views.front())
        views.front()->AutoChart();
    return placed;
}

bool GpsFix::GpsStep()
{
    const CycleOptions options = Options();
    const bool usb = options.GarminUsb;
    Nmea* nmea = port_.NmeaInput();
    // Fixes are also taken during reckoning after a loss; otherwise the return of the GPS would go
    // unnoticed.
    if (OwnVessel.GetPositionMode() == kGps || GpsLossDeadReckoning) {
        if (NamesPort(Settings.GpsSerialPort.toQString()) && !usb) {
            if (nmea) {
                // No news leaves everything as it is: it is neither a fix nor an invalid one, and
                // silence is judged by age further down.
                switch (nmea->TakeFixNews()) {
                case Nmea::FixNews::Valid:
                    ApplyGpsFix(true, nmea->Latitude, nmea->Longitude, nmea->SpeedKnots, nmea->CourseTrue,
                                nmea->MagVariation);
                    break;
                case Nmea::FixNews::Void:
                    ApplyGpsFix(false, kNoLatitude, kNoLongitude, kNoSpeed, kNoCourse, 0);
                    break;
                case Nmea::FixNews::None:
                    break;
                }
            }
        } else if (usb && GarminPvt.Valid) {
            ApplyGpsFix(true, GarminPvt.Latitude, GarminPvt.Longitude, GarminPvt.Speed, GarminPvt.Course, 0);
        }
    }

    // Read again here because ApplyGpsFix may have changed the mode.
    const int mode = OwnVessel.GetPositionMode();
    if (mode != kDeadReckoning)
        GpsLossDeadReckoning = false;
    if (GpsState == 0 && mode == kGps)
        GpsState = 1;
    // Outside GPS mode the state falls to 0, except in reckoning after a loss, where it must
    // survive until the fix returns.
    if (GpsState >= 1 && GpsState <= 4 && mode != kGps && !GpsLossDeadReckoning)
        GpsState = 0;

    std::int64_t age = 0;
    if (!usb) {
        // With no NMEA input the age is 0, which can never count as a timeout.
        age = nmea ? MonotonicMs() - nmea->LastFixTick : 0;
        if (age >= 0 && age < 999999)
            port_.ShowFixAge(static_cast<int>(age));
    }

    bool soundStarted = false;
    // A serial input times out when its last fix is more than 10000 ms old, unless its ports are
    // held, as during a transfer. A USB source has no age here and is judged by its Valid flag.
    const bool noData = (GpsState != 0 && GpsState != 1 && !usb && nmea && !nmea->PortsHeld && age > kNoDataMs)
                        || (usb && !GarminPvt.Valid && mode == kGps);
    if (noData) {
        if (options.Alarms && port_.AlarmBannerExists()) {
            QString text;
            if (Settings.DR && (GpsState == 2 || GpsState == 4)) {
                text = LoadStr(7321);
                GpsLossDeadReckoning = true;
                OwnVessel.SetPositionMode(kDeadReckoning);
            } else {
                text = LoadStr(7311);
                if (nmea && !nmea->LastError.empty())
                    text += QStringLiteral(" - ") + QString::fromStdString(nmea->LastError);
            }
            port_.ShowAlarmBanner(text, Settings.VisualAlarmDuration * 1000, kRed);
            if (options.AlarmSound) {
                port_.PlayAlarmSound(LoadStr(7861));
                soundStarted = true;
            }
        }
        port_.MonitorLogLine(QStringLiteral("TIMEOUT"));
        // State 1 stops the serial test above from holding at the next step, so one silence is
        // reported once.
        GpsState = 1;
    }
    port_.ShowGpsState(GpsState);
    return soundStarted;
}
