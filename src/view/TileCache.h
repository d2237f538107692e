#pragma once
// The cache of decoded chart tiles, shared by every chart view. A tile is
// keyed by its chart file (path and modification time), the decimation level,
// the night-vision state it was coloured in and its rectangle of chart pixels.
// Each view marks the tiles its last render used; a tile leaves when no view
// used it in its last render, so two windows never evict each other's tiles.
#include <QDateTime>
#include <QImage>
#include <QRect>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/DibBlock.h"

// The chart, level and colouring a tile belongs to.
struct TileChartKey {
    QString Path;
    QDateTime Modified;
    int Level = 1;
    bool Night = false;
    float NightFactor = 0;
    bool operator==(const TileChartKey&) const = default;
};

class TileCache {
public:
    // The tile's image, marked as used by the view's current render; null
    // when the cache does not hold it.
    DibBlock FindTile(const void* view, const TileChartKey& chart, int x, int y, int width,
                      int height);
    // Adds a decoded tile used by the view's current render; false (nothing
    // kept) for a null image.
    bool StoreTile(const void* view, const TileChartKey& chart, int x, int y, int width, int height,
                   const DibBlock& dib);
    // The tile's picture as the view draws it, kept beside its image; null
    // when none is kept. Only its pixels inside ConvertedArea are the tile's:
    // a picture is converted as far as renders have shown it, each pixel once.
    QImage FindBitmap(const TileChartKey& chart, int x, int y, int width, int height) const;
    QRect ConvertedArea(const TileChartKey& chart, int x, int y, int width, int height) const;
    // Moves the kept picture out of the cache, so that converting more of it
    // does not copy it, with the area converted so far; null when none is kept.
    QImage TakeBitmap(const TileChartKey& chart, int x, int y, int width, int height, QRect& converted);
    // Keeps the picture of a tile the cache holds, converted inside the area
    // given (the whole picture when none is); false when it holds no such tile.
    bool KeepBitmap(const TileChartKey& chart, int x, int y, int width, int height, const QImage& bitmap,
                    const QRect& converted = QRect());
    // After a render of the view: forgets the view's marks on tiles the render
    // did not use, and frees the tiles that no view marks any more.
    void AgeTiles(const void* view);
    // The view is gone: its marks go, and the tiles only it used.
    void ReleaseView(const void* view);
    // Frees everything (the night-vision colours changed).
    void Clear();

    std::size_t TileCount() const;
    std::size_t ChartCount() const { return Charts_.size(); }
    // Bytes of the tile images and pictures held.
    std::size_t ImageBytes() const;

private:
    struct Mark {
        const void* View;
        int Age; // 0 when used by the view's current render
    };
    struct Entry {
        int X, Y, Width, Height;
        DibBlock Dib;
        QImage Bitmap;
        QRect Converted; // the pixels of Bitmap that hold the tile's colours
        std::vector<Mark> Marks;
    };
    struct ChartEntry {
        TileChartKey Key;
        std::vector<Entry> Tiles;
    };
    static void MarkUsed(Entry& entry, const void* view);
    Entry* Find(const TileChartKey& chart, int x, int y, int width, int height);
    const Entry* Find(const TileChartKey& chart, int x, int y, int width, int height) const;
    void DropUnmarked();

    std::vector<ChartEntry> Charts_;
};
