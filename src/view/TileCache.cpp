#include "view/TileCache.h"

#include <algorithm>

void TileCache::MarkUsed(Entry& entry, const void* view)
{
    for (Mark& mark : entry.Marks) {
        if (mark.View == view) {
            mark.Age = 0;
            return;
        }
    }
    entry.Marks.push_back(Mark{view, 0});
}

DibBlock TileCache::FindTile(const void* view, const TileChartKey& chart, int x, int y, int width,
                             int height)
{
    for (ChartEntry& c : Charts_) {
        if (!(c.Key == chart))
            continue;
        for (Entry& e : c.Tiles) {
            if (e.X == x && e.Y == y && e.Width == width && e.Height == height) {
                MarkUsed(e, view);
                return e.Dib;
            }
        }
    }
    return DibBlock();
}

bool TileCache::StoreTile(const void* view, const TileChartKey& chart, int x, int y, int width,
                          int height, const DibBlock& dib)
{
    if (dib.isNull())
        return false;
    auto it = std::find_if(Charts_.begin(), Charts_.end(),
                           [&](const ChartEntry& c) { return c.Key == chart; });
    if (it == Charts_.end()) {
        Charts_.push_back(ChartEntry{chart, {}});
        it = Charts_.end() - 1;
    }
    it->Tiles.push_back(Entry{x, y, width, height, dib, {Mark{view, 0}}});
    return true;
}

void TileCache::DropUnmarked()
{
    for (ChartEntry& c : Charts_)
        std::erase_if(c.Tiles, [](const Entry& e) { return e.Marks.empty(); });
    std::erase_if(Charts_, [](const ChartEntry& c) { return c.Tiles.empty(); });
}

void TileCache::AgeTiles(const void* view)
{
    for (ChartEntry& c : Charts_) {
        for (Entry& e : c.Tiles) {
            for (Mark& m : e.Marks)
                if (m.View == view)
                    ++m.Age;
            std::erase_if(e.Marks, [view](const Mark& m) { return m.View == view && m.Age > 1; });
        }
    }
    DropUnmarked();
}

void TileCache::ReleaseView(const void* view)
{
    for (ChartEntry& c : Charts_)
        for (Entry& e : c.Tiles)
            std::erase_if(e.Marks, [view](const Mark& m) { return m.View == view; });
    DropUnmarked();
}

void TileCache::Clear()
{
    Charts_.clear();
}

std::size_t TileCache::TileCount() const
{
    std::size_t n = 0;
    for (const ChartEntry& c : Charts_)
        n += c.Tiles.size();
    return n;
}

std::size_t TileCache::ImageBytes() const
{
    std::size_t n = 0;
    for (const ChartEntry& c : Charts_)
        for (const Entry& e : c.Tiles)
            n += static_cast<std::size_t>(e.Dib.size());
    return n;
}
