/*
 * Unpacks armoured payload text into a bit buffer and reads numbers, coordinates and texts out of
 * it. DearmourPayload must fill the AisBits first; the typed readers then check the field's width,
 * pass through RangeOk and end in AisBits::Field. Two answers are kept apart: the returned bool
 * says whether the field could be read at all, while the available flag says whether the value
 * read is a real one. A reader can therefore succeed and still report nothing available.
 */
#include "AisDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Six-bit value of every character code, or -1 for a refused one.
constexpr std::array<std::int8_t, 256> MakeArmourTable()
{
    std::array<std::int8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        if ((c >= 32 && c <= 94) || (c >= 96 && c <= 122)) {
            // '0' is code 48 and gives 0; 'w' is code 119, gives 71 and, less 8, 63. Codes below
            // '0' go negative, and since % keeps the sign in C++, 64 is added before the second
            // remainder: a space, code 32, gives -16 and ends as 48.
            int v = c - 48;
            if (v > 40)
                v -= 8;
            table[c] = static_cast<std::int8_t>(((v % 64) + 64) % 64);
        } else {
            table[c] = -1;
        }
    }
    return table;
}

constexpr std::array<std::int8_t, 256> ArmourTable = MakeArmourTable();

bool HasWidth(int first, int last, int width)
{
    return last - first + 1 == width;
}

} // namespace

std::uint32_t AisBits::Field(int first, int width) const
{
    // Loads eight bytes from the one holding the first bit, shifts out the bits before the field,
    // then moves the field down to the low end. For first 38 and width 4 that is byte 4, a left
    // shift by 6 and a right shift by 60. The width must be at least 1, because shifting a 64-bit
    // word by 64 is undefined; RangeOk ensures it by asking for last >= first.
    const unsigned char* p = bytes_ + (first >> 3);
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word = (word << 8) | p[i];
    word <<= (first & 7);
    return static_cast<std::uint32_t>(word >> (64 - width));
}

bool AisDecoder::DearmourChar(char c, std::uint8_t& value)
{
    // Plain char may be signed, so without the cast a code above 127 could become a negative
    // index.
    const std::int8_t v = ArmourTable[static_cast<unsigned char>(c)];
    if (v < 0)
        return false;
    value = static_cast<std::uint8_t>(v);
    return true;
}

bool AisDecoder::DearmourPayload(const char* payload, int count, AisBits& bits, int fillBits)
{
    // Emptied before any test, so that after a failure the buffer has size 0 and RangeOk refuses
    // every read from it.
    bits.size_ = 0;
    bits.characters_ = 0;
    // The character limit is also what keeps the writes below inside bytes_: 851 characters are
    // 5106 bits, or 639 bytes, and with the eight spare bytes they fill the 647 bytes exactly. The
    // last test matters for a count of 0, which can have no fill bits.
    if (payload == nullptr || count < 0 || count > AisBits::MaxCharacters || fillBits < 0 ||
        fillBits > 5 || fillBits > count * 6)
        return false;

    int out = 0;
    std::uint32_t pending = 0;
    int pendingBits = 0;
    for (int i = 0; i < count; ++i) {
        const std::int8_t v = ArmourTable[static_cast<unsigned char>(payload[i])];
        if (v < 0)
            return false;
        // Collects six bits at a time and writes a byte once eight are there; at most 12 bits are
        // ever pending, so one character never completes two bytes. The characters "15" give
        // values 1 and 5, pending becomes 69, byte 4 is written and the low four bits, 5, wait for
        // the next character.
        pending = (pending << 6) | static_cast<std::uint32_t>(v);
        pendingBits += 6;
        if (pendingBits >= 8) {
            pendingBits -= 8;
            bits.bytes_[out++] = static_cast<unsigned char>(pending >> pendingBits);
            pending &= (1u << pendingBits) - 1;
        }
    }
    // Left-over bits go to the top of the last byte, where Field expects them.
    if (pendingBits > 0)
        bits.bytes_[out++] = static_cast<unsigned char>(pending << (8 - pendingBits));
    // bytes_ has no initial value, so the spare bytes must be cleared for each payload, right
    // after its last data byte.
    std::memset(bits.bytes_ + out, 0, 8);
    // Fill bits stay in the buffer but lie beyond Size(), which puts them out of the readers'
    // reach.
    bits.size_ = count * 6 - fillBits;
    bits.characters_ = count;
    return true;
}

bool AisDecoder::RangeOk(const AisBits& bits, int first, int last)
{
    return first >= 0 && first < bits.Size() && last < bits.Size() && last >= first;
}

bool AisDecoder::GetUnsigned(const AisBits& bits, int first, int last, std::uint32_t& value)
{
    if (!RangeOk(bits, first, last) || last - first + 1 > 30)
        return false;
    value = bits.Field(first, last - first + 1);
    return true;
}

