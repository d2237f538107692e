#pragma once
// The bytes of a BSB/KAP chart shared by its readers and its writer: field
// parsing of the header records, the row number, and the run coding of rows.
//
// Runs at depths 1 to 6: a first byte with a continuation bit, d colour bits and
// 7 - d high bits of (length - 1), then 7 more bits per continuation byte.
// Depths 7 and 8 have several codings in the wild (KapRunLayout); a chart's
// loading decides which one its rows use.
#include <cstddef>
#include <cstdint>

// Run coding of depths 7 and 8.
enum KapRunLayout : std::uint8_t {
    // Colour then (length - 1), two separate base-128 numbers; at depth 7 the
    // colour is bits 6-0 of one byte, at depth 8 a base-128 number.
    KapLayoutA = 0,
    // As A, but the colour runs over several bytes at depth 7 and is one byte
    // (bits 6-0) at depth 8.
    KapLayoutB = 1,
    // Depth 7 only: the coding of depths 1-6 with d = 7 (colour in bits 6-0,
    // bit 7 set when bytes of (length - 1) follow). What other readers read.
    KapLayoutPacked = 2,
};

// ---- header records

// The value of the named field tag ("NA=", "SC=", ...) found anywhere in the
// record's value text: a pointer just after the tag, or null when absent.
const char* KapFindField(const char* values, const char* tag);
// Copies the named field's value (up to the next comma) into out, cut to
// capacity - 1 characters. False, with out empty, when the tag is absent.
bool KapCopyField(const char* values, const char* tag, char* out, int capacity);
// An integer: optional blanks, optional sign, decimal digits up to the first
// other character. Advances p past what was read. False when no digit stands
// there. Values beyond the int range are clamped.
bool KapParseInt(const char*& p, int& out);
// A real with optional blanks, sign, fraction and exponent, independent of the
// program's locale. Advances p. False when no number stands there.
bool KapParseReal(const char*& p, double& out);
// Comma-separated reals from p: stores at most max values, returns how many
// were read before the first field that is not a number (or the end).
int KapParseReals(const char* p, double* out, int max);

// ---- rows

// Base-128 number, most significant group first, bit 7 set on all but the last
// byte. At most 5 bytes. False when the bytes end first or it overflows.
// Inline, as KapReadRun: every run of every decoded row goes through them.
inline bool KapReadBase128(const std::uint8_t*& p, const std::uint8_t* end, std::uint32_t& value)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 5; ++i) {
        if (p >= end)
            return false;
        const std::uint8_t b = *p++;
        if (v > (UINT32_MAX >> 7))
            return false;
        v = (v << 7) | (b & 0x7Fu);
        if (!(b & 0x80u)) {
            value = v;
            return true;
        }
    }
    return false;
}
// Writes a base-128 number (1 to 5 bytes) and returns its length.
int KapWriteBase128(std::uint8_t* out, std::uint32_t value);

// One run of a row: its colour value as written (1-based at depths 2 to 8) and
// its length in pixels.
struct KapRun {
    std::uint32_t value;
    std::uint32_t length;
};
// Depths 1 to 6 and the packed coding of depth 7.
inline bool UsesPackedRuns(int depth, KapRunLayout layout)
{
    return depth < 7 || (depth == 7 && layout == KapLayoutPacked);
}
// Decodes the next run from [p, end). False when the run does not fit in the
// bytes or its length overflows.
inline bool KapReadRun(const std::uint8_t*& p, const std::uint8_t* end, int depth, KapRunLayout layout,
                       KapRun& run)
{
    if (depth < 1 || depth > 8 || p >= end)
        return false;
    std::uint32_t lengthMinus1;
    if (UsesPackedRuns(depth, layout)) {
        std::uint8_t b = *p++;
        const int lengthBits = 7 - depth;
        run.value = (b >> lengthBits) & ((1u << depth) - 1u);
        lengthMinus1 = b & ((1u << lengthBits) - 1u);
        int extra = 0;
        while (b & 0x80u) {
            if (p >= end || ++extra > 3)
                return false;
            b = *p++;
            lengthMinus1 = (lengthMinus1 << 7) | (b & 0x7Fu);
        }
    } else {
        const bool colourContinues = (depth == 7) == (layout == KapLayoutB);
        if (colourContinues) {
            if (!KapReadBase128(p, end, run.value))
                return false;
        } else {
            run.value = *p++ & 0x7Fu;
        }
        if (!KapReadBase128(p, end, lengthMinus1))
            return false;
    }
    if (lengthMinus1 >= (1u << 28))
        return false;
    run.length = lengthMinus1 + 1;
    return true;
}
// Longest run one coded run can hold at this depth (more is written as several runs).
std::uint32_t KapMaxRunLength(int depth, KapRunLayout layout);
// Encodes one run (value, length >= 1, at most KapMaxRunLength) into out (at
// least 10 bytes); returns the bytes written, 0 when it cannot be coded.
int KapEncodeRun(std::uint8_t* out, std::uint32_t value, std::uint32_t length, int depth,
                 KapRunLayout layout);

// True when the coded row [p, end) -- row number included -- holds row number
// rowNumber and runs that cover exactly width pixels followed by the 0x00 end.
bool KapRowFitsWidth(const std::uint8_t* p, const std::uint8_t* end, std::uint32_t rowNumber,
                     int width, int depth, KapRunLayout layout);

// Big-endian 32-bit value.
inline std::uint32_t KapBigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8)
        | std::uint32_t(p[3]);
}
