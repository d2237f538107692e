// The Garmin USB console against the in-memory receiver: queries, waypoint
// and route transfers in both directions with their log lines, the names and
// symbols rule, the equal-position join, failures in the middle of a
// transfer, and the position stream stopped around each operation.
#include "ClockDouble.h"
#include "GarminUsbFake.h"
#include "GarminViewDouble.h"
#include "ObjectListsReset.h"
#include "links/GarminRecords.h"
#include "links/GarminUsbConsole.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "shell/GpsFix.h"

#include <gtest/gtest.h>

#include <bit>

namespace {

using Bytes = FakeGarminDevice::Bytes;
using Op = GarminUsbConsole::Operation;

// Shortens the packet scripts below; without data it makes a packet of the bare header.
GarminUsbPacket App(std::uint16_t id, Bytes data = {})
{
    return garminusb::AppPacket(id, std::move(data));
}

// Makes a record as a receiver would send it. Fields not set here keep the defaults of
// WaypointRecord, and the layout can be changed to produce a record of the wrong kind for a
// parser.
Bytes WaypointData(const QString& name, double latitude, double longitude, int symbol,
                   garmin::WaypointLayout layout = garmin::WaypointLayout::D110)
{
    garmin::WaypointRecord w;
    w.name = name;
    w.latitude = latitude;
    w.longitude = longitude;
    w.symbol = static_cast<std::int16_t>(symbol);
    return garmin::BuildWaypointRecord(layout, w);
}

// Reads the 16-bit value, low byte first, that begins count, command and completion packets: {6,
// 0} is 6. With at(), a packet that is too short throws and fails the test instead of being read
// past its end.
std::uint16_t Word(const Bytes& data)
{
    return static_cast<std::uint16_t>(data.at(0) | data.at(1) << 8);
}

// The stream and the console share one view and one device factory, so devices lists the opens of
// both in order. Members are declared in the order they depend on each other, and the console goes
// away before the stream it uses.
struct GarminUsbConsoleTest : ::testing::Test
{
    ClockDouble clock;
    GarminPvtFix fix;
    GarminViewDouble view;
    std::vector<std::shared_ptr<FakeGarminDevice>> devices;
    std::shared_ptr<FakeGarminDevice> next = std::make_shared<FakeGarminDevice>();
    GarminPvtStream::DeviceFactory factory = [this] {
        devices.push_back(next);
        next = std::make_shared<FakeGarminDevice>();
        // The script is copied when the replacement is made, so changing answer later does not
        // reach a device already waiting in next.
        next->onWrite = answer;
        return std::make_unique<FakeGarminTransport>(devices.back());
    };
    GarminPvtStream stream{fix, view, factory};
    // The answer script is declared after this and is not yet constructed here, so neither the
    // stream nor the console may open a device in its constructor.
    GarminUsbConsole console{view, stream, factory};
    // what every later device answers to a written application packet
    std::function<void(FakeGarminDevice&, const GarminUsbPacket&)> answer;

