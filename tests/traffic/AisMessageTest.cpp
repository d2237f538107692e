// The message classes and the decode factory, on payloads built field by
// field.
#include <gtest/gtest.h>

#include "AisTestSupport.h"
#include "traffic/Ais.h"
#include "traffic/AisStaticMessage.h"

#include <cmath>
#include <string>

using aistest::BitWriter;

namespace {

// Sends the writer's bits through the factory with their fill count, so the decoder sees the exact
// bit length the test asked for. A null result means the payload was refused.
std::unique_ptr<AisMessage> Decode(const BitWriter& writer)
{
    const std::string payload = writer.Payload();
    return Ais::DecodeMessage(payload.c_str(), static_cast<int>(payload.size()), writer.FillBits());
}

// The pointer is borrowed from the message and is valid no longer than it. A null message gives
// null as well, so one check covers both a refused payload and a message of another class.
template <class T>
T* As(const std::unique_ptr<AisMessage>& message)
{
    return dynamic_cast<T*>(message.get());
}

// Position in the transmitted unit of 1/600000 degree. 48.381633 gives 29028979.8 and is rounded
// to 29028980, so it reads back within 1e-6 but not exactly.
std::int32_t Raw(double degrees)
{
    return static_cast<std::int32_t>(std::lround(degrees * 600000.0));
}

// A report that decodes as it stands, so a test names just the fields it changes and a refusal can
// be traced to them. Designated initializers need the fields in the order of declaration.
struct Position
{
    int id = 1;
    // The length of the whole payload; the limit tests shorten or lengthen it independently of the
    // fields.
    int bits = 168;
    std::uint32_t mmsi = 371798000;
    std::uint32_t status = 5;
    std::int32_t turn = 10;
    std::uint32_t speed = 123;
    double lon = -123.395383;
    double lat = 48.381633;
    std::uint32_t course = 2240;
    std::uint32_t heading = 215;
    std::uint32_t second = 33;

    BitWriter Build() const
    {
        BitWriter w(bits);
        w.Unsigned(0, 6, static_cast<std::uint32_t>(id)).Unsigned(6, 2, 1).Unsigned(8, 30, mmsi);
        // Message 18 has no status or turn, so from the speed on its fields start 4 bits earlier
        // than in the other layout: speed at 46 instead of 50, longitude at 57 instead of 61. Any
        // other id gets the class A layout.
        if (id == 18) {
            w.Unsigned(38, 8, 0xff).Unsigned(46, 10, speed).Unsigned(56, 1, 1);
            w.Signed(57, 28, Raw(lon)).Signed(85, 27, Raw(lat)).Unsigned(112, 12, course);
            w.Unsigned(124, 9, heading).Unsigned(133, 6, second).Unsigned(147, 1, 1);
        } else {
            w.Unsigned(38, 4, status).Signed(42, 8, turn).Unsigned(50, 10, speed).Unsigned(60, 1, 1);
            w.Signed(61, 28, Raw(lon)).Signed(89, 27, Raw(lat)).Unsigned(116, 12, course);
            w.Unsigned(128, 9, heading).Unsigned(137, 6, second);
            // The 144-bit case ends before bit 148, so the flag is left out there; the fields
            // above end at bit 142 and still fit.
            if (bits > 148)
                w.Unsigned(148, 1, 1);
        }
        return w;
    }
};

// Voyage data that decodes as it stands, with the same use as Position: a test overrides the one
// field whose rule it checks.
struct Static5
{
    int bits = 424;
    std::string callSign = "3FOF8";
    std::string name = "EVER DIADEM";
    std::string destination = "NEW YORK";
    std::uint32_t a = 225, b = 70, c = 1, d = 31;
    std::uint32_t month = 5, day = 15, hour = 14, minute = 0;
    std::uint32_t draught = 122;

