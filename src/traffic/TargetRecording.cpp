/*
 * Opens a track file for a target and hands the track to the target's recorder, and later takes it
 * back and deletes it. StartTargetRecording attaches only after folder and file are both ready, so
 * each failure returns with the target unchanged.
 */
#include "traffic/TargetRecording.h"

#include "objects/ObjectFiles.h"
#include "objects/Track.h"
#include "platform/Files.h"
#include "traffic/Target.h"
#include "objects/WorkAreaFiles.h"

#include <memory>

namespace {

QString TracksFolder()
{
    return WorkAreaDataFolder() + QStringLiteral("/Tracks");
}

} // namespace

QString TargetRecordingFile(const Target& target, const QDateTime& now)
{
    const QString stem = target.GetName() + QLatin1Char('_') + now.toString(QStringLiteral("yyMMddhhmmss"));
    return FreeObjectFileName(TracksFolder(), stem, QStringLiteral("trk"));
}

TargetRecordingStart StartTargetRecording(Target& target, const QDateTime& now)
{
    TargetRecordingStart result;
    // A second start reports success with the file already in use and creates nothing.
    if (Track* track = target.RecordedTrack()) {
        result.started = true;
        result.file = track->GetFileName();
        return result;
    }
    const QString folder = TracksFolder();
    if (!FolderExists(folder) && !CreateFolder(folder)) {
        result.error = QStringLiteral("Não foi possível criar a pasta %1").arg(folder);
        return result;
    }
    result.file = TargetRecordingFile(target, now);
    auto track = std::make_unique<Track>(result.file);
    // On this return the unique_ptr deletes the track.
    if (!track->HasOpenFile()) {
        result.error = QStringLiteral("Não foi possível criar o arquivo %1").arg(result.file);
        return result;
    }
    track->SetName(target.GetName());
    track->SetVisible(true);
    // From here the unique_ptr no longer owns the track; StopTargetRecording deletes it.
    target.Recorder().Attach(track.release());
    result.started = true;
    return result;
}

void StopTargetRecording(Target& target)
{
    // Fetched before Detach and deleted after it, so the recorder does not hold a deleted track.
    // Deleting null is harmless when nothing was recording.
    Track* track = target.RecordedTrack();
    target.Recorder().Detach();
    delete track;
}
