#pragma once
// The spoken course: while navigating to a destination, "rumo", the side to
// turn to and the three digits of the course to steer, one wave file per
// update of the navigation cycle. An announcement is armed at a fixed
// interval or when the course over ground strays from the bearing, and
// spoken over the next five updates.
#include <QString>

// What one update (with an own position) tells the spoken course.
struct VoiceUpdate
{
    bool Valid = false;            // navigation values towards a destination
    double Bearing = 0;            // degrees true
    double Deviation = 0;          // degrees, positive with the destination to port
    const void* Destination = nullptr; // the destination the values lead to
    bool AlarmSoundStarted = false;    // this update asked for an alarm sound
    bool AlarmPlaying = false;         // an alarm sound is still being heard
    bool VoicePending = false;         // words of the last announcement still to be heard
    double ElapsedMs = 0;              // since the previous update
};

struct VoiceSettings
{
    int SpeakInterval = 0;      // seconds between announcements, 0 off
    int CourseDeviaSpeak = 0;   // degrees of deviation that start one, 0 off
    double MagneticDeclination = 0;
};

class CourseVoice
{
public:
    // Runs one update; returns the wave file to play ("course.wav", "bb.wav",
    // "be.wav", "0.wav".."9.wav"), empty when none.
    QString Step(const VoiceUpdate& update, const VoiceSettings& settings);

    int VoiceTick = 0;          // updates since the last due update
    int VoiceStep = 0;          // 0 idle, 1 to 5 the next file of an announcement
    double SpokenCourse = 0;    // whole degrees 0 to 359
    double SpokenDeviation = 0; // the deviation when the announcement began

private:
    const void* destination_ = nullptr; // where the announcement under way leads
};
