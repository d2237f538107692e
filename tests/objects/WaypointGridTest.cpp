// The grid of waypoints kept with a list: adding, moving, replacing and
// deleting through the list and the waypoints keep it equal to the list, and
// a box gives exactly the waypoints in it, in list order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "geo/Linkedlist.h"
#include "objects/Waypoint.h"
#include "objects/WaypointGrid.h"
#include "shell/Globals.h"

namespace {

struct Box {
    double south, west, north, east;
};

// What the list itself holds in the box, in its order: the answer a walk of
// the whole list gives.
std::vector<WayPoint*> Walked(LinkedList<WayPoint>& list, const Box& b)
{
    std::vector<WayPoint*> in;
    for (auto* node = list.NodeAt(0); node; node = node->Next) {
        double lat = 0, lon = 0;
        node->Item->GetPositionDegrees(lat, lon);
        if (lat >= b.south && lat <= b.north && lon >= b.west && lon <= b.east)
            in.push_back(node->Item);
    }
    return in;
}

struct WaypointGridTest : ::testing::Test {
    void SetUp() override { Settings.ShowWptRadius = false; }
    void TearDown() override
    {
        grid.reset();
        list.DeleteAll();
    }
    WayPoint* Add(double lat, double lon)
    {
        auto* w = new WayPoint(lat, lon, 2, QStringLiteral("W"));
        list.Append(w);
        return w;
    }
    // In list order while waypoints only came in at the end (the program's
    // waypoint list only appends); the same waypoints once one was put in
    // the middle.
    void ExpectSameAsTheList(bool ordered = true)
    {
        const Box boxes[] = {{-90, -180, 90, 180},    {-23.5, -43.5, -22.5, -42.5}, {-23.01, -43.01, -22.99, -42.99},
                             {-24, -44, -23, -43},    {10, 10, 11, 11},             {-23.2, -180, -23.0, 180},
                             {89.5, 179.5, 90, 180}};
        ASSERT_EQ(grid->Count(), list.Count());
        for (const Box& b : boxes) {
            std::vector<WayPoint*> found = grid->Within(b.south, b.west, b.north, b.east);
            std::vector<WayPoint*> walked = Walked(list, b);
            if (!ordered) {
                std::sort(found.begin(), found.end());
                std::sort(walked.begin(), walked.end());
            }
            EXPECT_EQ(found, walked) << b.south << " " << b.west << " " << b.north << " " << b.east;
        }
    }
    LinkedList<WayPoint> list;
    std::unique_ptr<WaypointGrid> grid = std::make_unique<WaypointGrid>(list);
};

TEST_F(WaypointGridTest, AddMoveReplaceAndDeleteKeepTheGridEqualToTheList)
{
    // on cell edges, at the poles and 180 degrees, and a crowd in one cell
    for (const auto& [lat, lon] : std::vector<std::pair<double, double>>{
             {-23, -43}, {-23.0, -42.0}, {90, 180}, {-90, -180}, {0, 0}, {-22.999, -43.001}, {89.9, 179.9}})
        Add(lat, lon);
    for (int i = 0; i < 500; ++i)
        Add(-23.0 + i * 0.0017, -43.0 + (i % 37) * 0.0023);
    ExpectSameAsTheList();

    // moved by every setter, within a cell and across cells
    WayPoint* w = list.GetAt(3);
    ASSERT_TRUE(w->SetPosition(-23.004, -42.996));
    ExpectSameAsTheList();
    ASSERT_TRUE(w->SetLatitude(10.5));
    ASSERT_TRUE(list.GetAt(10)->SetLongitude(10.5));
    ASSERT_TRUE(list.GetAt(10)->SetLatitude(10.2));
    ASSERT_TRUE(list.GetAt(11)->SetPoint(0, -23.5, -43.5));
    ExpectSameAsTheList();

    // taken out without freeing, put back in the middle, replaced, deleted
    WayPoint* taken = list.GetAt(20);
    ASSERT_TRUE(list.RemoveAt(20));
    ExpectSameAsTheList();
    ASSERT_TRUE(taken->SetPosition(-23.0, -43.0)); // not in the list: not filed
    ExpectSameAsTheList();
    ASSERT_TRUE(list.InsertAt(list.Count(), taken));
    ExpectSameAsTheList();
    ASSERT_TRUE(list.ReplaceAt(0, new WayPoint(10.7, 10.7, 2, QStringLiteral("R")), true));
    ExpectSameAsTheList(false);
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(list.DeleteAt((i * 7) % list.Count()));
    ExpectSameAsTheList(false);
    list.DeleteAll();
    EXPECT_EQ(grid->Count(), 0);
    ExpectSameAsTheList();
}

TEST_F(WaypointGridTest, AGridMadeLaterFilesWhatTheListHoldsAndGoesWithoutHarm)
{
    grid.reset();
    for (int i = 0; i < 50; ++i)
        Add(-23.0 + i * 0.01, -43.0);
    grid = std::make_unique<WaypointGrid>(list);
    EXPECT_EQ(WaypointGrid::Of(list), grid.get());
    ExpectSameAsTheList();
    grid.reset();
    EXPECT_EQ(WaypointGrid::Of(list), nullptr);
    // the waypoints outlive the grid and still move and go
    ASSERT_TRUE(list.GetAt(0)->SetPosition(1, 1));
    ASSERT_TRUE(list.DeleteAt(0));
}

TEST_F(WaypointGridTest, TheLargestRangeShownWidensAndNeverShrinks)
{
    WayPoint* w = Add(-23, -43);
    EXPECT_EQ(grid->LargestRange(), 0.0);
    w->SetArrivalRadius(2.5);
    EXPECT_EQ(grid->LargestRange(), 0.0); // not shown
    w->SetRangeShown(true);
    EXPECT_EQ(grid->LargestRange(), 2.5);
    w->SetArrivalRadius(0.5);
    ASSERT_TRUE(list.DeleteAt(0));
    EXPECT_EQ(grid->LargestRange(), 2.5);
}

TEST(WaypointListGrid, TheProgramsWaypointListKeepsAGrid)
{
    WaypointGrid* grid = WaypointGrid::Of(WaypointList);
    ASSERT_NE(grid, nullptr);
    const int before = grid->Count();
    auto* w = new WayPoint(-23.5, -43.5, 2, QStringLiteral("G"));
    WaypointList.Append(w);
    EXPECT_EQ(grid->Count(), before + 1);
    WaypointList.DeleteAt(WaypointList.Count() - 1);
    EXPECT_EQ(grid->Count(), before);
}

} // namespace