    void SetUp() override
    {
        testsupport::EmptyObjectLists();
        view.Enabled = false;  // no stream restarts after the transfers
    }
    void TearDown() override
    {
        // The console is cancelled first, since a transfer that ends can start the stream again
        // and a download adds to the lists. Only when both are quiet may the lists be emptied.
        console.Cancel();
        stream.StopPvt();
        testsupport::EmptyObjectLists();
    }
    // The receiver answers the command (or the product request) with these packets.
    void Answer(std::vector<GarminUsbPacket> packets)
    {
        // The packets are captured by value because the script outlives this call. All of them are
        // queued at the first command or product request, whichever command it is; data packets of
        // an upload trigger nothing.
        answer = [packets](FakeGarminDevice& d, const GarminUsbPacket& written) {
            if (written.Id == GarminUsbPacket::kCommand || written.Id == garminusb::kPidProductRequest)
                for (const GarminUsbPacket& p : packets)
                    d.QueueInterrupt(p);
        };
        // The waiting device was created with the previous script, so it needs the new one
        // directly; later devices get it from the factory.
        next->onWrite = answer;
    }
    // Runs one operation to its end; the stream's stop line it begins with is dropped.
    void Run(Op op)
    {
        // Lines from earlier operations stay in the view, so the stop line is found by its
        // position. Once it is removed, a test that clears the lines beforehand can compare the
        // whole log of its operation. A failed ASSERT leaves only this helper, not the calling
        // test.
        const qsizetype before = view.Lines.size();
        ASSERT_TRUE(console.Run(op));
        ASSERT_GT(view.Lines.size(), before);
        EXPECT_EQ(view.Lines[before], QStringLiteral("PVT Stop"));
        view.Lines.removeAt(before);
        // Looked at before events are pumped, while the operation still counts as running.
        EXPECT_FALSE(view.ButtonsOn);
        ASSERT_TRUE(PumpUntil([&] { return !console.Busy(); }));
        EXPECT_TRUE(view.ButtonsOn);
    }
    // The application packets the last device received.
    std::vector<GarminUsbPacket> Written()
    {
        std::vector<GarminUsbPacket> out;
        // Takes the most recently opened device, so it must be called before anything else opens
        // one; a stream that restarts would take that place. Packets of other layers are left out,
        // so the indexes used in the tests count application packets alone.
        for (const Bytes& b : devices.back()->Writes()) {
            GarminUsbPacket p;
            std::size_t used = 0;
            if (ParseGarminUsbPacket(b.data(), b.size(), p, used) == GarminUsbParse::Complete
                && p.Type == GarminUsbPacket::kApplicationLayer)
                out.push_back(p);
        }
        return out;
    }
    // The returned pointer is the object in the list, so a test can compare identity, but it is
    // valid only until the lists are emptied. A symbol of -1 stands for none.
    static WayPoint* AddWaypoint(const QString& name, double latitude, double longitude, int symbol = -1)
    {
        auto* w = new WayPoint(latitude, longitude, 2, name);
        w->externalSymbol = symbol;
        WaypointList.Append(w);
        return w;
    }
};

} // namespace

