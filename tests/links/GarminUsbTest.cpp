// The Garmin USB link against an in-memory receiver: packet assembly by the
// header's size, the session start, the pipes, the zero-length write, and the
// reader that ends on a device error; libusb on a machine without a Garmin.
#include "GarminUsbFake.h"
#include "links/GarminUSBThread.h"
#include "links/GarminUsbPacket.h"
#include "links/LibusbTransport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>

#include <atomic>
#include <thread>

namespace {

using Bytes = FakeGarminDevice::Bytes;

// size counts data bytes only; on the wire a packet is 12 bytes longer because of its header.
// Tests give packets different fill values so that a packet read back can be told from its
// neighbours.
GarminUsbPacket Packet(std::uint8_t type, std::uint16_t id, std::size_t size, std::uint8_t fill = 0xA5)
{
    GarminUsbPacket p;
    p.Type = type;
    p.Id = id;
    p.Data.assign(size, fill);
    return p;
}

// The device is shared with the transport that the thread owns, so a test can script the receiver
// and still inspect its writes after the link has closed. device has to be declared before thread,
// whose initializer uses it.
struct Link
{
    std::shared_ptr<FakeGarminDevice> device = std::make_shared<FakeGarminDevice>();
    GarminUSBThread thread{std::make_unique<FakeGarminTransport>(device)};

    // The ASSERT macros return from this helper only, not from the calling test, which then
    // carries on with the failure recorded. Starting error at -1 proves that Open really sets it
    // to 0.
    void OpenOk()
    {
        int error = -1;
        QString message;
        ASSERT_TRUE(thread.Open(error, message)) << message.toStdString();
        ASSERT_EQ(error, 0);
    }
};

} // namespace

TEST(GarminUsbPacket, WireFormAndParsingAgree)
{
    GarminUsbPacket p = Packet(20, 0x1234, 3);
    p.Data = {1, 2, 3};
    const Bytes wire = p.Bytes();
    // Numbers go out low byte first: the type is byte 0, the id 0x1234 becomes 0x34 0x12 at bytes
    // 4 and 5, and the data size 3 fills bytes 8 to 11. With 3 data bytes that makes 15.
    EXPECT_EQ(wire, (Bytes{20, 0, 0, 0, 0x34, 0x12, 0, 0, 3, 0, 0, 0, 1, 2, 3}));

    GarminUsbPacket back;
    std::size_t used = 0;
    ASSERT_EQ(ParseGarminUsbPacket(wire.data(), wire.size(), back, used), GarminUsbParse::Complete);
    EXPECT_EQ(used, wire.size());
    EXPECT_EQ(back.Type, 20);
    EXPECT_EQ(back.Id, 0x1234);
    EXPECT_EQ(back.Data, p.Data);

    // only what the header announces is data: trailing bytes belong to no packet
    Bytes longer = wire;
    longer.insert(longer.end(), {9, 9, 9});
    ASSERT_EQ(ParseGarminUsbPacket(longer.data(), longer.size(), back, used), GarminUsbParse::Complete);
    EXPECT_EQ(back.Data, p.Data);
    // used stays 15 although 18 bytes were handed in, which tells a caller where this packet ends.
    EXPECT_EQ(used, wire.size());

    // 11 bytes are one short of the header, so the size cannot be known yet; 14 bytes hold the
    // whole header but lack the last data byte. Both must ask for more rather than report a bad
    // packet.
    EXPECT_EQ(ParseGarminUsbPacket(wire.data(), 11, back, used), GarminUsbParse::NeedMore);
    EXPECT_EQ(ParseGarminUsbPacket(wire.data(), wire.size() - 1, back, used), GarminUsbParse::NeedMore);
}

