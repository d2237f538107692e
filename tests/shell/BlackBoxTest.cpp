// The black box: its [BlackBox] keys and the guards that keep it recording,
// its file and folder, its life beside the user's recording, the Hakefjord
// passage through the navigation cycle on the fake clock, and a process
// killed outright keeping every record the box had written.
#include "CyclePortDouble.h"
#include "ReceiverLog.h"
#include "RmcFixes.h"
#include "ShellFiles.h"
#include "TestSupport.h"
#include "objects/Track.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "shell/BlackBox.h"
#include "shell/NmeaEvents.h"
#include "view/Geocanvas.h"
#include "view/ViewServices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using shelltest::Read;

// The records of a track file: kind letter and body, in order.
QList<QByteArray> Lines(const QString& path)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : Read(path).split('\n'))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

// Seconds of the day of a record's time field (the second field).
int RecordSeconds(const QByteArray& line)
{
    const QList<QByteArray> f = line.split(',');
    if (f.size() < 3 || f[2].size() != 6)
        return -1;
    return f[2].left(2).toInt() * 3600 + f[2].mid(2, 2).toInt() * 60 + f[2].mid(4, 2).toInt();
}

class BlackBoxTest : public CycleFixture
{
protected:
    void SetUp() override
    {
        CycleFixture::SetUp();
        ASSERT_TRUE(dir.isValid());
        SetAppDir(dir.path());
        working = AppDir() + QStringLiteral("redov.ini");
        logFolder = dir.filePath(QStringLiteral("Log/caixa"));
        Key("Directories", "Log", logFolder);
    }
    void TearDown() override
    {
        TrackRecorder.Detach();
        ForgetProfileFile(working);
        SetAppDir(QString());
        CycleFixture::TearDown();
    }
    void Key(const char* section, const char* key, const QString& value)
    {
        WritePrivateProfileString(QString::fromLatin1(section), QString::fromLatin1(key), value, working);
        FlushPrivateProfile(working);
    }

    QTemporaryDir dir;
    QString working;
    QString logFolder;
    TrackManager recorder;
    bool dummyFlag = false;
};

TEST_F(BlackBoxTest, KeysAndTheGuardsThatKeepItRecording)
{
    const struct {
        const char* key;
        const char* value; // nullptr: the key is missing
        int interval, maxRecords, course;
        double distance;
        bool navigatingOnly;
    } rows[] = {
        {"SaveInterval", nullptr, 10, 10000, 0, 0, false},
        {"SaveInterval", "-30", 30, 10000, 0, 0, false},
        // the settings save writes the track's interval, 0 by default: the box would keep no time
        {"SaveInterval", "0", 10, 10000, 0, 0, false},
        {"SaveInterval", "", 10, 10000, 0, 0, false},
        {"SaveInterval", "abc", 10, 10000, 0, 0, false},
        {"SaveInterval", "2", 2, 10000, 0, 0, false},
        {"MaxPts", "250", 10, 250, 0, 0, false},
        // below 1 the file would rotate at every record
        {"MaxPts", "0", 10, 10000, 0, 0, false},
        {"MaxPts", "", 10, 10000, 0, 0, false},
        {"MaxPts", "-5", 10, 10000, 0, 0, false},
        {"DeltaCourse", "-5", 10, 10000, 5, 0, false},
        {"DeltaDistance", "-1,5", 10, 10000, 0, 1.5, false},
        {"NavigatingOnly", "y", 10, 10000, 0, 0, true},
        {"NavigatingOnly", "N", 10, 10000, 0, 0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + "=" + (row.value ? row.value : "<missing>"));
        QFile::remove(working);
        ForgetProfileFile(working);
        if (row.value)
            Key("BlackBox", row.key, QString::fromUtf8(row.value));
        const BlackBoxRules rules = ReadBlackBoxRules(working);
        EXPECT_EQ(rules.SaveInterval, row.interval);
        EXPECT_EQ(rules.MaxRecords, row.maxRecords);
        EXPECT_EQ(rules.DeltaCourse, row.course);
        EXPECT_DOUBLE_EQ(rules.DeltaDistance, row.distance);
        EXPECT_EQ(rules.NavigatingOnly, row.navigatingOnly);
    }

    const struct {
        const char* value;
        bool enabled;
    } enabled[] = {{nullptr, true}, {"Y", true}, {"yes", true}, {"n", false}, {"N", false}, {"", false}};
    for (const auto& row : enabled) {
        QFile::remove(working);
        ForgetProfileFile(working);
        if (row.value)
            Key("BlackBox", "Enabled", QString::fromUtf8(row.value));
        EXPECT_EQ(BlackBoxEnabled(working), row.enabled) << (row.value ? row.value : "<missing>");
    }
}

