// The Garmin serial link against a scripted unit on a pseudo-terminal: lists
// received and sent, and the faults of a real cable (a refused packet, a unit
// that stalls, a flipped bit, a wrong count, a record of another layout).
#include "links/GarminLink.h"
#include "links/GarminCapture.h"
#include "links/GarminRecords.h"
#include "links/Serialdevice.h"
#include "platform/AppDir.h"
#include "platform/Log.h"

#include "GarminUnitDouble.h"
#include "PtySupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace garmin;

namespace {

// Runs the real link code against a scripted unit on a pseudo-terminal, so framing,
// acknowledgements and resends are exercised end to end. Packets come from the same record
// builders the program uses, and the unit gets them through a script together with the fault to
// produce. For receiving, a helper opens the port, runs one list and returns the outcome with the
// waypoints parsed on the way. For sending, the packets the unit kept are compared with those
// given to the link. The last part covers a port where nobody answers and the bytes handed to a
// capture.
GarminPacket WaypointPacket(WaypointLayout layout, const char* name, double lat, double lon,
                            std::uint8_t id = kPidWaypoint)
{
    WaypointRecord w;
    w.name = name;
    w.latitude = lat;
    w.longitude = lon;
    // A fixed time, 4 July 2010 15:34:56 UTC, keeps the record bytes the same from run to run.
    w.time = 647192096;
    return {id, BuildWaypointRecord(layout, w)};
}

// The names differ, so a lost, repeated or reordered record shows up when the received names are
// compared.
std::vector<GarminPacket> ThreeWaypoints(WaypointLayout layout = WaypointLayout::Garmin)
{
    return {WaypointPacket(layout, "WPT1", -22.9, -43.1), WaypointPacket(layout, "WPT2", -23.0, -43.2),
            WaypointPacket(layout, "WPT3", -23.1, -43.3)};
}

// An eTrex (D108) waypoint with a 40-character comment: 99 data bytes.
GarminPacket LongEtrexWaypoint()
{
    GarminPacket p = WaypointPacket(WaypointLayout::Etrex, "LONGO", -22.95, -43.15);
    // Bytes 0 to 47 are the fixed part of this layout. The name and texts after them are cut off
    // and written again with the long comment.
    p.data.resize(48);
    const std::string rest = std::string("LONGO") + '\0' + std::string(40, 'c') + '\0' + '\0' + '\0' + '\0';
    p.data.insert(p.data.end(), rest.begin(), rest.end());
    return p;
}

// Keeps the waypoints beside the outcome, so a list that ended badly can still be checked for what
// arrived before the fault.
struct Received
{
    GarminLink::ListResult result;
    std::vector<WaypointRecord> waypoints;
};

// Receives one waypoint list on a port of its own and closes it again, so each call starts a fresh
// session with the unit. The layout decides how the records are parsed, which lets a caller read
// records as the wrong type on purpose.
Received ReceiveWaypoints(const GarminUnitDouble& unit, WaypointLayout layout,
                          std::vector<std::uint8_t>* capture = nullptr)
{
    SerialDevice port;
    // This value is returned unchanged when the port does not open. No row of the table below
    // expects NoAnswer, so such a failure cannot pass for a result.
    Received out{GarminLink::ListResult::NoAnswer, {}};
    if (!OpenGarminPort(port, QString::fromStdString(unit.Path())))
        return out;
    GarminLink link(port.Handle());
    // The sink is set before the list is asked for, otherwise the acknowledgement of the command
    // would be missing from the capture.
    if (capture)
        link.SetCapture([capture](const std::uint8_t* b, std::size_t n) { capture->insert(capture->end(), b, b + n); });
    out.result = link.ReceiveList(kCmdWaypoints, [&](const GarminPacket& p) {
        const auto w = ParseWaypointRecord(layout, p.data);
        if (w)
            out.waypoints.push_back(*w);
        // Returning false tells the link that the record was refused. Nothing is stored for it, so
        // reading eTrex records as the general layout gives RefusedRecord and no names.
        return w.has_value();
    });
    port.Close();
    return out;
}

} // namespace

