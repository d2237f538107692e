// The shared tile cache: lookups, per-view ageing and night colouring keys.
#include <gtest/gtest.h>

#include "view/TileCache.h"

namespace {

DibBlock Tile(int colour)
{
    const QRgb c = qRgb(colour, 0, 0);
    return NewDib(4, 4, 8, &c, 1);
}

// A tile's converted picture lives and goes with the tile, only for the key
// it was converted under (another night colouring is another tile).
TEST(TileCache, KeptPictureFollowsItsTile)
{
    TileCache cache;
    int view = 0;
    const TileChartKey day{"/c/a.kap", {}, 1, false, 0};
    const TileChartKey night{"/c/a.kap", {}, 1, true, 0.5f};
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    EXPECT_FALSE(cache.KeepBitmap(day, 0, 0, 400, 400, picture)); // no such tile yet
    ASSERT_TRUE(cache.StoreTile(&view, day, 0, 0, 400, 400, Tile(1)));
    EXPECT_TRUE(cache.FindBitmap(day, 0, 0, 400, 400).isNull());
    const std::size_t bare = cache.ImageBytes();
    ASSERT_TRUE(cache.KeepBitmap(day, 0, 0, 400, 400, picture));
    EXPECT_EQ(cache.FindBitmap(day, 0, 0, 400, 400).pixel(2, 2), qRgb(1, 2, 3));
    EXPECT_EQ(cache.ImageBytes(), bare + static_cast<std::size_t>(picture.sizeInBytes()));
    EXPECT_TRUE(cache.FindBitmap(night, 0, 0, 400, 400).isNull());
    EXPECT_TRUE(cache.FindBitmap(day, 400, 0, 400, 400).isNull());
    cache.AgeTiles(&view);
    cache.AgeTiles(&view); // the render after did not use it
    EXPECT_TRUE(cache.FindBitmap(day, 0, 0, 400, 400).isNull());
    EXPECT_EQ(cache.ImageBytes(), 0u);
}

TEST(TileCache, EachViewAgesOnlyItsOwnTiles)
{
    TileCache cache;
    int viewA = 0, viewB = 0;
    const TileChartKey chart{"/c/a.kap", {}, 1, false, 0};
    ASSERT_TRUE(cache.StoreTile(&viewA, chart, 0, 0, 400, 400, Tile(1)));
    ASSERT_TRUE(cache.StoreTile(&viewB, chart, 400, 0, 400, 400, Tile(2)));
    EXPECT_FALSE(cache.StoreTile(&viewB, chart, 800, 0, 400, 400, DibBlock()));
    cache.AgeTiles(&viewA);
    cache.AgeTiles(&viewB);
    EXPECT_EQ(cache.TileCount(), 2u);
    // A renders without its tile, B renders again with its own: only A's goes
    cache.AgeTiles(&viewA);
    EXPECT_FALSE(cache.FindTile(&viewB, chart, 400, 0, 400, 400).isNull());
    cache.AgeTiles(&viewB);
    EXPECT_EQ(cache.TileCount(), 1u);
    EXPECT_TRUE(cache.FindTile(&viewA, chart, 0, 0, 400, 400).isNull());
    // a tile both views used stays while either still uses it
    ASSERT_TRUE(cache.StoreTile(&viewA, chart, 0, 0, 400, 400, Tile(1)));
    EXPECT_FALSE(cache.FindTile(&viewB, chart, 0, 0, 400, 400).isNull());
    cache.AgeTiles(&viewA);
    cache.AgeTiles(&viewB);
    cache.AgeTiles(&viewA); // A no longer shows it
    EXPECT_FALSE(cache.FindTile(&viewB, chart, 0, 0, 400, 400).isNull());
    cache.ReleaseView(&viewB);
    EXPECT_EQ(cache.TileCount(), 0u);
    EXPECT_EQ(cache.ChartCount(), 0u);
}

TEST(TileCache, KeysHoldFileTimeLevelAndNightColours)
{
    TileCache cache;
    int view = 0;
    const TileChartKey day{"/c/a.kap", QDateTime::fromSecsSinceEpoch(1000), 1, false, 0};
    ASSERT_TRUE(cache.StoreTile(&view, day, 0, 0, 400, 400, Tile(1)));
    TileChartKey other = day;
    other.Night = true;
    other.NightFactor = 0.5f;
    EXPECT_TRUE(cache.FindTile(&view, other, 0, 0, 400, 400).isNull());
    TileChartKey dimmer = other;
    dimmer.NightFactor = 0.3f;
    ASSERT_TRUE(cache.StoreTile(&view, other, 0, 0, 400, 400, Tile(2)));
    EXPECT_TRUE(cache.FindTile(&view, dimmer, 0, 0, 400, 400).isNull());
    other = day;
    other.Level = 2;
    EXPECT_TRUE(cache.FindTile(&view, other, 0, 0, 400, 400).isNull());
    other = day;
    other.Modified = QDateTime::fromSecsSinceEpoch(2000);
    EXPECT_TRUE(cache.FindTile(&view, other, 0, 0, 400, 400).isNull());
    other = day;
    other.Path = "/c/A.kap";
    EXPECT_TRUE(cache.FindTile(&view, other, 0, 0, 400, 400).isNull());
    EXPECT_TRUE(cache.FindTile(&view, day, 0, 0, 400, 399).isNull());
    EXPECT_FALSE(cache.FindTile(&view, day, 0, 0, 400, 400).isNull());
    cache.Clear();
    EXPECT_EQ(cache.TileCount(), 0u);
}

// A picture converted only where renders showed it: taking it out leaves the
// tile without one (so converting more of it copies nothing), keeping it back
// records the area converted, never beyond the picture.
TEST(TileCache, PartlyConvertedPictureKeepsItsArea)
{
    TileCache cache;
    int view = 0;
    const TileChartKey chart{"/c/a.kap", {}, 1, false, 0};
    ASSERT_TRUE(cache.StoreTile(&view, chart, 0, 0, 400, 400, Tile(1)));
    QRect converted(1, 1, 1, 1);
    EXPECT_TRUE(cache.TakeBitmap(chart, 0, 0, 400, 400, converted).isNull());
    EXPECT_TRUE(converted.isNull());
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(qRgb(1, 2, 3));
    ASSERT_TRUE(cache.KeepBitmap(chart, 0, 0, 400, 400, picture, QRect(2, 1, 5, 2)));
    EXPECT_EQ(cache.ConvertedArea(chart, 0, 0, 400, 400), QRect(2, 1, 2, 2));
    const std::size_t held = cache.ImageBytes();
    const QImage taken = cache.TakeBitmap(chart, 0, 0, 400, 400, converted);
    EXPECT_EQ(converted, QRect(2, 1, 2, 2));
    EXPECT_EQ(taken.pixel(3, 2), qRgb(1, 2, 3));
    EXPECT_TRUE(cache.FindBitmap(chart, 0, 0, 400, 400).isNull());
    EXPECT_TRUE(cache.ConvertedArea(chart, 0, 0, 400, 400).isNull());
    EXPECT_EQ(cache.ImageBytes(), held - static_cast<std::size_t>(picture.sizeInBytes()));
    // kept without an area, the whole picture counts as converted
    ASSERT_TRUE(cache.KeepBitmap(chart, 0, 0, 400, 400, taken));
    EXPECT_EQ(cache.ConvertedArea(chart, 0, 0, 400, 400), QRect(0, 0, 4, 4));
    EXPECT_FALSE(cache.KeepBitmap(chart, 400, 0, 400, 400, taken, QRect(0, 0, 1, 1))); // no such tile
    cache.AgeTiles(&view);
    cache.AgeTiles(&view);
    EXPECT_TRUE(cache.ConvertedArea(chart, 0, 0, 400, 400).isNull());
    EXPECT_EQ(cache.ImageBytes(), 0u);
}

} // namespace
