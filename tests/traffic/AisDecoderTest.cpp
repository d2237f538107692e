// The payload codec: armouring, field ranges, typed readers and texts.
#include <gtest/gtest.h>

#include "AisTestSupport.h"
#include "traffic/AisDecoder.h"

#include <cmath>
#include <string>

using aistest::BitWriter;

namespace {

// Turns the writer's bits into armoured text and back, so the tests below can state fields by bit
// position. The fill count goes along: a 27-bit field needs 5 characters, which hold 30 bits, and
// the 3 spare ones must not count as data. It uses EXPECT because a gtest ASSERT cannot stand in a
// function that returns a value.
AisBits BitsOf(const BitWriter& writer)
{
    AisBits bits;
    const std::string payload = writer.Payload();
    EXPECT_TRUE(AisDecoder::DearmourPayload(payload.c_str(), static_cast<int>(payload.size()), bits,
                                            writer.FillBits()));
    return bits;
}

} // namespace

TEST(AisDecoder, DearmoursCharactersByTheArmouringRule)
{
    // The accepted rows fit one rule: subtract 48 up to 'X' and 56 from 'Y' on, then keep the low
    // six bits. 'W' is 87 - 48 = 39, 'w' is 119 - 56 = 63, and ' ' is 32 - 48 = -16, which wraps
    // to 48. '_' is refused although its neighbours '^' and '`' are accepted.
    const struct {
        char c;
        int value; // -1: refused
    } cases[] = {
        {'0', 0},   {'W', 39},  {'`', 40},  {'w', 63},  {' ', 48},  {'/', 63},  {'X', 40},
        {'Y', 33},  {'[', 35},  {'^', 38},  {'x', 0},   {'z', 2},   {'_', -1},  {'{', -1},
        {'\0', -1}, {'\x1f', -1}, {'\x7f', -1}, {'\xc8', -1},
    };
    for (const auto& tc : cases) {
        // 99 does not fit in six bits, so a reader that reports success without storing a value is
        // caught.
        std::uint8_t value = 99;
        // Going through unsigned char makes '\xc8' show as 200 where plain char is signed, not as
        // a negative number.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(tc.c)));
        EXPECT_EQ(AisDecoder::DearmourChar(tc.c, value), tc.value >= 0);
        if (tc.value >= 0) {
            EXPECT_EQ(value, tc.value);
        }
    }
}

TEST(AisDecoder, DearmoursPayloadsAndRefusesBadOnes)
{
    AisBits bits;
    ASSERT_TRUE(AisDecoder::DearmourPayload("15", 2, bits));
    EXPECT_EQ(bits.Size(), 12);
    std::uint32_t value = 0;
    ASSERT_TRUE(AisDecoder::GetUnsigned(bits, 0, 11, value));
    // '1' is 000001 and '5' is 000101; the first character supplies the highest bits.
    EXPECT_EQ(value, 0b000001000101u);

    ASSERT_TRUE(AisDecoder::DearmourPayload("xX", 2, bits));
    ASSERT_TRUE(AisDecoder::GetUnsigned(bits, 0, 11, value));
    // 'x' wraps round to 0 and 'X' gives 40, which is 101000.
    EXPECT_EQ(value, 0b000000101000u);
    EXPECT_FALSE(AisDecoder::DearmourPayload("x_X", 3, bits));
    EXPECT_FALSE(AisDecoder::DearmourPayload("x{X", 3, bits));
    // The same object held the 12 bits of "xX" before the two refusals, so a size of 0 shows that
    // a failure clears what an earlier success left.
    EXPECT_EQ(bits.Size(), 0) << "a failed de-armouring leaves no bits to read";

    // A count beyond the text meets its terminating NUL.
    EXPECT_FALSE(AisDecoder::DearmourPayload("15", 3, bits));
    // A null pointer is refused even with a count of 0, whereas an empty string with a count of 0
    // is a valid payload of no bits.
    EXPECT_FALSE(AisDecoder::DearmourPayload(nullptr, 0, bits));
    EXPECT_FALSE(AisDecoder::DearmourPayload("15", -1, bits));
    ASSERT_TRUE(AisDecoder::DearmourPayload("", 0, bits));
    EXPECT_EQ(bits.Size(), 0);
    EXPECT_FALSE(AisDecoder::GetUnsigned(bits, 0, 0, value));

    const std::string longest(851, 'w');
    ASSERT_TRUE(AisDecoder::DearmourPayload(longest.c_str(), 851, bits));
    EXPECT_EQ(bits.Size(), 5106);
    // 851 characters give 851 * 6 = 5106 bits, so 5076 to 5105 are the last 30. Each 'w' is six
    // ones, hence the full 30-bit value; one character more is over the limit.
    ASSERT_TRUE(AisDecoder::GetUnsigned(bits, 5076, 5105, value));
    EXPECT_EQ(value, (1u << 30) - 1);
    const std::string tooLong(852, 'w');
    EXPECT_FALSE(AisDecoder::DearmourPayload(tooLong.c_str(), 852, bits));
}

