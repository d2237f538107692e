/*
 * Reads field values out of header text, and codes and checks the run-length rows of the raster.
 * The parsers take text as it comes and report failure by their result. The encoder refuses
 * whatever its coding cannot hold, and must choose the same bit layout as KapReadRun, so a change
 * to one side needs the same change to the other.
 */
#include "charts/Kapformat.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "platform/Numbers.h"

const char* KapFindField(const char* values, const char* tag)
{
    // An empty tag is refused because strstr would find it at the very start of any text.
    if (!values || !tag || !*tag)
        return nullptr;
    const char* at = std::strstr(values, tag);
    return at ? at + std::strlen(tag) : nullptr;
}

bool KapCopyField(const char* values, const char* tag, char* out, int capacity)
{
    if (!out || capacity <= 0)
        return false;
    out[0] = '\0';
    const char* v = KapFindField(values, tag);
    if (!v)
        return false;
    int n = 0;
    while (v[n] != '\0' && v[n] != ',' && n < capacity - 1) {
        out[n] = v[n];
        ++n;
    }
    out[n] = '\0';
    return true;
}

// Blanks, then an optional sign; true when the sign was '-'.
static bool SkipBlanksAndSign(const char*& s)
{
    while (*s == ' ' || *s == '\t')
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    return negative;
}

bool KapParseInt(const char*& p, int& out)
{
    if (!p)
        return false;
    // Works on a copy, so p stays where it was when no digit is found.
    const char* s = p;
    const bool negative = SkipBlanksAndSign(s);
    if (*s < '0' || *s > '9')
        return false;
    long long v = 0;
    while (*s >= '0' && *s <= '9') {
        // Past INT_MAX further digits are skipped but still consumed, so v cannot overflow and p
        // ends after the whole number: 99999999999 stops growing at 9999999999 and is clamped
        // below to 2147483647.
        if (v <= INT_MAX)
            v = v * 10 + (*s - '0');
        ++s;
    }
    if (negative)
        v = -v;
    out = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
    p = s;
    return true;
}

bool KapParseReal(const char*& p, double& out)
{
    if (!p)
        return false;
    const char* s = p;
    const bool negative = SkipBlanksAndSign(s);
    if (*s == '+' || *s == '-')
        return false; // a second sign
    double v = 0;
    const char* end = ParseDecimal(s, s + std::strlen(s), v);
    if (!end)
        return false;
    // A chart value beyond a double's range is junk either way: it reads as 0, not infinity.
    if (!std::isfinite(v))
        v = 0;
    out = negative ? -v : v;
    p = end;
    return true;
}

int KapParseReals(const char* p, double* out, int max)
{
    int n = 0;
    while (p && n < max) {
        double v;
        if (!KapParseReal(p, v))
            break;
        out[n++] = v;
        // Text between a number and the next comma is ignored: "5 m,7" gives 5 and 7.
        p = std::strchr(p, ',');
        if (!p)
            break;
        ++p;
    }
    return n;
}

int KapWriteBase128(std::uint8_t* out, std::uint32_t value)
{
    // Stopping at 5 groups also keeps the shift below 32 bits. 300 needs two groups, 2 and 44, and
    // is written 0x82 0x2C.
    int groups = 1;
    while (groups < 5 && (value >> (7 * groups)) != 0)
        ++groups;
    for (int i = 0; i < groups; ++i) {
        const std::uint8_t bits = static_cast<std::uint8_t>((value >> (7 * (groups - 1 - i))) & 0x7Fu);
        out[i] = static_cast<std::uint8_t>(bits | (i < groups - 1 ? 0x80u : 0u));
    }
    return groups;
}

std::uint32_t KapMaxRunLength(int depth, KapRunLayout layout)
{
    if (depth < 1 || depth > 8)
        return 0;
    // Three bytes at most, as every writer of this format emits.
    if (UsesPackedRuns(depth, layout))
        return 1u << (21 - depth);
    return 1u << 21;
}

int KapEncodeRun(std::uint8_t* out, std::uint32_t value, std::uint32_t length, int depth,
                 KapRunLayout layout)
{
    if (depth < 1 || depth > 8 || length < 1 || length > KapMaxRunLength(depth, layout))
        return 0;
    const std::uint32_t lengthMinus1 = length - 1;
    if (UsesPackedRuns(depth, layout)) {
        if (value >= (1u << depth))
            return 0;
        const int lengthBits = 7 - depth;
        // Depth 4, value 3, length 20: 19 does not fit in 3 bits, so one extra byte follows and
        // the run is 0x98 0x13. The length check above ensures that two extra bytes are enough.
        int extra = 0;
        while (extra < 2 && (lengthMinus1 >> (lengthBits + 7 * extra)) != 0)
            ++extra;
        std::uint8_t first = static_cast<std::uint8_t>(value << lengthBits);
        first |= static_cast<std::uint8_t>((lengthMinus1 >> (7 * extra)) & ((1u << lengthBits) - 1u));
        if (extra > 0)
            first |= 0x80u;
        int n = 0;
        out[n++] = first;
        for (int i = extra - 1; i >= 0; --i) {
            std::uint8_t b = static_cast<std::uint8_t>((lengthMinus1 >> (7 * i)) & 0x7Fu);
            if (i > 0)
                b |= 0x80u;
            out[n++] = b;
        }
        return n;
    }
    // True for depth 7 in layout B and for depth 8 in any layout but B, the same test as in
    // KapReadRun.
    const bool colourContinues = (depth == 7) == (layout == KapLayoutB);
    int n;
    if (colourContinues) {
        if (value > 0x3FFFu)
            return 0;
        n = KapWriteBase128(out, value);
    } else {
        if (value > 0x7Fu)
            return 0;
        out[0] = static_cast<std::uint8_t>(value);
        n = 1;
    }
    return n + KapWriteBase128(out + n, lengthMinus1);
}

bool KapRowFitsWidth(const std::uint8_t* p, const std::uint8_t* end, std::uint32_t rowNumber,
                     int width, int depth, KapRunLayout layout)
{
    std::uint32_t number;
    if (!KapReadBase128(p, end, number) || number != rowNumber)
        return false;
    std::uint64_t covered = 0;
    while (covered < static_cast<std::uint64_t>(width)) {
        KapRun run;
        if (!KapReadRun(p, end, depth, layout, run))
            return false;
        covered += run.length;
    }
    // A last run that overshoots the width fails the row, as does a missing end byte.
    return covered == static_cast<std::uint64_t>(width) && p < end && *p == 0;
}