TEST_F(BlackBoxTest, StartsInAFolderItMakesWithTheStartTimeAndAlwaysTheOrRule)
{
    for (const char* logic : {"AND", "E", "", "or"}) {
        SCOPED_TRACE(logic);
        Key("BlackBox", "Logic", QString::fromLatin1(logic));
        Key("BlackBox", "SaveInterval", QStringLiteral("0"));
        Key("BlackBox", "MaxPts", QStringLiteral("0"));
        QDir(dir.filePath(QStringLiteral("Log"))).removeRecursively();
        BlackBox box(recorder, dummyFlag);
        ASSERT_TRUE(box.Start(working));
        EXPECT_TRUE(box.IsRecording());
        const Track* track = box.CurrentTrack();
        ASSERT_NE(track, nullptr);
        EXPECT_FALSE(track->IsAndLogic());
        EXPECT_EQ(track->TimeInterval(), 10);
        EXPECT_EQ(track->MaxRecords(), 10000);
        EXPECT_TRUE(track->IsFileOnly());
        EXPECT_EQ(track->GetFileName(), logFolder + QStringLiteral("/240102_030405.trk"));
        EXPECT_TRUE(QFile::exists(track->GetFileName()));
        box.Stop();
        EXPECT_FALSE(box.IsRecording());
    }
}

TEST_F(BlackBoxTest, AFileThatCannotBeMadeLeavesItOff)
{
    // the log folder's place is taken by a file: neither folder nor track can be made
    shelltest::Write(dir.filePath(QStringLiteral("Log")), "not a folder");
    BlackBox box(recorder, dummyFlag);
    EXPECT_FALSE(box.Start(working));
    EXPECT_FALSE(box.IsRecording());
    EXPECT_FALSE(recorder.IsRecording());
}

TEST_F(BlackBoxTest, TwoStartsMakeTwoFilesAndTheFirstIsClosed)
{
    BlackBox box(recorder, dummyFlag);
    ASSERT_TRUE(box.Start(working));
    const QString first = box.CurrentTrack()->GetFileName();
    recorder.OfferRecord(-2, 'G', -23, -43, 0, QString(), QString(), 10, 5, QStringLiteral(" "));
    box.Stop();
    clock.Advance(65000);
    ASSERT_TRUE(box.Start(working));
    const QString second = box.CurrentTrack()->GetFileName();
    EXPECT_NE(first, second);
    EXPECT_EQ(Lines(first).size(), 1);
    EXPECT_TRUE(Lines(second).isEmpty());
}

TEST_F(BlackBoxTest, TheOptionsRulesApplyUnderTheGuardsAndOnlyOnceStarted)
{
    BlackBox box(recorder, dummyFlag);
    box.SetParams(30, 5, 1.0, true, 0x0000FF);
    ASSERT_TRUE(box.Start(working));
    EXPECT_EQ(box.CurrentTrack()->TimeInterval(), 10);
    const struct {
        int interval, course;
        double distance;
        bool andLogic;
        int wantInterval, wantCourse;
        double wantDistance;
    } rows[] = {{0, 5, 1.0, false, 10, 5, 1.0}, {-20, -7, -0.5, true, 20, 7, 0.5}, {3, 0, 0, true, 3, 0, 0}};
    for (const auto& row : rows) {
        box.SetParams(row.interval, row.course, row.distance, row.andLogic, 0x00FF00);
        const Track* track = box.CurrentTrack();
        EXPECT_EQ(track->TimeInterval(), row.wantInterval);
        EXPECT_EQ(track->CourseDelta(), row.wantCourse);
        EXPECT_DOUBLE_EQ(track->DistanceDelta(), row.wantDistance);
        EXPECT_FALSE(track->IsAndLogic());
    }
}

// The Hakefjord passage (the GPS receiver's whole-second RMC, 22 minutes)
// replayed at its own pace through the input object and the navigation
// cycle, the black box fed by the cycle as in the program.
class HakefjordBlackBox : public BlackBoxTest
{
protected:
    struct Outcome
    {
        int positions = 0;
        int longestGap = 0;
        QString marks;
        QString file;
    };