TEST(GarminUsbPacket, SizesBeyondTheLimitAreRefused)
{
    struct Case
    {
        std::uint32_t size;
        GarminUsbParse expected;
    };
    // 4084 data bytes plus the 12-byte header make 4096, the largest packet accepted. Only the
    // header is passed, so an allowed size still needs its data, while 4085 is refused from the
    // header alone. The two huge sizes catch 32-bit arithmetic: 0xFFFFFFFF + 12 wraps round to 11,
    // and 0x80000000 turns negative as a signed int.
    for (const Case& c : {Case{4084, GarminUsbParse::NeedMore}, Case{4085, GarminUsbParse::Bad},
                          Case{0xFFFFFFFFu, GarminUsbParse::Bad}, Case{0x80000000u, GarminUsbParse::Bad}}) {
        const Bytes header = FakeGarminDevice::Header(20, 51, c.size);
        GarminUsbPacket p;
        std::size_t used = 0;
        EXPECT_EQ(ParseGarminUsbPacket(header.data(), header.size(), p, used), c.expected) << c.size;
    }
}

TEST(GarminUsbPacket, LogLineShowsAtMost256DataBytes)
{
    GarminUsbPacket p = Packet(20, 51, 3);
    p.Data = {0x00, 0xAB, 0x7F};
    EXPECT_EQ(p.LogText(), QStringLiteral("Packet (typ = 20 pid = 51 ds = 003) : 00 ab 7f "));
    const QString big = Packet(0, 2, 300, 0x11).LogText();
    EXPECT_TRUE(big.startsWith(QStringLiteral("Packet (typ = 00 pid = 02 ds = 300) : 11 ")));
    // The text before the colon has no "11 " in it, so the count covers data bytes alone. The line
    // still announces ds = 300, with the last 44 bytes left out.
    EXPECT_EQ(big.count(QStringLiteral("11 ")), 256);
}

TEST(GarminUsbAssembler, AssemblesByTheHeadersSize)
{
    const Bytes wire = Packet(20, 51, 88).Bytes();  // 100 bytes: 64 + 36
    GarminUsbAssembler a;
    EXPECT_EQ(a.Append(wire.data(), 64), GarminUsbAssembler::Result::NeedMore);
    EXPECT_EQ(a.Append(wire.data() + 64, 36), GarminUsbAssembler::Result::Complete);
    // Take must also leave the assembler empty, since the same object goes on to assemble the
    // packets below.
    EXPECT_EQ(a.Take().Data.size(), 88u);

    // a packet of exactly one chunk is whole at once
    const Bytes exact = Packet(20, 51, 52).Bytes();
    EXPECT_EQ(a.Append(exact.data(), exact.size()), GarminUsbAssembler::Result::Complete);
    EXPECT_EQ(a.Take().Data.size(), 52u);

    // a short chunk ends the transfer: a packet announcing more is broken, and
    // the next packet starts clean
    const Bytes liar = FakeGarminDevice::Header(20, 51, 256);
    EXPECT_EQ(a.Append(liar.data(), liar.size()), GarminUsbAssembler::Result::Broken);
    EXPECT_EQ(a.Pending(), 0u);
    const Bytes small = Packet(0, 6, 4).Bytes();
    EXPECT_EQ(a.Append(small.data(), small.size()), GarminUsbAssembler::Result::Complete);
    EXPECT_EQ(a.Take().Id, 6);

    // chunks of a huge announcement never grow past the packet limit
    const Bytes huge = FakeGarminDevice::Header(20, 51, 5000);
    Bytes chunk(64, 0);
    std::copy(huge.begin(), huge.end(), chunk.begin());
    // This chunk is a full 64 bytes, so unlike the short one above it does not end the transfer;
    // the announced 5000, beyond the limit of 4084, is what gets it refused.
    EXPECT_EQ(a.Append(chunk.data(), chunk.size()), GarminUsbAssembler::Result::Broken);
    EXPECT_EQ(a.Pending(), 0u);
}