TEST(AisDecoder, DropsFillBitsFromTheEnd)
{
    AisBits bits;
    ASSERT_TRUE(AisDecoder::DearmourPayload("15", 2, bits, 2));
    // Two characters give 12 bits, less 2 fill bits. The character count stays at 2 because fill
    // shortens the data and not the text.
    EXPECT_EQ(bits.Size(), 10);
    EXPECT_EQ(bits.Characters(), 2);
    std::uint32_t value = 0;
    EXPECT_FALSE(AisDecoder::GetUnsigned(bits, 6, 11, value)) << "fill bits are no data";
    ASSERT_TRUE(AisDecoder::GetUnsigned(bits, 6, 9, value));
    // '5' is 000101; without its last two bits 0001 is left.
    EXPECT_EQ(value, 0b0001u);
    // Fill is 0 to 5 bits. Six would be a whole character, which the sender would have left out.
    for (int fill : {-1, 6, 9})
        EXPECT_FALSE(AisDecoder::DearmourPayload("15", 2, bits, fill)) << fill;
    // One fill bit on an empty payload would make the size -1.
    EXPECT_FALSE(AisDecoder::DearmourPayload("", 0, bits, 1));
}

TEST(AisDecoder, ChecksEveryRangeAgainstTheBitsPresent)
{
    AisBits bits;
    ASSERT_TRUE(AisDecoder::DearmourPayload("wwwww", 5, bits)); // 30 bits
    std::uint32_t u = 0;
    std::int32_t s = 0;
    std::string text;
    EXPECT_TRUE(AisDecoder::GetUnsigned(bits, 0, 29, u));
    EXPECT_FALSE(AisDecoder::GetUnsigned(bits, 0, 30, u)) << "last bit beyond the payload";
    EXPECT_FALSE(AisDecoder::GetUnsigned(bits, 30, 30, u)) << "first bit beyond the payload";
    EXPECT_FALSE(AisDecoder::GetUnsigned(bits, 5, 4, u));
    EXPECT_FALSE(AisDecoder::GetUnsigned(bits, -1, 3, u));
    EXPECT_FALSE(AisDecoder::GetSigned(bits, 20, 40, s));
    // Bits 24 to 35 are two characters, well within the 7 allowed, so the refusal comes from the
    // payload ending at bit 29.
    EXPECT_FALSE(AisDecoder::GetText(bits, 24, 35, text, 7));

    const std::string wide(10, 'w');
    // With 60 bits present the ranges below lie inside the payload, so what refuses them is their
    // width: 31 bits for a number, 29 for an MMSI, 10 for a heading and 60 for a ship name.
    ASSERT_TRUE(AisDecoder::DearmourPayload(wide.c_str(), 10, bits));
    EXPECT_FALSE(AisDecoder::GetUnsigned(bits, 0, 30, u)) << "fields are at most 30 bits wide";
    // Typed readers insist on their own width.
    bool available = false;
    EXPECT_FALSE(AisDecoder::GetMmsi(bits, 0, 28, u));
    EXPECT_FALSE(AisDecoder::GetHeading(bits, 0, 9, u, available));
    EXPECT_FALSE(AisDecoder::GetShipName(bits, 0, 59, text, available));
}