TEST(GarminUsbConsoleRules, RecordsAndCoordinateTexts)
{
    std::vector<std::uint8_t> record;
    ASSERT_TRUE(garminusb::BuildWaypointRecord(QStringLiteral("D110"), record, -22.9, -43.1, QStringLiteral("Bóia"), 0));
    // 62 fixed bytes, the 4 of the name and 6 closing zeros, one for the name and one for each of
    // five empty texts, make 72.
    EXPECT_EQ(record.size(), 72u);
    EXPECT_EQ(record[3], 0x80);
    EXPECT_EQ(record[4] | record[5] << 8, 3) << "no symbol goes out as 3";
    // The name starts at 62 with one byte per character; the accented letter is the single byte
    // 0xF3, not a UTF-8 pair.
    EXPECT_EQ((Bytes{record.begin() + 62, record.begin() + 66}), (Bytes{0x42, 0xF3, 0x69, 0x61}));
    ASSERT_TRUE(garminusb::BuildWaypointRecord(QStringLiteral("D109"), record, 1, 2, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 18));
    // D109 has 52 fixed bytes and the same six closing zeros, hence 58 besides the name. The 26
    // letters given are cut to 20.
    EXPECT_EQ(record.size(), 20u + 58u) << "names are cut at 20";
    EXPECT_EQ(record[3], 0x70);
    EXPECT_EQ(record[4], 18);
    // An empty format, which is what an unknown model leaves, is refused just like a layout the
    // console does not build.
    EXPECT_FALSE(garminusb::BuildWaypointRecord(QString(), record, 1, 2, QStringLiteral("A"), 1));
    EXPECT_FALSE(garminusb::BuildWaypointRecord(QStringLiteral("D108"), record, 1, 2, QStringLiteral("A"), 1));

    double latitude = 0, longitude = 0;
    QString name;
    int symbol = 0;
    ASSERT_TRUE(garminusb::ParseWaypointRecord(QStringLiteral("D110"), true, WaypointData(QStringLiteral("Bóia"), -22.9, -43.1, 8),
                                               latitude, longitude, name, symbol));
    EXPECT_EQ(name, QStringLiteral("Bóia"));
    EXPECT_EQ(symbol, 8);
    // The record holds semicircles, 2^31 to 180 degrees, so a position may come back off by up to
    // one such unit, about 0.00000008 degrees.
    EXPECT_NEAR(latitude, -22.9, 180.0 / 2147483648.0);
    EXPECT_NEAR(longitude, -43.1, 180.0 / 2147483648.0);
    Bytes negative = WaypointData(QStringLiteral("X"), 1, 2, 1);
    // -5 is 0xFFFB as a 16-bit number, stored low byte first. The same record is refused with the
    // flag true and accepted with it false, so the flag decides whether the symbol matters.
    negative[4] = 0xFB;  // symbol -5
    negative[5] = 0xFF;
    EXPECT_FALSE(garminusb::ParseWaypointRecord(QStringLiteral("D110"), true, negative, latitude, longitude, name, symbol));
    EXPECT_TRUE(garminusb::ParseWaypointRecord(QStringLiteral("D110"), false, negative, latitude, longitude, name, symbol));
    Bytes beyond = WaypointData(QStringLiteral("X"), 1, 2, 1);
    // This is the top byte of the latitude: 0x60 there adds 135 degrees to the 1 degree already
    // stored.
    beyond[27] = 0x60;  // latitude far past 90 degrees
    EXPECT_FALSE(garminusb::ParseWaypointRecord(QStringLiteral("D110"), true, beyond, latitude, longitude, name, symbol));
    // a D109 record is not read as D110, nor a short one at all
    EXPECT_FALSE(garminusb::ParseWaypointRecord(QStringLiteral("D110"), true,
                                                WaypointData(QStringLiteral("X"), 1, 2, 1, garmin::WaypointLayout::D109),
                                                latitude, longitude, name, symbol));
    // The parentheses matter: this is forty bytes of value 1, while braces would make a record of
    // two bytes.
    EXPECT_FALSE(garminusb::ParseWaypointRecord(QStringLiteral("D110"), true, Bytes(40, 1), latitude, longitude, name, symbol));

    // Minutes are cut after three decimals, not rounded: 0.515625 * 60 is 30.9375 and shows as
    // 30.937. The hemisphere comes from the sign before cutting, so a tiny negative value still
    // reads S and W although its digits are all zero, while 0 itself reads N and E.
    const struct {
        double degrees;
        const char* latitude;
        const char* longitude;
    } texts[] = {{-22.515625, "22 30.937 S", "022 30.937 W"}, {0, "00 00.000 N", "000 00.000 E"},
                 {179.984375, "179 59.062 N", "179 59.062 E"}, {-0.0000001, "00 00.000 S", "000 00.000 W"}};
    for (const auto& t : texts) {
        // 179.984375 is no latitude, so for that row only the longitude text is checked.
        if (std::fabs(t.degrees) <= 90) {
            EXPECT_EQ(garminusb::LatitudeText(t.degrees), QString::fromLatin1(t.latitude));
        }
        EXPECT_EQ(garminusb::LongitudeText(t.degrees), QString::fromLatin1(t.longitude));
    }
    // The 12 header bytes hold the layer 20, the id 98 and the length 21. The data is 8 zeros, 12
    // bytes of 0xFF and a closing zero, 21 in all.
    EXPECT_EQ(garminusb::RouteLink().Bytes(),
              (Bytes{20, 0, 0, 0, 98, 0, 0, 0, 21, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                     0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0}));
    const GarminUsbPacket header = garminusb::RouteHeader(QStringLiteral("Rota de vinte e tantos caracteres"));
    // A route name has a fixed field of 20 bytes that keeps its last one for the closing zero, so
    // 19 characters remain; waypoint names may use 20.
    EXPECT_EQ(header.Data.size(), 20u);
    EXPECT_EQ(header.Data[19], 0);
    EXPECT_EQ(garminusb::DataText(header, 0), QStringLiteral("Rota de vinte e tan"));
}

