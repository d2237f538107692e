#pragma once
// The mirror copy of a track: lines queued by the recording thread and
// appended to their files by a worker thread of their own, so that a slow or
// dead mirror folder (a network mount) never holds the user-interface thread.
// A copy that cannot be written is dropped, as the main file is what counts.
#include <QByteArray>
#include <QString>
#include <memory>

class TrackMirror
{
public:
    TrackMirror();
    // Leaves the worker to finish the queue on its own; does not wait for it.
    ~TrackMirror();
    TrackMirror(const TrackMirror&) = delete;
    TrackMirror& operator=(const TrackMirror&) = delete;

    // Queues a line for the end of the file at path (created when missing; the
    // path is found on disk, either separator and any letter case, by the worker).
    void Append(const QString& path, const QByteArray& line);
    // Waits until every queued line has been handled.
    void WaitIdle();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
