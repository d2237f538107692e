/*
 * Decides on each timer tick whether a navigation update is due and runs it as one fixed sequence.
 * Own ship and targets move first, then sensors, alarms and the GPS step follow, and their results
 * feed the track recorders, readouts and arrival check. Silent targets are removed before the
 * approach table is filled, and the chart repaint comes last. The steps share the global vessel,
 * target list and settings, and reach the main window through the port, so moving a step changes
 * which values the later ones see.
 */
#include "shell/NavigationCycle.h"
#include "shell/NavigationReadouts.h"

#include "geo/Geopoint.h"
#include "links/Nmea.h"
#include "objects/Track.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/StringTable.h"
#include "shell/Globals.h"
#include "platform/Log.h"
#include "platform/Messages.h"
#include "shell/NavigationCyclePort.h"
#include "traffic/Target.h"
#include "vector/S57kernel.h"
#include "view/Geocanvas.h"

#include <QDateTime>

#include <cmath>
#include <vector>

namespace {

constexpr int kGps = 4;
constexpr int kDeadReckoning = 2;
// The shortest time after an update at which a fresh Garmin packet may start the next one, without
// waiting for the full period.
constexpr std::int64_t kEarlyUpdateMs = 500;
// How much short of the period the time since the last update may fall and
// still make the update due. The half-second timer's ticks land on its grid
// give or take a few milliseconds (a coarse Qt timer moves each by up to 5 %,
// so two ticks span 950 to 1050 ms); with a plain "more than the period" two
// exact ticks never pass 1000 ms, and the default period would become 1.5 s,
// or flip between 1 and 1.5 s with the jitter.
constexpr std::int64_t kTickSlackMs = NavigationCycle::kTickMs / 10;

// The port lists the active window's view first. Null when no chart window is open, so callers
// must check.
GeoCanvas* ActiveView(NavigationCyclePort& port)
{
    const std::vector<GeoCanvas*> views = port.ChartViews();
    return views.empty() ? nullptr : views.front();
}

}  // namespace

NavigationCycle::NavigationCycle(NavigationCyclePort& port)
    : LastUpdateTick(MonotonicMs()), Gps(port), Arrival(port), Simulation(::SimulationFile), port_(port)
{
    TrackRecorder.SetListener(this);
    BlackBoxRecorder.SetListener(this);
}

NavigationCycle::~NavigationCycle()
{
    // Only TrackRecorder needs this: it is not a member and would keep a pointer to a destroyed
    // listener. BlackBoxRecorder is a member and goes with this object.
    TrackRecorder.SetListener(nullptr);
}

void NavigationCycle::UpdateDueNow()
{
    // Moves the last update a whole period back, so the next tick passes the test. That update
    // also counts at least this period as elapsed time: with 1000 ms and a tick 200 ms later it
    // runs with 1.2 seconds.
    LastUpdateTick = MonotonicMs() - UpdateTimer;
}

bool NavigationCycle::Timer2Timer()
{
    const std::int64_t now = MonotonicMs();
    const std::int64_t elapsed = now - LastUpdateTick;
    bool due = false;
    // OptionsLoaded is asked before Options is read, as the options may not be loaded until the
    // first update has run.
    if (OwnVessel.GetPositionMode() == kGps && Gps.GarminPvt.Valid && !Gps.GarminPvt.Taken
        && elapsed >= kEarlyUpdateMs && port_.OptionsLoaded() && port_.Options().GarminUsb) {
        // One USB packet starts at most one early update.
        Gps.GarminPvt.Taken = true;
        due = true;
    }
    // With a period of 1000 ms and a slack of 50 ms, 960 ms is due and 940 ms is not.
    if (elapsed + kTickSlackMs >= UpdateTimer)
        due = true;
    if (!due)
        return false;
    // Changed only when an update runs, so skipped ticks keep adding up. It is set before the
    // update, so the time the update itself takes counts towards the next period.
    LastUpdateTick = now;
    RunUpdate(static_cast<double>(elapsed) * 0.001);
    return true;
}

