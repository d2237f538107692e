// The spoken course's scheduler: when an announcement is armed, which file
// each update plays, and when it pauses or is dropped.
#include "shell/CourseVoice.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <vector>

namespace {

const int kHere = 1;
const int kElsewhere = 2;

VoiceUpdate Update(double bearing, double deviation = 10, const void* destination = &kHere)
{
    VoiceUpdate u;
    u.Valid = true;
    u.Bearing = bearing;
    u.Deviation = deviation;
    u.Destination = destination;
    u.ElapsedMs = 1000;
    return u;
}

// n updates alike; the files played, "-" for an update that plays none.
QStringList Speak(CourseVoice& voice, const VoiceUpdate& u, const VoiceSettings& s, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i) {
        const QString f = voice.Step(u, s);
        out << (f.isEmpty() ? QStringLiteral("-") : f);
    }
    return out;
}

QStringList Silent(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out << QStringLiteral("-");
    return out;
}

} // namespace

TEST(CourseVoice, AnnouncementsFromTheIntervalAndTheDeviation)
{
    struct Case
    {
        const char* name;
        VoiceSettings settings;
        double bearing;
        double deviation;
        int quiet; // updates before the first file
        QStringList files;
    };
    const std::vector<Case> cases = {
        // armed at the 31st update, spoken over the next five
        {"interval 30 s", {30, 0, 0}, 47, 10, 31,
         {"course.wav", "bb.wav", "0.wav", "4.wav", "7.wav"}},
        {"destination to starboard", {30, 0, 0}, 47, -10, 31,
         {"course.wav", "be.wav", "0.wav", "4.wav", "7.wav"}},
        // armed once VoiceTick reaches 5
        {"deviation 25 over 20", {0, 20, 0}, 212.9, 25, 5,
         {"course.wav", "bb.wav", "2.wav", "1.wav", "2.wav"}},
        {"deviation 15 under 20", {0, 20, 0}, 212, 15, 40, {}},
        // the course as the bearing readout shows it: with the declination, truncated
        {"declination across north", {30, 0, 5.5}, 356.8, 1, 31,
         {"course.wav", "bb.wav", "0.wav", "0.wav", "2.wav"}},
        {"both off", {0, 0, 0}, 47, 90, 60, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CourseVoice voice;
        const VoiceUpdate u = Update(c.bearing, c.deviation);
        EXPECT_EQ(Speak(voice, u, c.settings, c.quiet), Silent(c.quiet));
        EXPECT_EQ(Speak(voice, u, c.settings, static_cast<int>(c.files.size())), c.files);
    }
}

TEST(CourseVoice, IntervalRepeatsEveryThirtySixUpdatesAtOneSecond)
{
    CourseVoice voice;
    const VoiceSettings s {30, 0, 0};
    const VoiceUpdate u = Update(47);
    std::vector<int> starts;
    for (int i = 1; i <= 200; ++i)
        if (voice.Step(u, s) == QStringLiteral("course.wav"))
            starts.push_back(i);
    ASSERT_GE(starts.size(), 3u);
    EXPECT_EQ(starts[0], 32);
    for (size_t i = 1; i < starts.size(); ++i)
        EXPECT_EQ(starts[i] - starts[i - 1], 36);
}

TEST(CourseVoice, PausesForAlarmsAndDropsWhatWentStale)
{
    const VoiceSettings s {30, 0, 0};
    struct Case
    {
        const char* name;
        // applied to the update after "course.wav" and "bb.wav" played
        void (*disturb)(VoiceUpdate&);
        QStringList then; // the next four updates, undisturbed
    };
    const std::vector<Case> cases = {
        // the alarm's update plays nothing; the announcement goes on after it
        {"alarm sound started", [](VoiceUpdate& u) { u.AlarmSoundStarted = true; },
         {"0.wav", "4.wav", "7.wav", "-"}},
        {"alarm still heard", [](VoiceUpdate& u) { u.AlarmPlaying = true; }, {"0.wav", "4.wav", "7.wav", "-"}},
        // no destination meanwhile: the rest is never said, not even later
        {"destination cleared", [](VoiceUpdate& u) { u.Valid = false; }, {"-", "-", "-", "-"}},
        {"other destination", [](VoiceUpdate& u) { u.Destination = &kElsewhere; }, {"-", "-", "-", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CourseVoice voice;
        VoiceUpdate u = Update(47);
        Speak(voice, u, s, 31);
        ASSERT_EQ(Speak(voice, u, s, 2), (QStringList {"course.wav", "bb.wav"}));
        VoiceUpdate disturbed = u;
        c.disturb(disturbed);
        EXPECT_EQ(voice.Step(disturbed, s), QString());
        // from here on the new destination, if any, stands
        if (disturbed.Valid)
            u.Destination = disturbed.Destination;
        u.Bearing = 212;
        EXPECT_EQ(Speak(voice, u, s, 4), c.then);
    }
}

TEST(CourseVoice, AStaleAnnouncementNeverResumesAnHourLater)
{
    // 047 armed, the destination cleared, an hour later one at 212 degrees
    // 40 degrees to starboard: the new announcement tells 212 and starboard.
    const VoiceSettings s {0, 20, 0};
    CourseVoice voice;
    VoiceUpdate u = Update(47, 25);
    Speak(voice, u, s, 5);
    ASSERT_EQ(voice.VoiceStep, 1);
    VoiceUpdate none;
    none.ElapsedMs = 1000;
    Speak(voice, none, s, 3600);
    const QStringList heard = Speak(voice, Update(212, -40), s, 6);
    EXPECT_EQ(heard, (QStringList {"-", "course.wav", "be.wav", "2.wav", "1.wav", "2.wav"}));
}

TEST(CourseVoice, WaitsForTheLastAnnouncementToBeHeard)
{
    const VoiceSettings s {0, 20, 0};
    CourseVoice voice;
    VoiceUpdate u = Update(47, 25);
    Speak(voice, u, s, 11);
    ASSERT_EQ(voice.VoiceStep, 0);
    u.VoicePending = true;
    EXPECT_EQ(Speak(voice, u, s, 10), Silent(10));
    u.VoicePending = false;
    EXPECT_EQ(Speak(voice, u, s, 2), (QStringList {"-", "course.wav"}));
}

TEST(CourseVoice, AnUpdateOfNoDurationNeverMakesTheIntervalDue)
{
    CourseVoice voice;
    VoiceUpdate u = Update(47);
    u.ElapsedMs = 0;
    EXPECT_EQ(Speak(voice, u, {30, 0, 0}, 100), Silent(100));
}