TEST_F(GarminUsbConsoleTest, ProductAndProtocolQueries)
{
    Bytes product = {0x37, 0x01, 0x5E, 0x01};
    for (const char c : std::string("GPSMAP 276C Software Version 4.20"))
        product.push_back(static_cast<std::uint8_t>(c));
    product.push_back(0);
    Bytes extended;
    for (const char c : std::string("SIR v1.0"))
        extended.push_back(static_cast<std::uint8_t>(c));
    extended.push_back(0);
    // Six entries of three bytes and a lone letter. The number is read low byte first, so 0x20,
    // 0x03 is 800.
    const Bytes protocols = {'P', 0, 0, 'L', 1, 0, 'A', 10, 0, 'A', 100, 0, 'D', 110, 0, 'A', 0x20, 0x03, 'D'};
    // Both queries get this same answer, so the logs show what each one picks: the product query
    // prints the extended text and no protocols, the protocol query the reverse.
    Answer({App(garminusb::kPidProductData, product), App(garminusb::kPidExtProductData, extended),
            App(garminusb::kPidProtocolArray, protocols)});
    Run(Op::ProductInfo);
    EXPECT_EQ(view.Lines, (QStringList{"A000", "GPSMAP 276C Software Version 4.20", "SIR v1.0"}));
    EXPECT_EQ(view.Status, QStringLiteral("READY"));
    // The request carries no data: 12 header bytes with a length of 0.
    EXPECT_EQ(Written().front().Bytes(), (Bytes{20, 0, 0, 0, 254, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(devices.back()->closed);

    view.Lines.clear();
    Run(Op::Protocols);
    EXPECT_EQ(view.Lines, (QStringList{"A001", "GPSMAP 276C Software Version 4.20", "P 0", "L 1", "A 10", "A 100",
                                       "D 110", "A 800"}))
        << "a part entry at the end is left out";
}

TEST_F(GarminUsbConsoleTest, FailuresOfTheOpenTheFirstPacketAndSilence)
{
    // Faults are set on the waiting device, so they end with the operation that opens it; the next
    // one starts on a fresh device.
    next->openError = 1;
    next->openResult = {LIBUSB_ERROR_NOT_FOUND, "libusb_get_device_list"};
    Run(Op::Position);
    EXPECT_EQ(view.Lines, (QStringList{"A700", "Error - libusb_get_device_list ret = -5 - Entity not found"}));
    EXPECT_EQ(view.Status, QStringLiteral("ERROR"));

    view.Lines.clear();
    // With 0 the very first application packet fails, so the operation stops before the receiver
    // could answer.
    next->applicationWritesBeforeFailure = 0;
    Run(Op::ProductInfo);
    EXPECT_EQ(view.Lines, (QStringList{"A000", "SendPacket error - PRD_DATA"}));
    EXPECT_EQ(view.Status, QStringLiteral("ERROR"));
    view.Lines.clear();
    next->applicationWritesBeforeFailure = 0;
    Run(Op::DownloadRoutes);
    // Only the first two lines are compared, since a download also logs its totals after a
    // failure.
    EXPECT_EQ(view.Lines.mid(0, 2), (QStringList{"A201 D110", "SendPacket error - CMD_DATA"}));

    // a receiver that never answers: three empty reads
    view.Lines.clear();
    Run(Op::Position);
    EXPECT_EQ(view.Lines, (QStringList{"A700", "No data"}));
    EXPECT_EQ(view.Status, QStringLiteral("ERROR - NO DATA"));
    EXPECT_TRUE(devices.back()->closed);
}

TEST_F(GarminUsbConsoleTest, PositionQueryLogsDegreesAndMinutes)
{
    Bytes data(16);
    // The receiver sends radians. Both values have minutes ending in half a thousandth (30.9375
    // and 15.9375), so a small error from the conversion there and back cannot change the digits
    // that remain after cutting.
    const double lat = -22.515625 / 57.29577951308232, lon = -43.265625 / 57.29577951308232;
    for (int i = 0; i < 8; ++i) {
        // Latitude fills bytes 0 to 7 and longitude 8 to 15, each with its low byte first.
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(std::bit_cast<std::uint64_t>(lat) >> (8 * i));
        data[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(std::bit_cast<std::uint64_t>(lon) >> (8 * i));
    }
    // The count packet ahead of the position must be passed over; it leaves no line in the log.
    Answer({App(garminusb::kPidRecords, {1, 0}), App(garminusb::kPidPosition, data)});
    Run(Op::Position);
    EXPECT_EQ(view.Lines, (QStringList{"A700", "22 30.937 S   043 15.937 W "}));
    EXPECT_EQ(Word(Written().front().Data), garminusb::kCmdPosition);
}

TEST_F(GarminUsbConsoleTest, DownloadedWaypointsKeepOrReplaceNamesAndSymbols)
{
    // The second of the three announced records has only 30 bytes and cannot be read. It is logged
    // with a dump, and the transfer goes on to the third. The angles are exact in semicircles;
    // otherwise 30.000 minutes could be cut to 29.999.
    Answer({App(garminusb::kPidRecords, {3, 0}), App(garminusb::kPidWaypoint, WaypointData("Bóia 1", -22.5, -45, 18)),
            App(garminusb::kPidWaypoint, Bytes(30, 7)), App(garminusb::kPidWaypoint, WaypointData("Ilha", 11.25, 33.75, 8)),
            App(garminusb::kPidXferComplete, {7, 0})});
    AddWaypoint("Bóia 1", 1, 1);
    Run(Op::DownloadWaypoints);
    ASSERT_EQ(WaypointList.Count(), 3) << "waypoints are added also when the name exists";
    EXPECT_EQ(WaypointList.GetAt(1)->GetName(), QStringLiteral("Bóia 1"));
    EXPECT_EQ(WaypointList.GetAt(1)->externalSymbol, 18);
    EXPECT_EQ(WaypointList.GetAt(2)->externalSymbol, 8);
    ASSERT_EQ(view.Lines.size(), 7);
    EXPECT_EQ(view.Lines[0], QStringLiteral("A100 D110"));
    EXPECT_EQ(view.Lines[1], QStringLiteral("3 records"));
    // The name is padded to 20 columns. The size is 62 fixed bytes, 6 for the name and 6 closing
    // zeros.
    EXPECT_EQ(view.Lines[2], QStringLiteral("Bóia 1               22 30.000 S   045 00.000 W  (id=35 sz=74)"));
    EXPECT_EQ(view.Lines[3], QStringLiteral("Erro de formato de dados"));
    EXPECT_TRUE(view.Lines[4].startsWith(QStringLiteral("Packet (typ = 20 pid = 35 ds = 030) : 07 07 ")));
    EXPECT_EQ(view.Lines[6], QStringLiteral("2 wpts"));
    EXPECT_EQ(view.Range, 3);
    // The unreadable record counts as progress too, so the bar reaches its range of 3 before it is
    // set back to 0, although only two waypoints were added.
    EXPECT_EQ(view.Highest, 3);
    EXPECT_EQ(view.Progress, 0);
    EXPECT_EQ(view.Status, QStringLiteral("READY"));
    EXPECT_EQ(Word(Written().front().Data), garminusb::kCmdWaypoints);

    // names not kept: the next free number, no symbol
    view.Preserve = false;
    view.Lines.clear();
    Run(Op::DownloadWaypoints);
    ASSERT_EQ(WaypointList.Count(), 5);
    // Three waypoints are in the list already, so the numbering goes on with P04. The receiver
    // sends the same records as before, and their names and symbols are dropped.
    EXPECT_EQ(WaypointList.GetAt(3)->GetName(), QStringLiteral("P04"));
    EXPECT_EQ(WaypointList.GetAt(3)->externalSymbol, -1);
    EXPECT_EQ(WaypointList.GetAt(4)->GetName(), QStringLiteral("P05"));
}

TEST_F(GarminUsbConsoleTest, AnInterruptedDownloadKeepsWhatArrived)
{
    // Three records are announced, but one arrives and no completion follows, so the download ends
    // by running out of data. The total is still logged last and counts the one that was added.
    Answer({App(garminusb::kPidRecords, {3, 0}), App(garminusb::kPidWaypoint, WaypointData("A", 1, 2, 1))});
    Run(Op::DownloadWaypoints);
    EXPECT_EQ(WaypointList.Count(), 1);
    EXPECT_EQ(view.Status, QStringLiteral("ERROR - NO DATA"));
    EXPECT_TRUE(view.Lines.contains(QStringLiteral("No data")));
    EXPECT_EQ(view.Lines.last(), QStringLiteral("1 wpts"));
}

TEST_F(GarminUsbConsoleTest, UploadedWaypointsInListOrder)
{
    AddWaypoint("Bóia", -22.5, -43.25, 18);
    // The name has 29 characters: the record carries the first 20, while the log line shows all of
    // it.
    AddWaypoint("Ilha Grande Sul Extremo Oeste", 10, 20);
    Run(Op::UploadWaypoints);
    const std::vector<GarminUsbPacket> out = Written();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].Id, garminusb::kPidRecords);
    EXPECT_EQ(Word(out[0].Data), 2);
    const auto first = garmin::ParseWaypointRecord(garmin::WaypointLayout::D110, out[1].Data);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, QStringLiteral("Bóia"));
    EXPECT_EQ(first->symbol, 18);
    const auto second = garmin::ParseWaypointRecord(garmin::WaypointLayout::D110, out[2].Data);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->name, QStringLiteral("Ilha Grande Sul Extr"));
    EXPECT_EQ(second->symbol, 3);
    EXPECT_EQ(out[3].Id, garminusb::kPidXferComplete);
    EXPECT_EQ(Word(out[3].Data), garminusb::kCmdWaypoints);
    EXPECT_EQ(view.Lines, (QStringList{"A100Out D110", "Bóia                 22 30.000 S   043 15.000 W ",
                                       "Ilha Grande Sul Extremo Oeste 10 00.000 N   020 00.000 E "}));
    EXPECT_EQ(view.Status, QStringLiteral("READY"));

    // a write failing in the middle still ends the receiver's reception
    view.Lines.clear();
    // The count and the first waypoint go through and the second waypoint fails. The completion is
    // written after that, so the device has received three packets.
    next->applicationWritesBeforeFailure = 2;
    Run(Op::UploadWaypoints);
    const std::vector<GarminUsbPacket> failed = Written();
    ASSERT_EQ(failed.size(), 3u);
    EXPECT_EQ(failed[2].Id, garminusb::kPidXferComplete);
    EXPECT_EQ(Word(failed[2].Data), garminusb::kCmdWaypoints);
    ASSERT_EQ(view.Lines.size(), 4);
    EXPECT_EQ(view.Lines[2], QStringLiteral("SendPacket error - WPT_DATA"));
    // The dump shows the record that failed: 62 fixed bytes, 20 for the cut name and 6 closing
    // zeros are 88.
    EXPECT_TRUE(view.Lines[3].startsWith(QStringLiteral("Packet (typ = 20 pid = 35 ds = 088) : 01 00 1f 80 ")));
    EXPECT_EQ(view.Status, QStringLiteral("ERROR"));

    // without a model the records cannot be built
    view.Lines.clear();
    view.Format.clear();
    Run(Op::UploadWaypoints);
    EXPECT_EQ(view.Lines, (QStringList{"A100Out ", "Erro de formato de dados"}));
    EXPECT_EQ(view.Status, QStringLiteral("ERROR"));
}