void NavigationCycle::RunUpdate(double seconds)
{
    // A message that something reached here shows must not hold the update.
    const MessagesWithoutWaiting notWaiting;
    port_.SetUploadMenuEnabled(WaypointList.Count() > 0);

    // Looked at in every update, so a port or interval changed in the settings takes effect while
    // the program runs. Without a port the interval 0 stops the timer.
    if (Settings.AutoPilotSerialPort.c_str()[0] != '\0') {
        if (port_.Timer3Interval() != Settings.AutoPilotTimer)
            port_.SetTimer3Interval(Settings.AutoPilotTimer);
    } else {
        port_.SetTimer3Interval(0);
    }

    if (!port_.OptionsLoaded())
        port_.LoadOptions();

    // Comes before MoveTargets, so a target started here already moves in this update.
    MarkRecentTarget();

    if (!FirstUpdateDone) {
        if (Settings.StartApp)
            port_.PostUserMessage(2);
        if (Settings.ExtItfEnabled)
            port_.PostUserMessage(7);
        port_.PostUserMessage(8);
        port_.PostUserMessage(1);
        port_.BuildPluginMenu();
        FirstUpdateDone = true;
    }

    port_.EnableTimer1();

    if (seconds != 0)
        OwnVessel.UpdateDeadReckoning(seconds);
    MoveTargets(seconds);

    double depth = 0;
    bool depthValid = false, depthStale = false, depthFromCharts = false;
    ReadDepth(depth, depthValid, depthStale, depthFromCharts);
    ReadHeadingAndDimensions();

    bool alarmSound = false;
    {
        QString text, name;
        Zone* zone = nullptr;
        GeoCanvas* view = ActiveView(port_);
        // The check runs even without a chart window, with a null view, but its result is
        // presented only when there is one.
        const int code = GeoCanvas::CheckAlarmsOf(view, text, name, depthValid, depth, depthStale, &zone,
                                                  depthFromCharts);
        if (view)
            alarmSound = port_.PresentAlarm(code, text, name, zone, view, depth);
    }

    // Must precede TakeFixApplied below, so that a fix applied in this step is offered to the
    // recorders in the same update. A true result counts as an alarm sound for SpeakCourse.
    if (Gps.GpsStep())
        alarmSound = true;

    // no sounding: the records say so instead of a depth of 0
    OfferTrackRecords(Gps.TakeFixApplied(), seconds, depthValid ? depth : std::nan(""));

    const std::vector<GeoCanvas*> views = port_.ChartViews();
    // Walks backwards, so the active window, first in the list, follows its chart last.
    for (auto it = views.rbegin(); it != views.rend(); ++it)
        if (*it)
            (*it)->AutoChart();

    GeoPoint own;
    // Without an own position the readouts keep their last texts, and neither the spoken course
    // nor the arrival check runs.
    if (OwnVessel.GetPosition(own)) {
        const NavigationValues values = ComputeNavigationValues();
        port_.WriteReadouts(values, UpdateDepth {depthValid, depth, depthFromCharts});
        port_.SpeakCourse(values, alarmSound, seconds * 1000.0);
        Arrival.Run();
    }

    Simulation.Step();
    RemoveSilentTargets();
    FillTargetCpas();
    ShowNavigationButton();
    port_.RefreshChartWindows();
}

void NavigationCycle::FillTargetCpas()
{
    // After the silent targets went, so that no window finds an entry of a
    // target that no longer exists.
    TargetCpaTable::Own own;
    const bool hasOwn = OwnVessel.GetPosition(own.position);
    own.course = OwnVessel.GetCourse();
    own.speed = OwnVessel.GetSpeed();
    // A null own ship tells the table that there is no position to measure from; course and speed
    // alone are not handed over.
    TargetCpas.Fill(hasOwn ? &own : nullptr, TargetList, Settings.CutSpeed);
}

void NavigationCycle::MoveTargets(double seconds)
{
    const double now = DateTimeToDays(LocalNow());
    const double whole = std::trunc(seconds);
    for (int i = 0; i < TargetList.Count(); ++i) {
        Target* target = TargetList.Get(i);
        if (!target)
            continue;
        if (target->IsAutonomous()) {
            // An autonomous target is stamped with the current time, which keeps
            // RemoveSilentTargets from taking it for a silent one.
            target->SetTime(now);
            target->UpdateDeadReckoning(seconds);
        }
        target->UpdateTrail(whole);
    }
}

