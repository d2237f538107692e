// The alarm presentation with spies in place of the banner, the sound player
// and the recorders: what each code shows, marks and plays, and what an
// update without alarm or with alarms off leaves.
#include "ClockDouble.h"
#include "ObjectListsReset.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "platform/SoundPlayer.h"
#include "platform/StringTable.h"
#include "shell/AlarmPresentation.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Shown {
    QString text;
    int durationMs;
    QRgb colour;
};

// The two ways of hiding are counted apart, so that a test can tell a request that spares a timed
// banner from one that does not.
class SpyBanner final : public AlarmBanner
{
public:
    bool ShowAlarm(const QString& text, int durationMs, QRgb colour) override
    {
        shown.push_back({text, durationMs, colour});
        return true;
    }
    void HideAlarm() override { ++hides; }
    void HideIfUntimed() override { ++untimedHides; }
    std::vector<Shown> shown;
    int hides = 0;
    int untimedHides = 0;
};

class SpyPlayer final : public SoundPlayer
{
public:
    bool PlayFile(const QString& path) override
    {
        // Keeping the bare file name makes the expectations independent of the temporary folder,
        // but also of which folder the sound came from.
        played.push_back(QFileInfo(path).fileName());
        return true;
    }
    void Stop() override { ++stops; }
    // The player never claims to be busy, so no test here depends on a sound still running.
    bool IsPlaying() const override { return false; }
    void QueueVoice(const QString&) override {}
    bool AlarmPlaying() const override { return false; }
    bool VoicePending() const override { return false; }
    QStringList played;
    int stops = 0;
};

// The answers are plain fields read at each call, so a test can switch alarms, sound or banner
// between two calls of Present. The banner is null until SetUp assigns it.
class SpyWindow final : public AlarmPresentationPort
{
public:
    AlarmBanner* Banner() override { return banner; }
    bool AlarmsOn() override { return alarms; }
    bool AlarmSoundOn() override { return sound; }
    TrackManager* BlackBoxRecorder() override { return blackBox; }
    AlarmBanner* banner = nullptr;
    bool alarms = true;
    bool sound = true;
    TrackManager* blackBox = nullptr;
};

// An empty file is enough, as the spy player never opens what it is given. A failed ASSERT here
// leaves just this helper: it marks the test as failed, but SetUp carries on.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

class AlarmPresentationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The object lists are shared by the whole process; emptying them here and in TearDown
        // keeps one test's objects out of the next.
        testsupport::EmptyObjectLists();
        ASSERT_TRUE(dir.isValid());
        // This has to come before the profile is written below, because the path of redov.ini is
        // built from AppDir().
        SetAppDir(dir.path());
        for (const char* file : {"wpt.wav", "xte.wav", "zone.wav", "pma.wav", "gps.wav", "Boia.wav"})
            Touch(dir.filePath(QStringLiteral("SOUNDS/") + file));
        // A zone's own sound lies under the data folder, apart from the SOUNDS folder, and the
        // Directories key written next is what points there.
        Touch(dir.filePath(QStringLiteral("dados/Areas/Canal.wav")));
        WritePrivateProfileString(QStringLiteral("Directories"), QStringLiteral("Data"),
                                  dir.filePath(QStringLiteral("dados")), AppDir() + QStringLiteral("redov.ini"));
        ASSERT_TRUE(OwnVessel.SetPosition(-23.0, -43.0, 4));
        // The setting is in seconds while the banner takes milliseconds: 4 here is the 4000
        // checked for each row.
        Settings.VisualAlarmDuration = 4;
        window.banner = &banner;
        window.blackBox = &blackBox;
        userTrack = std::make_unique<Track>(dir.filePath(QStringLiteral("user.trk")));
        boxTrack = std::make_unique<Track>(dir.filePath(QStringLiteral("box.trk")));
        // The recorders get bare pointers while the fixture keeps the ownership, so both must be
        // detached before the tracks are destroyed.
        TrackRecorder.Attach(userTrack.get());
        blackBox.Attach(boxTrack.get());
    }
    // Googletest calls this even after SetUp stopped at a failed ASSERT. TrackRecorder outlives
    // the fixture and blackBox is destroyed after the tracks declared below it, so without Detach
    // both would be left pointing at deleted tracks.
    void TearDown() override
    {
        TrackRecorder.Detach();
        blackBox.Detach();
        testsupport::EmptyObjectLists();
        SetAppDir(QString());
    }
    // The first character of a record's text is its kind letter. Empty text gives a null QChar,
    // which equals none of the expected letters, so the comparison fails instead of reading past
    // the end.
    static QChar LastLetter(const Track& track)
    {
        const QString r = track.RecordAt(track.RecordCount() - 1);
        return r.isEmpty() ? QChar() : r[0];
    }

    ClockDouble clock;
    QTemporaryDir dir;
    SpyBanner banner;
    SpyPlayer player;
    SpyWindow window;
    TrackManager blackBox;
    std::unique_ptr<Track> userTrack;
    std::unique_ptr<Track> boxTrack;
    ViewServices services;
    GeoCanvas view{services};
    // It is built on window and player, so it is declared after them and destroyed before them.
    AlarmPresentation presentation{window, player};
};

