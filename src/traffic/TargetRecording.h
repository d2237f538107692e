#pragma once
// A target's own track recording, switched from its properties dialog: the
// positions it reports go into a file of the data folder's Tracks folder
// named after the target and the moment recording started.
#include <QDateTime>
#include <QString>

class Target;

struct TargetRecordingStart {
    bool started = false;
    QString file;  // the track file, also when it could not be opened
    QString error; // why not, for the user
};

// The file a recording started now would write: the data folder's Tracks
// folder, the target's name made fit for a file name, "_yymmddhhnnss" and
// ".trk", numbered on when a file of that name exists already (an existing
// file is never replaced).
QString TargetRecordingFile(const Target& target, const QDateTime& now);

// Starts recording (the folder made when missing). A target that records
// already keeps its track. Not started: nothing attached, and the reason.
TargetRecordingStart StartTargetRecording(Target& target, const QDateTime& now);

// Detaches the track, closing its file (which stays on disk), and deletes it.
void StopTargetRecording(Target& target);