TEST(AisDecoder, ReadsSignedPositionsAndTheirAvailability)
{
    double value = 0;
    bool available = false;
    AisBits bits = BitsOf(BitWriter(27).Unsigned(0, 27, (1u << 27) - 1));
    ASSERT_TRUE(AisDecoder::GetLatitude(bits, 0, 26, value, available));
    // Twenty-seven ones are -1 in two's complement, and positions count in 1/600000 of a degree.
    EXPECT_DOUBLE_EQ(value, -1.0 / 600000.0);
    EXPECT_TRUE(available);

    bits = BitsOf(BitWriter(28).Unsigned(0, 28, 1u << 26));
    std::int32_t raw = 0;
    ASSERT_TRUE(AisDecoder::GetSigned(bits, 0, 27, raw));
    // Bit 26 is the sign in a 27-bit latitude but an ordinary bit in a 28-bit longitude, so the
    // value stays positive: 67108864 / 600000 = 111.8481.
    EXPECT_EQ(raw, 1 << 26);
    ASSERT_TRUE(AisDecoder::GetLongitude(bits, 0, 27, value, available));
    EXPECT_NEAR(value, 111.8481, 1e-4);

    // The two limits differ. A latitude of exactly 90 either way already counts as not available,
    // while a longitude stays available past 180 and stops at 181.
    const struct {
        double degrees;
        bool latitude;
        bool available;
    } cases[] = {
        {91.0, true, false}, {90.0, true, false},  {-90.0, true, false},  {-89.999, true, true},
        {181.0, false, false}, {180.5, false, true}, {-180.9, false, true}, {-181.0, false, false},
    };
    for (const auto& tc : cases) {
        const int width = tc.latitude ? 27 : 28;
        // Rounds because a product such as 89.999 * 600000 may land just below the whole number,
        // and a cast alone would then lose one unit.
        const auto rawValue = static_cast<std::int32_t>(std::lround(tc.degrees * 600000.0));
        bits = BitsOf(BitWriter(width).Signed(0, width, rawValue));
        const bool ok = tc.latitude ? AisDecoder::GetLatitude(bits, 0, width - 1, value, available)
                                    : AisDecoder::GetLongitude(bits, 0, width - 1, value, available);
        // The read succeeds and keeps the value even beyond the limits; being out of range shows
        // in the flag alone.
        ASSERT_TRUE(ok) << tc.degrees;
        EXPECT_DOUBLE_EQ(value, tc.degrees);
        EXPECT_EQ(available, tc.available) << tc.degrees;
    }
}

TEST(AisDecoder, ReadsRateOfTurnCourseAndSpeed)
{
    // The values follow (raw / 4.733) squared with the sign of raw put back: 64 / 4.733 = 13.522,
    // squared 182.85. Raw -128 is the reserved value and comes back unscaled and not available.
    const struct {
        std::int32_t raw;
        double value;
        bool available;
    } turns[] = {
        {-128, -128.0, false}, {127, 720.0032, true}, {-127, -720.0032, true},
        {-1, -0.0446, true},   {64, 182.85, true},    {0, 0.0, true},
    };
    for (const auto& tc : turns) {
        const AisBits bits = BitsOf(BitWriter(8).Signed(0, 8, tc.raw));
        double value = 0;
        bool available = false;
        ASSERT_TRUE(AisDecoder::GetRateOfTurn(bits, 0, 7, value, available));
        // The tolerance grows with the value because the table is rounded: about 0.00005 near zero
        // and 0.036 at 720.
        EXPECT_NEAR(value, tc.value, 5e-5 + 5e-5 * std::fabs(tc.value)) << tc.raw;
        EXPECT_EQ(available, tc.available) << tc.raw;
    }

    // Values are tenths, but the reserved ones behave differently: course 3600 and above is still
    // scaled, speed 1023 is handed back as it stands, and draught 0 means not given.
    const struct {
        std::uint32_t raw;
        int width;
        double value;
        bool available;
        bool (*reader)(const AisBits&, int, int, double&, bool&);
    } scaled[] = {
        {3600, 12, 360.0, false, &AisDecoder::GetCourseOverGround},
        {3599, 12, 359.9, true, &AisDecoder::GetCourseOverGround},
        {3601, 12, 360.1, false, &AisDecoder::GetCourseOverGround},
        {1023, 10, 1023.0, false, &AisDecoder::GetSpeedOverGround},
        {1022, 10, 102.2, true, &AisDecoder::GetSpeedOverGround},
        {0, 8, 0.0, false, &AisDecoder::GetDraught},
        {75, 8, 7.5, true, &AisDecoder::GetDraught},
    };
    for (const auto& tc : scaled) {
        const AisBits bits = BitsOf(BitWriter(tc.width).Unsigned(0, tc.width, tc.raw));
        double value = 0;
        // Starts true so that the unavailable rows prove the reader clears the flag.
        bool available = true;
        ASSERT_TRUE(tc.reader(bits, 0, tc.width - 1, value, available)) << tc.raw;
        EXPECT_DOUBLE_EQ(value, tc.value) << tc.raw;
        EXPECT_EQ(available, tc.available) << tc.raw;
    }
}