    Outcome Replay(const std::vector<std::string>& lines, bool stopUserTrackHalfway)
    {
        ViewServices services;
        GeoCanvas view(services);
        port.views = {&view};
        EventsPort eventsPort;
        eventsPort.view = &view;
        NmeaEvents events(nmea, eventsPort);
        nmea.SetHandler([&](int code, const SentenceEvent& record) { return events.OnNmeaEvent(code, record); });
        NavigationCycle cycle(port);
        BlackBox box(cycle.BlackBoxRecorder, cycle.BlackBoxNavigatingOnly);
        Outcome outcome;
        if (!box.Start(working)) {
            ADD_FAILURE() << "the black box did not start";
            return outcome;
        }
        outcome.file = box.CurrentTrack()->GetFileName();
        Track user(dir.filePath(QStringLiteral("user.trk")));
        TrackRecorder.Attach(&user);

        const auto seconds = [](const std::string& line) {
            const std::string t = line.substr(7, 6);
            return std::stoi(t.substr(0, 2)) * 3600 + std::stoi(t.substr(2, 2)) * 60 + std::stoi(t.substr(4, 2));
        };
        const int start = seconds(lines.front());
        qint64 ticked = 0;
        const auto tickUntil = [&](qint64 ms) {
            while (ticked + NavigationCycle::kTickMs <= ms) {
                ticked += NavigationCycle::kTickMs;
                clock.Advance(NavigationCycle::kTickMs);
                cycle.Timer2Timer();
            }
        };
        const char marks[] = {'W', 'X', 'Z', 'P'};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            tickUntil(static_cast<qint64>(seconds(lines[i]) - start) * 1000);
            FeedLine(nmea, lines[i]);
            // the alarm presentation's marks, spread over the passage
            const std::size_t quarter = lines.size() / 5;
            if (i > 0 && i % quarter == 0 && i / quarter <= 4)
                view.RecordVesselPoint(marks[i / quarter - 1], QStringLiteral("alarme"), cycle.BlackBoxRecorder, 0);
            // the user's track stop halfway must leave the box alone
            if (stopUserTrackHalfway && i == lines.size() / 2)
                view.DetachRecordingTrack(TrackRecorder);
        }
        tickUntil(ticked + 3000);
        EXPECT_TRUE(box.IsRecording());
        box.Stop();
        TrackRecorder.Detach();
        nmea.SetHandler({});

        // a mark is a record too: the interval counts from it
        int previous = -1;
        for (const QByteArray& line : Lines(outcome.file)) {
            const char kind = line.at(0);
            if (kind == 'G')
                ++outcome.positions;
            else
                outcome.marks += QLatin1Char(kind);
            const int at = RecordSeconds(line);
            if (previous >= 0)
                outcome.longestGap = std::max(outcome.longestGap, at - previous);
            previous = at;
        }
        return outcome;
    }

    class EventsPort : public NmeaEventsPort
    {
    public:
        GeoCanvas* view = nullptr;
        GeoCanvas* ActiveCanvas() override { return view; }
        void MarkChartWindows() override {}
    };
};

// The receiver sends a fix every 2 s (3 s twice); the cycle updates every
// second at its default period, and a GPS record is taken only from an update
// that applied a fresh fix, so every other update offers one and a record
// falls due exactly 10 s after the last. The alarm marks are records too:
// each restarts the interval, which costs a position record now and then.
// (Were the updates 1.5 s apart, fresh fixes would reach the recorder 1.5 and
// 3 s apart, beating against the 10 s: records 12-14 s apart, 109 of them.)
TEST_F(HakefjordBlackBox, ThroughTheCycleARecordEveryTenSeconds)
{
    VELMORA_REQUIRE_DATA(data, QStringLiteral("nmea/raw"));
    std::vector<std::string> lines;
    for (const std::string& line : ReceiverLogLines(QDir(data).filePath(QStringLiteral("Hakefjord.log"))))
        if (line.rfind("$GPRMC,", 0) == 0 && line.size() > 14 && line[13] == ',' && line.find(",A,") != std::string::npos) {
            // the log plays the passage more than once: one pass
            if (!lines.empty() && line.substr(7, 6) == lines.front().substr(7, 6))
                break;
            lines.push_back(line);
        }
    ASSERT_EQ(lines.size(), 658u);
    const auto secondsOf = [](const std::string& line) {
        return std::stoi(line.substr(7, 2)) * 3600 + std::stoi(line.substr(9, 2)) * 60 + std::stoi(line.substr(11, 2));
    };
    const int passage = secondsOf(lines.back()) - secondsOf(lines.front());
    ASSERT_GT(passage, 1300); // 22 minutes

    const struct {
        const char* name;
        // what the working file's [BlackBox] holds; empty: no section
        std::vector<std::pair<const char*, const char*>> keys;
        bool stopUserTrack;
    } runs[] = {
        {"fresh", {}, false},
        // the settings save writes the track rules into [BlackBox]: T0 C5 D1.0 OR
        {"after save and restart",
         {{"SaveInterval", "0"}, {"DeltaCourse", "5"}, {"DeltaDistance", "1.000000"}, {"Logic", "OR"}},
         false},
        {"AND rule", {{"SaveInterval", "0"}, {"DeltaCourse", "5"}, {"DeltaDistance", "1.000000"}, {"Logic", "E"}},
         false},
        {"after a track stop", {}, true},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        QFile::remove(working);
        ForgetProfileFile(working);
        Key("Directories", "Log", logFolder);
        for (const auto& [key, value] : run.keys)
            Key("BlackBox", key, QString::fromLatin1(value));
        OwnVessel.SetPositionMode(4);
        const Outcome outcome = Replay(lines, run.stopUserTrack);
        std::cout << run.name << ": " << outcome.positions << " positions, longest gap " << outcome.longestGap
                  << " s\n";
        const int records = outcome.positions + static_cast<int>(outcome.marks.size());
        EXPECT_LE(outcome.longestGap, 12);
        // as many as the fixes offered one by one give, and never more than one
        // position every 10 s besides the marks
        EXPECT_GE(records, 132);
        EXPECT_LE(outcome.positions, passage / 10 + 1);
        EXPECT_EQ(outcome.marks, QStringLiteral("WXZP"));
        clock.Advance(60000); // the next run's file has a name of its own
    }
}

