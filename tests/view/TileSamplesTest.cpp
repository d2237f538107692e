// The samples a shrunk tile is drawn from, and their weaving into one picture.
#include <gtest/gtest.h>

#include "view/TileSamples.h"

namespace {

TEST(TileSamples, ShrinkingByDSamplesTheMiddleOfEachBlock)
{
    struct Case {
        int d, first, count;
    };
    // count d: every pixel (nothing to leave out)
    for (const Case& c : {Case{1, 0, 1}, Case{2, 0, 2}, Case{3, 1, 1}, Case{4, 1, 2}, Case{5, 2, 1},
                          Case{8, 3, 2}}) {
        const TileSampling s = SamplingForDecimation(c.d);
        EXPECT_EQ(s.First, c.first) << c.d;
        EXPECT_EQ(s.Count, c.count) << c.d;
    }
}

// A 3 x 2 part whose pixel (i, j) holds tag + 10 j + i.
DibBlock Part(int tag, int width = 3, int height = 2)
{
    const QRgb colours[3] = {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9)};
    DibBlock dib = NewDib(width, height, 8, colours, 3);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            DibRow(dib, j)[i] = static_cast<uint8_t>(tag + 10 * j + i);
    return dib;
}

TEST(TileSamples, WovenPartsLandOnTheirOffsets)
{
    // 3 columns: pixel by pixel; 9: eight woven bytes at a time, then the rest
    for (const int width : {3, 9}) {
        const QList<DibBlock> parts{Part(100, width), Part(120, width), Part(140, width), Part(160, width)};
        const DibBlock woven = WeaveSamples(parts, 2);
        BitmapInfoHeader h;
        ASSERT_TRUE(DibHeaderOf(woven, h));
        ASSERT_EQ(h.width, 2 * width);
        ASSERT_EQ(h.height, 4);
        EXPECT_EQ(DibColours(woven), DibColours(parts[0]));
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 2 * width; ++x) {
                // row offset k, column offset m: part k * 2 + m
                const int k = y % 2, m = x % 2, i = x / 2, j = y / 2;
                EXPECT_EQ(DibRow(woven, y)[x], 100 + 20 * (k * 2 + m) + 10 * j + i) << width << ": " << x << "," << y;
            }
            // the row padding is clear
            for (int x = 2 * width; x < DibRowBytes(2 * width, 8); ++x)
                EXPECT_EQ(DibRow(woven, y)[x], 0) << width << ": " << x << "," << y;
        }
        // one sample a block: the part as it is
        EXPECT_EQ(WeaveSamples({parts[1]}, 1), parts[1]);
    }
}

TEST(TileSamples, PartsThatDoNotMatchWeaveNothing)
{
    EXPECT_TRUE(WeaveSamples({Part(0), Part(0), Part(0)}, 2).isNull());
    EXPECT_TRUE(WeaveSamples({Part(0), Part(0), Part(0), Part(0, 4)}, 2).isNull());
    EXPECT_TRUE(WeaveSamples({Part(0), DibBlock(), Part(0), Part(0)}, 2).isNull());
    EXPECT_TRUE(WeaveSamples({NewDib(3, 2, 4), NewDib(3, 2, 4), NewDib(3, 2, 4), NewDib(3, 2, 4)}, 2).isNull());
    DibBlock cut = Part(0);
    cut.chop(1);
    EXPECT_TRUE(WeaveSamples({cut, Part(0), Part(0), Part(0)}, 2).isNull());
    EXPECT_TRUE(WeaveSamples({}, 0).isNull());
}

TEST(TileSamples, ShrinkByTwoTakesOnlyEvenRectanglesOfEightBitPictures)
{
    const DibBlock dib = Part(0, 6, 4);
    QImage out;
    EXPECT_TRUE(ShrinkByTwo(dib, QRect(2, 0, 4, 4), out));
    EXPECT_GE(out.width(), 2);
    EXPECT_GE(out.height(), 2);
    for (const QRect& r : {QRect(0, 0, 3, 2), QRect(0, 0, 2, 3), QRect(4, 0, 4, 2), QRect(0, 2, 2, 4), QRect()})
        EXPECT_FALSE(ShrinkByTwo(dib, r, out)) << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    EXPECT_FALSE(ShrinkByTwo(NewDib(4, 4, 4), QRect(0, 0, 4, 4), out));
    EXPECT_FALSE(ShrinkByTwo(DibBlock(), QRect(0, 0, 2, 2), out));
}

} // namespace