    BitWriter Build() const
    {
        BitWriter w(bits);
        w.Unsigned(0, 6, 5).Unsigned(8, 30, 351759000).Unsigned(40, 30, 9134270);
        w.Text(70, 7, callSign).Text(112, 20, name).Unsigned(232, 8, 70);
        // The four distances add up in pairs: 225 + 70 is the length of 295 and 1 + 31 the beam of
        // 32 that the tests expect.
        w.Unsigned(240, 9, a).Unsigned(249, 9, b).Unsigned(258, 6, c).Unsigned(264, 6, d);
        w.Unsigned(270, 4, 1).Unsigned(274, 4, month).Unsigned(278, 5, day);
        w.Unsigned(283, 5, hour).Unsigned(288, 6, minute).Unsigned(294, 8, draught);
        // Writes no more whole characters than the length leaves after bit 302: 424 bits leave 122
        // and thus all 20, while 420 bits leave 118 and thus 19.
        w.Text(302, std::min(20, (bits - 302) / 6), destination);
        return w;
    }
};

// Part 0 gets the name; any other number gets the part B fields, so that parts 2 and 3 are refused
// for their number and not for lacking data.
BitWriter Static24(std::uint32_t part, std::uint32_t mmsi = 271041815)
{
    BitWriter w(168);
    w.Unsigned(0, 6, 24).Unsigned(8, 30, mmsi).Unsigned(38, 2, part);
    if (part == 0) {
        w.Text(40, 20, "PROGUY");
    } else {
        w.Unsigned(40, 8, 60).Text(48, 7, "1D00014").Text(90, 7, "TC6163");
        w.Unsigned(132, 9, 100).Unsigned(141, 9, 20).Unsigned(150, 6, 0).Unsigned(156, 6, 10);
    }
    return w;
}

} // namespace

TEST(AisMessages, DecodesAClassAPositionReport)
{
    const auto message = Decode(Position{}.Build());
    const auto* report = As<AisMessage1PositionReport>(message);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->MessageId, 1);
    EXPECT_EQ(report->Mmsi, 371798000u);
    EXPECT_EQ(report->RepeatIndicator, 1u);
    EXPECT_EQ(report->NavStatus, 5u);
    EXPECT_TRUE(report->NavStatusAvailable);
    // Raw 10 gives (10 / 4.733) squared, about 4.464.
    EXPECT_NEAR(report->RateOfTurn, 4.4641, 1e-4);
    EXPECT_DOUBLE_EQ(report->SpeedOverGround, 12.3);
    EXPECT_EQ(report->PositionAccuracy, 1u);
    EXPECT_NEAR(report->Longitude, -123.395383, 1e-6);
    EXPECT_NEAR(report->Latitude, 48.381633, 1e-6);
    EXPECT_TRUE(report->LatitudeAvailable && report->LongitudeAvailable);
    EXPECT_DOUBLE_EQ(report->CourseOverGround, 224.0);
    EXPECT_EQ(report->TrueHeading, 215u);
    EXPECT_EQ(report->TimeStamp, 33u);
    EXPECT_EQ(report->Raim, 1u);
}

TEST(AisMessages, RateOfTurnThroughAWholeReport)
{
    // Takes the values of the decoder's own test through the factory, to show that the message
    // class stores both the rate and its flag. -128 is the reserved value and stays unscaled.
    const struct {
        std::int32_t raw;
        double value;
        bool available;
    } cases[] = {
        {-128, -128.0, false}, {-127, -720.0032, true}, {-1, -0.0446, true},
        {0, 0.0, true},        {64, 182.85, true},      {127, 720.0032, true},
    };
    for (const auto& tc : cases) {
        const auto message = Decode(Position{.turn = tc.raw}.Build());
        const auto* report = As<AisMessage1PositionReport>(message);
        ASSERT_NE(report, nullptr) << tc.raw;
        EXPECT_NEAR(report->RateOfTurn, tc.value, 0.005) << tc.raw;
        EXPECT_EQ(report->RateOfTurnAvailable, tc.available) << tc.raw;
    }
}

