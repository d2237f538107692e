// Frames of the Garmin serial link: the fixed packets byte for byte, the
// reader's escaping, checks and synchronisation, and a real receiver's
// capture (gpsd's regression log) rebuilt and read back.
#include "links/GarminFrame.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <set>

using namespace garmin;

namespace {

// Goes through unsigned char because a plain char may be negative, and F0 would then print as
// FFFFFFF0. The buffer holds two digits, the blank and the end mark; the last blank is dropped.
std::string Hex(const std::string& bytes)
{
    std::string out;
    char buf[4];
    for (const char c : bytes) {
        std::snprintf(buf, sizeof buf, "%02X ", static_cast<unsigned char>(c));
        out += buf;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

// Takes numbers instead of a literal, so that zero bytes and values above 0x7F can be given.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (const int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// frames and kept run in step: kept[i] holds the unescaped bytes, marks included, of the frame
// that gave frames[i].
struct ReadOut
{
    std::vector<GarminPacket> frames;
    std::vector<std::vector<std::uint8_t>> kept;
    int broken = 0;
};

// Starts with a new reader each time, so no state carries over between calls, and from lets it
// begin in the middle of a frame. Packet and kept bytes are copied out before the next byte is
// fed. A frame still open at the end counts neither as read nor as broken.
ReadOut ReadAll(const std::string& wire, std::size_t from = 0)
{
    GarminFrameReader reader;
    ReadOut out;
    for (std::size_t i = from; i < wire.size(); ++i) {
        switch (reader.Feed(static_cast<std::uint8_t>(wire[i]))) {
        case GarminFrameReader::Result::Frame:
            out.frames.push_back(reader.Packet());
            out.kept.push_back(reader.Kept());
            break;
        case GarminFrameReader::Result::Broken:
            ++out.broken;
            break;
        case GarminFrameReader::Result::None:
            break;
        }
    }
    return out;
}

} // namespace

TEST(GarminFrame, FixedPacketsAreWrittenByteForByte)
{
    struct Row
    {
        std::uint8_t id;
        std::vector<std::uint8_t> data;
        const char* frame;
    };
    // The byte before the end mark brings the sum of id, size and data to zero modulo 256: 0A + 02
    // + 04 + 00 is 10, so F0. A doubled DLE counts once: 1B + 02 + 10 + 00 is 2D, so D3.
    const Row rows[] = {
        {10, {4, 0}, "10 0A 02 04 00 F0 10 03"},  // ask for routes
        {10, {6, 0}, "10 0A 02 06 00 EE 10 03"},  // ask for the track log
        {10, {7, 0}, "10 0A 02 07 00 ED 10 03"},  // ask for waypoints
        {6, {29, 0}, "10 06 02 1D 00 DB 10 03"},  // acknowledge a route record
        {6, {34, 0}, "10 06 02 22 00 D6 10 03"},  // ... a track point
        {6, {35, 0}, "10 06 02 23 00 D5 10 03"},  // ... a waypoint
        {12, {4, 0}, "10 0C 02 04 00 EE 10 03"},  // routes sent, complete
        {12, {7, 0}, "10 0C 02 07 00 EB 10 03"},  // waypoints sent, complete
        {27, {16, 0}, "10 1B 02 10 10 00 D3 10 03"},  // 16 records: the data DLE doubled
        {21, {35, 0}, "10 15 02 23 00 C6 10 03"},  // negative acknowledgement
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Hex(BuildFrame(row.id, row.data)), row.frame) << int(row.id);
        // The second builder takes id, size and data in one run, unescaped and without checksum;
        // both must give the same frame.
        std::vector<std::uint8_t> packet(row.data.size() + 2);
        packet[0] = row.id;
        packet[1] = static_cast<std::uint8_t>(row.data.size());
        std::copy(row.data.begin(), row.data.end(), packet.begin() + 2);
        EXPECT_EQ(Hex(BuildFrameFromPacketBytes(packet)), row.frame);
        const ReadOut back = ReadAll(BuildFrame(row.id, row.data));
        ASSERT_EQ(back.frames.size(), 1u) << row.frame;
        EXPECT_EQ(back.frames[0].id, row.id);
        EXPECT_EQ(back.frames[0].data, row.data);
    }
    // A checksum of 0x10 goes doubled too: id 0xEE, size 2, data 0, 0 -> 0x10.
    EXPECT_EQ(Hex(BuildFrame(0xEE, std::vector<std::uint8_t>{0, 0})), "10 EE 02 00 00 10 10 10 03");
    // The size has one byte, so 255 is the most a frame can carry. The builder answers a longer
    // packet with an empty string, as it does below when the size byte says 3 but one data byte
    // follows.
    const std::vector<std::uint8_t> tooLong(256, 1);
    EXPECT_TRUE(BuildFrame(35, tooLong).empty());
    EXPECT_TRUE(BuildFrameFromPacketBytes(std::vector<std::uint8_t>{35, 3, 1}).empty());
}

TEST(GarminFrame, ReaderUnescapesChecksAndResynchronises)
{
    // A doubled DLE is one data byte; a doubled DLE then 0x03 does not end the frame.
    const std::vector<std::uint8_t> tricky{0x10, 0x03, 0x10, 0x10, 0x03};
    ReadOut r = ReadAll(BuildFrame(35, tricky));
    ASSERT_EQ(r.frames.size(), 1u);
    EXPECT_EQ(r.frames[0].data, tricky);
    // The six are DLE, id, size, checksum, DLE and ETX; with five data bytes that makes 11,
    // however many were doubled on the wire.
    EXPECT_EQ(r.kept[0].size(), 6u + tricky.size());  // unescaped, DLE ... DLE ETX

    struct Case
    {
        const char* what;
        std::string wire;
        int frames;
        int broken;
    };
    // The good frame 10 06 02 23 00 D5 10 03, put behind each kind of damage to show that the
    // reader finds its way back.
    const std::string ack = BuildFrame(6, std::vector<std::uint8_t>{35, 0});
    std::string flipped = ack;
    // Index 3 is the first data byte: 23 becomes 22 and the checksum no longer fits.
    flipped[3] ^= 0x01;
    std::string shortSize = ack;
    // Size 3 with two data bytes. The new checksum is right for it, 06 + 03 + 23 + 00 = 2C and so
    // D4, which leaves the size as the only thing that can give the frame away.
    shortSize[2] = 3;
    shortSize[5] = static_cast<char>(0xD4);  // checksum made right for the wrong size
    std::string lostByte = BuildFrame(35, std::vector<std::uint8_t>(20, 0x41));
    // Data starts at index 3, so this removes one of the twenty data bytes and neither end mark.
    lostByte.erase(10, 1);
    const std::vector<std::uint8_t> full(255, 0x10);
    // broken counts damaged frames, not bytes: stray bytes before a start add nothing, and the 300
    // bytes without an end count once.
    const Case cases[] = {
        {"garbage before a frame", "\x01\x02\x03" + ack, 1, 0},
        {"end mark of an unseen frame first", Bytes({0x10, 0x03}) + ack, 1, 0},
        {"a flipped bit", flipped + ack, 1, 1},
        {"size byte does not match", shortSize + ack, 1, 1},
        {"a lost byte", lostByte + ack, 1, 1},
        {"a lone DLE inside: the next frame starts there",
         Bytes({0x10, 0x23, 0x05, 0x41}) + ack, 1, 1},
        {"300 bytes without an end mark", Bytes({0x10, 0x23}) + std::string(300, 'A') + ack, 1, 1},
        {"255 data bytes, all DLE: 261 kept", BuildFrame(35, full), 1, 0},
        {"empty frame", Bytes({0x10, 0x10, 0x03}), 0, 0},
    };
    for (const Case& c : cases) {
        r = ReadAll(c.wire);
        EXPECT_EQ(static_cast<int>(r.frames.size()), c.frames) << c.what;
        EXPECT_EQ(r.broken, c.broken) << c.what;
        // Only the acknowledgement and the full 255-byte frame may come out; a damaged frame with
        // id 35 would show here.
        for (const GarminPacket& p : r.frames)
            EXPECT_TRUE(p.id == 6 || p.data.size() == 255) << c.what;
    }
    r = ReadAll(BuildFrame(35, full));
    ASSERT_EQ(r.kept.size(), 1u);
    // On the wire this frame has 255 x 2 + 6 = 516 bytes, but the limit applies to the unescaped
    // 255 + 6 = 261.
    EXPECT_EQ(r.kept[0].size(), kMaxFrameBytes);
}

TEST(GarminFrame, RealReceiverCaptureIsRebuiltAndReadFromAnyOffset)
{
    VELMORA_REQUIRE_DATA(dir, "garmin");
    const QStringList logs = QDir(dir).entryList({"*.log"}, QDir::Files);
    int tried = 0;
    for (const QString& name : logs) {
        if (!QFile::exists(dir + "/" + name + ".chk"))
            continue;
        QFile f(dir + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray all = f.readAll();
        // gpsd's logs begin with '#' comment lines; a trailing newline follows the frames.
        qsizetype at = 0;
        while (at < all.size() && all[at] == '#')
            at = all.indexOf('\n', at) + 1;
        // Built with an explicit length, as the frames are binary and may hold zero bytes.
        std::string wire(all.constData() + at, static_cast<std::size_t>(all.size() - at));
        // A frame ends in 0x03, so newlines at the very end cannot belong to one.
        while (!wire.empty() && wire.back() == '\n')
            wire.pop_back();
        ++tried;

        const ReadOut r = ReadAll(wire);
        EXPECT_EQ(r.broken, 0) << name.toStdString();
        std::string rebuilt;
        int doubled = 0;
        std::set<std::vector<std::uint8_t>> real;
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < r.frames.size(); ++i) {
            const std::string frame = BuildFrame(r.frames[i].id, r.frames[i].data);
            // Offsets in the rebuilt stream; they serve as offsets in the capture because the two
            // are expected to be equal.
            starts.push_back(rebuilt.size());
            rebuilt += frame;
            // Adds one for each frame that is longer on the wire than unescaped, that is, one with
            // at least one doubled DLE.
            doubled += frame.size() != r.kept[i].size();
            real.insert(r.kept[i]);
        }
        // Equality also shows that nothing lay between the frames, since skipped bytes would be
        // absent from the rebuilt stream.
        EXPECT_EQ(rebuilt, wire) << name.toStdString();
        if (name == "garmin18x-bin.log") {
            EXPECT_EQ(r.frames.size(), 58u);
            EXPECT_EQ(doubled, 34);
            EXPECT_EQ(wire.size(), 4710u);
        }
        // Started at any byte, the reader hands out only real frames, and
        // every frame that starts after that byte.
        int wrong = 0;
        int missed = 0;
        // Reads the rest of the capture again from each offset, so the work grows with the square
        // of its length: about 11 million bytes fed for 4710.
        for (std::size_t from = 0; from < wire.size(); ++from) {
            const ReadOut m = ReadAll(wire, from);
            for (const auto& kept : m.kept)
                wrong += real.count(kept) == 0;
            // The frames that begin at or after this offset and so are whole in what the reader
            // sees; a frame cut by the start is not asked for.
            const auto later = static_cast<std::size_t>(
                std::count_if(starts.begin(), starts.end(), [from](std::size_t s) { return s >= from; }));
            // Counts offsets, not frames. Having more than expected is no miss, as the check on
            // kept bytes already catches a false frame.
            missed += m.frames.size() < later;
        }
        EXPECT_EQ(wrong, 0) << name.toStdString();
        EXPECT_EQ(missed, 0) << name.toStdString();
    }
    // Without this a folder holding no usable capture would pass with nothing tested.
    if (tried == 0)
        GTEST_SKIP() << "no Garmin capture with a .chk beside it in " << dir.toStdString();
}
