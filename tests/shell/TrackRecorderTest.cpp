// The user's track recorder on a real sailing log: how many of its fixes each
// set of recording rules keeps.
#include "shell/Globals.h"

#include "RmcFixes.h"
#include "TestSupport.h"
#include "objects/Track.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Rules {
    const char* name;
    int interval;
    int course;
    double distance;
    bool all;
    int kept;
};

// The recorder attached to a track on a file of its own, detached at the end.
int Record(const std::vector<RmcFix>& fixes, const Rules& rules, const QString& path)
{
    Track track(path);
    track.SetTimeInterval(rules.interval);
    track.SetCourseDelta(rules.course);
    track.SetDistanceDelta(rules.distance);
    track.SetAndLogic(rules.all);
    track.SetMaxRecords(1000000);
    TrackRecorder.Attach(&track);
    for (const RmcFix& f : fixes)
        TrackRecorder.OfferRecord(f.elapsed, 'G', f.latitude, f.longitude, 0.0, f.date, f.time, f.course, f.speed,
                                  " ");
    TrackRecorder.Detach();
    return track.RecordCount();
}

} // namespace

TEST(TrackRecorderOnHakefjord, EachSetOfRulesKeepsItsCount)
{
    VELMORA_REQUIRE_DATA(dir, QStringLiteral("nmea/raw"));
    const QString log = QDir(dir).filePath(QStringLiteral("Hakefjord.log"));
    if (!QFile::exists(log))
        GTEST_SKIP() << "Hakefjord.log absent";
    const SettingsRecord saved = Settings;
    Settings.CoordinatesDecPlaces = 3;
    const std::vector<RmcFix> fixes = RmcFixes(log, "GP", true);
    ASSERT_EQ(fixes.size(), 658u);
    EXPECT_EQ(fixes.front().time, QStringLiteral("092212"));
    EXPECT_EQ(fixes.back().time, QStringLiteral("094408"));
    // T seconds, C degrees, D nautical miles; OR unless AND
    const Rules cases[] = {
        {"T5", 5, 0, 0, false, 220},          {"T10", 10, 0, 0, false, 132},
        {"T30", 30, 0, 0, false, 44},         {"T60", 60, 0, 0, false, 22},
        {"C5", 0, 5, 0, false, 18},           {"C10", 0, 10, 0, false, 2},
        {"D0.01", 0, 0, 0.01, false, 149},    {"D0.05", 0, 0, 0.05, false, 34},
        {"D0.1", 0, 0, 0.1, false, 17},       {"D0.5", 0, 0, 0.5, false, 4},
        {"D1.0", 0, 0, 1.0, false, 2},        {"T0 C5 D1.0", 0, 5, 1.0, false, 18},
        {"T10 AND C5", 10, 5, 0, true, 18},   {"T10 AND D0.05", 10, 0, 0.05, true, 34},
        {"C5 AND D0.05", 0, 5, 0.05, true, 16}, {"all off", 0, 0, 0, false, 1},
        {"all off AND", 0, 0, 0, true, 658},
    };
    QTemporaryDir tracks;
    for (const Rules& rules : cases) {
        const QString path = tracks.filePath(QStringLiteral("%1.trk").arg(rules.name));
        EXPECT_EQ(Record(fixes, rules, path), rules.kept) << rules.name;
        Track back;
        ASSERT_TRUE(back.LoadFromFile(path));
        EXPECT_EQ(back.RecordCount(), rules.kept) << rules.name;
    }
    Settings = saved;
}