TEST(AisMessages, LongestPayloadDecodesAndOneMoreCharacterDoesNot)
{
    // Bits after the last field are not read.
    BitWriter longest = Position{.bits = 851 * 6}.Build();
    ASSERT_NE(Decode(longest), nullptr);
    // 851 * 6 bits fill their characters exactly, so there is no fill to pass on, and one more '0'
    // makes 852 characters.
    std::string tooLong = longest.Payload() + "0";
    EXPECT_EQ(Ais::DecodeMessage(tooLong.c_str(), static_cast<int>(tooLong.size())), nullptr);
}

TEST(AisMessages, PositionReportLimitsAndLengths)
{
    // Separates two outcomes. The reserved values (latitude 91, longitude 181, course 3600) decode
    // and are marked not available; values beyond them refuse the whole report. Longitude 190 is
    // 114000000 units and still fits the 28-bit field, so it is the limit that refuses it and not
    // the width.
    const struct {
        const char* what;
        Position fields;
        bool decodes;
    } cases[] = {
        {"latitude 91 and longitude 181, 28 characters", {.lon = 181.0, .lat = 91.0}, true},
        {"longitude 190", {.lon = 190.0}, false},
        {"longitude -181.5", {.lon = -181.5}, false},
        {"latitude 95", {.lat = 95.0}, false},
        {"course 3601", {.course = 3601}, false},
        {"course 3600", {.course = 3600}, true},
        {"24 characters", {.bits = 144}, false},
        {"25 characters", {.bits = 150}, true},
        {"message 3", {.id = 3}, true},
        {"message 3 with course 3601", {.id = 3, .course = 3601}, false},
        {"message 18 longitude 190", {.id = 18, .lon = 190.0}, false},
        {"message 18 course 3601", {.id = 18, .course = 3601}, false},
    };
    for (const auto& tc : cases) {
        const auto message = Decode(tc.fields.Build());
        EXPECT_EQ(message != nullptr, tc.decodes) << tc.what;
    }
    const auto message = Decode(cases[0].fields.Build());
    // The cast goes to a base class here, because these checks concern fields that the position
    // reports share.
    const auto* report = As<AisMessagePositionReport>(message);
    ASSERT_NE(report, nullptr);
    // Compared exactly: 91 * 600000 is a whole number, so nothing is lost in rounding.
    EXPECT_EQ(report->Latitude, 91.0);
    EXPECT_EQ(report->Longitude, 181.0);
    EXPECT_FALSE(report->LatitudeAvailable || report->LongitudeAvailable);

    const auto courseless = Decode(Position{.course = 3600}.Build());
    ASSERT_NE(courseless, nullptr);
    EXPECT_EQ(As<AisMessagePositionReport>(courseless)->CourseOverGround, 360.0);
    EXPECT_FALSE(As<AisMessagePositionReport>(courseless)->CourseAvailable);
}

TEST(AisMessages, ClassesRefuseAnotherId)
{
    const BitWriter two = Position{.id = 2}.Build();
    const std::string payload = two.Payload();
    AisMessage1PositionReport one;
    // Decode checks the id itself, so a class used without the factory cannot take a payload meant
    // for another, even one of the same layout.
    EXPECT_FALSE(one.Decode(payload.c_str(), static_cast<int>(payload.size())));
    AisMessage2PositionReport second;
    EXPECT_TRUE(second.Decode(payload.c_str(), static_cast<int>(payload.size())));
    EXPECT_EQ(second.MessageId, 2);
    AisMessage base;
    // The bare base class refuses the payload that message 2 has just accepted, and its id stays
    // at -1.
    EXPECT_FALSE(base.Decode(payload.c_str(), static_cast<int>(payload.size())));
    EXPECT_EQ(base.MessageId, -1);
}

TEST(AisMessages, ClassBReportHasNoStatusOrTurn)
{
    const auto message = Decode(Position{.id = 18, .speed = 51}.Build());
    const auto* report = As<AisMessage18PositionReport>(message);
    ASSERT_NE(report, nullptr);
    // Fields that message 18 does not carry hold the reserved values, 15 for the status and -128
    // for the turn, with their flags off, so code that reads the common fields needs no special
    // case.
    EXPECT_EQ(report->NavStatus, 15u);
    EXPECT_FALSE(report->NavStatusAvailable);
    EXPECT_EQ(report->RateOfTurn, -128.0);
    EXPECT_FALSE(report->RateOfTurnAvailable);
    EXPECT_DOUBLE_EQ(report->SpeedOverGround, 5.1);
    EXPECT_NEAR(report->Latitude, 48.381633, 1e-6);
    EXPECT_EQ(report->TrueHeading, 215u);
    EXPECT_EQ(report->TimeStamp, 33u);
    EXPECT_EQ(report->Raim, 1u);
}