TEST(GarminUSBThread, WholeBulkPacketsAreFollowedByAZeroLengthWrite)
{
    // The totals include the 12-byte header and lie on and around multiples of the fake's packet
    // size of 64. A bulk transfer ends with a packet shorter than the maximum, so after exactly 64
    // or 128 bytes the receiver needs an empty write to see the end.
    for (const std::size_t total : {std::size_t{63}, std::size_t{64}, std::size_t{65}, std::size_t{128}}) {
        Link link;
        link.OpenOk();
        // Open has already written its session start, so writes are counted from here.
        const std::size_t before = link.device->Writes().size();
        ASSERT_TRUE(link.thread.WritePacket(Packet(20, 35, total - 12)));
        const std::vector<Bytes> writes = link.device->Writes();
        ASSERT_GE(writes.size(), before + 1);
        EXPECT_EQ(writes[before].size(), total);
        const bool zero = total % 64 == 0;
        ASSERT_EQ(writes.size(), before + (zero ? 2 : 1)) << total;
        if (zero) {
            EXPECT_TRUE(writes.back().empty());
        }
    }
}

TEST(GarminUSBThread, OpenStartsTheSessionDiscardingOtherPackets)
{
    Link link;
    link.device->ignoredSessionStarts = 3;
    // Queued ahead of any answer, this application packet is the first thing Open reads, and it
    // must not be mistaken for the session-started reply.
    link.device->QueueInterrupt(Packet(20, 255, 10));
    link.OpenOk();
    const std::vector<Bytes> writes = link.device->Writes();
    ASSERT_EQ(writes.size(), 4u);  // three unanswered, the fourth answered
    for (const Bytes& w : writes)
        EXPECT_EQ(w, (Bytes{0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(GarminUSBThread, OpenFailuresKeepTheirNumberAndLibusbText)
{
    struct Case
    {
        const char* name;
        int openError;
        UsbResult openResult;
        bool answers;
        int writeFailure;
        int error;
        const char* message;
        std::size_t writes;
    };
    // Errors 1 to 3 come from the transport and pass through Open unchanged; 4 means that the
    // transport opened but the session did not start. The silent device still records writes, so
    // its 25 are the start requests sent before Open gives up. A failing write returns before the
    // fake records it, hence 0.
    const Case cases[] = {
        {"no device", 1, {LIBUSB_ERROR_NOT_FOUND, "libusb_get_device_list"}, true, 0, 1,
         "libusb_get_device_list ret = -5 - Entity not found", 0},
        {"descriptors", 2, {LIBUSB_ERROR_NOT_FOUND, "libusb_get_active_config_descriptor"}, true, 0, 2,
         "libusb_get_active_config_descriptor ret = -5 - Entity not found", 0},
        {"claim", 3, {LIBUSB_ERROR_BUSY, "libusb_claim_interface"}, true, 0, 3,
         "libusb_claim_interface ret = -6 - Resource busy", 0},
        {"silent device", 0, {}, false, 0, 4, "libusb_interrupt_transfer ret = -7 - Operation timed out", 25},
        {"write fails", 0, {}, true, LIBUSB_ERROR_NO_DEVICE, 4,
         "libusb_bulk_transfer ret = -4 - No such device (it may have been disconnected)", 0},
    };
    for (const Case& c : cases) {
        Link link;
        link.device->openError = c.openError;
        link.device->openResult = c.openResult;
        link.device->answersSession = c.answers;
        link.device->writeFailure = c.writeFailure;
        int error = 0;
        QString message;
        EXPECT_FALSE(link.thread.Open(error, message)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        EXPECT_EQ(message.toStdString(), c.message) << c.name;
        EXPECT_EQ(link.device->Writes().size(), c.writes) << c.name;
        // a failed open leaves nothing to write to
        EXPECT_FALSE(link.thread.WritePacket(Packet(20, 10, 2))) << c.name;
    }
}

TEST(GarminUSBThread, DataAvailableSwitchesToTheBulkPipeUntilAnEmptyRead)
{
    Link link;
    link.OpenOk();
    link.device->QueueBulk(Packet(20, 35, 80, 1));
    {
        // The guard needs a scope of its own: QueueInterrupt below locks the same mutex, which is
        // not recursive, and would deadlock if it were still held.
        std::lock_guard<std::mutex> guard(link.device->lock);
        link.device->bulk.push_back(Packet(20, 35, 20, 2).Bytes());  // same announcement
        link.device->bulk.push_back({});                             // an empty read ends it
    }
    // Already waiting on the interrupt pipe while the bulk packets are read, yet it must come out
    // last. Its 76 bytes arrive as two chunks, 64 + 12.
    link.device->QueueInterrupt(Packet(20, 51, 64, 3));

    auto p = link.thread.ReadPacket();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Data, Bytes(80, 1));
    p = link.thread.ReadPacket();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Data, Bytes(20, 2));
    // The empty read succeeds with no bytes. It gives no packet and ends the bulk phase, but does
    // not count as a device failure, as the last check confirms.
    EXPECT_FALSE(link.thread.ReadPacket());
    p = link.thread.ReadPacket();  // back on the interrupt pipe
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Id, 51);
    EXPECT_EQ(p->Data, Bytes(64, 3));
    EXPECT_FALSE(link.thread.DeviceFailed());
}

TEST(GarminUSBThread, PacketsLyingAboutTheirSizeAreDropped)
{
    Link link;
    link.OpenOk();
    // interrupt: announces 256 bytes, the transfer ends after 20
    Bytes liar = FakeGarminDevice::Header(20, 51, 256);
    // 12 header bytes and 8 data bytes: a chunk below 64 ends the transfer long before the
    // announced 256.
    liar.resize(20, 7);
    link.device->QueueInterruptBytes(liar);
    EXPECT_FALSE(link.thread.ReadPacket());
    // bulk: announces more than the read holds
    link.device->QueueBulk(Packet(20, 35, 10));
    {
        std::lock_guard<std::mutex> guard(link.device->lock);
        // Replaces the packet but keeps its announcement, so the link does go to the bulk pipe.
        // 1000 is within the size limit; the packet is broken because the read holds just the
        // header.
        link.device->bulk.back() = FakeGarminDevice::Header(20, 35, 1000);
    }
    EXPECT_FALSE(link.thread.ReadPacket());
    // the link goes on with the next sound packet
    link.device->QueueInterrupt(Packet(20, 51, 64, 9));
    std::optional<GarminUsbPacket> p;
    // The link may still be on the bulk pipe, where an empty queue gives a time-out and no packet,
    // so a few attempts are allowed before the interrupt pipe is read again.
    for (int i = 0; i < 3 && !p; ++i)
        p = link.thread.ReadPacket();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Data, Bytes(64, 9));
}

TEST(GarminUSBThread, ADeviceErrorEndsTheReader)
{
    Link link;
    link.OpenOk();
    link.device->QueueInterrupt(Packet(20, 51, 64));
    {
        std::lock_guard<std::mutex> guard(link.device->lock);
        // The fake reports this failure only once its queue is empty, so the packet queued above
        // is still delivered first.
        link.device->readFailure = LIBUSB_ERROR_NO_DEVICE;
    }
    std::atomic<int> packets{0};
    std::atomic<bool> ended{false};
    QString error;
    link.thread.Start([&](GarminUSBThread& t) {
        t.Execute([&](const GarminUsbPacket&) { ++packets; }, [&](const QString& text) { error = text; });
        ended = true;
    });
    // Packets are handed to this thread, so it has to process events for the reader to get on.
    // ended is set after Execute returns, which means the checks below see a finished loop.
    ASSERT_TRUE(PumpUntil([&] { return ended.load(); }));
    const int reads = link.device->Reads();
    EXPECT_EQ(packets, 1);
    EXPECT_EQ(error, QStringLiteral("libusb_interrupt_transfer ret = -4 - No such device (it may have been disconnected)"));
    // With readFailure set the fake answers at once instead of waiting 5 ms, so a reader still
    // looping would raise the count clearly in this time.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(link.device->Reads(), reads);  // no spinning on a dead device
    link.thread.Close();
}

TEST(GarminUSBThread, CloseNeverWaitsOnAHandOverTheUiThreadHasNotRun)
{
    Link link;
    link.OpenOk();
    link.device->QueueInterrupt(Packet(20, 51, 64));
    std::atomic<int> delivered{0};
    link.thread.Start([&](GarminUSBThread& t) { t.Execute([&](const GarminUsbPacket&) { ++delivered; }, {}); });
    // the reader reads the packet and waits for this thread, which does not pump
    link.device->WaitInterruptTaken();
    // Has to be queued before Close, which sends it as the last write: type 20, id 10 and the
    // two-byte command 50.
    link.thread.QueueFinalPacket(GarminUsbPacket::Command(GarminUsbPacket::kStopPvtCommand));
    link.thread.Close();
    // Gives a hand-over left in the event queue its chance to run; delivered must stay 0 even
    // then.
    QCoreApplication::processEvents();
    EXPECT_EQ(delivered, 0);  // given up, never run after the close
    const std::vector<Bytes> writes = link.device->Writes();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back(), (Bytes{20, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 50, 0}));
    EXPECT_TRUE(link.device->closed);
}