bool AisDecoder::GetSigned(const AisBits& bits, int first, int last, std::int32_t& value)
{
    if (!RangeOk(bits, first, last) || last - first + 1 > 30)
        return false;
    const int width = last - first + 1;
    const std::uint32_t raw = bits.Field(first, width);
    // A set top bit means a negative number, reached by subtracting 2 to the power of the width:
    // the eight bits of 128 give 128 - 256 = -128. The sum is done in 64 bits because raw is
    // unsigned.
    const std::int64_t magnitude = std::int64_t{1} << width;
    value = static_cast<std::int32_t>((raw >> (width - 1)) ? std::int64_t{raw} - magnitude
                                                          : std::int64_t{raw});
    return true;
}

char AisDecoder::SixBitToChar(std::uint8_t value)
{
    value &= 63;
    return static_cast<char>(value < 32 ? value + 64 : value);
}

bool AisDecoder::GetText(const AisBits& bits, int first, int last, std::string& text, int maxChars)
{
    if (!RangeOk(bits, first, last))
        return false;
    // Whole groups only: a range of 10 bits gives one character, and one under six bits an empty
    // text.
    const int chars = (last - first + 1) / 6;
    if (chars > maxChars)
        return false;
    text.resize(static_cast<std::size_t>(chars));
    for (int i = 0; i < chars; ++i)
        text[static_cast<std::size_t>(i)] =
            SixBitToChar(static_cast<std::uint8_t>(bits.Field(first + 6 * i, 6)));
    return true;
}

void AisDecoder::StripTrailing(std::string& text, char c)
{
    std::size_t n = text.size();
    while (n > 0 && text[n - 1] == c)
        --n;
    text.resize(n);
}

bool AisDecoder::AllCharsAre(const std::string& text, char c)
{
    for (char t : text)
        if (t != c)
            return false;
    return true;
}

bool AisDecoder::CleanText(const AisBits& bits, int first, int last, int maxChars, std::string& text,
                           bool& available)
{
    if (!GetText(bits, first, last, text, maxChars))
        return false;
    // '@' is the padding: the text ends at the first one, whatever follows.
    // Blanks before it pad too; a leading blank is the sender's own (gpsd
    // keeps it as well).
    std::size_t end = std::min(text.find('@'), text.size());
    // Without an '@', find gives npos, the largest size, and min takes the whole text instead. "AB
    // @CD" is cut to "AB".
    while (end > 0 && text[end - 1] == ' ')
        --end;
    text.erase(end);
    available = !text.empty();
    return true;
}

bool AisDecoder::GetMmsi(const AisBits& bits, int first, int last, std::uint32_t& value)
{
    return HasWidth(first, last, 30) && GetUnsigned(bits, first, last, value);
}

namespace {

// An unsigned field of a fixed width, available unless it holds the value
// that the message format reserves for "not available".
bool ReadCoded(const AisBits& bits, int first, int last, int width, std::uint32_t notAvailable,
               std::uint32_t& value, bool& available)
{
    if (!HasWidth(first, last, width) || !AisDecoder::GetUnsigned(bits, first, last, value))
        return false;
    // The reserved value itself is still stored in value, so a caller must look at the flag and
    // not at the number.
    available = value != notAvailable;
    return true;
}

bool ReadAlways(const AisBits& bits, int first, int last, int width, std::uint32_t& value,
                bool& available)
{
    if (!HasWidth(first, last, width) || !AisDecoder::GetUnsigned(bits, first, last, value))
        return false;
    available = true;
    return true;
}

} // namespace

bool AisDecoder::GetImoNumber(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available)
{
    return ReadCoded(bits, first, last, 30, 0, value, available);
}

bool AisDecoder::GetPartNumber(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available)
{
    return ReadAlways(bits, first, last, 2, value, available);
}

bool AisDecoder::GetFlag(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available)
{
    return ReadAlways(bits, first, last, 1, value, available);
}

bool AisDecoder::GetBit(const AisBits& bits, int first, int last, std::uint32_t& value)
{
    return HasWidth(first, last, 1) && GetUnsigned(bits, first, last, value);
}

bool AisDecoder::GetNavStatus(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available)
{
    return ReadCoded(bits, first, last, 4, 15, value, available);
}

bool AisDecoder::GetEpfdType(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available)
{
    return ReadCoded(bits, first, last, 4, 0, value, available);
}

bool AisDecoder::GetMonth(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available)
{
    return ReadCoded(bits, first, last, 4, 0, value, available);
}

bool AisDecoder::GetDay(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available)
{
    return ReadCoded(bits, first, last, 5, 0, value, available);
}

