#include <gtest/gtest.h>

#include "vector/Dencmap.h"

// Without a kernel no cell loads, nothing is catalogued, and a cell entry
// still fills the chart record (bounds, outline, codes, image size).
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
    entry.South = 42.0;
    entry.West = -71.0;
    entry.North = 42.5;
    entry.East = -70.5;
    EXPECT_FALSE(cell.LoadFromCellEntry(entry)); // no pixel space without its grid
    EXPECT_EQ(cell.GetKind(), KindVectorCell);
    EXPECT_EQ(cell.GetDatum(), DatumWgs84);
    EXPECT_EQ(cell.GetScale(), 1);
    EXPECT_STREQ(cell.GetChartId(), "US5MA22M");
    EXPECT_EQ(cell.Outline.Count(), 4);
    EXPECT_TRUE(cell.OutlineBoxContains(42.2, -70.7));
    EXPECT_NEAR(cell.GetImageWidth(), 0.5 * 3.14159265358979 / 180 * 300000, 1e-6);
    entry.North = entry.South;
    EXPECT_FALSE(cell.LoadFromCellEntry(entry));
}