TEST_F(GarminUsbConsoleTest, ARouteOfThreeGoesOutAsSixRecordsInOrder)
{
    WayPoint* a = AddWaypoint("A", 1, 1);
    WayPoint* b = AddWaypoint("B", 2, 2);
    WayPoint* c = AddWaypoint("C", 3, 3);
    auto* route = new Route();
    route->SetName("Volta da ilha");
    route->AddWaypoint(a);
    route->AddWaypoint(b);
    route->AddWaypoint(c);
    RouteList.Append(route);
    auto* empty = new Route();
    empty->SetName("Vazia");
    RouteList.Append(empty);
    Run(Op::UploadRoutes);
    const std::vector<GarminUsbPacket> out = Written();
    std::vector<std::uint16_t> ids;
    for (const GarminUsbPacket& p : out)
        ids.push_back(p.Id);
    // A link stands between two neighbouring waypoints and none after the last. The announced 6 is
    // one header, three waypoints and two links; the count packet (27) and the completion (12) are
    // not included.
    EXPECT_EQ(ids, (std::vector<std::uint16_t>{27, 29, 30, 98, 30, 98, 30, 12}));
    EXPECT_EQ(Word(out[0].Data), 6);
    EXPECT_EQ(garminusb::DataText(out[1], 0), QStringLiteral("Volta da ilha"));
    // Index 4 is the second waypoint, after the count, the header, waypoint A and a link.
    EXPECT_EQ(garmin::ParseWaypointRecord(garmin::WaypointLayout::D110, out[4].Data)->name, QStringLiteral("B"));
    EXPECT_EQ(Word(out.back().Data), garminusb::kCmdRoutes);
    EXPECT_EQ(view.Lines.mid(0, 3),
              (QStringList{"A201Out D110", "-----------------------------------", "RTE Volta da ilha"}));
    EXPECT_FALSE(view.Lines.join('\n').contains(QStringLiteral("Vazia"))) << "an empty route is not announced";
    EXPECT_EQ(view.Range, 6);
    EXPECT_EQ(view.Highest, 6);
    EXPECT_EQ(view.Status, QStringLiteral("READY"));

    // a failing link still ends with transfer complete 4
    view.Lines.clear();
    // The count, the header and waypoint A go through, so the failure falls on the first link. The
    // completion then makes four packets.
    next->applicationWritesBeforeFailure = 3;
    Run(Op::UploadRoutes);
    const std::vector<GarminUsbPacket> failed = Written();
    ASSERT_EQ(failed.size(), 4u);
    EXPECT_EQ(failed.back().Id, garminusb::kPidXferComplete);
    EXPECT_EQ(Word(failed.back().Data), garminusb::kCmdRoutes);
    EXPECT_TRUE(view.Lines.contains(QStringLiteral("SendPacket error - RTE_LNK")));
    EXPECT_EQ(view.Status, QStringLiteral("ERROR"));
}

