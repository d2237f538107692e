#pragma once
// TrackManager: stands in front of one attached track and decides, for every
// position offered, whether it becomes a record: by time, change of course
// and distance (any or all of them, as the track says), and always for a
// forced record, a change of record kind, and the first offer after Attach.
// The user's track recording, the black box and every target have one.
#include <QString>

class Track;
class TrackManager;

// Told when a record the recorder wrote did not reach the track file (the
// disk is full, the file was deleted): the recording goes on and the next
// record tries again.
class TrackRecordingListener
{
public:
    virtual ~TrackRecordingListener() = default;
    virtual void RecordNotWritten(TrackManager& recorder, Track& track) = 0;
};

class TrackManager
{
public:
    TrackManager() = default;
    // The attached track is neither detached nor closed: it belongs to a list.
    ~TrackManager() = default;
    TrackManager(const TrackManager&) = delete;
    TrackManager& operator=(const TrackManager&) = delete;

    // Detaches the current track, then records into this one (active flag
    // set). The first offer after it is written.
    void Attach(Track* track);
    // Closes the track's file and clears its active flag.
    void Detach();
    bool IsRecording() const { return track != nullptr; }
    Track* AttachedTrack() const { return track; }
    void SetListener(TrackRecordingListener* listener) { this->listener = listener; }

    // Elapsed: seconds since the previous offer; 0 no time information (the
    // time criterion is met); -1 a mark (written at once when its kind differs
    // from the last); -2 always written. Empty date and time: now. False only
    // when no track is attached.
    bool OfferRecord(double elapsed, char kind, double latitude, double longitude, double depth,
                     const QString& date, const QString& time, int course, double speed, const QString& text);

private:
    bool Decide(double elapsed, char kind, double latitude, double longitude, int course);

    Track* track = nullptr;
    double elapsedSum = 0.0;
    int lastCourse = -1;
    char lastKind = ' ';
    double lastLatitude = 99.0;
    double lastLongitude = 0.0;
    TrackRecordingListener* listener = nullptr;
};
