#include <gtest/gtest.h>

#include "charts/Dencmap.h"

// Without a kernel no cell loads and nothing is catalogued, but a cell entry
// still makes a whole chart record: bounds, outline, codes, image size and the
// Mercator pixel space of its inner grid.
TEST(DENCMap, WithoutAKernelNothingLoads)
{
    ASSERT_FALSE(S57KernelActive);
    DENCMap cell;
    EXPECT_FALSE(cell.Load("/cells/US5MA22M.000"));
    EXPECT_EQ(S57CatalogueCount(), 0);
    EXPECT_EQ(S57FindCell("/cells/US5MA22M.000"), nullptr);
    double x, y;
    EXPECT_FALSE(cell.GeoToPixel(42, -70, x, y));

    S57CellEntry entry;
    entry.Name = "US5MA22M";
    entry.Title = "Boston";
    entry.Scale = 20000;
    entry.South = 42.0;
    entry.West = -71.0;
    entry.North = 42.5;
    entry.East = -70.5;
    ASSERT_TRUE(cell.LoadFromCellEntry(entry));
    EXPECT_EQ(cell.GetKind(), KindVectorCell);
    EXPECT_EQ(cell.GetDatum(), DatumWgs84);
    EXPECT_EQ(cell.GetScale(), 20000);
    EXPECT_STREQ(cell.GetChartId(), "US5MA22M");
    EXPECT_EQ(cell.Outline.Count(), 4);
    EXPECT_TRUE(cell.OutlineBoxContains(42.2, -70.7));
    EXPECT_NEAR(cell.GetImageWidth(), 0.5 * 3.14159265358979 / 180 * 300000, 1e-6);
    // the corners sit on the image's corners, and pixels convert back
    ASSERT_TRUE(cell.GeoToPixel(42.5, -71.0, x, y));
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    ASSERT_TRUE(cell.GeoToPixel(42.0, -70.5, x, y));
    EXPECT_NEAR(x, cell.GetImageWidth(), 1e-6);
    EXPECT_NEAR(y, cell.GetImageHeight(), 1e-6);
    double lat, lon;
    ASSERT_TRUE(cell.PixelToGeo(x / 2, y / 2, lat, lon));
    EXPECT_NEAR(lon, -70.75, 1e-9);
    EXPECT_GT(lat, 42.0);
    EXPECT_LT(lat, 42.5);
    EXPECT_GT(cell.PixelsPerRadian, 0);

    // a degenerate cell gives no pixel space, not the previous cell's
    entry.North = entry.South;
    EXPECT_FALSE(cell.LoadFromCellEntry(entry));
    EXPECT_FALSE(cell.GeoToPixel(42, -70.7, x, y));
}