TEST(GarminUSBThread, CloseFromInsideAHandOverReleasesTheReader)
{
    Link link;
    link.OpenOk();
    link.device->QueueInterrupt(Packet(20, 51, 64));
    // A second packet is ready, so a count of 1 at the end shows that Close stopped the stream and
    // not that the data ran out.
    link.device->QueueInterrupt(Packet(20, 51, 64));
    std::atomic<int> delivered{0};
    std::atomic<bool> ended{false};
    link.thread.Start([&](GarminUSBThread& t) {
        t.Execute([&](const GarminUsbPacket&) {
            ++delivered;
            // This runs on the user-interface thread while the reader waits for the handler to
            // return. A Close that merely waited for the reader would leave each waiting for the
            // other.
            link.thread.Close();  // the handler stops the stream
        }, {});
        ended = true;
    });
    EXPECT_TRUE(PumpUntil([&] { return ended.load(); }));
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(link.device->closed);
}

TEST(GarminUSBThread, CourseAndSpeedFromVelocities)
{
    struct Case
    {
        double east, north, course, speed;
    };
    // The course runs clockwise from north, in degrees from 0 up to 360: east -1, north 0 gives
    // 270, not -90. The speed is the vector's length times about 1.9438, so (1, 1) gives 1.4142 *
    // 1.9438 = 2.7490. No movement gives course 0.
    const Case cases[] = {
        {0, -1, 180, 1.9438}, {1, 1, 45, 2.7490}, {-1, 0, 270, 1.9438}, {0, 0, 0, 0},
        {0, 2, 0, 3.8877},    {3, 0, 90, 5.8315}, {-1, 1, 315, 2.7490}, {-1, -1, 225, 2.7490},
        {1, -1, 135, 2.7490},
    };
    for (const Case& c : cases) {
        // Starting at -1, which no case expects, shows that both results are written even for zero
        // velocity.
        double course = -1, speed = -1;
        GarminUSBThread::CourseAndSpeed(c.east, c.north, course, speed);
        EXPECT_NEAR(course, c.course, 1e-9) << c.east << " " << c.north;
        EXPECT_NEAR(speed, c.speed, 5e-5) << c.east << " " << c.north;
    }
}

// Uses the real libusb, so it holds only on a machine with no such receiver attached.
TEST(LibusbTransport, WithoutAGarminOpenFailsWithErrorOne)
{
    GarminUSBThread link(std::make_unique<LibusbTransport>());
    int error = 0;
    QString message;
    EXPECT_FALSE(link.Open(error, message));
    EXPECT_EQ(error, 1);
    // Which libusb call fails, and with what code, depends on the machine; the pattern asks only
    // for a call name, a negative code and some text after it.
    EXPECT_TRUE(message.contains(QRegularExpression(QStringLiteral("^libusb_\\w+ ret = -\\d+ - \\S"))))
        << message.toStdString();
}