// The receiver's fixes offered one by one as they came (2-3 s apart), at the
// rules the settings save leaves: a record every 10 s, 132 over the passage.
TEST_F(HakefjordBlackBox, FixByFixEveryTenSeconds)
{
    VELMORA_REQUIRE_DATA(data, QStringLiteral("nmea/raw"));
    const std::vector<RmcFix> fixes = RmcFixes(QDir(data).filePath(QStringLiteral("Hakefjord.log")), "GP", true);
    ASSERT_EQ(fixes.size(), 658u);
    for (const char* interval : {"10", "0", "abc"}) {
        SCOPED_TRACE(interval);
        Key("BlackBox", "SaveInterval", QString::fromLatin1(interval));
        Key("BlackBox", "Logic", QStringLiteral("AND"));
        clock.Advance(60000);
        BlackBox box(recorder, dummyFlag);
        ASSERT_TRUE(box.Start(working));
        const QString file = box.CurrentTrack()->GetFileName();
        for (const RmcFix& f : fixes)
            recorder.OfferRecord(f.elapsed, 'G', f.latitude, f.longitude, 0.0, f.date, f.time, f.course, f.speed,
                                 QStringLiteral(" "));
        box.Stop();
        const QList<QByteArray> lines = Lines(file);
        EXPECT_EQ(lines.size(), 132);
        int longest = 0;
        for (qsizetype i = 1; i < lines.size(); ++i)
            longest = std::max(longest, RecordSeconds(lines[i]) - RecordSeconds(lines[i - 1]));
        EXPECT_LE(longest, 12);
    }
}

// A child process records into the black box and reports every record the
// recorder has written; killed outright at a random moment, its file still
// holds every reported record, whole.
TEST_F(BlackBoxTest, KilledOutrightKeepsEveryRecordItHadWritten)
{
    std::mt19937 random(31);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        clock.Advance(60000);
        BlackBox box(recorder, dummyFlag);
        ASSERT_TRUE(box.Start(working));
        const QString file = box.CurrentTrack()->GetFileName();
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            for (int n = 1;; ++n) {
                recorder.OfferRecord(-2, 'G', -23.0 + n * 1e-5, -43.0, 0, QString(), QString(), n % 360, 5.5,
                                          QStringLiteral(" "));
                if (::write(pipeEnds[1], &n, sizeof n) != sizeof n)
                    ::_exit(1);
            }
        }
        ::close(pipeEnds[1]);
        // the kill falls after the first record, however slowly a busy machine
        // starts the child
        int acknowledged = 0, n = 0;
        if (::read(pipeEnds[0], &n, sizeof n) == sizeof n)
            acknowledged = n;
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(20000, 80000)(random)));
        ::kill(child, SIGKILL);
        while (::read(pipeEnds[0], &n, sizeof n) == sizeof n)
            acknowledged = n;
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        box.Stop();
        const QList<QByteArray> lines = Lines(file);
        EXPECT_GT(acknowledged, 0);
        ASSERT_GE(lines.size(), acknowledged);
        // the reported records are whole, in order
        for (int i = 0; i < acknowledged; ++i)
            EXPECT_TRUE(lines[i].startsWith("G,") && lines[i].count(',') >= 7) << lines[i].constData();
    }
}

} // namespace