TEST_F(AlarmPresentationTest, EachCodeShowsMarksAndSoundsAsItsRowSays)
{
    // Colour, letter and sound vary independently: codes 8 and 9 swap the usual pairs, and codes 9
    // and 10 mark a Z but play gps.wav, so none of the three can be derived from another.
    const struct {
        int code;
        const char* text;
        QRgb colour;
        char letter;
        const char* sound;
    } rows[] = {
        {1, "Waypoint atingido !", kAlarmYellow, 'W', "wpt.wav"},
        {2, "Máximo XTE ultrapassado !", kAlarmRed, 'X', "xte.wav"},
        {3, "Área violada !", kAlarmRed, 'Z', "zone.wav"},
        {4, "PMA atingido !", kAlarmYellow, 'P', "pma.wav"},
        {5, "Waypoint ultrapassado !", kAlarmYellow, 'W', "wpt.wav"},
        {6, "Área violada por alvo!", kAlarmRed, 'Z', "zone.wav"},
        {7, "Perigo a frente!", kAlarmRed, 'Z', "zone.wav"},
        {8, "Alvo irá passar muito próximo!", kAlarmYellow, 'P', "pma.wav"},
        {9, "Profundidade menor que a mínima!", kAlarmRed, 'Z', "gps.wav"},
        {10, "Falha de comunicação com a sonda de profundidade!", kAlarmRed, 'Z', "gps.wav"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        const AlarmStyle* style = AlarmStyleOf(row.code);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(LoadStr(style->TextId), QString::fromUtf8(row.text));
        // A record of another kind before, so that the mark is a change of
        // kind and written at once.
        for (TrackManager* recorder : {&TrackRecorder, &blackBox})
            recorder->OfferRecord(-1, 'U', -23.0, -43.0, 0, QString(), QString(), 0, 0, QString());
        // Code 0 resets AlarmSoundStarted, so the check at the end of the pass speaks for this row
        // and not for the one before.
        presentation.Present(0, QString(), QString(), nullptr, &view, 0);
        // Emptied after the 'U' record and the quiet update, the tracks can get their last letter
        // from this row's alarm alone.
        userTrack->ClearRecords();
        boxTrack->ClearRecords();
        player.played.clear();
        // The suffix is not in the string table, so the banner must show the text it was passed
        // and not the one looked up by code.
        const QString text = QString::fromUtf8(row.text) + QStringLiteral(" X1");
        // No sound file is called "Sem som", which makes every row fall back to the sound of its
        // code.
        presentation.Present(row.code, text, QStringLiteral("Sem som"), nullptr, &view, 3.5);
        ASSERT_FALSE(banner.shown.empty());
        EXPECT_EQ(banner.shown.back().text, text);
        EXPECT_EQ(banner.shown.back().durationMs, 4000);
        EXPECT_EQ(banner.shown.back().colour, row.colour);
        EXPECT_EQ(LastLetter(*userTrack), QLatin1Char(row.letter));
        EXPECT_EQ(LastLetter(*boxTrack), QLatin1Char(row.letter));
        EXPECT_EQ(player.played, QStringList{QString::fromUtf8(row.sound)});
        EXPECT_TRUE(presentation.AlarmSoundStarted());
    }
    // The table covers 1 to 10; the codes just outside it have no style.
    EXPECT_EQ(AlarmStyleOf(0), nullptr);
    EXPECT_EQ(AlarmStyleOf(11), nullptr);
}

TEST_F(AlarmPresentationTest, WaypointsAndZonesPlayTheirOwnFilesFirst)
{
    presentation.Present(1, QStringLiteral("Waypoint atingido ! - WPT Boia"), QStringLiteral("Boia"), nullptr, &view, 0);
    // A target in a zone is named "zone [target]": the zone's file plays.
    const Zone zone(QStringLiteral("Canal"), 3);
    // No file carries the full name "Canal [ALVO1]", so Canal.wav can be found only through the
    // zone passed along. The next call passes no zone and has to find the same file by the name.
    presentation.Present(6, QStringLiteral("Área violada por alvo! Canal [ALVO1]"), QStringLiteral("Canal [ALVO1]"),
                         &zone, &view, 0);
    presentation.Present(3, QStringLiteral("Área violada ! Canal"), QStringLiteral("Canal"), nullptr, &view, 0);
    // Baia has no file of its own, so the general zone.wav plays.
    presentation.Present(3, QStringLiteral("Área violada ! Baia"), QStringLiteral("Baia"), nullptr, &view, 0);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(player.played, (QStringList{QStringLiteral("Boia.wav"), QStringLiteral("Canal.wav"),
                                          QStringLiteral("Canal.wav"), QStringLiteral("zone.wav")}));
}

TEST_F(AlarmPresentationTest, AStandingAlarmsSoundPlaysToTheEndButAlarmsOffStopIt)
{
    presentation.Present(2, QStringLiteral("Máximo XTE ultrapassado !"), QString(), nullptr, &view, 0);
    ASSERT_TRUE(presentation.AlarmSoundStarted());
    // The check repeats a standing alarm only after its interval: 0 meanwhile.
    presentation.Present(0, QString(), QString(), nullptr, &view, 0);
    // A quiet update asks to hide untimed banners only, so a timed one stays up until its own
    // timer ends.
    EXPECT_EQ(banner.untimedHides, 1);
    EXPECT_EQ(player.stops, 0);
    // The flag speaks of the latest call, not of the player: it is false here although the sound
    // was never stopped.
    EXPECT_FALSE(presentation.AlarmSoundStarted());

    // With alarms off a real code counts as a quiet update: nothing new is shown and untimed
    // banners are hidden. Unlike a quiet update it also stops the sound.
    window.alarms = false;
    presentation.Present(2, QStringLiteral("Máximo XTE ultrapassado !"), QString(), nullptr, &view, 0);
    EXPECT_EQ(banner.shown.size(), 1u);
    EXPECT_EQ(banner.untimedHides, 2);
    EXPECT_EQ(player.stops, 1);
}

TEST_F(AlarmPresentationTest, NothingWithoutBannerAboveTenOrWithoutSound)
{
    // Without a banner the whole alarm is dropped, its sound and its track mark included.
    window.banner = nullptr;
    presentation.Present(2, QStringLiteral("x"), QString(), nullptr, &view, 0);
    EXPECT_TRUE(player.played.isEmpty());
    EXPECT_EQ(userTrack->RecordCount(), 0);

    window.banner = &banner;
    // A code above ten is ignored altogether; unlike code 0 it does not even ask the banner to
    // hide.
    presentation.Present(11, QStringLiteral("x"), QString(), nullptr, &view, 0);
    EXPECT_TRUE(banner.shown.empty());
    EXPECT_EQ(banner.untimedHides, 0);

    // Switching the sound off silences the player but leaves the banner working.
    window.sound = false;
    presentation.Present(4, QStringLiteral("PMA atingido !"), QString(), nullptr, &view, 0);
    EXPECT_EQ(banner.shown.size(), 1u);
    EXPECT_TRUE(player.played.isEmpty());
    EXPECT_FALSE(presentation.AlarmSoundStarted());
}

TEST_F(AlarmPresentationTest, GpsAlarmsShowAndSoundWithoutTrackMark)
{
    EXPECT_TRUE(presentation.PresentGpsAlarm(QStringLiteral("Sem dados na interface!"), kAlarmRed));
    ASSERT_EQ(banner.shown.size(), 1u);
    EXPECT_EQ(banner.shown[0].colour, kAlarmRed);
    EXPECT_EQ(player.played, QStringList{QStringLiteral("gps.wav")});
    EXPECT_EQ(userTrack->RecordCount(), 0);
    // With alarms off the call returns false and the count of shown banners stays at 1.
    window.alarms = false;
    EXPECT_FALSE(presentation.PresentGpsAlarm(QStringLiteral("GPS sem posição!"), kAlarmYellow));
    EXPECT_EQ(banner.shown.size(), 1u);
}

TEST_F(AlarmPresentationTest, MissingFilesPlayNothing)
{
    // Outro has no file either, so with wpt.wav gone both the waypoint's own sound and the general
    // one are missing.
    QFile::remove(dir.filePath(QStringLiteral("SOUNDS/wpt.wav")));
    presentation.Present(1, QStringLiteral("Waypoint atingido !"), QStringLiteral("Outro"), nullptr, &view, 0);
    EXPECT_TRUE(player.played.isEmpty());
    EXPECT_FALSE(presentation.Sounds().PlayAlarmSound(1));  // no string of that id
}

TEST(AlarmHistory, NewestFirstAndEmptiedAtAThousand)
{
    ClockDouble clock(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)));
    EXPECT_EQ(AlarmHistory::Line(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)), QStringLiteral("PMA atingido !")),
              QStringLiteral("07/03/2026 09:05:03 - PMA atingido !"));
    AlarmHistory history;
    history.AddEntry(QStringLiteral("a"));
    clock.Advance(1000);
    history.AddEntry(QStringLiteral("b"));
    EXPECT_EQ(history.Lines(), (QStringList{QStringLiteral("07/03/2026 09:05:04 - b"),
                                            QStringLiteral("07/03/2026 09:05:03 - a")}));
    // Two entries are in already, so starting at 2 adds 998 and fills the list to exactly 1000,
    // which it still holds.
    for (int i = 2; i < AlarmHistory::kMaxEntries; ++i)
        history.AddEntry(QStringLiteral("x"));
    EXPECT_EQ(history.Lines().size(), 1000);
    // Entry 1001 empties the list before it goes in, so it stands alone afterwards; the oldest
    // entries are not dropped one by one.
    history.AddEntry(QStringLiteral("last"));
    ASSERT_EQ(history.Lines().size(), 1);
    EXPECT_TRUE(history.Lines()[0].endsWith(QStringLiteral(" - last")));
}

} // namespace