TEST_F(GarminUsbConsoleTest, DownloadedRoutesJoinWaypointsByNameOrEqualPosition)
{
    // Joining by position asks for equal coordinates, so they must survive the way through
    // semicircles without rounding: -22.5 is exactly an eighth of 180 degrees.
    WayPoint* buoy = AddWaypoint("Boia", -22.5, -45);  // exact in semicircles
    // The seven announced records include the header and both links. "BOIA" lies at another
    // position and can only match by name, "Outro nome" only by position, and "Nova" matches
    // neither and is created.
    Answer({App(garminusb::kPidRecords, {7, 0}), App(garminusb::kPidRouteWaypoint, WaypointData("Solta", 5.625, 5.625, 1)),
            App(garminusb::kPidRouteHeader, {'V', 'O', 'L', 'T', 'A', 0}),
            App(garminusb::kPidRouteWaypoint, WaypointData("BOIA", 7, 7, 1)),
            App(garminusb::kPidRouteLink, Bytes(21, 0)),
            App(garminusb::kPidRouteWaypoint, WaypointData("Outro nome", -22.5, -45, 1)),
            App(garminusb::kPidRouteLink, Bytes(21, 0)),
            App(garminusb::kPidRouteWaypoint, WaypointData("Nova", 1.5, 2.5, 7)),
            App(garminusb::kPidXferComplete, {4, 0})});
    Run(Op::DownloadRoutes);
    ASSERT_EQ(RouteList.Count(), 1);
    Route* volta = RouteList.GetAt(0);
    EXPECT_EQ(volta->GetName(), QStringLiteral("VOLTA"));
    ASSERT_EQ(volta->WaypointCount(), 3);
    EXPECT_EQ(volta->WaypointAt(0), buoy) << "same name, any letter case";
    EXPECT_EQ(volta->WaypointAt(1), buoy) << "same position, another name";
    EXPECT_EQ(volta->WaypointAt(2)->GetName(), QStringLiteral("Nova"));
    EXPECT_EQ(volta->WaypointAt(2)->externalSymbol, 7);
    // the waypoint before any header was created but joins no route
    ASSERT_EQ(WaypointList.Count(), 3);
    EXPECT_EQ(WaypointList.GetAt(1)->GetName(), QStringLiteral("Solta"));
    // A route waypoint that comes before a header is still logged and kept, but is marked with an
    // error line because there is no route to put it in.
    EXPECT_EQ(view.Lines.mid(0, 4), (QStringList{"A201 D110", "7 records", "Solta                05 37.500 N   005 37.500 E ",
                                                 "wpt error"}));
    EXPECT_EQ(view.Lines.mid(4, 2), (QStringList{"-----------------------------------", "RTE VOLTA"}));
    // The total counts the waypoints created, "Solta" and "Nova"; the two that joined the existing
    // buoy are not included.
    EXPECT_EQ(view.Lines.mid(view.Lines.size() - 2), (QStringList{"2 wpts", "1 rtes"}));
    EXPECT_EQ(view.Highest, 7);
    EXPECT_EQ(view.Status, QStringLiteral("READY"));
    EXPECT_EQ(Word(Written().front().Data), garminusb::kCmdRoutes);
}