TEST(AisDecoder, CodedFieldsAreUnavailableAtTheirReservedValue)
{
    using Reader = bool (*)(const AisBits&, int, int, std::uint32_t&, bool&);
    const struct {
        Reader reader;
        int width;
        std::uint32_t notAvailable; // 0xffffffff: always available
    } cases[] = {
        {&AisDecoder::GetImoNumber, 30, 0},     {&AisDecoder::GetPartNumber, 2, 0xffffffff},
        {&AisDecoder::GetFlag, 1, 0xffffffff},  {&AisDecoder::GetNavStatus, 4, 15},
        {&AisDecoder::GetEpfdType, 4, 0},       {&AisDecoder::GetMonth, 4, 0},
        {&AisDecoder::GetDay, 5, 0},            {&AisDecoder::GetHour, 5, 24},
        {&AisDecoder::GetMinute, 6, 60},        {&AisDecoder::GetSecond, 6, 60},
        {&AisDecoder::GetShipType, 8, 0},       {&AisDecoder::GetHeading, 9, 511},
    };
    for (const auto& tc : cases) {
        // Holds the reserved values of the table next to ordinary ones, so each reader meets its
        // own and some that are reserved for other fields: 24 is no hour but a valid minute.
        for (std::uint32_t raw : {0u, 1u, 15u, 24u, 60u, 511u}) {
            // Leaves out values the field cannot hold, such as 24 in 4 bits. The 30-bit field
            // takes all six.
            if (tc.width < 30 && raw >= (1u << tc.width))
                continue;
            const AisBits bits = BitsOf(BitWriter(tc.width).Unsigned(0, tc.width, raw));
            std::uint32_t value = 999;
            bool available = false;
            ASSERT_TRUE(tc.reader(bits, 0, tc.width - 1, value, available));
            // The raw number comes back even when it is the reserved one, so callers have to look
            // at the flag.
            EXPECT_EQ(value, raw);
            EXPECT_EQ(available, raw != tc.notAvailable) << "width " << tc.width << " raw " << raw;
        }
    }
}

TEST(AisDecoder, CleansTexts)
{
    const struct {
        std::string field; // seven six-bit characters, '@' is code 0
        std::string text;
        bool available;
    } cases[] = {
        {"AB  @@@", "AB", true},
        // the text ends at the first '@', as gpsd's decoder gives it
        {"@@J130B", "", false},
        {"BUNK@@B", "BUNK", true},
        {"AB @C D", "AB", true},
        // blanks before the text are the sender's (" TINA"), gpsd keeps them
        {"  AB CD", "  AB CD", true},
        {" TINA@@", " TINA", true},
        {"@@@@@@@", "", false},
        {"       ", "", false},
        {"@ @  @@", "", false}, // padding and blanks only
        {"A", "A", true},
    };
    for (const auto& tc : cases) {
        const AisBits bits = BitsOf(BitWriter(42).Text(0, 7, tc.field));
        for (auto reader : {&AisDecoder::GetCallSign, &AisDecoder::GetVendorId}) {
            // Both outputs start out wrong, the text as "x" and the flag as the opposite of the
            // expected one, so a reader that leaves either untouched fails.
            std::string text = "x";
            bool available = !tc.available;
            // A blank text reads as not available; the read itself succeeds
            // so that the rest of the message still decodes.
            ASSERT_TRUE(reader(bits, 0, 41, text, available)) << tc.field;
            EXPECT_EQ(text, tc.text) << tc.field;
            EXPECT_EQ(available, tc.available) << tc.field;
        }
    }

    std::string text;
    AisBits bits = BitsOf(BitWriter(120).Text(0, 20, "NEW YORK"));
    bool available = false;
    ASSERT_TRUE(AisDecoder::GetShipName(bits, 0, 119, text, available));
    EXPECT_EQ(text, "NEW YORK");
    ASSERT_TRUE(AisDecoder::GetDestination(bits, 0, 119, text, available));
    EXPECT_EQ(text, "NEW YORK");
    // A short destination keeps its whole characters and drops a partial one.
    ASSERT_TRUE(AisDecoder::GetDestination(bits, 0, 46, text, available));
    // Bits 0 to 46 are 47 bits: seven whole characters in 42, and 5 bits of the 'K' that are
    // dropped.
    EXPECT_EQ(text, "NEW YOR");
    // This range asks for 126 bits and the payload has 120.
    EXPECT_FALSE(AisDecoder::GetDestination(bits, 0, 119 + 6, text, available));
}