TEST(AisMessages, BaseStationAndUtcResponse)
{
    for (int id : {4, 11}) {
        // Hour 24 means not available while 0 is midnight, a real hour; testing for zero would
        // confuse the two.
        for (std::uint32_t hour : {24u, 0u}) {
            BitWriter w(168);
            w.Unsigned(0, 6, static_cast<std::uint32_t>(id)).Unsigned(8, 30, 3669702);
            w.Unsigned(38, 14, 2007).Unsigned(52, 4, 5).Unsigned(56, 5, 14).Unsigned(61, 5, hour);
            w.Unsigned(66, 6, 57).Unsigned(72, 6, 39).Unsigned(78, 1, 1);
            w.Signed(79, 28, Raw(-76.352362)).Signed(107, 27, Raw(95.0)).Unsigned(134, 4, 7);
            const auto message = Decode(w);
            // Messages 4 and 11 share one layout and this base class; the id tells them apart.
            const auto* report = As<AisMessageUtcReport>(message);
            ASSERT_NE(report, nullptr) << id;
            EXPECT_EQ(report->MessageId, id);
            EXPECT_EQ(report->UtcYear, 2007u);
            EXPECT_EQ(report->UtcMonth, 5u);
            EXPECT_EQ(report->UtcHour, hour);
            EXPECT_EQ(report->UtcHourAvailable, hour != 24) << hour;
            EXPECT_EQ(report->UtcSecond, 39u);
            EXPECT_EQ(report->PositionAccuracy, 1u);
            // No limits here: a latitude of 95 is kept, not available.
            EXPECT_NEAR(report->Latitude, 95.0, 1e-9);
            EXPECT_FALSE(report->LatitudeAvailable);
            EXPECT_TRUE(report->LongitudeAvailable);
            EXPECT_EQ(report->EpfdType, 7u);
        }
    }
    // With nothing but the id written the report still decodes, so unset fields do not refuse it.
    EXPECT_NE(As<AisMessage4BaseStationReport>(Decode(BitWriter(168).Unsigned(0, 6, 4))), nullptr);
    EXPECT_NE(As<AisMessage11UtcAndDateResponse>(Decode(BitWriter(168).Unsigned(0, 6, 11))), nullptr);
    EXPECT_EQ(Decode(BitWriter(144).Unsigned(0, 6, 4)), nullptr) << "RAIM flag beyond the payload";
}

TEST(AisMessages, SarAircraftSpeedInWholeKnots)
{
    // Speed is in whole knots here: 150 reads as 150, where the other position reports would give
    // 15.0. 1023 is again the value for not available.
    for (std::uint32_t speed : {150u, 1023u}) {
        // 128 bits end exactly with the course (116 + 12) and take 22 characters, 4 bits of which
        // are fill.
        BitWriter w(128);
        w.Unsigned(0, 6, 9).Unsigned(8, 30, 111232511).Unsigned(38, 12, 303).Unsigned(50, 10, speed);
        w.Signed(61, 28, Raw(-6.278843)).Signed(89, 27, Raw(58.144)).Unsigned(116, 12, 1545);
        const auto message = Decode(w);
        const auto* report = As<AisMessage9StandardSARAircraftPositionReport>(message);
        ASSERT_NE(report, nullptr) << "22 characters are enough";
        EXPECT_EQ(report->Altitude, 303u);
        EXPECT_EQ(report->SpeedOverGround, static_cast<double>(speed));
        EXPECT_EQ(report->SpeedAvailable, speed != 1023);
        EXPECT_DOUBLE_EQ(report->CourseOverGround, 154.5);
        EXPECT_TRUE(report->CourseAvailable);
    }
}

