// The NMEA monitor's log and simulator queue, and the test feeder's script
// player, against a real input object.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

#include "links/GpsMonitor.h"
#include "links/Nmea.h"
#include "links/NmeaFeeder.h"
#include "platform/Log.h"

namespace {

const std::string kFix = "$GPRMC,120000,A,2300.000,S,04300.000,W,0.0,0.0,010124,,,A*";

std::string WithChecksum(std::string text)
{
    // The text must start with '$' and end with '*': the substring skips the first character and
    // drops the last, since the checksum covers only what lies between. For "$AB*", of length 4,
    // that is two characters from index 1, "AB".
    text += NmeaChecksum(std::string_view(text).substr(1, text.size() - 2));
    return text;
}

TEST(GpsMonitorLog, EntriesCapsAndProgramLog)
{
    GpsMonitor monitor;
    EXPECT_EQ(monitor.StatusText(), "RMC");
    int changes = 0;
    monitor.Changed = [&] { ++changes; };
    // The loop runs to kMaxLogLines inclusive, so the log holds one line more than the constant;
    // the next line added finds it over the limit and empties it before being stored.
    for (int i = 0; i <= GpsMonitor::kMaxLogLines; ++i)
        monitor.AddLogLine(QString::number(i));
    ASSERT_EQ(monitor.LogLines().size(), GpsMonitor::kMaxLogLines + 1);
    monitor.AddLogLine(std::string("S COM1 RMC,1,A*00\r\n"));
    EXPECT_EQ(monitor.LogLines(), QStringList{"S COM1 RMC,1,A*00"}) << "emptied first, then the only line";
    EXPECT_EQ(changes, GpsMonitor::kMaxLogLines + 2);

    const struct
    {
        std::string in;
        // A closing CR LF is cut only when text stands before it: the bare pair and a lone LF are
        // kept as they came.
        QString logged;
    } cases[] = {{"\r\n", "\r\n"}, {"a\r\n", "a"}, {"ab\n", "ab\n"}, {"", ""}};
    for (const auto& c : cases) {
        monitor.AddLogLine(c.in);
        EXPECT_EQ(monitor.LogLines().back(), c.logged);
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SetLogFilePath(dir.filePath("log.txt"));
    // Added while writing to the program log is still off, so it must be absent from the file,
    // though the path is already set.
    monitor.AddLogLine(QStringLiteral("fora"));
    monitor.SetWriteToProgramLog(true);
    monitor.AddLogLine(QStringLiteral("dentro"));
    SetLogFilePath(QString());
    QFile log(dir.filePath("log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("dentro"));
    EXPECT_FALSE(text.contains("fora"));
}

TEST(GpsMonitorLog, InputObjectFillsIt)
{
    Nmea nmea;
    GpsMonitor monitor;
    nmea.SetMonitor(&monitor);
    ASSERT_TRUE(nmea.FeedSentence(WithChecksum(kFix)));
    // The monitor is declared after the input object and so is destroyed first; detaching it keeps
    // the input object from holding a stale pointer.
    nmea.SetMonitor(nullptr);
    ASSERT_FALSE(monitor.LogLines().isEmpty());
    EXPECT_TRUE(monitor.LogLines().front().contains("GPRMC,120000"));
    EXPECT_TRUE(monitor.LastLine().contains("GPRMC,120000"));
    EXPECT_TRUE(monitor.StatusText().startsWith("RMC"));
    EXPECT_FALSE(monitor.LatitudeText().isEmpty());
    EXPECT_FALSE(monitor.LongitudeText().isEmpty());
    EXPECT_FALSE(monitor.TimeText().isEmpty());
}

TEST(GpsMonitorSimulator, CannedTargetsOneLinePerTick)
{
    Nmea nmea;
    GpsMonitor monitor;
    monitor.Queue(QString::fromStdString(WithChecksum(kFix)));
    const QStringList& canned = GpsMonitor::CannedSentences();
    ASSERT_EQ(canned.size(), 16);
    for (int i = 2; i <= 5; ++i) {
        ASSERT_TRUE(canned[i].startsWith("$XXTTM,"));
        monitor.Queue(canned[i]);
    }
    EXPECT_FALSE(monitor.Tick(nullptr)) << "no input object: nothing leaves the queue";
    ASSERT_TRUE(monitor.Tick(&nmea));
    ASSERT_TRUE(nmea.FixValid || nmea.FixSeen);
    // half a mile north, east, south, west of the own ship
    const double half = 0.5 / 60.0;
    // Half a mile is half a minute of latitude, 0.5 / 60 = 0.00833 degrees. The first column is in
    // degrees, the second only a sign: a degree of longitude shrinks by the cosine of the
    // latitude, so at 23 degrees the east offset is about 0.00833 / 0.9205 = 0.00905, scaled back
    // before comparing.
    const double want[4][2] = {{half, 0}, {0, 1}, {-half, 0}, {0, -1}};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(monitor.Queued().size(), static_cast<std::size_t>(5 - n));
        ASSERT_TRUE(monitor.Tick(&nmea));
        EXPECT_EQ(nmea.LastTtmIndex, n - 1) << "target n in slot n - 1";
        const TtmTarget& t = nmea.TtmTargets[static_cast<std::size_t>(n - 1)];
        EXPECT_TRUE(t.valid) << n;
        EXPECT_NEAR(t.latitudeOffset, want[n - 1][0], 1e-5) << n;
        if (want[n - 1][1] != 0)
            EXPECT_NEAR(t.longitudeOffset * std::cos(23.0 * M_PI / 180.0), want[n - 1][1] * half, 1e-5) << n;
        else
            EXPECT_NEAR(t.longitudeOffset, 0.0, 1e-6) << n;
    }
    EXPECT_FALSE(monitor.Tick(&nmea));
}

TEST(GpsMonitorSimulator, CannedAisFragmentsReachTheOwnerJoined)
{
    Nmea nmea;
    nmea.Subscribe(NMEA_DATA);
    std::vector<std::string> messages;
    // The handler copies the payload at each event, so the number of entries shows how many
    // complete messages came, not how many fragments.
    nmea.SetHandler([&](int code, const SentenceEvent& e) {
        if (code == NMEA_DATA && e.kind == KIND_VDM)
            messages.push_back(nmea.VdmPayload);
        return 0;
    });
    GpsMonitor monitor;
    const QStringList& canned = GpsMonitor::CannedSentences();
    monitor.Queue(canned[12]);
    monitor.Queue(canned[13]);
    ASSERT_TRUE(monitor.Tick(&nmea));
    EXPECT_TRUE(messages.empty()) << "only the second fragment completes it";
    ASSERT_TRUE(monitor.Tick(&nmea));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "59NSDN42CE=DCD<oN21<T9E:1Hu8tpE`R222221D?hR8B5s<0A5Dm;C5AhH888888888883");
    // The first payload character carries the message type: '5' is character code 53, and 53 - 48
    // = 5.
    EXPECT_EQ(messages[0].front(), '5') << "an AIS message 5";
}

TEST(GpsMonitorSimulator, FileLinesAndLongLines)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath("s.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("$GPWPL,2232.490,S,04549.370,W,000\r\n\r\n$GPWPL,2232.590,S,04549.470,W,001\n");
    file.close();
    GpsMonitor monitor;
    EXPECT_FALSE(monitor.QueueFile(dir.filePath("none.txt")));
    ASSERT_TRUE(monitor.QueueFile(file.fileName()));
    // The blank line counts as an entry and the line end after the last sentence adds none, so
    // three are queued.
    ASSERT_EQ(monitor.Queued().size(), 3u);
    EXPECT_EQ(monitor.Queued()[0], "$GPWPL,2232.490,S,04549.370,W,000");
    EXPECT_EQ(monitor.Queued()[1], "");
    Nmea nmea;
    ASSERT_TRUE(monitor.Tick(&nmea));
    EXPECT_TRUE(nmea.WplValid);
    EXPECT_EQ(nmea.WplName, "000");
    monitor.Queue(QString(400, QLatin1Char('A')));
    // Tick must return true for the blank line too, or the loop would end before the sentence
    // behind it sets 001. The 400 characters come last and leave that waypoint untouched.
    while (monitor.Tick(&nmea)) {
    }
    EXPECT_EQ(nmea.WplName, "001");
}

TEST(NmeaFeederScript, RunEndRepeatStop)
{
    NmeaFeeder feeder;
    EXPECT_EQ(feeder.Interval(), 500);
    feeder.SetScript({"$GPWPL,2232.490,S,04549.370,W,000", "", "$GPWPL,2232.590,S,04549.470,W,001"});
    Nmea nmea;
    feeder.Tick(&nmea);
    EXPECT_FALSE(nmea.WplValid) << "idle until run";

    feeder.Run();
    EXPECT_TRUE(feeder.Ticking());
    for (int i = 0; i < 3; ++i)
        feeder.Tick(&nmea);
    EXPECT_EQ(nmea.WplName, "001");
    EXPECT_TRUE(feeder.Running());
    // The third tick sent the last line but left the feeder running; only this fourth one finds
    // the script used up, writes the closing text and stops.
    feeder.Tick(&nmea);
    EXPECT_FALSE(feeder.Running());
    EXPECT_EQ(feeder.Output(),
              "\n$GPWPL,2232.490,S,04549.370,W,000\n\n$GPWPL,2232.590,S,04549.470,W,001\n\nThe end!");

    feeder.SetRepeat(true);
    feeder.Run();
    EXPECT_TRUE(feeder.Output().isEmpty());
    // Ten ticks are two cycles of four and two more: the sentences number 2 + 2 + 1 = 5, as the
    // tenth tick takes the blank line.
    for (int i = 0; i < 10; ++i)
        feeder.Tick(&nmea);
    EXPECT_TRUE(feeder.Running());
    EXPECT_EQ(feeder.NextLine(), 2) << "3 lines and a restart tick per cycle";
    EXPECT_EQ(feeder.Output().count("$GPWPL"), 5);
    feeder.Stop();
    EXPECT_FALSE(feeder.Running());
    EXPECT_EQ(feeder.NextLine(), 0);
    EXPECT_TRUE(feeder.Output().endsWith("\nThe end!"));

    const struct
    {
        int set, got;
        // Intervals are held within 0 to 30000, and at 0 a run gives no ticks.
        bool ticking;
    } intervals[] = {{0, 0, false}, {-5, 0, false}, {1, 1, true}, {30000, 30000, true}, {40000, 30000, true}};
    for (const auto& c : intervals) {
        feeder.SetInterval(c.set);
        feeder.Run();
        EXPECT_EQ(feeder.Interval(), c.got);
        EXPECT_EQ(feeder.Ticking(), c.ticking) << c.set;
    }
    feeder.Stop();
    EXPECT_FALSE(feeder.Ticking());
    EXPECT_FALSE(NmeaFeeder::SampleScript(1).isEmpty());
    EXPECT_FALSE(NmeaFeeder::SampleScript(2).isEmpty());
}

}  // namespace