TEST_F(GarminUsbConsoleTest, TheStreamRestartsOnlyAfterTransfersWithPositionsEnabled)
{
    struct Case
    {
        Op op;
        bool enabled;
        bool resumed;
    };
    // The stream resumes only when both hold: the operation is a transfer and positions are
    // enabled. The three queries leave it stopped even with positions enabled. No answer is
    // scripted, and the expected result does not depend on how a query ends.
    const Case cases[] = {{Op::UploadWaypoints, true, true},  {Op::UploadWaypoints, false, false},
                          {Op::UploadRoutes, true, true},     {Op::Protocols, true, false},
                          {Op::ProductInfo, true, false},     {Op::Position, true, false}};
    for (const Case& c : cases) {
        view.Enabled = c.enabled;
        stream.StartPvt();
        ASSERT_TRUE(PumpUntil([&] { return stream.PvtRunning(); }));
        // Kept before the operation runs, because that opens a device of its own and
        // devices.back() then no longer means the stream's.
        auto pvtDevice = devices.back();
        Run(c.op);
        // The last packet written is a command (id 10) whose two data bytes hold 50, the order to
        // stop sending positions.
        EXPECT_EQ(pvtDevice->Writes().back(), (Bytes{20, 0, 0, 0, 10, 0, 0, 0, 2, 0, 0, 0, 50, 0}))
            << "the stream stopped before the operation";
        EXPECT_EQ(stream.WatchdogOn(), c.resumed) << static_cast<int>(c.op);
        if (c.resumed) {
            // The watchdog is on before the device has been opened again, so the restart is
            // awaited here; the next case then begins from a stream that was really running and
            // has been stopped.
            ASSERT_TRUE(PumpUntil([&] { return stream.PvtRunning(); }));
        }
        stream.StopPvt();
    }
}

TEST_F(GarminUsbConsoleTest, OneOperationAtATimeAndCancelJoinsIt)
{
    ASSERT_TRUE(console.Run(Op::Position));  // never answered
    // A second request is refused rather than queued while the first still waits for its answer.
    EXPECT_FALSE(console.Run(Op::ProductInfo));
    console.Cancel();
    // No events are pumped after Cancel, so it must itself have waited for the work to end,
    // switched the buttons on and closed the device before returning.
    EXPECT_FALSE(console.Busy());
    EXPECT_TRUE(view.ButtonsOn);
    EXPECT_TRUE(devices.back()->closed);
}