TEST(AisMessages, FactoryKeepsOnlyItsNineIds)
{
    // 0 to 63 is every id that six bits can hold.
    for (std::uint32_t id = 0; id < 64; ++id) {
        BitWriter w(168);
        w.Unsigned(0, 6, id);
        if (id == 24)
            w.Text(40, 20, "NAME");
        const auto message = Decode(w);
        // Message 5 is missing from this list because of its length: the 168 bits built here are
        // far short of what its fields need, so the factory returns null for it too.
        const bool known = id == 1 || id == 2 || id == 3 || id == 4 || id == 9 || id == 11 ||
                           id == 18 || id == 24;
        EXPECT_EQ(message != nullptr, known) << id;
        if (message) {
            EXPECT_EQ(message->MessageId, static_cast<std::int32_t>(id));
        }
    }
    EXPECT_EQ(Ais::DecodeMessage("", 0), nullptr);
    EXPECT_EQ(Ais::DecodeMessage(nullptr, 10), nullptr);
    // '_' is no armouring character, so the payload fails before a field is read, although '1'
    // alone gives a known id.
    EXPECT_EQ(Ais::DecodeMessage("1_", 2), nullptr);
    // A payload of the right id whose decoding fails gives nothing.
    const std::string bad = Position{.id = 3, .course = 3601}.Build().Payload();
    EXPECT_EQ(Ais::DecodeMessage(bad.c_str(), static_cast<int>(bad.size())), nullptr);
}

TEST(AisMessages, StaticAndVoyageData)
{
    const auto message = Decode(Static5{}.Build());
    const auto* data = As<AisMessage5ShipStaticAndVoyageRelated>(message);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Mmsi, 351759000u);
    EXPECT_EQ(data->ImoNumber, 9134270u);
    EXPECT_TRUE(data->ImoAvailable);
    EXPECT_EQ(data->CallSign, "3FOF8");
    EXPECT_EQ(data->Name, "EVER DIADEM");
    EXPECT_EQ(data->ShipType, 70u);
    // Length and beam are not transmitted; they are sums of the four distances, 225 + 70 and 1 +
    // 31.
    EXPECT_EQ(data->Length, 295u);
    EXPECT_EQ(data->Beam, 32u);
    EXPECT_TRUE(data->LengthAvailable && data->BeamAvailable);
    EXPECT_EQ(data->EpfdType, 1u);
    EXPECT_TRUE(data->EtaAvailable);
    EXPECT_EQ(data->EtaMonth, 5u);
    EXPECT_EQ(data->EtaDay, 15u);
    EXPECT_EQ(data->EtaHour, 14u);
    EXPECT_EQ(data->EtaMinute, 0u);
    // Draught is sent in tenths of a metre: 122 is 12.2.
    EXPECT_DOUBLE_EQ(data->Draught, 12.2);
    EXPECT_TRUE(data->DraughtAvailable);
    EXPECT_EQ(data->Destination, "NEW YORK");
    EXPECT_TRUE(data->DestinationAvailable);
}

TEST(AisMessages, StaticDataOfEveryLengthTransmittersSend)
{
    // 420 bits (70 characters) and 422 bits are common besides the 424 of
    // the format; the destination keeps the whole characters present.
    const struct {
        int bits;
        bool decodes;
        const char* destination;
    } cases[] = {
        {414, false, ""}, {418, true, "NORTH SEA HARBOUR 1"}, {420, true, "NORTH SEA HARBOUR 1"},
        {422, true, "NORTH SEA HARBOUR 12"},
        {424, true, "NORTH SEA HARBOUR 12"}, {432, true, "NORTH SEA HARBOUR 12"},
    };
    for (const auto& tc : cases) {
        Static5 fields;
        fields.bits = tc.bits;
        // Exactly 20 characters long, so losing the last one shows in the text.
        fields.destination = "NORTH SEA HARBOUR 12";
        const auto message = Decode(fields.Build());
        EXPECT_EQ(message != nullptr, tc.decodes) << tc.bits;
        // A refused payload gives null here and has no destination to compare.
        if (const auto* data = As<AisMessage5ShipStaticAndVoyageRelated>(message)) {
            EXPECT_EQ(data->Destination, tc.destination) << tc.bits;
        }
    }
}

