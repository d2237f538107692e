/*
 * Starts and stops the user's track and places event marks. A start picks a name from the clock,
 * checks that the file can be written and only then lets the view attach the recorder. An event
 * goes in two steps: TakeEventPress freezes position, depth and time, and RecordEventMark later
 * writes those same values, so the ship's movement in between does not shift the mark.
 */
#include "shell/TrackCommands.h"

#include "geo/Linkedlist.h"
#include "view/Trackcfg.h"
#include "objects/Trackmanager.h"
#include "objects/Waypoint.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/StringTable.h"
#include "traffic/Vessel.h"
#include "view/Geocanvas.h"

#include <QFile>
#include <QSet>

namespace {

// A GPS fix applied to the own ship marks its position as this run's.
constexpr int kGpsFixState = 4;

// Whether the file can be made (or continued): the recorder would otherwise
// start a track that lives in memory only and is lost at the end.
bool CanWrite(const QString& path)
{
    // Append mode creates a missing file, so its earlier absence is remembered and the probe's
    // empty file removed. StartUserTrack relies on that when it tells a cancelled question from a
    // failure.
    const bool existed = FileExists(path);
    QFile probe(path);
    if (!probe.open(QIODevice::Append))
        return false;
    probe.close();
    if (!existed)
        QFile::remove(path);
    return true;
}

} // namespace

QString UserTrackFileName(const QString& tracksFolder, const QDateTime& start)
{
    // The name is exact to the second, so two starts within one second get the same file.
    return tracksFolder + QStringLiteral("/track_") + start.toString(QStringLiteral("yyyyMMdd_HHmmss"))
           + QStringLiteral(".trk");
}

TrackStart StartUserTrack(GeoCanvas* view, TrackManager& recorder, bool ask)
{
    TrackStart start;
    if (!view)
        return start;
    const QString folder = TrackDataFolder(QStringLiteral("Tracks"));
    start.File = UserTrackFileName(folder, LocalNow());
    if (!FolderExists(folder) || !CanWrite(start.File)) {
        start.Outcome = TrackStartOutcome::NoFile;
        return start;
    }
    if (!view->AddRecordingTrack(start.File, recorder, ask, true)) {
        // CanWrite left no new file behind, so a file still missing after the question means the
        // user cancelled. Without a question a refusal counts as NoFile.
        start.Outcome = ask && !FileExists(start.File) ? TrackStartOutcome::Cancelled : TrackStartOutcome::NoFile;
        return start;
    }
    start.Outcome = TrackStartOutcome::Started;
    return start;
}

void StopUserTrack(TrackManager& recorder)
{
    recorder.Detach();
}

QString TrackFileFailedText(const QString& file)
{
    return LoadStr(9951).arg(file);
}

QString EventMarkName(LinkedList<WayPoint>& waypoints)
{
    QSet<QString> taken;
    // Names are compared in capitals, so a waypoint called "t004" also blocks "T004".
    for (int i = 0; i < waypoints.Count(); ++i)
        if (const WayPoint* waypoint = waypoints.GetAt(i))
            taken.insert(waypoint->GetName().toUpper());
    // With three waypoints the search begins at T004 and goes on to T005 if that is taken. It ends
    // because the set of taken names is finite; past 999 the number simply grows to four digits.
    for (int number = waypoints.Count() + 1;; ++number) {
        const QString name = QString::asprintf("T%03d", number);
        if (!taken.contains(name))
            return name;
    }
}

EventPress TakeEventPress(const Vessel& vessel, double depth, const QDateTime& now)
{
    EventPress press;
    // The position is filled in whether or not there is a fix, so Fixed has to be checked before
    // the press is recorded.
    press.Fixed = vessel.FixState() == kGpsFixState;
    vessel.GetPositionDegrees(press.Latitude, press.Longitude);
    press.Depth = depth;
    press.Date = now.toString(QStringLiteral("ddMMyyyy"));
    press.Time = now.toString(QStringLiteral("HHmmss"));
    return press;
}

void RecordEventMark(GeoCanvas& view, TrackManager& recorder, const EventPress& press, const QString& text)
{
    // The track's event point and the waypoint take the same text and coordinates, which keeps the
    // two together on the chart.
    view.RecordEventPoint(text, recorder, press.Latitude, press.Longitude, press.Depth, press.Date, press.Time);
    view.AddWaypoint(text, press.Latitude, press.Longitude, false, 0, false);
}

QString EventMarkNoFixText()
{
    return LoadStr(9952);
}

QString TrackOpenFilter()
{
    const QString text = LoadStr(7631);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    // Keeps the part before the first bar: "Tracks (*.trk)|*.trk" becomes "Tracks (*.trk)". A text
    // without a bar is used whole.
    return bar < 0 ? text : text.left(bar);
}

QString TrackOpenFolder()
{
    return TrackDataFolder(QStringLiteral("Tracks"));
}