// The sounder comes first; the chart depth is used only when the sounder gives none. The chart
// lookup needs the own position and an active view, whose visible area bounds the search. If both
// fail, valid is false and depth must not be used.
void NavigationCycle::ReadDepth(double& depth, bool& valid, bool& stale, bool& fromCharts)
{
    fromCharts = false;
    Nmea* nmea = port_.NmeaInput();
    valid = nmea && nmea->GetDepth(depth, 1, stale, Settings.DepthOffset);
    if (valid)
        return;
    GeoCanvas* view = ActiveView(port_);
    GeoPoint own;
    GeoBounds bounds;
    if (!view || !OwnVessel.GetPosition(own) || !view->ScreenRectToGeoBounds(view->ClientRect(), bounds))
        return;
    // A local value, so a failed lookup does not touch the caller's depth.
    double chartDepth = 0;
    if (S57DepthAt(own.Lat.Degrees(), own.Lon.Degrees(), bounds.South, bounds.West, bounds.North, bounds.East,
                   Settings.DepthCorrection, chartDepth)) {
        depth = chartDepth;
        valid = true;
        fromCharts = true;
    }
}

void NavigationCycle::ReadHeadingAndDimensions()
{
    Nmea* nmea = port_.NmeaInput();
    if (!nmea)
        return;
    double heading = 0;
    bool stale = false, isTrue = false;
    if (nmea->GetHeading(heading, 1, stale, isTrue)) {
        // Turns a magnetic heading into a true one; the subtraction fits a variation counted
        // positive to the west. Adding 360 keeps small headings from going negative: 5 with a
        // variation of 20 gives 345.
        if (!isTrue)
            heading = heading - OwnVessel.MagneticVariation() + 360;
        OwnVessel.SetHeading(heading, true);
    } else if (nmea->VdoSeen && nmea->VdoHeadingValid != 0) {
        OwnVessel.SetHeading(nmea->VdoHeading, true);
    }
    const auto& d = nmea->VdoDimensions;
    // The four AIS distances run from the antenna to bow, stern, port side and starboard side, so
    // each pair adds up to length or beam.
    if (nmea->VdoSeen && (d[0] || d[1] || d[2] || d[3])) {
        const double length = d[0] + d[1];
        const double beam = d[2] + d[3];
        OwnVessel.SetVectorHeightMeters(length);
        OwnVessel.SetVectorWidthMeters(beam);
        // The offset is measured from the middle of the ship: 30 to the bow and 70 to the stern
        // give a length of 100 and an offset of 20 forward. With a zero in the pair only the total
        // is used and the offset stays as it was.
        if (d[0] && d[1])
            OwnVessel.SetAntennaOffsetY(d[1] - length / 2);
        if (d[2] && d[3])
            OwnVessel.SetAntennaOffsetX(d[2] - beam / 2);
    }
}

void NavigationCycle::OfferTrackRecords(bool fixApplied, double seconds, double depth)
{
    const int mode = OwnVessel.GetPositionMode();
    // A GPS position is recorded only when this update applied a fix: an
    // outage must not offer the frozen position as a new record. Its time
    // still passes: the recorders' interval counts the clock, not the fixes
    // (with a fix every other update it would stretch to twice its length).
    unofferedSeconds_ += seconds;
    if (mode == kGps && !fixApplied)
        return;
    // Hands over all the time gathered since the last offer: with updates each second and a fix in
    // every third, the offer carries 3 seconds.
    seconds = unofferedSeconds_;
    unofferedSeconds_ = 0;
    const char letter = mode == kDeadReckoning ? 'E' : mode == kGps ? 'G' : 'F';
    double latitude = 0, longitude = 0;
    OwnVessel.GetPositionDegrees(latitude, longitude);
    const int course = static_cast<int>(OwnVessel.GetCourse());
    const QString blank = QStringLiteral(" ");
    TrackRecorder.OfferRecord(seconds, letter, latitude, longitude, depth, QString(), QString(), course,
                              OwnVessel.GetSpeed(), blank);
    // The black box records in every offer, unless it is limited to navigation and no waypoint is
    // active.
    if (!(BlackBoxNavigatingOnly && !ActiveWaypoint))
        BlackBoxRecorder.OfferRecord(seconds, letter, latitude, longitude, depth, QString(), QString(), course,
                                     OwnVessel.GetSpeed(), blank);
}

