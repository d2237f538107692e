/*
 * Holds chart tiles that several views can share, grouped by chart key and found by exact position
 * and size. Every tile carries marks, at most one for each view, and these decide how long it
 * lives: StoreTile and FindTile set the view's mark to age 0, AgeTiles raises it, and a tile
 * without marks is removed. A converted bitmap can be kept with a tile and taken out again while
 * the tile stays.
 */
#include "view/TileCache.h"

#include <algorithm>
#include <utility>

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

const TileCache::Entry* TileCache::Find(const TileChartKey& chart, int x, int y, int width, int height) const
{
    for (const ChartEntry& c : Charts_) {
        if (!(c.Key == chart))
            continue;
        for (const Entry& e : c.Tiles)
            if (e.X == x && e.Y == y && e.Width == width && e.Height == height)
                return &e;
    }
    return nullptr;
}

TileCache::Entry* TileCache::Find(const TileChartKey& chart, int x, int y, int width, int height)
{
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting the const away is sound because the entry belongs to this non-const object.
    return const_cast<Entry*>(std::as_const(*this).Find(chart, x, y, width, height));
}

DibBlock TileCache::FindTile(const void* view, const TileChartKey& chart, int x, int y, int width,
                             int height)
{
    Entry* e = Find(chart, x, y, width, height);
    if (!e)
        return DibBlock();
    MarkUsed(*e, view);
    return e->Dib;
}

// Leaves the marks alone, so asking for the bitmap does not keep a tile from ageing.
QImage TileCache::FindBitmap(const TileChartKey& chart, int x, int y, int width, int height) const
{
    const Entry* e = Find(chart, x, y, width, height);
    return e ? e->Bitmap : QImage();
}

QRect TileCache::ConvertedArea(const TileChartKey& chart, int x, int y, int width, int height) const
{
    const Entry* e = Find(chart, x, y, width, height);
    return e ? e->Converted : QRect();
}

QImage TileCache::TakeBitmap(const TileChartKey& chart, int x, int y, int width, int height, QRect& converted)
{
    converted = QRect();
    Entry* e = Find(chart, x, y, width, height);
    if (!e || e->Bitmap.isNull())
        return QImage();
    // Bitmap and area leave the entry together. QImage shares its pixels until written to, so a
    // reference left here would make the caller's first change copy the whole image.
    converted = std::exchange(e->Converted, QRect());
    return std::exchange(e->Bitmap, QImage());
}

bool TileCache::KeepBitmap(const TileChartKey& chart, int x, int y, int width, int height, const QImage& bitmap,
                           const QRect& converted)
{
    Entry* e = Find(chart, x, y, width, height);
    if (!e)
        return false;
    e->Bitmap = bitmap;
    // A null area means the whole bitmap; any other is cut to it. On a bitmap 256 wide, an area
    // from x = 200 with width 100 keeps a width of 56.
    e->Converted = converted.isNull() ? bitmap.rect() : converted & bitmap.rect();
    return true;
}

// Appends without looking for an equal tile, and lookups return the first match, so this belongs
// after a FindTile that came back empty.
bool TileCache::StoreTile(const void* view, const TileChartKey& chart, int x, int y, int width,
                          int height, const DibBlock& dib)
{
    if (dib.isNull())
        return false;
    auto it = std::find_if(Charts_.begin(), Charts_.end(),
                           [&](const ChartEntry& c) { return c.Key == chart; });
    if (it == Charts_.end()) {
        Charts_.push_back(ChartEntry{chart, {}});
        // Taken anew because push_back may have moved the storage.
        it = Charts_.end() - 1;
    }
    it->Tiles.push_back(Entry{x, y, width, height, dib, QImage(), QRect(), {Mark{view, 0}}});
    return true;
}

void TileCache::DropUnmarked()
{
    for (ChartEntry& c : Charts_)
        std::erase_if(c.Tiles, [](const Entry& e) { return e.Marks.empty(); });
    // Runs after the tiles are removed, as that is what leaves a chart empty.
    std::erase_if(Charts_, [](const ChartEntry& c) { return c.Tiles.empty(); });
}

void TileCache::AgeTiles(const void* view)
{
    for (ChartEntry& c : Charts_) {
        for (Entry& e : c.Tiles) {
            for (Mark& m : e.Marks)
                if (m.View == view)
                    ++m.Age;
            // A tile just used goes from 0 to 1 and stays; if the view has not used it by the next
            // call, its mark reaches 2 and goes. Marks of other views are left as they are.
            std::erase_if(e.Marks, [view](const Mark& m) { return m.View == view && m.Age > 1; });
        }
    }
    DropUnmarked();
}

// A tile that another view has marked stays. The pointer is only compared, not followed.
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
    // A tile without a bitmap adds only its Dib, since a null QImage has a size of 0.
    for (const ChartEntry& c : Charts_)
        for (const Entry& e : c.Tiles)
            n += static_cast<std::size_t>(e.Dib.size()) + static_cast<std::size_t>(e.Bitmap.sizeInBytes());
    return n;
}
