/*
 * Checks a region's list of points, its closed flag and, above all, the bounding box it keeps up
 * to date while points are added, moved and removed. BoundsOf reads that box into a Box, and
 * ExpectEmptyBox compares it with the inverted limits that stand for no points. The early tests
 * follow short edits with known results. The last one runs thousands of random edits and compares
 * the box each time with one worked out afresh from GetPoint.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "geo/Georegion.h"

namespace {

// The fields follow the argument order of GetBounds: north, west, south, east. The random test
// fills a Box by position, so reordering them would swap its limits without an error.
struct Box {
    double maxLat, minLon, minLat, maxLon;
};

Box BoundsOf(const GeoRegion& r)
{
    Box b{};
    r.GetBounds(b.maxLat, b.minLon, b.minLat, b.maxLon);
    return b;
}

void ExpectEmptyBox(const GeoRegion& r)
{
    const Box b = BoundsOf(r);
    // The empty box is inside out, with the maximum at the lowest latitude and the minimum at the
    // highest. The first point then replaces all four limits through plain min and max.
    EXPECT_EQ(b.maxLat, -89.9);
    EXPECT_EQ(b.minLon, 180.0);
    EXPECT_EQ(b.minLat, 89.9);
    EXPECT_EQ(b.maxLon, -180.0);
}

} // namespace

TEST(GeoRegion, NewRegionHasTheEmptyBox)
{
    GeoRegion r;
    EXPECT_EQ(r.Count(), 0);
    EXPECT_FALSE(r.IsClosed());
    ExpectEmptyBox(r);
}

TEST(GeoRegion, RectangleConstructorGivesItsCornersInOrder)
{
    // The arguments are north, west, south, east, and this constructor also marks the region as
    // closed.
    GeoRegion r(-20, -45, -25, -40);
    EXPECT_TRUE(r.IsClosed());
    ASSERT_EQ(r.Count(), 4);
    // Corners go clockwise from the north-west: NW, NE, SE, SW.
    const double expected[4][2] = {{-20, -45}, {-20, -40}, {-25, -40}, {-25, -45}};
    for (int i = 0; i < 4; ++i) {
        double lat, lon;
        ASSERT_TRUE(r.GetPoint(i, lat, lon));
        EXPECT_EQ(lat, expected[i][0]);
        EXPECT_EQ(lon, expected[i][1]);
    }
    double lat0, lon0, lat2, lon2;
    // The corners given back are points 0 and 2, the two ends of a diagonal.
    ASSERT_TRUE(r.GetCorners(lat0, lon0, lat2, lon2));
    EXPECT_EQ(lat0, -20);
    EXPECT_EQ(lon0, -45);
    EXPECT_EQ(lat2, -25);
    EXPECT_EQ(lon2, -40);
    const Box b = BoundsOf(r);
    EXPECT_EQ(b.maxLat, -20);
    EXPECT_EQ(b.minLon, -45);
    EXPECT_EQ(b.minLat, -25);
    EXPECT_EQ(b.maxLon, -40);
}

TEST(GeoRegion, EditsKeepTheBoxOnThePoints)
{
    GeoRegion r;
    // AddPoint returns the index of the new point, so 0 is a success here.
    EXPECT_EQ(r.AddPoint(10, 20), 0);
    EXPECT_EQ(r.AddPoint(95, -200), 1); // limited by GeoPoint::Set
    double lat, lon;
    ASSERT_TRUE(r.GetPoint(1, lat, lon));
    EXPECT_EQ(lat, 89.9);
    EXPECT_EQ(lon, -180.0);
    EXPECT_TRUE(r.InsertPoint(1, -5, 5));
    EXPECT_TRUE(r.InsertPoint(3, 1, 1)); // the count appends
    // The region holds four points by now, so index 9 lies beyond the append position and nothing
    // is added.
    EXPECT_FALSE(r.InsertPoint(9, 1, 1));
    ASSERT_EQ(r.Count(), 4);
    ASSERT_TRUE(r.GetPoint(1, lat, lon));
    EXPECT_EQ(lat, -5);
    // Without (89.9, -180) the points are (10, 20), (-5, 5) and (1, 1). The box has to shrink on
    // two sides, which widening alone could not do.
    EXPECT_TRUE(r.RemovePoint(2)); // the limited point
    Box b = BoundsOf(r);
    EXPECT_EQ(b.maxLat, 10);
    EXPECT_EQ(b.minLat, -5);
    EXPECT_EQ(b.minLon, 1);
    EXPECT_EQ(b.maxLon, 20);
    // Moving (10, 20) to the origin drops the northern limit to 1, now held by the last point, and
    // brings the western one to 0.
    EXPECT_TRUE(r.SetPoint(0, 0, 0));
    EXPECT_FALSE(r.SetPoint(3, 0, 0));
    EXPECT_FALSE(r.ReplacePoint(3, GeoPoint(1, 1))); // never appends
    b = BoundsOf(r);
    EXPECT_EQ(b.maxLat, 1);
    EXPECT_EQ(b.minLon, 0);
    EXPECT_FALSE(r.GetPoint(-1, lat, lon));
    EXPECT_FALSE(r.RemovePoint(3));
}

TEST(GeoRegion, AppendPointKeepsThePointAndOnlyWidens)
{
    GeoRegion r;
    r.AddPoint(10, 10);
    r.AddPoint(20, 20);
    r.RemovePoint(1); // the box shrinks back to the one point
    GeoPoint p;
    p.Lat.Set(-30);
    p.Lon.Set(40);
    EXPECT_EQ(r.AppendPoint(p), 1);
    const Box b = BoundsOf(r);
    // A northern limit of 20 would mean the removed point was still counted in the box.
    EXPECT_EQ(b.maxLat, 10);
    EXPECT_EQ(b.minLat, -30);
    EXPECT_EQ(b.maxLon, 40);
}

TEST(GeoRegion, RemovingTheOnlyPointRestoresTheEmptyBox)
{
    GeoRegion r;
    r.AddPoint(-23.5, -46.6);
    EXPECT_TRUE(r.RemovePoint(0));
    ExpectEmptyBox(r);
    r.AddPoint(1, 2);
    // Clear has to reset the box as well as the points, just as removing the last point does.
    r.Clear();
    EXPECT_EQ(r.Count(), 0);
    ExpectEmptyBox(r);
}

TEST(GeoRegion, Centroid)
{
    struct Case {
        std::vector<std::pair<double, double>> points; // lat, lon
        bool ok;
        double lat, lon;
    };
    // A square gives its middle, and a triangle the mean of its corners: (-20 - 20 - 26) / 3 =
    // -22. Three points in a line succeed with 0, 0 instead of their mean, while two points are
    // refused.
    const Case cases[] = {
        {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, true, 0.5, 0.5},
        {{{0, 0}, {1, 1}, {2, 2}}, true, 0, 0}, // collinear: no area
        {{{0, 0}, {1, 1}}, false, 0, 0},
        {{{-20, -45}, {-20, -40}, {-26, -40}}, true, -22, -41.666666666666664},
    };
    for (const Case& c : cases) {
        GeoRegion r;
        for (auto [lat, lon] : c.points)
            r.AddPoint(lat, lon);
        GeoPoint centroid;
        EXPECT_EQ(r.Centroid(centroid), c.ok);
        if (!c.ok)
            continue;
        EXPECT_NEAR(centroid.Lat.Degrees(), c.lat, 1e-12);
        EXPECT_NEAR(centroid.Lon.Degrees(), c.lon, 1e-12);
    }
}

TEST(GeoRegion, CopyToKeepsTheClosedFlagButNotTheRouteMark)
{
    GeoRegion r(1, 2, 3, 4);
    r.SetRouteMark(1);
    GeoRegion other;
    // The point already in the target must go: the copy is expected to have 4 points, not 5.
    other.AddPoint(50, 50);
    ASSERT_TRUE(r.CopyTo(other));
    EXPECT_EQ(other.Count(), 4);
    EXPECT_TRUE(other.IsClosed());
    EXPECT_EQ(other.GetRouteMark(), 0);
    const Box a = BoundsOf(r), b = BoundsOf(other);
    EXPECT_EQ(a.maxLat, b.maxLat);
    EXPECT_EQ(a.minLon, b.minLon);
    // The target is still closed from the first copy, so this shows that the flag is also cleared,
    // not only set.
    r.ClearClosed();
    ASSERT_TRUE(r.CopyTo(other));
    EXPECT_FALSE(other.IsClosed());
}

TEST(GeoRegion, BoxCoversExactlyThePointsThroughAnyRunOfEdits)
{
    // a long run of mixed edits, some points beyond the limits: after each the
    // box is the one a walk over the points gives
    GeoRegion r;
    // The fixed seed makes a failing step repeatable with the same build. Another standard library
    // may draw other numbers from the distributions.
    std::mt19937 random(4);
    std::uniform_real_distribution<double> latitude(-95, 95), longitude(-185, 185);
    std::uniform_int_distribution<int> operation(0, 5);
    for (int step = 0; step < 3000; ++step) {
        const int count = r.Count();
        // An empty region gives index 0 to avoid a remainder by zero. The index is otherwise in
        // range, so each edit that takes one does change the region.
        const int index = count > 0 ? static_cast<int>(random() % static_cast<unsigned>(count)) : 0;
        GeoPoint whole;
        // Passing false limits the coordinate instead of wrapping it: a draw of 95 degrees ends at
        // 89.9.
        whole.Lat.AddMinutes(latitude(random) * 60, false);
        whole.Lon.AddMinutes(longitude(random) * 60, false);
        // Below three points the step adds one, so the region does not run empty. Of the six
        // operations three add a point and one removes one, so it grows over the run.
        switch (count < 3 ? 0 : operation(random)) {
        case 0:
            r.AddPoint(latitude(random), longitude(random));
            break;
        case 1:
            r.AppendPoint(whole);
            break;
        case 2:
            r.InsertPoint(index, latitude(random), longitude(random));
            break;
        case 3:
            r.SetPoint(index, latitude(random), longitude(random));
            break;
        case 4:
            r.ReplacePoint(index, whole);
            break;
        case 5:
            r.RemovePoint(index);
            break;
        }
        // Starting from the empty box lets the walk use the same min and max for the first point
        // as for the others.
        Box walked{-89.9, 180.0, 89.9, -180.0};
        for (int i = 0; i < r.Count(); ++i) {
            double lat, lon;
            ASSERT_TRUE(r.GetPoint(i, lat, lon));
            walked.maxLat = std::max(walked.maxLat, lat);
            walked.minLat = std::min(walked.minLat, lat);
            walked.maxLon = std::max(walked.maxLon, lon);
            walked.minLon = std::min(walked.minLon, lon);
        }
        const Box b = BoundsOf(r);
        // The limits are compared exactly because they must be the stored coordinates themselves,
        // with no arithmetic in between.
        ASSERT_EQ(b.maxLat, walked.maxLat) << step;
        ASSERT_EQ(b.minLat, walked.minLat) << step;
        ASSERT_EQ(b.maxLon, walked.maxLon) << step;
        ASSERT_EQ(b.minLon, walked.minLon) << step;
    }
}
