#pragma once
// WaypointGrid: the waypoints of a list filed by position in cells of one
// degree, kept beside the list as its observer and told by each waypoint when
// it moves, so that a chart window draws and hit-tests the waypoints about
// its screen without walking a list of a million.
#include "geo/Linkedlist.h"

#include <cstdint>
#include <vector>

class WayPoint;

class WaypointGrid final : public ListObserver<WayPoint>
{
public:
    // Files what the list holds and follows it from now on.
    explicit WaypointGrid(LinkedList<WayPoint>& list);
    ~WaypointGrid();
    WaypointGrid(const WaypointGrid&) = delete;
    WaypointGrid& operator=(const WaypointGrid&) = delete;

    // The grid a list is kept with, or null.
    static WaypointGrid* Of(const LinkedList<WayPoint>& list);

    void Added(WayPoint* waypoint) override;
    void Removed(WayPoint* waypoint) override;
    // A filed waypoint moved, or its drawn range changed.
    void Refile(WayPoint& waypoint);

    // The filed waypoints whose positions lie in the box (degrees, west not
    // above east, no crossing of 180), in the order they came into the list:
    // the list's order for a list that appends, as the waypoint list does.
    std::vector<WayPoint*> Within(double south, double west, double north, double east) const;
    int Count() const { return count_; }
    // The largest range circle (nautical miles) a filed waypoint has drawn;
    // it never shrinks, so a box widened by it misses no circle.
    double LargestRange() const { return largestRange_; }

private:
    // Sixteen bytes a waypoint: the box test reads the position through the
    // pointer, only for the cells the box covers.
    struct Entry {
        WayPoint* waypoint;
        std::uint64_t order;
    };
    static int CellOf(double latitude, double longitude);
    void File(WayPoint& waypoint, std::uint64_t order);
    std::uint64_t Unfile(WayPoint& waypoint);

    LinkedList<WayPoint>& list_;
    std::vector<std::vector<Entry>> cells_; // made with the first waypoint
    std::uint64_t nextOrder_ = 0;
    int count_ = 0;
    double largestRange_ = 0.0;
};