TEST(GarminLink, ReceivedListsAreWholeOnlyWithTheAnnouncedCount)
{
    struct Row
    {
        const char* what;
        GarminUnitScript script;
        WaypointLayout layout;
        GarminLink::ListResult result;
        // Names as the row's layout returns them: the general layout keeps the padding ("WPT1  "),
        // the eTrex one drops it ("A").
        std::vector<const char*> names;
    };
    // Puts the list under the waypoint command and lets the tweak add one fault. The tweak
    // parameter is auto because every lambda has its own type.
    const auto script = [](std::vector<GarminPacket> list, auto tweak) {
        GarminUnitScript s;
        s.lists[kCmdWaypoints] = std::move(list);
        tweak(s);
        return s;
    };
    const auto none = [](GarminUnitScript&) {};
    using R = GarminLink::ListResult;
    // The count sent ahead of the list is its size plus extraAnnounced. With three records, 1
    // announces 4 and -1 announces 2; both end as Incomplete, although all three names arrive. An
    // empty list announces 0, receives 0 and is Complete.
    const Row rows[] = {
        {"three waypoints", script(ThreeWaypoints(), none), WaypointLayout::Garmin, R::Complete,
         {"WPT1  ", "WPT2  ", "WPT3  "}},
        {"a flipped bit is refused and sent again", script(ThreeWaypoints(), [](auto& s) { s.flipBitInRecord = 0; }),
         WaypointLayout::Garmin, R::Complete, {"WPT1  ", "WPT2  ", "WPT3  "}},
        {"the unit stalls after 2 of 3", script(ThreeWaypoints(), [](auto& s) { s.stallAfter = 2; }),
         WaypointLayout::Garmin, R::Incomplete, {"WPT1  ", "WPT2  "}},
        {"4 announced, 3 sent", script(ThreeWaypoints(), [](auto& s) { s.extraAnnounced = 1; }),
         WaypointLayout::Garmin, R::Incomplete, {"WPT1  ", "WPT2  ", "WPT3  "}},
        {"2 announced, 3 sent", script(ThreeWaypoints(), [](auto& s) { s.extraAnnounced = -1; }),
         WaypointLayout::Garmin, R::Incomplete, {"WPT1  ", "WPT2  ", "WPT3  "}},
        {"eTrex records read as the general layout", script(ThreeWaypoints(WaypointLayout::Etrex), none),
         WaypointLayout::Garmin, R::RefusedRecord, {}},
        {"general records read as eTrex", script(ThreeWaypoints(), none), WaypointLayout::Etrex, R::RefusedRecord, {}},
        {"an eTrex waypoint with a 40-character comment",
         script({WaypointPacket(WaypointLayout::Etrex, "A", 1, 2), LongEtrexWaypoint(),
                 WaypointPacket(WaypointLayout::Etrex, "B", 3, 4)}, none),
         WaypointLayout::Etrex, R::Complete, {"A", "LONGO", "B"}},
        {"an empty list", script({}, none), WaypointLayout::Garmin, R::Complete, {}},
    };
    QTemporaryDir logDir;
    // The log path is shared by the whole process, so the previous one is kept to be put back
    // after the transfer.
    const QString previousLog = LogFilePath();
    for (const Row& row : rows) {
        const QString log = logDir.filePath("log.txt");
        // Lines logged by the row before must not count for this one. If no file is written, the
        // read below yields an empty array.
        QFile::remove(log);
        SetLogFilePath(log);
        GarminUnitDouble unit(row.script);
        ASSERT_TRUE(unit.ok());
        const Received got = ReceiveWaypoints(unit, row.layout);
        SetLogFilePath(previousLog);
        QFile logFile(log);
        const QByteArray logged = logFile.open(QIODevice::ReadOnly) ? logFile.readAll() : QByteArray();
        // The message counts records from 1. A general record has 58 bytes; an eTrex one has 60,
        // made of 48 fixed bytes, the name padded to 6 and 6 terminators.
        if (row.result == R::RefusedRecord) {
            EXPECT_TRUE(logged.contains("Garmin: registro 1 recusado (pacote 35, 58 bytes)")
                        || logged.contains("Garmin: registro 1 recusado (pacote 35, 60 bytes)"))
                << row.what << ": " << logged.toStdString();
        }
        // A complete transfer must leave the log empty, and this includes the row with the flipped
        // bit: a frame repaired by sending it again is not reported.
        if (row.result == R::Complete) {
            EXPECT_TRUE(logged.isEmpty()) << row.what << ": " << logged.toStdString();
        }
        EXPECT_EQ(got.result, row.result) << row.what;
        std::vector<std::string> names;
        for (const WaypointRecord& w : got.waypoints)
            names.push_back(w.name.toStdString());
        EXPECT_EQ(names, std::vector<std::string>(row.names.begin(), row.names.end())) << row.what;
    }
}

