/*
 * Filters a stream of offered positions down to the records worth keeping in the attached track.
 * OfferRecord asks Decide, appends the record when told to, and then stores its position, course
 * and kind as the reference for the next decision. Attach has to come first and resets that
 * reference.
 */
#include "objects/Trackmanager.h"

#include "geo/Geopoint.h"
#include "objects/Track.h"

#include <cstdlib>

void TrackManager::Attach(Track* newTrack)
{
    // Detaching first also covers attaching the same track again: its flag is cleared, then set
    // anew.
    Detach();
    track = newTrack;
    if (track) {
        elapsedSum = track->TimeInterval();
        track->SetActive();
    } else {
        elapsedSum = 0.0;
    }
    lastCourse = -1;
    lastKind = ' ';
    // a new recording starts with the first offer, not where the last one ended
    lastLatitude = 99.0;
}

void TrackManager::Detach()
{
    if (track) {
        track->CloseFile();
        track->ClearActive();
    }
    track = nullptr;
}

bool TrackManager::Decide(double elapsed, char kind, double latitude, double longitude, int course)
{
    if (elapsed == -2.0)
        return true;
    if (elapsed == -1.0 && kind != lastKind) {
        lastKind = kind;
        return true;
    }
    // No latitude reaches 99, so this value marks that nothing has been recorded since Attach.
    if (lastLatitude == 99.0)
        return true;
    const bool all = track->IsAndLogic();
    // Each criterion starts at the neutral value of the combination, true for "and", false for
    // "or", so one that is switched off does not affect the result.
    bool timeMet = all;
    if (elapsed == 0.0)
        timeMet = true;
    else if (track->TimeInterval() >= 1)
        timeMet = elapsedSum >= track->TimeInterval();
    bool courseMet = all;
    if (track->CourseDelta() >= 1 && lastCourse != -1) {
        // The shorter way round the compass: from 350 to 10 the difference is 340, which becomes
        // 20.
        int d = std::abs(course - lastCourse);
        if (d > 180)
            d = 360 - d;
        courseMet = d >= track->CourseDelta();
    }
    bool distanceMet = all;
    if (track->DistanceDelta() > 0.0)
        distanceMet = GeoPoint(lastLatitude, lastLongitude).RhumbDistance(GeoPoint(latitude, longitude))
                      >= track->DistanceDelta();
    return all ? timeMet && courseMet && distanceMet : timeMet || courseMet || distanceMet;
}

bool TrackManager::OfferRecord(double elapsed, char kind, double latitude, double longitude, double depth,
                               const QString& date, const QString& time, int course, double speed,
                               const QString& text)
{
    if (!track)
        return false;
    if (Decide(elapsed, kind, latitude, longitude, course)) {
        lastKind = kind;
        const QString body = Track::BuildRecordBody(date, time, latitude, longitude, speed, course, text,
                                                    track->HasDepth() == 1, depth);
        if (!track->AppendRecord(kind, body, true) && listener)
            listener->RecordNotWritten(*this, *track);
        // The reference moves on even when the write failed, so the next record is judged from
        // this position.
        elapsedSum = 0.0;
        lastCourse = course;
        lastLatitude = latitude;
        lastLongitude = longitude;
    }
    // Added after the decision: with offers one second apart, the tenth after a record finds a sum
    // of 10.
    if (elapsed > 0.0)
        elapsedSum += elapsed;
    return true;
}
