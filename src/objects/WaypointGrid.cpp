/*
 * Sorts waypoints into one-degree cells so that a box query scans only the cells it touches. The
 * constructor files what the list already holds and then registers as its observer; after that
 * Added and Removed keep the cells in step, and Refile moves a waypoint between them. Each filed
 * waypoint remembers its own cell and slot, so Unfile can drop it without a search. Dropping
 * reshuffles slots, which is why entries carry an order number for Within to sort by.
 */
#include "objects/WaypointGrid.h"

#include "objects/Waypoint.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRows = 180;
constexpr int kColumns = 360;

// Latitude -90 lands in row 0 and 45.5 in row 135. The clamp keeps 90 itself, which would floor to
// 180, in the last row, 179.
int Row(double latitude)
{
    return std::clamp(static_cast<int>(std::floor(latitude + 90.0)), 0, kRows - 1);
}

int Column(double longitude)
{
    return std::clamp(static_cast<int>(std::floor(longitude + 180.0)), 0, kColumns - 1);
}

} // namespace

WaypointGrid::WaypointGrid(LinkedList<WayPoint>& list) : list_(list)
{
    for (auto* node = list.NodeAt(0); node; node = node->Next)
        Added(node->Item);
    list.SetObserver(this);
}

WaypointGrid::~WaypointGrid()
{
    // Whoever has registered as observer since then stays registered.
    if (list_.GetObserver() == this)
        list_.SetObserver(nullptr);
    // The waypoints outlive the grid, and Added skips one whose grid_ is set, so a pointer left
    // behind would keep a later grid from filing it.
    for (std::vector<Entry>& cell : cells_)
        for (Entry& entry : cell)
            entry.waypoint->grid_ = nullptr;
}

WaypointGrid* WaypointGrid::Of(const LinkedList<WayPoint>& list)
{
    return dynamic_cast<WaypointGrid*>(list.GetObserver());
}

int WaypointGrid::CellOf(double latitude, double longitude)
{
    return Row(latitude) * kColumns + Column(longitude);
}

void WaypointGrid::Added(WayPoint* waypoint)
{
    // a waypoint in the list twice is filed once
    if (!waypoint || waypoint->grid_)
        return;
    File(*waypoint, nextOrder_++);
}

void WaypointGrid::Removed(WayPoint* waypoint)
{
    if (waypoint && waypoint->grid_ == this)
        Unfile(*waypoint);
}

void WaypointGrid::Refile(WayPoint& waypoint)
{
    if (waypoint.grid_ != this)
        return;
    // Unfile runs first and hands back the old order number, so a moved waypoint keeps its place
    // in what Within returns.
    File(waypoint, Unfile(waypoint));
}

void WaypointGrid::File(WayPoint& waypoint, std::uint64_t order)
{
    if (cells_.empty())
        cells_.resize(std::size_t(kRows) * kColumns);
    double latitude = 0, longitude = 0;
    waypoint.GetPositionDegrees(latitude, longitude);
    const int cell = CellOf(latitude, longitude);
    std::vector<Entry>& entries = cells_[std::size_t(cell)];
    waypoint.grid_ = this;
    waypoint.gridCell_ = cell;
    waypoint.gridSlot_ = static_cast<std::int32_t>(entries.size());
    // a quarter more at a time, not double: a crowded cell holds its
    // waypoints with little room to spare
    if (entries.size() == entries.capacity())
        entries.reserve(entries.size() + entries.size() / 4 + 4);
    entries.push_back(Entry{&waypoint, order});
    largestRange_ = std::max(largestRange_, waypoint.GetRangeNm());
    ++count_;
}

std::uint64_t WaypointGrid::Unfile(WayPoint& waypoint)
{
    std::vector<Entry>& entries = cells_[std::size_t(waypoint.gridCell_)];
    const std::size_t slot = std::size_t(waypoint.gridSlot_);
    const std::uint64_t order = entries[slot].order;
    // The last entry fills the hole: with slots 0 to 3, removing slot 1 moves the entry of slot 3
    // there, and its waypoint must learn the new slot.
    if (slot + 1 != entries.size()) {
        entries[slot] = entries.back();
        entries[slot].waypoint->gridSlot_ = static_cast<std::int32_t>(slot);
    }
    entries.pop_back();
    // pop_back keeps the capacity; swapping with a temporary gives the memory of an emptied cell
    // back.
    if (entries.empty())
        std::vector<Entry>().swap(entries);
    waypoint.grid_ = nullptr;
    waypoint.gridCell_ = -1;
    waypoint.gridSlot_ = -1;
    --count_;
    return order;
}

std::vector<WayPoint*> WaypointGrid::Within(double south, double west, double north, double east) const
{
    std::vector<WayPoint*> found;
    // Written as negations so that a NaN bound also finds nothing.
    if (cells_.empty() || !(south <= north) || !(west <= east))
        return found;
    std::vector<const Entry*> hits;
    for (int row = Row(south); row <= Row(north); ++row)
        for (int column = Column(west); column <= Column(east); ++column)
            for (const Entry& entry : cells_[std::size_t(row * kColumns + column)]) {
                double lat = 0, lon = 0;
                entry.waypoint->GetPositionDegrees(lat, lon);
                // Cells on the rim of the box lie only partly inside it, so each position is
                // tested exactly.
                if (lat >= south && lat <= north && lon >= west && lon <= east)
                    hits.push_back(&entry);
            }
    std::sort(hits.begin(), hits.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
    found.reserve(hits.size());
    for (const Entry* entry : hits)
        found.push_back(entry->waypoint);
    return found;
}