void NavigationCycle::RemoveSilentTargets()
{
    if (!port_.OptionsLoaded())
        return;
    GeoCanvas* view = ActiveView(port_);
    double minutes = 0;
    const QString text = port_.Options().AutoRemoveInterval.trimmed();
    // An empty, unreadable or zero interval turns the removal off.
    if (!view || !ParseDecimal(text.toStdString(), minutes) || minutes == 0)
        return;
    // Target times are in days, so minutes are divided by 1440: 10 minutes become about 0.0069.
    const double interval = minutes / 1440;
    const double now = DateTimeToDays(LocalNow());
    // The AIS targets go first, then the radar ones, each in list order.
    for (const bool ais : {true, false})
        view->RemoveTargets([&](const Target& target) {
            return (ais ? target.IsAis : target.IsTtm) && now - target.GetTime() > interval;
        });
}

void NavigationCycle::ShowNavigationButton()
{
    const int navigating = ActiveWaypoint ? 1 : 0;
    // navigationButton_ starts at -1, which matches neither state, so the first update sets the
    // caption in either case.
    if (navigating == navigationButton_)
        return;
    navigationButton_ = navigating;
    port_.SetNavigationButtonCaption(LoadStr(navigating ? 1942 : 1943));
}

// Picks the waiting target with the earliest activation time within the last ten seconds and makes
// it autonomous. Other targets of its group that have an activation time are stopped; other groups
// are left alone.
void NavigationCycle::MarkRecentTarget()
{
    const double now = DateTimeToDays(LocalNow());
    constexpr double kWindowDays = 10.0 / 86400.0;
    Target* chosen = nullptr;
    QString lowest = QStringLiteral("99999999");
    for (int i = 0; i < TargetList.Count(); ++i) {
        Target* target = TargetList.Get(i);
        if (!target || target->ActivateTime == 0 || target->IsAutonomous())
            continue;
        const double past = now - target->ActivateTime;
        // The window spans several updates, so a late tick does not miss an activation. One that
        // passed more than ten seconds ago, for example before the program started, is no longer
        // acted on.
        if (!(past > 0 && past < kWindowDays))
            continue;
        const QString stamp = DaysToDateTime(target->ActivateTime).toString(QStringLiteral("yyyyMMddHHmmss"));
        // The stamps have a fixed width, so text order is time order, and the starting value of
        // nines sorts after them. Within the same second the first target in the list wins.
        if (stamp.compare(lowest, Qt::CaseInsensitive) < 0) {
            lowest = stamp;
            chosen = target;
        }
    }
    if (!chosen)
        return;
    for (int i = 0; i < TargetList.Count(); ++i) {
        Target* target = TargetList.Get(i);
        if (!target || target->ActivateTime == 0)
            continue;
        if (target == chosen)
            target->SetAutonomous(true);
        else if (target->Group == chosen->Group)
            target->SetAutonomous(false);
    }
}

void NavigationCycle::Timer3Timer()
{
    if (Settings.AutoPilotSerialPort.c_str()[0] == '\0')
        return;
    // With AutoPilotGPSOnly set, sentences go out only in GPS states 2 and 4.
    if (Settings.AutoPilotGPSOnly && Gps.GpsState != 2 && Gps.GpsState != 4)
        return;
    const MessagesWithoutWaiting notWaiting;
    port_.SendAutopilotSentences();
}

void NavigationCycle::RecordNotWritten(TrackManager&, Track& track)
{
    // Told once per track: the recorder tries again at every record.
    if (&track == toldTrack_)
        return;
    toldTrack_ = &track;
    const QString name = track.GetFileName();
    WriteLog("Track record not written: %s", name.toUtf8().constData());
    port_.TellUser(QStringLiteral("Não foi possível gravar a derrota %1: o disco está cheio ou o arquivo foi removido.")
                       .arg(name));
}
