#pragma once
// The rules of the track properties dialog: the texts it opens with, what OK
// changes, the totals of the points page, the route made from a track, the
// XYZ depth export and the renaming of the track file. No widgets here.
//
// OK writes back only the fields whose text differs from the one the dialog
// opened with: a distance shown with fewer decimals than it holds must not be
// rounded by merely opening and closing the dialog.
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class GeoCanvas;
class Track;

struct TrackCfgFields {
    QString name;
    QString fileName;
    QString interval;     // "%d s"
    QString courseChange; // "%d °"
    QString distance;     // display unit, e.g. "1.000 M"
    QString maxRecords;   // "%d pts"
    QString shownCount;   // "%d pts"
    bool andLogic = false;
    bool shownOnly = false;
    int red = 0, green = 0, blue = 0;
    int penStyle = 0; // 0 "SOLID", 1 "DASH"
    int penWidth = 1; // 1 .. 8
    // The record format: 0 without, 1 with a depth field (the track's hasDepth).
    int format = 0;
};

// The texts and choices of a track in the settings' units.
TrackCfgFields TrackCfgFieldsOf(const Track& track);

// The whole number a user typed, read whole, the unit the field shows allowed
// after it ("12 s"); false for anything else or beyond int.
bool TypedWholeNumber(const QString& text, const QString& unit, int& value);

// The largest record count of a file before a new one is begun: the
// magnitude of the typed number, refused below 1 (a file per record).
bool TypedMaxRecords(const QString& text, int& value);

class TrackCfgEdit
{
public:
    // The fields the dialog opens with (empty without a track).
    explicit TrackCfgEdit(const Track* track);
    const TrackCfgFields& Opened() const { return opened_; }

    // What is wrong with a changed number field, in the dialog's words; empty
    // when they all read. OK changes nothing until it is empty.
    QString Refusal(const TrackCfgFields& typed) const;

    // OK: the changed fields applied; a number that does not read leaves its
    // value. The appearance is always set, so the next record carries it.
    void Apply(Track& track, const TrackCfgFields& typed) const;

private:
    TrackCfgFields opened_;
};

// Choosing "DASH" makes the width 1; a width above 1 makes the style "SOLID".
void CoupleDashToWidth(int penStyle, int& penWidth);
void CoupleWidthToDash(int penWidth, int& penStyle);

// A record's date and time in whole seconds since an epoch, from its fields
// "ddmm<year>" and "hhnnss"; false when the record does not parse or a digit
// or the calendar date is not there.
bool TrackRecordSeconds(const Track& track, int index, int64_t& seconds);

struct TrackTotals {
    double distanceNm = 0.0;     // rhumb legs between consecutive parsed records
    bool timed = false;          // first and last record dated, the end not before the start
    int64_t seconds = 0;
    QString text;                // "1.714 M - 21:54s - 4.7 nós - 026° T"
};
TrackTotals TrackTotalsOf(const Track& track);

// The change of course between two courses the short way round: 350 to 10
// is 20 degrees, not 340; truncated to whole degrees.
int CourseChangeDegrees(double from, double to);

struct TrackRouteWaypoint {
    QString name; // "001", "002", ...
    double latitude = 0.0;
    double longitude = 0.0;
};
// The waypoints of a route made from a track: the first record, each record
// farther than spacing (nm) or turned more than variation (degrees) from the
// last one taken, and the last record. Empty when the first record does not
// parse. progress gets 0..100 as the records are passed.
std::vector<TrackRouteWaypoint> TrackRoutePlan(const Track& track, double spacingNm, int variation,
                                               const std::function<void(int)>& progress = {});
// The plan made waypoints and a route of the track's name in the chart view;
// false when nothing was made.
bool MakeRouteFromTrack(GeoCanvas& canvas, const Track& track, const QString& name,
                        const std::function<void(int)>& progress = {});

// "Gera wpts": a waypoint per parsed record, named by its index from "000";
// the count made.
int MakeWaypointsFromTrack(GeoCanvas& canvas, const Track& track);

// "lat,lon,depth" ("%f,%f,%.2f") of each record that parses and carries a
// sounding.
QStringList TrackXyzLines(const Track& track);
// The lines written whole (CR LF) beside the path and renamed over it; error
// holds the reason on false.
bool SaveTrackXyz(const Track& track, const QString& path, QString& error);

// The data folder's subfolder (Tracks, XYZ), made when missing.
QString TrackDataFolder(const QString& kind);
// <data>/Tracks/<name made fit for a file>.trk
QString TrackRenamePath(const QString& name);
// The track file given that name; true without a move when the file already
// has it.
bool RenameTrackFile(Track& track, const QString& name);
