// The Garmin USB position stream: D800 records decoded into the own ship's
// Garmin fix, validity only from a packet with a fix, the watchdog on a test
// clock, and starting and stopping against the in-memory receiver.
#include "ClockDouble.h"
#include "GarminUsbFake.h"
#include "GarminViewDouble.h"
#include "TestSupport.h"
#include "config/Settings.h"
#include "links/GarminFrame.h"
#include "links/GarminPvt.h"
#include "links/GarminPvtStream.h"
#include "shell/GpsFix.h"
#include "platform/Numbers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <bit>
#include <cmath>
#include <functional>
#include <thread>

namespace {

using Bytes = FakeGarminDevice::Bytes;
// Feeds position records to the stream through an in-memory USB receiver and checks the fix and
// the view that come out. Bytes are built field by field, queued on the fake device, taken by the
// stream's reader and handed over to the thread of the test, which has to process events for them
// to land. Silence is simulated by moving a test clock and calling the watchdog tick by hand, so
// the time limits need no real waiting. The decoder is also checked alone, and against gpsdecode
// on recorded captures.
constexpr double kRadiansPerDegree = 1 / 57.29577951308232;

// Stores the low bytes of a value, least significant first, so the result does not depend on the
// byte order of the host. For example, 18 in two bytes gives 0x12, 0x00. Floating point values are
// passed as their bit patterns. The caller provides a buffer that reaches at least to at + size.
void Put(Bytes& b, std::size_t at, std::uint64_t v, int size)
{
    for (int i = 0; i < size; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A D800 record as a receiver sends it (64 bytes), position in degrees.
Bytes D800(int fix, double latitude, double longitude, float east, float north)
{
    // Fields not written below stay zero.
    Bytes b(64, 0);
    Put(b, 0, std::bit_cast<std::uint32_t>(12.5f), 4);  // altitude
    // Going through 16 bits turns -1 into 0xFFFF, as a signed field holds it.
    Put(b, 16, static_cast<std::uint16_t>(static_cast<std::int16_t>(fix)), 2);
    Put(b, 18, std::bit_cast<std::uint64_t>(302400.0), 8);  // time of week
    // The wire carries radians. The field begins at byte 26, which is not a multiple of 8, so it
    // is written byte by byte instead of through a struct that could contain padding.
    Put(b, 26, std::bit_cast<std::uint64_t>(latitude * kRadiansPerDegree), 8);
    Put(b, 34, std::bit_cast<std::uint64_t>(longitude * kRadiansPerDegree), 8);
    Put(b, 42, std::bit_cast<std::uint32_t>(east), 4);
    Put(b, 46, std::bit_cast<std::uint32_t>(north), 4);
    Put(b, 50, std::bit_cast<std::uint32_t>(0.25f), 4);  // up
    Put(b, 58, 18, 2);                                     // leap seconds
    return b;
}

// The id can be changed while the data stays valid, to show that the stream looks at the id before
// it decodes anything.
GarminUsbPacket PvtPacket(const Bytes& data, std::uint16_t id = GarminUsbPacket::kPvtData)
{
    GarminUsbPacket p;
    p.Type = GarminUsbPacket::kApplicationLayer;
    p.Id = id;
    p.Data = data;
    return p;
}

// Holds everything the stream refers to. The clock, fix and view are declared before the stream,
// so they exist when it is built and are still there when it is destroyed.
struct GarminPvtStreamTest : ::testing::Test
{
    ClockDouble clock;
    GarminPvtFix fix;
    GarminViewDouble view;
    // Devices in the order in which the stream asked for them; the last one is in use. The size
    // tells how many times a transport was created.
    std::vector<std::shared_ptr<FakeGarminDevice>> devices;
    // The device that the next open will receive. A test sets its errors here before the stream
    // asks for it.
    std::shared_ptr<FakeGarminDevice> next = std::make_shared<FakeGarminDevice>();
    int savedFormat = Settings.CoordinateFormat;
    // Each call hands out the prepared device and puts a fresh one without errors in its place, so
    // a retry after a failed open works unless the test prepares another failure. The device is
    // shared with the list above, so its writes can still be read after the stream has dropped the
    // transport.
    GarminPvtStream stream{fix, view, [this] {
                               devices.push_back(next);
                               next = std::make_shared<FakeGarminDevice>();
                               return std::make_unique<FakeGarminTransport>(devices.back());
                           }};

    // The expected texts are in degrees and decimal minutes, which is what format 0 produces. The
    // setting is global, so it is put back after each test.
    void SetUp() override { Settings.CoordinateFormat = 0; }
    void TearDown() override { Settings.CoordinateFormat = savedFormat; }

    // Starting finishes later, through events, so this pumps them until the view reports it. A
    // failed assertion leaves only this helper, not the test that called it.
    void Started()
    {
        stream.StartPvt();
        ASSERT_TRUE(PumpUntil([&] { return view.Status == QStringLiteral("STARTED"); })) << view.Status.toStdString();
    }
    // Queues one packet and returns once its hand-over has run: the reader
    // reads again only after that.
    void Deliver(const Bytes& data, std::uint16_t id = GarminUsbPacket::kPvtData)
    {
        FakeGarminDevice& device = *devices.back();
        device.QueueInterrupt(PvtPacket(data, id));
        ASSERT_TRUE(PumpUntil([&] { return device.InterruptEmpty(); }));
        // The count is taken once the queue is empty, when the reader already has the packet. A
        // higher count afterwards means that it came back for another read, so the hand-over is
        // finished.
        const int reads = device.Reads();
        ASSERT_TRUE(PumpUntil([&] { return device.Reads() > reads; }));
    }
};

} // namespace

TEST(GarminPvt, DecodesTheD800Record)
{
    struct Case
    {
        int fix;
        double latitude, longitude;
        float east, north;
    };
    // Covers both signs, the date line at exactly 180, a point close to the pole and a record
    // without a fix, whose position is decoded all the same.
    const Case cases[] = {{3, -22.9068, -43.1729, 0.5f, -1.25f},
                          {5, 61.21806, -149.90028, 0, 0},
                          {2, 0, 180, -3.0f, 4.0f},
                          {0, 89.999, -0.0001, 0, 0}};
    for (const Case& c : cases) {
        GarminPvtRecord r;
        ASSERT_TRUE(DecodeD800(D800(c.fix, c.latitude, c.longitude, c.east, c.north), r));
        EXPECT_EQ(r.Fix, c.fix);
        // Degrees pass through radians and back, so a tiny difference is allowed. The velocities
        // are stored as floats without conversion and must match exactly.
        EXPECT_NEAR(r.Latitude, c.latitude, 1e-12);
        EXPECT_NEAR(r.Longitude, c.longitude, 1e-12);
        EXPECT_EQ(r.East, c.east);
        EXPECT_EQ(r.North, c.north);
        EXPECT_EQ(r.HasFix(), c.fix >= 2);
    }
}

TEST(GarminPvt, RefusesShortRecordsAndImpossiblePositions)
{
    GarminPvtRecord r;
    Bytes data = D800(3, 10, 20, 0, 0);
    // The north velocity occupies bytes 46 to 49, so 50 bytes are the least that can be decoded,
    // and 49 cut its last byte.
    data.resize(49);
    EXPECT_FALSE(DecodeD800(data, r));
    EXPECT_FALSE(DecodeD800({}, r));
    data = D800(3, 10, 20, 0, 0);
    data.resize(50);  // through the north velocity is enough
    EXPECT_TRUE(DecodeD800(data, r));
    EXPECT_TRUE(DecodeD800(D800(3, 10, 20, 0, 0), r));
    EXPECT_FALSE(DecodeD800(D800(3, std::nan(""), 20, 0, 0), r));
    // A finite number can be as useless as a NaN: this longitude and the latitude of 95 below are
    // refused by range.
    EXPECT_FALSE(DecodeD800(D800(3, 10, 1e300, 0, 0), r));
    EXPECT_FALSE(DecodeD800(D800(3, 95, 20, 0, 0), r));
    // Decoding and having a fix are separate questions. These records decode, but only the values
    // 2 to 5 count as a fix.
    for (const int fix : {-1, 0, 1, 6, 7}) {
        ASSERT_TRUE(DecodeD800(D800(fix, 10, 20, 0, 0), r));
        EXPECT_FALSE(r.HasFix()) << fix;
    }
}

TEST_F(GarminPvtStreamTest, NoPositionIsValidBeforeTheFirstPacketWithAFix)
{
    EXPECT_FALSE(fix.Valid);  // at construction
    Started();
    EXPECT_FALSE(fix.Valid);  // started, nothing received
    EXPECT_TRUE(stream.PvtRunning());
    EXPECT_TRUE(stream.WatchdogOn());
    EXPECT_EQ(view.Lines.first(), QStringLiteral("A800"));
    // the start command follows the session start
    const std::vector<Bytes> writes = devices.back()->Writes();
    // One write for the session and one for the command: a third would mean that something was
    // sent twice.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1], (Bytes{20, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 49, 0}));

    // The records carry a position, yet the latitude stays 0: without a fix the coordinates are
    // not taken over, while the status still shows the fix number.
    for (const int noFix : {0, 1}) {
        Deliver(D800(noFix, -22.9, -43.1, 1, 1));
        EXPECT_FALSE(fix.Valid) << noFix;
        EXPECT_EQ(view.Status, QStringLiteral("FIX%1").arg(noFix));
        EXPECT_EQ(fix.Latitude, 0);
    }
    Deliver(D800(3, -22.9068, -43.1729, 0, -1));
    EXPECT_TRUE(fix.Valid);
    EXPECT_FALSE(fix.Taken);
    EXPECT_NEAR(fix.Latitude, -22.9068, 1e-12);
    EXPECT_NEAR(fix.Longitude, -43.1729, 1e-12);
    // East 0 and north -1 point due south, hence 180. The speed is 1 m/s, which is 3600 / 1852 =
    // 1.9438 knots.
    EXPECT_NEAR(fix.Course, 180, 1e-9);
    EXPECT_NEAR(fix.Speed, 1.9438, 5e-5);
    EXPECT_EQ(view.Status, QStringLiteral("FIX3"));
    EXPECT_EQ(view.Time, QStringLiteral("03:04:05"));
    // The minutes come from the fraction of the degree: 0.9068 × 60 = 54.408 and 0.1729 × 60 =
    // 10.374.
    EXPECT_EQ(view.Position, (QStringList{DisplayDecimalPoint(QStringLiteral("22°54.408' S")),
                                          DisplayDecimalPoint(QStringLiteral("043°10.374' W")), QStringLiteral("180 T"),
                                          DisplayDecimalPoint(QStringLiteral("1.9 kts"))}));
    EXPECT_EQ(view.Lines.last(), DisplayDecimalPoint(QStringLiteral("Fix = 3  Lat = 22°54.408' S   Lon = 043°10.374' W "
                                                                    " VEast = 0.000000  VNorth = -1.000000")));

    // the fix patched to 1 in the same record: no longer valid, values kept
    fix.Taken = true;
    Deliver(D800(1, -22.9068, -43.1729, 0, -1));
    EXPECT_FALSE(fix.Valid);
    EXPECT_FALSE(fix.Taken);
    EXPECT_NEAR(fix.Latitude, -22.9068, 1e-12);
    stream.StopPvt();
}

TEST_F(GarminPvtStreamTest, PacketsOfOtherIdsOrTooShortChangeNothing)
{
    Started();
    Deliver(D800(3, 10, 20, 1, 1));
    // Set by hand as a marker: a packet that is accepted would clear it, so it must survive the
    // two packets below.
    fix.Taken = true;
    const qint64 tick = stream.GarminPvtLastTick();
    // Without moving the clock, a packet wrongly counted as received would leave the same tick and
    // go unnoticed.
    clock.Advance(1000);
    view.Detailed = true;
    // The position differs from the first one, so taking it over would show in the latitude.
    Deliver(D800(3, 50, 60, 1, 1), 17);
    Bytes shortRecord = D800(3, 50, 60, 1, 1);
    // 40 bytes end before the velocities, so the decoder refuses the record. The same 40 appears
    // as the data size in the detailed log line.
    shortRecord.resize(40);
    Deliver(shortRecord);
    EXPECT_TRUE(fix.Valid);
    EXPECT_TRUE(fix.Taken);
    EXPECT_NEAR(fix.Latitude, 10, 1e-12);
    EXPECT_EQ(stream.GarminPvtLastTick(), tick);
    // the detailed log still shows them
    EXPECT_TRUE(view.Lines.last().startsWith(QStringLiteral("Packet (typ = 20 pid = 51 ds = 040) : ")));
    stream.StopPvt();
}

TEST_F(GarminPvtStreamTest, StopWritesTheStopCommandAndClearsTheFix)
{
    Started();
    Deliver(D800(3, 10, 20, 1, 1));
    // Kept to look at the writes and the closed flag after the stream has let go of the device.
    auto device = devices.back();
    EXPECT_TRUE(stream.StopPvt());
    EXPECT_FALSE(fix.Valid);
    EXPECT_FALSE(fix.Taken);
    EXPECT_FALSE(stream.PvtRunning());
    EXPECT_FALSE(stream.WatchdogOn());
    EXPECT_EQ(view.Status, QStringLiteral("READY"));
    EXPECT_EQ(view.Time, QString());
    // One dash each for latitude, longitude, course and speed.
    EXPECT_EQ(view.Position, QStringList(4, QStringLiteral("-")));
    EXPECT_EQ(view.Lines.last(), QStringLiteral("PVT Stop"));
    // The stop packet differs from the start packet in a single byte, 50 in place of 49.
    EXPECT_EQ(device->Writes().back(), (Bytes{20, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 50, 0}));
    EXPECT_TRUE(device->closed);
}

// The reader hands its packet to this thread and waits for it, while stopping makes this thread
// wait for the reader. Stopping therefore has to release the hand-over first, or neither side
// would go on.
TEST_F(GarminPvtStreamTest, StopWhileTheReaderWaitsForThisThreadDoesNotDeadlock)
{
    Started();
    auto device = devices.back();
    device->QueueInterrupt(PvtPacket(D800(3, 10, 20, 1, 1)));
    // no events are processed: once it has the packet the reader stays inside its hand-over
    device->WaitInterruptTaken();
    // An unchanged count over 20 ms shows that the reader is held in its hand-over and has not
    // gone back to reading.
    const int reads = device->Reads();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(device->Reads(), reads);
    stream.StopPvt();
    // Runs whatever is still in the event queue, so a packet delivered late would change the fix
    // before the checks below.
    QCoreApplication::processEvents();
    EXPECT_FALSE(fix.Valid);  // the packet given up never lands after the stop
    EXPECT_EQ(fix.Latitude, 0);
}

TEST_F(GarminPvtStreamTest, AFailedOpenIsLoggedAndRetriedByTheWatchdog)
{
    // Applies to this device alone. The factory replaces it on use, so the retry finds one that
    // opens.
    next->openError = 1;
    next->openResult = {LIBUSB_ERROR_NOT_FOUND, "libusb_get_device_list"};
    stream.StartPvt();
    ASSERT_TRUE(PumpUntil([&] { return view.Status == QStringLiteral("ERROR"); }));
    EXPECT_EQ(view.Lines, (QStringList{QStringLiteral("A800"),
                                       QStringLiteral("Error - libusb_get_device_list ret = -5 - Entity not found")}));
    // The watchdog stays on although nothing is running, because it is what starts the next
    // attempt.
    EXPECT_TRUE(stream.WatchdogOn());
    EXPECT_FALSE(stream.PvtRunning());
    clock.Advance(20001);
    stream.RestartTimerTimer();
    // Skips the two lines already checked. A restart is a stop followed by a new start, so its
    // lines appear in that order.
    EXPECT_EQ(view.Lines.mid(2, 3), (QStringList{QStringLiteral("PVT Stop"), QStringLiteral("Restart"),
                                                 QStringLiteral("A800")}));
    EXPECT_EQ(view.Restarts, 1);
    ASSERT_TRUE(PumpUntil([&] { return view.Status == QStringLiteral("STARTED"); }));
    EXPECT_EQ(devices.size(), 2u);
    stream.StopPvt();
}

TEST_F(GarminPvtStreamTest, WatchdogDeclaresTheGpsLostThenRestarts)
{
    struct Case
    {
        bool autoRestart;
        qint64 silence;
        bool valid;
        const char* status;
        int losses, restarts;
    };
    // one tick after silence of the given length, following a packet with a fix
    const Case cases[] = {
        {true, 3000, true, "FIX3", 0, 0},   {true, 3001, false, "No GPS", 1, 0},
        {true, 8000, false, "No GPS", 1, 0}, {false, 4000, false, "No GPS", 1, 0},
        {false, 60000, false, "No GPS", 1, 0},
    };
    for (const Case& c : cases) {
        Started();
        Deliver(D800(3, 10, 20, 1, 1));
        view.Auto = c.autoRestart;
        // The view is shared by all rows and its counters keep growing, so each row compares
        // differences.
        const int losses = view.Losses;
        const int restarts = view.Restarts;
        clock.Advance(c.silence);
        stream.RestartTimerTimer();
        EXPECT_EQ(fix.Valid, c.valid) << c.silence;
        EXPECT_EQ(view.Status, QString::fromUtf8(c.status)) << c.silence;
        EXPECT_EQ(view.Losses - losses, c.losses) << c.silence;
        EXPECT_EQ(view.Restarts - restarts, c.restarts) << c.silence;
        if (!c.valid) {
            EXPECT_EQ(view.Position, QStringList(4, QStringLiteral("-")));
        }
        // Ends the session, so the next row starts with a new device and a fresh fix.
        stream.StopPvt();
    }
}

TEST_F(GarminPvtStreamTest, LongSilenceRestartsOnlyWithAutoRestart)
{
    Started();
    Deliver(D800(3, 10, 20, 1, 1));
    // More than the 3000 ms limit, so this tick declares the loss before the question of a restart
    // comes up.
    clock.Advance(4000);
    stream.RestartTimerTimer();  // lost
    ASSERT_EQ(view.Status, QStringLiteral("No GPS"));
    view.Auto = false;
    clock.Advance(30000);
    stream.RestartTimerTimer();
    EXPECT_FALSE(view.Lines.contains(QStringLiteral("Restart")));
    EXPECT_FALSE(fix.Valid);  // lost for good without the box
    // The clock does not move between these two ticks. The silence already elapsed is enough once
    // the box is set.
    view.Auto = true;
    stream.RestartTimerTimer();
    EXPECT_TRUE(view.Lines.contains(QStringLiteral("Restart")));
    EXPECT_EQ(view.Restarts, 1);
    EXPECT_FALSE(fix.Valid);  // restarted: still nothing until a packet with a fix
    ASSERT_TRUE(PumpUntil([&] { return view.Status == QStringLiteral("STARTED"); }));
    EXPECT_EQ(devices.size(), 2u);
    // The first device got the stop command before it was given up, so a restart does not leave
    // the old stream running.
    EXPECT_EQ(devices.front()->Writes().back(), (Bytes{20, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 50, 0}));
    stream.StopPvt();
}

TEST_F(GarminPvtStreamTest, TransfersResumeOnlyWithPositionsEnabled)
{
    for (const bool enabled : {true, false}) {
        view.Enabled = enabled;
        Started();
        EXPECT_TRUE(stream.PauseForTransfer());
        EXPECT_FALSE(stream.PvtRunning());
        // Pausing remembers whether to go on afterwards, and that depends on positions being
        // enabled. The flag is cleared by resuming, so a second resume is not asked for.
        EXPECT_EQ(stream.PvtResume(), enabled);
        if (stream.PvtResume())
            stream.ResumePvt();
        EXPECT_FALSE(stream.PvtResume());
        EXPECT_EQ(stream.WatchdogOn(), enabled);
        stream.StopPvt();
    }
}

TEST_F(GarminPvtStreamTest, RealReceiverRecordsAgreeWithGpsdecode)
{
    VELMORA_REQUIRE_DATA(dir, "garmin");
    int tried = 0;
    for (const QString& name : QDir(dir).entryList({"*.log"}, QDir::Files)) {
        const QString path = dir + "/" + name;
        // A capture takes part only when a .chk file lies beside it.
        if (!QFile::exists(path + ".chk"))
            continue;
        ++tried;
        // the receiver's position records, read from its serial frames
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        // The serial and USB links carry the same record under the same id, so payloads taken out
        // of serial frames can be queued as USB packets.
        garmin::GarminFrameReader reader;
        std::vector<Bytes> records;
        for (const char c : all)
            if (reader.Feed(static_cast<std::uint8_t>(c)) == garmin::GarminFrameReader::Result::Frame
                && reader.Packet().id == GarminUsbPacket::kPvtData)
                records.push_back(reader.Packet().data);

        // gpsd's decoder on the same bytes
        QProcess gpsdecode;
        gpsdecode.setStandardInputFile(path);
        gpsdecode.start(QStringLiteral("gpsdecode"), {QStringLiteral("-j")});
        ASSERT_TRUE(gpsdecode.waitForFinished(60000)) << "gpsdecode (gpsd-clients) is needed";
        std::vector<QJsonObject> fixes;
        for (const QByteArray& line : gpsdecode.readAllStandardOutput().split('\n')) {
            // A line that is not a JSON object becomes an empty object here and is dropped by the
            // class check.
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.value("class").toString() == "TPV" && o.contains("lat"))
                fixes.push_back(o);
        }
        // A fixed number for this capture, so that records lost on both sides alike would still be
        // noticed.
        if (name == "garmin18x-bin.log") {
            EXPECT_EQ(records.size(), 29u);
        }
        // The two lists are compared by index, so a single record missing on one side would shift
        // all the pairs after it.
        ASSERT_EQ(records.size(), fixes.size()) << name.toStdString();

        Started();
        for (std::size_t i = 0; i < records.size(); ++i) {
            const QJsonObject& g = fixes[i];
            // Cleared first, so a true value below can only come from this packet.
            fix.Valid = false;
            Deliver(records[i]);
            EXPECT_EQ(fix.Valid, g.value("mode").toInt() >= 2) << i;
            EXPECT_NEAR(fix.Latitude, g.value("lat").toDouble(), 1e-9) << i;
            EXPECT_NEAR(fix.Longitude, g.value("lon").toDouble(), 1e-9) << i;
            // gpsd reports metres per second; × 3600 / 1852 gives knots.
            EXPECT_NEAR(fix.Speed, g.value("speed").toDouble() * 3600 / 1852, 0.002) << i;
            EXPECT_NEAR(fix.Course, g.value("track").toDouble(), 0.001) << i;
            // the same record with its fix patched to 1 (no fix) is not valid
            Bytes noFix = records[i];
            // Bytes 16 and 17 hold the fix type, low byte first.
            noFix[16] = 1;
            noFix[17] = 0;
            Deliver(noFix);
            EXPECT_FALSE(fix.Valid) << i;
        }
        stream.StopPvt();
    }
    // Without any usable capture the loop checks nothing, so the test reports itself as skipped
    // instead of passed.
    if (tried == 0)
        GTEST_SKIP() << "no Garmin capture with a .chk beside it in " << dir.toStdString();
}

TEST_F(GarminPvtStreamTest, AReceiverLostWhileStreamingIsOpenedAgainUntilItStreams)
{
    std::vector<std::pair<QString, bool>> notices;
    stream.SetLinkNotice([&notices](const QString& text, bool down) { notices.emplace_back(text, down); });
    Started();
    Deliver(D800(3, 10, 20, 1, 1));
    ASSERT_TRUE(fix.Valid);

    // unplugged: its reads fail, and the next device found is not there yet
    next->openError = 1;
    next->openResult = {LIBUSB_ERROR_NO_DEVICE, "libusb_open"};
    {
        // The reader looks at this field from its own thread, so it is set under the device's
        // lock.
        std::lock_guard<std::mutex> guard(devices.back()->lock);
        devices.back()->readFailure = LIBUSB_ERROR_NO_DEVICE;
    }
    ASSERT_TRUE(PumpUntil([&] { return stream.Retrying(); }));
    EXPECT_FALSE(fix.Valid);
    EXPECT_FALSE(stream.PvtRunning());
    EXPECT_EQ(view.Position, QStringList(4, QStringLiteral("-")));
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], std::make_pair(LinkRetry::LostText(QStringLiteral("Garmin USB")), true));

    // one attempt finds nothing, the next one the receiver plugged in again
    ASSERT_TRUE(PumpUntil([&] { return devices.size() == 3 && view.Status == QStringLiteral("STARTED"); }));
    EXPECT_FALSE(stream.Retrying());
    // The attempt that failed in between gives no notice of its own: there is one for the loss and
    // one for the return.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1], std::make_pair(LinkRetry::BackText(QStringLiteral("Garmin USB")), false));
    Deliver(D800(3, 11, 21, 1, 1));
    EXPECT_TRUE(fix.Valid);
    EXPECT_NEAR(fix.Latitude, 11, 1e-9);
    stream.StopPvt();
}
