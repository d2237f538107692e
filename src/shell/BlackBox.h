#pragma once
// The black box: a track of the own ship's positions kept for the whole run
// in a new time-stamped file of the log folder, apart from anything the user
// records. The navigation cycle feeds its recorder and the alarms mark it;
// this unit starts it from the [BlackBox] keys of the working settings, lets
// the options dialog change its rules and stops it.
//
// Its rules are the track rules, with two guards so that it always records:
// it is an OR of them (an AND of time, course and distance leaves gaps of
// many minutes), and an interval below one second counts as 10 s (an
// interval of 0 would leave only the course and distance triggers).
#include <QDateTime>
#include <QString>

#include <memory>

class Track;
class TrackManager;

struct BlackBoxRules
{
    QString AlternateDir;     // mirror folder; empty: none
    int MaxRecords = 10000;   // records per file before it rotates
    bool NavigatingOnly = false;
    int SaveInterval = 10;    // seconds, at least 1
    int DeltaCourse = 0;      // whole degrees; 0: no course trigger
    double DeltaDistance = 0; // nautical miles; 0: no distance trigger
};

// The [BlackBox] keys of the working file, missing ones at their defaults.
BlackBoxRules ReadBlackBoxRules(const QString& workingFile);
// Whether the first activation starts the black box: Enabled begins with Y or y (missing: yes).
bool BlackBoxEnabled(const QString& workingFile);
// The recording interval for seconds as typed or stored: its absolute value, 10 below 1.
int BlackBoxInterval(int seconds);
// Records per file for a stored MaxPts text: 10000 for anything below 1.
int BlackBoxMaxRecords(const QString& text);
// "<folder>/yymmdd_hhnnss.trk" for the start's local time.
QString BlackBoxFileName(const QString& logFolder, const QDateTime& start);

class BlackBox
{
public:
    // recorder and navigatingOnly belong to the navigation cycle, which feeds the box.
    BlackBox(TrackManager& recorder, bool& navigatingOnly);
    ~BlackBox();
    BlackBox(const BlackBox&) = delete;
    BlackBox& operator=(const BlackBox&) = delete;

    // A new file named by the clock's local time in the log folder (made when
    // missing), the rules read from workingFile, then recording. False, with a
    // log line and nothing recording, when the file cannot be made.
    bool Start(const QString& workingFile);
    // The file is closed; the track stays until the next start.
    void Stop();
    bool IsRecording() const;
    // The options dialog's track rules, under the black box's guards: no
    // effect before the first start. andLogic is not taken (always OR).
    void SetParams(int interval, int deltaCourse, double deltaDistance, bool andLogic, int colour);
    Track* CurrentTrack() const { return track_.get(); }

private:
    TrackManager& recorder_;
    bool& navigatingOnly_;
    std::unique_ptr<Track> track_;
};
