/*
 * Checks the text and byte coding of KAP files at the level of single fields, numbers, runs and
 * rows, with no chart file involved. Header text is read by field name and by number parsers that
 * move a pointer past what they used. Runs are checked first against fixed bytes, then by encoding
 * and reading back over depths, layouts and lengths. The last test puts runs together into one row
 * and checks it against its number and width.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <vector>

#include "TestSupport.h"
#include "charts/Kapformat.h"

// A field is found by its name with the equals sign, in whatever position it stands, and copied as
// a terminated string.
TEST(KapFormat, NamedFieldsAreFoundAnywhereAndEndAtAComma)
{
    const char* knp = "PR=MERCATOR,SC=80000,GD=WGS84,PP=-23.0";
    char out[32];
    EXPECT_TRUE(KapCopyField(knp, "SC=", out, sizeof out));
    EXPECT_STREQ(out, "80000");
    EXPECT_TRUE(KapCopyField(knp, "PP=", out, sizeof out));
    EXPECT_STREQ(out, "-23.0");
    // The buffer still holds -23.0 from the call before, so this also shows that a missing field
    // clears it.
    EXPECT_FALSE(KapCopyField(knp, "SK=", out, sizeof out));
    EXPECT_STREQ(out, "");
    // A comma ends the value even inside a title, so the text after it is lost.
    EXPECT_TRUE(KapCopyField("NA=SOUTH, PASS,NU=59", "NA=", out, sizeof out));
    EXPECT_STREQ(out, "SOUTH");
    char small[4];
    // A value too long for the buffer is cut to three characters and the terminator, and still
    // counts as found.
    EXPECT_TRUE(KapCopyField("NA=LONG TITLE", "NA=", small, sizeof small));
    EXPECT_STREQ(small, "LON");
}

// Each parse is checked for its result and for where it leaves the pointer, since callers go on
// reading from there.
TEST(KapFormat, NumbersIgnoreTheProgramLocale)
{
    // A locale with a decimal comma must not change how charts read.
    VELMORA_REQUIRE_COMMA_LOCALE(comma);
    // rest is what must remain at the pointer: the text after the number, or the whole text when
    // no number could be read.
    struct Case {
        const char* text;
        bool ok;
        double value;
        const char* rest;
    } cases[] = {
        {" 2.5430938929e+006,x", true, 2543093.8929, ",x"},
        {".333", true, 0.333, ""},
        {"-91.6015638889", true, -91.6015638889, ""},
        {"+7", true, 7, ""},
        {"UNKNOWN", false, 0, "UNKNOWN"},
        {"--1", false, 0, "--1"},
        {"", false, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const char* p = c.text;
        double v = 0;
        EXPECT_EQ(KapParseReal(p, v), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value);
        }
        EXPECT_STREQ(p, c.rest);
    }
    double e[5];
    EXPECT_EQ(KapParseReals("1,122,1543,28.96,-89.16", e, 5), 5);
    EXPECT_DOUBLE_EQ(e[4], -89.16);
    EXPECT_EQ(KapParseReals("3,1e400,x,4", e, 5), 2); // out of range reads as 0; junk ends the list
    EXPECT_EQ(e[1], 0.0);
    // The count passed in limits the list, so the third number is not stored.
    EXPECT_EQ(KapParseReals("1,2,3", e, 2), 2);
    int i = 0;
    const char* p = " 2979,609";
    EXPECT_TRUE(KapParseInt(p, i));
    EXPECT_EQ(i, 2979);
    EXPECT_STREQ(p, ",609");
    p = "99999999999999999999";
    // Too large an integer is still accepted and becomes the largest int, unlike a real out of
    // range, which reads as 0.
    EXPECT_TRUE(KapParseInt(p, i));
    EXPECT_EQ(i, 2147483647);
}

// The stored length is the run length less 1, in groups of seven bits with bit 7 set on each byte
// that has another after it.
TEST(KapFormat, RunsAndRowNumbersCodeAsTheFormatSays)
{
    std::uint8_t b[16];
    // At depth 4 the colour sits in bits 6-3 and the length in bits 2-0: 3 << 3 is 0x18, plus 5 -
    // 1 = 4, gives 0x1C.
    EXPECT_EQ(KapEncodeRun(b, 3, 5, 4, KapLayoutA), 1);
    EXPECT_EQ(b[0], 0x1C);
    // 199 is 1 * 128 + 71, so the first byte is 0x80 + 0x18 + 1 = 0x99 and the second is 71, or
    // 0x47.
    ASSERT_EQ(KapEncodeRun(b, 3, 200, 4, KapLayoutA), 2);
    EXPECT_EQ(b[0], 0x99);
    EXPECT_EQ(b[1], 0x47);
    // At depth 8 the colour takes bytes of its own, 200 = 1 * 128 + 72, and the length less 1
    // follows separately.
    ASSERT_EQ(KapEncodeRun(b, 200, 5, 8, KapLayoutA), 3);
    EXPECT_EQ(std::vector<std::uint8_t>(b, b + 3), (std::vector<std::uint8_t>{0x81, 0x48, 0x04}));
    ASSERT_EQ(KapWriteBase128(b, 200), 2);
    EXPECT_EQ(b[0], 0x81);
    EXPECT_EQ(b[1], 0x48);
    ASSERT_EQ(KapWriteBase128(b, 5), 1);
    EXPECT_EQ(b[0], 0x05);
    // Depth 7 as other readers read it: colour in bits 6-0, bit 7 when length bytes follow.
    ASSERT_EQ(KapEncodeRun(b, 100, 1, 7, KapLayoutPacked), 1);
    EXPECT_EQ(b[0], 100);
    ASSERT_EQ(KapEncodeRun(b, 100, 3, 7, KapLayoutPacked), 2);
    EXPECT_EQ(b[0], 0x80 | 100);
    EXPECT_EQ(b[1], 2);
    // What cannot be coded is refused.
    EXPECT_EQ(KapEncodeRun(b, 4, 1, 2, KapLayoutA), 0);
    EXPECT_EQ(KapEncodeRun(b, 1, (1u << 16) + 1, 5, KapLayoutA), 0);
    EXPECT_EQ(KapEncodeRun(b, 1, 0, 5, KapLayoutA), 0);
    EXPECT_EQ(KapEncodeRun(b, 200, 1, 8, KapLayoutB), 0);
}

// Reading must give back the value and length and stop exactly at the end of the run, where the
// next one would begin.
TEST(KapFormat, EveryRunDecodesBackAtEveryDepthAndLayout)
{
    const KapRunLayout layouts[] = {KapLayoutA, KapLayoutB, KapLayoutPacked};
    for (int depth = 1; depth <= 8; ++depth) {
        for (const KapRunLayout layout : layouts) {
            if (layout == KapLayoutPacked && depth != 7)
                continue;
            const std::uint32_t maxLen = KapMaxRunLength(depth, layout);
            // Whether the colour runs over several bytes decides its range.
            const bool colourContinues = depth >= 7 && layout != KapLayoutPacked
                && (depth == 7) == (layout == KapLayoutB);
            // Layout A spreads the colour over several bytes at depth 8 and layout B at depth 7,
            // so those reach 255. The other pairings of depths 7 and 8 stop at 127.
            const std::uint32_t maxValue = depth < 7 ? (1u << depth) - 1 : colourContinues ? 255u : 127u;
            for (const std::uint32_t value : {0u, 1u, maxValue}) {
                // 128 and 16384 are powers of the seven-bit group, where the number of length
                // bytes can change.
                for (const std::uint32_t len : {1u, 2u, 127u, 128u, 129u, 16384u, maxLen}) {
                    if (len > maxLen)
                        continue;
                    SCOPED_TRACE(testing::Message() << depth << "/" << int(layout) << " v" << value
                                                    << " n" << len);
                    std::uint8_t b[16];
                    const int n = KapEncodeRun(b, value, len, depth, layout);
                    ASSERT_GT(n, 0);
                    const std::uint8_t* p = b;
                    KapRun run{};
                    ASSERT_TRUE(KapReadRun(p, b + n, depth, layout, run));
                    EXPECT_EQ(p, b + n);
                    EXPECT_EQ(run.value, value);
                    EXPECT_EQ(run.length, len);
                    // One byte short is refused, never read past.
                    p = b;
                    EXPECT_FALSE(KapReadRun(p, b + n - 1, depth, layout, run));
                }
            }
        }
    }
}

// The run bytes 0x15 and 0x23 have 5 and 3 in their low three bits, so they cover 6 + 4 = 10
// pixels.
TEST(KapFormat, RowFitsWidthOnlyWithExactRuns)
{
    // Row 3 of width 10 at depth 4: 6 pixels of 1, 4 of 2, then the end byte.
    const std::uint8_t row[] = {0x03, 0x15, 0x23, 0x00};
    EXPECT_TRUE(KapRowFitsWidth(row, row + 4, 3, 10, 4, KapLayoutA));
    // The same bytes fail as row 4, because the row number stored in front must match.
    EXPECT_FALSE(KapRowFitsWidth(row, row + 4, 4, 10, 4, KapLayoutA));
    EXPECT_FALSE(KapRowFitsWidth(row, row + 4, 3, 9, 4, KapLayoutA));
    // Without the end byte the row is refused, although its runs already fill the width.
    EXPECT_FALSE(KapRowFitsWidth(row, row + 3, 3, 10, 4, KapLayoutA));
}
