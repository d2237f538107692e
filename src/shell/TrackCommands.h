#pragma once
// The user's track recording as the main window's commands run it: the file
// a recording starts in, the start itself, the stop, and the event marks the
// navigator writes into the track with a waypoint beside each.
#include <QDateTime>
#include <QString>

class GeoCanvas;
class TrackManager;
class Vessel;
class WayPoint;
template <class T> class LinkedList;

// <folder>/track_yyyymmdd_hhnnss.trk, named after the local start time.
QString UserTrackFileName(const QString& tracksFolder, const QDateTime& start);

enum class TrackStartOutcome {
    Started,
    NoView,     // no chart window to show the track in
    Cancelled,  // the track's dialog was cancelled: no track, no file
    NoFile,     // the Tracks folder or the file cannot be made: nothing recorded
};

struct TrackStart
{
    TrackStartOutcome Outcome = TrackStartOutcome::NoView;
    QString File;
};

// A new track in the data folder's Tracks (made when missing), started at the
// clock's local time, attached to the recorder and shown in the view; with ask
// the track's dialog comes first. A track is only started with its file open:
// a recording kept in memory alone would be lost at the end.
TrackStart StartUserTrack(GeoCanvas* view, TrackManager& recorder, bool ask);

// Detaches the user's recording only: the black box has a recorder of its own
// and goes on. Needs no chart window.
void StopUserTrack(TrackManager& recorder);

// The text of the message that a start that could not make its file shows.
QString TrackFileFailedText(const QString& file);

// "T%03d" from the waypoint count plus one, the first such name that no live
// waypoint carries (any letter case).
QString EventMarkName(LinkedList<WayPoint>& waypoints);

// What an event mark records, taken when the navigator presses the button:
// the ship's position and the time then, not after the text was typed.
struct EventPress
{
    bool Fixed = false;  // the ship has had a GPS fix this run
    double Latitude = 0, Longitude = 0;
    double Depth = 0;    // 0 when no depth has arrived
    QString Date;        // ddmmyyyy
    QString Time;        // hhnnss
};
EventPress TakeEventPress(const Vessel& vessel, double depth, const QDateTime& now);

// The mark of kind "U" offered to the recorder, always written (nothing when
// no track is attached), and the waypoint named by the text at the same place.
void RecordEventMark(GeoCanvas& view, TrackManager& recorder, const EventPress& press, const QString& text);

// The text of the message that refuses a mark before the first fix.
QString EventMarkNoFixText();

// The track open dialog's filter ("Rastros (*.trk)") and folder.
QString TrackOpenFilter();
QString TrackOpenFolder();

// The notice that confirms a start or stop of the toolbar button.
struct TransientNoticeLayout
{
    static constexpr int Height = 90;
    static constexpr int FontPixels = 20;
    static constexpr int Milliseconds = 600;
};