TEST(AisDecoder, TextRangesUseWholeSixBitGroups)
{
    // The characters cross the fold in the six-bit alphabet: '_' is code 31, the last taken from
    // the letter range, and the blank is code 32, where codes equal their ASCII values.
    const AisBits bits = BitsOf(BitWriter(48).Text(0, 8, "AZ[\\]^_ "));
    std::string text;
    ASSERT_TRUE(AisDecoder::GetText(bits, 0, 47, text, 8));
    EXPECT_EQ(text, "AZ[\\]^_ ");
    // 17 bits are two whole characters and 5 bits over.
    ASSERT_TRUE(AisDecoder::GetText(bits, 0, 16, text, 8));
    EXPECT_EQ(text, "AZ") << "a trailing group of fewer than six bits is ignored";
    // Too few bits for one character is a success with an empty text, not a refusal.
    ASSERT_TRUE(AisDecoder::GetText(bits, 0, 4, text, 8));
    EXPECT_EQ(text, "");
    // The last argument limits the characters: eight do not fit in 7, and the read is refused
    // rather than cut.
    EXPECT_FALSE(AisDecoder::GetText(bits, 0, 47, text, 7));

    const AisBits digits = BitsOf(BitWriter(24).Unsigned(0, 6, 48).Unsigned(6, 6, 57).Unsigned(12, 6, 63).Unsigned(18, 6, 0));
    ASSERT_TRUE(AisDecoder::GetText(digits, 0, 23, text, 4));
    // GetText keeps code 0 as '@'. Ending a text there is left to the typed readers, as the call
    // sign cases show.
    EXPECT_EQ(text, "09?@");
}

TEST(AisDecoder, PackedBitsReadLikeAPlainBitText)
{
    // Every field of every width at every position of a long payload reads
    // as it does from a text of '0' and '1' made character by character.
    std::string payload;
    std::string bitText;
    // A fixed seed makes the payload the same on each run, so a failing position can be
    // reproduced.
    unsigned seed = 12345;
    for (int i = 0; i < AisBits::MaxCharacters; ++i) {
        seed = seed * 1103515245u + 12345u;
        // Takes the upper bits, since the low bits of such a generator repeat after a few steps.
        const unsigned v = (seed >> 16) % 64;
        // The inverse of the de-armouring: 0 to 39 become '0' to 'W' and 40 to 63 become '`' to
        // 'w'.
        payload.push_back(static_cast<char>(v < 40 ? v + 48 : v + 56));
        for (int b = 5; b >= 0; --b)
            bitText.push_back((v >> b) & 1u ? '1' : '0');
    }
    // Runs the smallest and the largest fill. Fill comes off the end, so the same bit text serves
    // both and just its usable size shrinks.
    for (int fill = 0; fill <= 5; fill += 5) {
        AisBits bits;
        ASSERT_TRUE(AisDecoder::DearmourPayload(payload.c_str(), static_cast<int>(payload.size()), bits, fill));
        const int size = static_cast<int>(bitText.size()) - fill;
        ASSERT_EQ(bits.Size(), size);
        for (int width = 1; width <= 30; ++width) {
            for (int first = 0; first + width <= size; ++first) {
                const std::uint32_t expected = static_cast<std::uint32_t>(
                    std::stoul(bitText.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(width)), nullptr, 2));
                std::uint32_t u = 0;
                std::int32_t s = 0;
                ASSERT_TRUE(AisDecoder::GetUnsigned(bits, first, first + width - 1, u));
                ASSERT_EQ(u, expected) << first << "+" << width;
                ASSERT_TRUE(AisDecoder::GetSigned(bits, first, first + width - 1, s));
                // The first bit is the sign: 111 in 3 bits is 7 - 8 = -1. The sum is done in 64
                // bits because expected is unsigned and would wrap instead of going negative.
                const std::int64_t signedExpected =
                    bitText[static_cast<std::size_t>(first)] == '1' ? std::int64_t{expected} - (std::int64_t{1} << width)
                                                                   : std::int64_t{expected};
                ASSERT_EQ(s, signedExpected) << first << "+" << width;
            }
            std::uint32_t u = 0;
            // This range ends one bit past the data for each width, so it checks the upper edge
            // right after the last position that reads.
            EXPECT_FALSE(AisDecoder::GetUnsigned(bits, size - width + 1, size, u)) << width;
        }
    }
}