bool AisDecoder::GetHour(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available)
{
    return ReadCoded(bits, first, last, 5, 24, value, available);
}

bool AisDecoder::GetMinute(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available)
{
    return ReadCoded(bits, first, last, 6, 60, value, available);
}

bool AisDecoder::GetSecond(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available)
{
    return ReadCoded(bits, first, last, 6, 60, value, available);
}

bool AisDecoder::GetShipType(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available)
{
    return ReadCoded(bits, first, last, 8, 0, value, available);
}

bool AisDecoder::GetHeading(const AisBits& bits, int first, int last, std::uint32_t& value, bool& available)
{
    return ReadCoded(bits, first, last, 9, 511, value, available);
}

bool AisDecoder::GetDraught(const AisBits& bits, int first, int last, double& value, bool& available)
{
    std::uint32_t raw = 0;
    if (!ReadCoded(bits, first, last, 8, 0, raw, available))
        return false;
    value = raw / 10.0;
    return true;
}

bool AisDecoder::GetSpeedOverGround(const AisBits& bits, int first, int last, double& value, bool& available)
{
    std::uint32_t raw = 0;
    if (!ReadCoded(bits, first, last, 10, 1023, raw, available))
        return false;
    // Kept at 1023.0, the starting value of SpeedOverGround, where dividing would give 102.3,
    // which looks like a speed.
    value = available ? raw / 10.0 : 1023.0;
    return true;
}

bool AisDecoder::GetCourseOverGround(const AisBits& bits, int first, int last, double& value, bool& available)
{
    std::uint32_t raw = 0;
    if (!HasWidth(first, last, 12) || !GetUnsigned(bits, first, last, raw))
        return false;
    // Tenths of a degree: 3599 is 359.9 and available, 3600 means not available. Higher codes
    // succeed here too, but 3601 gives 360.1, which makes WithinLimits refuse a position report.
    available = raw < 3600;
    value = raw == 3600 ? 360.0 : raw / 10.0;
    return true;
}

double AisDecoder::RateOfTurnFromRaw(int raw)
{
    // The factor is 1 / 4.733. Squaring loses the sign, so it is put back: raw -20 gives about
    // -17.9, raw 127 about 720.
    const double root = raw * 0.2112824846820198761;
    return raw < 0 ? -(root * root) : root * root;
}

bool AisDecoder::GetRateOfTurn(const AisBits& bits, int first, int last, double& value, bool& available)
{
    std::int32_t raw = 0;
    if (!HasWidth(first, last, 8) || !GetSigned(bits, first, last, raw))
        return false;
    // Eight signed bits reach from -128 to 127, so -128 is the one code left out.
    available = raw >= -127 && raw <= 127;
    value = available ? RateOfTurnFromRaw(raw) : -128.0;
    return true;
}

bool AisDecoder::GetLatitude(const AisBits& bits, int first, int last, double& value, bool& available)
{
    std::int32_t raw = 0;
    if (!HasWidth(first, last, 27) || !GetSigned(bits, first, last, raw))
        return false;
    // The unit is a ten-thousandth of a minute, 600000 to the degree: raw 30300000 is 50.5 degrees
    // north. The bounds are strict, so exactly 90 counts as not available, as does 91, the value
    // for no position.
    value = raw / 600000.0;
    available = value > -90.0 && value < 90.0;
    return true;
}

bool AisDecoder::GetLongitude(const AisBits& bits, int first, int last, double& value, bool& available)
{
    std::int32_t raw = 0;
    if (!HasWidth(first, last, 28) || !GetSigned(bits, first, last, raw))
        return false;
    value = raw / 600000.0;
    // Strict as well: raw 108600000 is exactly 181 and so not available.
    available = value > -181.0 && value < 181.0;
    return true;
}

bool AisDecoder::GetCallSign(const AisBits& bits, int first, int last, std::string& text, bool& available)
{
    return HasWidth(first, last, 42) && CleanText(bits, first, last, 7, text, available);
}

bool AisDecoder::GetVendorId(const AisBits& bits, int first, int last, std::string& text, bool& available)
{
    return HasWidth(first, last, 42) && CleanText(bits, first, last, 7, text, available);
}

bool AisDecoder::GetShipName(const AisBits& bits, int first, int last, std::string& text, bool& available)
{
    return HasWidth(first, last, 120) && CleanText(bits, first, last, 20, text, available);
}

bool AisDecoder::GetDestination(const AisBits& bits, int first, int last, std::string& text, bool& available)
{
    // No exact width is asked for, unlike the other text readers. An empty range, with last before
    // first, still fails in RangeOk.
    return last - first + 1 <= 120 && CleanText(bits, first, last, 20, text, available);
}
