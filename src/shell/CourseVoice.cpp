#include "shell/CourseVoice.h"

#include <cmath>

QString CourseVoice::Step(const VoiceUpdate& update, const VoiceSettings& settings)
{
    ++VoiceTick;
    // An announcement that waited for a destination, or across a change of
    // it, would speak a course nobody asked for: it is dropped.
    if (!update.Valid || (VoiceStep > 1 && update.Destination != destination_)) {
        VoiceStep = 0;
        if (!update.Valid)
            return {};
    }
    // An alarm is never talked over: the announcement pauses and resumes.
    if (update.AlarmSoundStarted || update.AlarmPlaying)
        return {};

    // A new announcement waits until the last one has been heard whole.
    if (VoiceStep == 0 && update.VoicePending)
        return {};

    bool due = VoiceStep > 0;
    // Compared as real numbers without dividing: an update that took no time
    // never makes the interval due.
    if (settings.SpeakInterval > 0
        && static_cast<double>(VoiceTick) * update.ElapsedMs > settings.SpeakInterval * 1000.0)
        due = true;
    if (settings.CourseDeviaSpeak > 0 && std::fabs(update.Deviation) > settings.CourseDeviaSpeak && VoiceTick >= 5)
        due = true;
    if (!due)
        return {};

    VoiceTick = 0;
    QString file;
    switch (VoiceStep) {
    case 0:
        destination_ = update.Destination;
        break;
    case 1: {
        const double degrees = std::trunc(update.Bearing + settings.MagneticDeclination + 360.0);
        SpokenCourse = std::fmod(degrees, 360.0);
        // a bearing below -360 or above 720 is no course; never a digit out of 0-9
        if (SpokenCourse < 0 || !std::isfinite(SpokenCourse))
            SpokenCourse = 0;
        SpokenDeviation = update.Deviation;
        destination_ = update.Destination;
        file = QStringLiteral("course.wav");
        break;
    }
    case 2:
        file = SpokenDeviation > 0 ? QStringLiteral("bb.wav") : QStringLiteral("be.wav");
        break;
    case 3:
    case 4:
    case 5: {
        const int course = static_cast<int>(SpokenCourse);
        const int hundreds = course / 100;
        const int tens = (course - hundreds * 100) / 10;
        const int units = course - hundreds * 100 - tens * 10;
        const int digit = VoiceStep == 3 ? hundreds : VoiceStep == 4 ? tens : units;
        file = QStringLiteral("%1.wav").arg(digit);
        break;
    }
    default:
        break;
    }
    if (VoiceStep == 5)
        VoiceStep = 0;
    else
        ++VoiceStep;
    return file;
}
