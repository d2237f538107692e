// Raster charts drawn tile by tile: placement at every decimation, the tile
// cache across renders, decoder failures and the merged palette.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "MessagesDouble.h"
#include "ViewFakes.h"
#include "config/SettingsTable.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "platform/Log.h"
#include "view/Geocanvas.h"
#include "view/TileCache.h"

using namespace viewfakes;

namespace {

struct ChartTiles : ::testing::Test {
    void SetUp() override
    {
        FillSettingsDefaults(Settings);
        services.Charts = &factory;
        services.Tiles = &tiles;
        spec = AreaChart("/c/t.kap", -22, -44, -24, -42, 2500, 1900);
        spec.Colours = 5;
    }
    void TearDown() override { FillSettingsDefaults(Settings); }

    // Draws the window (x0, y0, w, h) of the chart at decimation d into a
    // target of its decimated size and returns it.
    QImage Draw(GeoCanvas& view, FakeChart& chart, int x0, int y0, int w, int h, int d)
    {
        chart.Spec.ForceDecimation = d;
        double n = 0, west = 0, s = 0, e = 0;
        chart.PixelToGeo(x0, y0, n, west);
        chart.PixelToGeo(x0 + w, y0 + h, s, e);
        const int tw = (x0 + w - 1) / d - x0 / d + 1, th = (y0 + h - 1) / d - y0 / d + 1;
        DeviceContext dc(tw, th);
        view.DrawChartTiles(chart, GeoBounds{west, n, e, s}, ViewRect{0, 0, tw, th}, dc);
        dc.Flush();
        return dc.Image()->copy();
    }

    FakeFactory factory;
    TileCache tiles;
    ViewServices services;
    ChartSpec spec;
};

TEST_F(ChartTiles, TilesLandOnTheirChartPixelsAtEveryDecimation)
{
    GeoCanvas view(services);
    FakeChart chart(spec, &factory.Count);
    for (int d = 1; d <= 8; ++d) {
        const QImage image = Draw(view, chart, 0, 0, 2500, 1900, d);
        int compared = 0, wrong = 0;
        for (int r = 0; r < image.height(); r += 3) {
            for (int c = 0; c < image.width(); c += 3) {
                const int x = c * d, y = r * d;
                // pixels near an edge of the pattern's 50-pixel blocks may blend
                if (x % 50 < d + 1 || x % 50 > 49 - d - 1 || y % 50 < d + 1 || y % 50 > 49 - d - 1)
                    continue;
                if (x >= 2500 || y >= 1900)
                    continue;
                ++compared;
                if ((image.pixel(c, r) & 0xFFFFFF) != (chart.ColourAt(x, y) & 0xFFFFFF))
                    ++wrong;
            }
        }
        EXPECT_GT(compared, 100) << d;
        EXPECT_EQ(wrong, 0) << "decimation " << d;
    }
}

TEST_F(ChartTiles, ScrollingDecodesOnlyNewTilesAndFreesTheOldOnes)
{
    GeoCanvas view(services);
    FakeChart chart(spec, &factory.Count);
    Draw(view, chart, 0, 0, 800, 400, 1); // 2 x 1 tiles of 400
    view.AgeTileCache();
    EXPECT_EQ(factory.Count.ImagesDecoded, 2);
    EXPECT_EQ(tiles.TileCount(), 2u);
    Draw(view, chart, 100, 0, 800, 400, 1); // now 3 tiles, 2 from the cache
    view.AgeTileCache();
    EXPECT_EQ(factory.Count.ImagesDecoded, 3);
    Draw(view, chart, 800, 0, 400, 400, 1); // only the third
    view.AgeTileCache();
    EXPECT_EQ(factory.Count.ImagesDecoded, 3);
    EXPECT_EQ(tiles.TileCount(), 1u);
    // a negative start skips the columns left of the image
    Draw(view, chart, -100, 0, 300, 300, 1);
    EXPECT_EQ(factory.Count.ImagesDecoded, 4);
}

TEST_F(ChartTiles, DecoderFailuresAreLoggedOncePerChartWithoutMessageBoxes)
{
    QTemporaryDir dir;
    SetLogFilePath(dir.filePath("log.txt"));
    MessagesDouble messages;
    GeoCanvas view(services);
    spec.FailImages = true;
    FakeChart chart(spec, &factory.Count);
    for (int i = 0; i < 3; ++i)
        Draw(view, chart, 0, 0, 1200, 800, 1);
    SetLogFilePath(QString());
    EXPECT_EQ(factory.Count.ImagesDecoded, 18);
    EXPECT_TRUE(messages.Questions().empty());
    QFile log(dir.filePath("log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll().count("not decoded"), 1);
}

TEST_F(ChartTiles, PaletteMergesDistinctColoursUpTo256)
{
    GeoCanvas view(services);
    ChartSpec a = spec, b = spec;
    a.Colours = 200;
    b.Colours = 200;
    b.ColourBase = 150; // 50 colours shared
    b.Path = "/c/u.kap";
    FakeChart ca(a, nullptr), cb(b, nullptr);
    Draw(view, ca, 0, 0, 400, 400, 1);
    EXPECT_EQ(view.PaletteCount(), 200);
    Draw(view, cb, 0, 0, 400, 400, 1);
    EXPECT_EQ(view.PaletteCount(), 256);
}

} // namespace