TEST(AisMessages, StaticDataWithBlankTextsKeepsTheRest)
{
    // A blank text is common (above all the destination); the vessel still
    // gets its name, size and type.
    const struct {
        // Covers the ways a text can be blank: nothing written, blanks only, and '@' throughout.
        // The last row blanks three at once and still expects the size and type.
        Static5 fields;
        bool callSign, name, destination;
    } cases[] = {
        {{.destination = ""}, true, true, false},
        {{.destination = "    "}, true, true, false},
        {{.callSign = "@@@@@@@"}, false, true, true},
        {{.name = ""}, true, false, true},
        {{.callSign = "", .name = "", .destination = ""}, false, false, false},
    };
    for (const auto& tc : cases) {
        const auto message = Decode(tc.fields.Build());
        const auto* data = As<AisMessage5ShipStaticAndVoyageRelated>(message);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->CallSignAvailable, tc.callSign);
        EXPECT_EQ(data->NameAvailable, tc.name);
        EXPECT_EQ(data->DestinationAvailable, tc.destination);
        // Text and flag must agree: a text that is not available is also empty and holds no
        // leftover blanks or '@'.
        EXPECT_EQ(data->CallSign.empty(), !tc.callSign);
        EXPECT_EQ(data->Destination.empty(), !tc.destination);
        EXPECT_EQ(data->Length, 295u);
        EXPECT_EQ(data->ShipType, 70u);
    }
    const auto word = Decode(Static5{.destination = "SANTOS"}.Build());
    EXPECT_EQ(As<AisMessage5ShipStaticAndVoyageRelated>(word)->Destination, "SANTOS");
}

TEST(AisMessages, StaticDataSizeAndEtaRules)
{
    // The size flags go together: one distance other than zero makes both available, so the row
    // with 10 and three zeros has a length of 10 and a beam of 0 that still counts as available.
    // One flag covers the whole arrival time, and month 0, hour 24 or minute 60 is each enough to
    // clear it.
    const struct {
        Static5 fields;
        std::uint32_t length, beam;
        bool sized;
        bool eta;
        double draught;
        bool draughtAvailable;
    } cases[] = {
        {{.a = 0, .b = 0, .c = 0, .d = 0}, 0, 0, false, true, 12.2, true},
        {{.a = 10, .b = 0, .c = 0, .d = 0}, 10, 0, true, true, 12.2, true},
        {{.month = 0}, 295, 32, true, false, 12.2, true},
        {{.hour = 24}, 295, 32, true, false, 12.2, true},
        {{.minute = 60, .draught = 0}, 295, 32, true, false, 0.0, false},
        {{.draught = 75}, 295, 32, true, true, 7.5, true},
    };
    for (const auto& tc : cases) {
        const auto message = Decode(tc.fields.Build());
        const auto* data = As<AisMessage5ShipStaticAndVoyageRelated>(message);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->Length, tc.length);
        EXPECT_EQ(data->Beam, tc.beam);
        EXPECT_EQ(data->LengthAvailable, tc.sized);
        EXPECT_EQ(data->BeamAvailable, tc.sized);
        EXPECT_EQ(data->EtaAvailable, tc.eta);
        EXPECT_EQ(data->EtaMonth, tc.fields.month) << "the four values are stored in any case";
        EXPECT_EQ(data->EtaHour, tc.fields.hour);
        EXPECT_EQ(data->EtaMinute, tc.fields.minute);
        EXPECT_DOUBLE_EQ(data->Draught, tc.draught);
        EXPECT_EQ(data->DraughtAvailable, tc.draughtAvailable);
    }
}