TEST(GarminLink, SentListsAreResentWhenRefusedAndAnnounceWhatFollows)
{
    struct Row
    {
        const char* what;
        // Index from 0 of the waypoint the unit refuses once; -1 refuses none.
        int nakRecord;
        std::size_t packets;
    };
    const Row rows[] = {
        {"one refused waypoint is sent again", 1, 4},
        {"the first refused", 0, 4},
        {"nothing refused", -1, 4},
        {"no packets: count 0 and transfer complete", -1, 0},
    };
    for (const Row& row : rows) {
        GarminUnitScript script;
        script.nakRecord = row.nakRecord;
        GarminUnitDouble unit(script);
        ASSERT_TRUE(unit.ok());
        SerialDevice port;
        ASSERT_TRUE(OpenGarminPort(port, QString::fromStdString(unit.Path())));
        GarminLink link(port.Handle());
        std::vector<GarminPacket> packets;
        // Four names, so a row can ask for at most four packets.
        const char* names[] = {"WPT1", "WPT2", "WPT3", "WPT4"};
        for (std::size_t i = 0; i < row.packets; ++i)
            packets.push_back(WaypointPacket(WaypointLayout::Garmin, names[i], -22.0 - i, -43.0));
        std::vector<int> progress;
        // Progress is reported once for each packet accepted, so a resend adds no entry: four
        // packets give four calls with or without a refusal.
        EXPECT_TRUE(link.SendList(kCmdWaypoints, packets, [&](int sent, int) { progress.push_back(sent); }))
            << row.what;
        port.Close();
        const std::vector<GarminPacket> got = unit.Received();
        // The count goes before the records and the completion after them: 4 waypoints make 6
        // packets. The refused copy is not among them, or there would be 7.
        ASSERT_EQ(got.size(), row.packets + 2) << row.what;
        EXPECT_EQ(got.front().id, kPidRecords);
        EXPECT_EQ(ReadRecordUInt16(got.front().data.data()), row.packets) << row.what;
        EXPECT_EQ(got.back().id, kPidXferComplete);
        EXPECT_EQ(got.back().data, (std::vector<std::uint8_t>{kCmdWaypoints, 0}));
        // The count packet sits at index 0, hence the shift by one.
        for (std::size_t i = 0; i < row.packets; ++i)
            EXPECT_EQ(got[i + 1].data, packets[i].data) << row.what << " " << i;
        EXPECT_EQ(progress.size(), row.packets);
    }
}

TEST(GarminLink, SilentPortAndCapture)
{
    // Nobody answers: the command is not acknowledged, within the answer time.
    Pty pty;
    ASSERT_TRUE(pty.ok());
    SerialDevice port;
    ASSERT_TRUE(OpenGarminPort(port, QString::fromStdString(pty.slavePath())));
    GarminLink link(port.Handle());
    // Shortens the wait, since both calls below have to run into the timeout.
    link.SetAnswerTimeoutMs(200);
    EXPECT_EQ(link.ReceiveList(kCmdWaypoints, [](const GarminPacket&) { return true; }),
              GarminLink::ListResult::NoAnswer);
    EXPECT_FALSE(link.SendPacket(kPidRecords, std::vector<std::uint8_t>{1, 0}));
    port.Close();

    // The capture holds the frames read, unescaped, and nothing written.
    GarminUnitScript script;
    // One degree is about 11930464.7111 semicircles, so this latitude is 16.5 of them and is cut
    // to 16, the value of DLE. The extra half keeps a rounding error from giving 15.
    script.lists[kCmdWaypoints] = {WaypointPacket(WaypointLayout::Garmin, "A", 16.5 / 11930464.7111, 0)};
    GarminUnitDouble unit(script);
    QTemporaryDir dir;
    SetAppDir(dir.path());
    GarminCapture capture;
    ASSERT_TRUE(capture.Open());
    std::vector<std::uint8_t> kept;
    const Received got = ReceiveWaypoints(unit, WaypointLayout::Garmin, &kept);
    EXPECT_EQ(got.result, GarminLink::ListResult::Complete);
    capture.Append(kept.data(), kept.size());
    // Closed before the file is read back, so that everything appended is in it.
    capture.Close();
    SetAppDir({});
    std::string expected;
    // Builds a frame as the capture should hold it: DLE, id, size, data, checksum, DLE, ETX. A DLE
    // inside the data appears once here, whereas on the wire it is doubled.
    const auto unescaped = [](std::uint8_t id, const std::vector<std::uint8_t>& data) {
        std::string f{static_cast<char>(kDle), static_cast<char>(id), static_cast<char>(data.size())};
        f.append(data.begin(), data.end());
        f.push_back(static_cast<char>(FrameChecksum(id, data)));
        f += "\x10\x03";
        return f;
    };
    expected += unescaped(kPidAck, {kPidCommand, 0});
    expected += unescaped(kPidRecords, {1, 0});
    expected += unescaped(kPidWaypoint, script.lists[kCmdWaypoints][0].data);
    expected += unescaped(kPidXferComplete, {kCmdWaypoints, 0});
    QFile f(dir.path() + "/garmindata.dat");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), expected);
    EXPECT_EQ(script.lists[kCmdWaypoints][0].data[6], kDle) << "the latitude holds a DLE, kept once";
}