TEST(AisMessages, ClassBStaticDataParts)
{
    auto message = Decode(Static24(0));
    const auto* partA = As<AisMessage24ClassBStaticData>(message);
    ASSERT_NE(partA, nullptr);
    EXPECT_EQ(partA->PartNumber, 0u);
    EXPECT_EQ(partA->Name, "PROGUY");
    EXPECT_TRUE(partA->NameAvailable);
    // Part A carries nothing but the name, so a full picture of a vessel needs both parts.
    EXPECT_FALSE(partA->CallSignAvailable || partA->LengthAvailable);

    // Assigning a new message destroys the old one, and partA points into it, so the checks on
    // partA have to come before this.
    message = Decode(Static24(1));
    const auto* partB = As<AisMessage24ClassBStaticData>(message);
    ASSERT_NE(partB, nullptr);
    EXPECT_EQ(partB->PartNumber, 1u);
    EXPECT_EQ(partB->ShipType, 60u);
    EXPECT_EQ(partB->VendorId, "1D00014");
    EXPECT_EQ(partB->CallSign, "TC6163");
    EXPECT_EQ(partB->DimensionA, 100u);
    EXPECT_EQ(partB->DimensionD, 10u);
    // 100 + 20 for the length; the beam is 0 + 10.
    EXPECT_EQ(partB->Length, 120u);
    EXPECT_EQ(partB->Beam, 10u);
    EXPECT_FALSE(partB->NameAvailable);

    // The part number has two bits, so 2 and 3 can arrive; they name no known part and are
    // refused.
    EXPECT_EQ(Decode(Static24(2)), nullptr);
    EXPECT_EQ(Decode(Static24(3)), nullptr);

    // Blank texts are not available and cost nothing else.
    message = Decode(BitWriter(168).Unsigned(0, 6, 24).Unsigned(8, 30, 271041815));
    ASSERT_NE(As<AisMessage24ClassBStaticData>(message), nullptr);
    EXPECT_FALSE(As<AisMessage24ClassBStaticData>(message)->NameAvailable);
    BitWriter blankB = Static24(1);
    // Overwrites the two texts of a valid part B in two forms, one with no characters and one with
    // seven blanks. Both must read as not available while the length stays 120.
    blankB.Text(48, 7, "").Text(90, 7, "       ");
    message = Decode(blankB);
    const auto* blank = As<AisMessage24ClassBStaticData>(message);
    ASSERT_NE(blank, nullptr);
    EXPECT_FALSE(blank->VendorIdAvailable);
    EXPECT_FALSE(blank->CallSignAvailable);
    EXPECT_EQ(blank->Length, 120u);

    // Part A of 160 bits (27 characters, 2 fill bits) is complete; part B
    // needs its 162 bits.
    BitWriter shortA(160);
    // The name takes bits 40 to 159, so it ends exactly with the payload.
    shortA.Unsigned(0, 6, 24).Unsigned(8, 30, 525003057).Text(40, 20, "HASNUR_05");
    message = Decode(shortA);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(As<AisMessage24ClassBStaticData>(message)->Name, "HASNUR_05");
    // One bit less than the 162 at which the last distance (156 + 6) ends.
    BitWriter shortB(161);
    shortB.Unsigned(0, 6, 24).Unsigned(38, 2, 1);
    EXPECT_EQ(Decode(shortB), nullptr);
}

TEST(AisMessages, AuxiliaryCraftSendNoDimensions)
{
    // Bits 132-161 of an auxiliary craft (MMSI 98XXXYYYY) hold the mother
    // ship's MMSI; read as distances they would give a made-up hull.
    const auto message = Decode(Static24(1, 982710001).Unsigned(132, 30, 271041815));
    // The 30 bits of an MMSI lie exactly where the four distances would be, 9 + 9 + 6 + 6. What
    // tells the cases apart is the sender's own number starting with 98, as the part and the
    // layout are the same.
    const auto* partB = As<AisMessage24ClassBStaticData>(message);
    ASSERT_NE(partB, nullptr);
    EXPECT_EQ(partB->CallSign, "TC6163");
    EXPECT_FALSE(partB->LengthAvailable || partB->BeamAvailable);
    // The distances are unsigned and narrow, so their sum is 0 only when each one is.
    EXPECT_EQ(partB->DimensionA + partB->DimensionB + partB->DimensionC + partB->DimensionD, 0u);
}
