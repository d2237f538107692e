#pragma once
// The north-up chart layer of a course-up view, kept across course changes:
// drawn once around the window, wide enough for every course, and held as the
// 8-bit picture's indices, so a new course only turns a part of it. A part is
// given only where a render of that part alone would draw the same pixels.
#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

#include "view/LayerRotation.h"
#include "view/TileCache.h"

class ViewChart;

// What a render of a chart's tiles drew onto its target.
struct TileDrawReport {
    int Decimation = 0;
    // the decimated chart pixels the target shows, its first one at (x, y)
    QRect Window;
    // every target pixel shows its chart pixel (tiles blitted unscaled, one
    // colour table, none pulled onto the palette), or the blank colour
    bool PixelForPixel = false;
    // the decimated chart pixels of each tile drawn
    std::vector<QRect> Drawn;
    // the colours merged into the palette, tile after tile, in that order
    // (a tile with the colours of the one before adds none)
    std::vector<QRgb> Merged;
    // a tile's colours found no room in the palette and were pulled onto it
    bool Mapped = false;
};

class CourseUpLayer {
public:
    // What the kept pixels depend on: the chart, the view's resampling and
    // the tiles' own key; where the window lies is checked for each part.
    struct Key {
        const ViewChart* Chart = nullptr;
        double Resampling = 0;
        TileChartKey Tiles;
        bool operator==(const Key&) const = default;
    };

    void Clear();
    bool Holds(const Key& key) const { return !Layer_.Indices.empty() && key == Key_; }
    // Whether a layer of this key was found unfit to keep (drawn scaled, ...).
    bool Refused(const Key& key) const { return Refused_ && key == Key_; }
    void Refuse(const Key& key);
    // Keeps the layer drawn as the report tells, with the view's palette after
    // the render; refuses it (false) when its pixels are not pixel for pixel.
    bool Keep(const Key& key, const TileDrawReport& report, const QImage& layer, const QRgb* palette,
              int count);
    // The part of the kept layer that a render of the decimated window onto a
    // target of its own size shows; false when such a render could differ.
    bool Part(int decimation, const QRect& window, QRect& part) const;
    // The part turned by angle degrees into width x height (see TurnIndexedLayer).
    bool Turn(double angle, const QRect& part, int width, int height, QImage& into) const;
    const std::array<QRgb, 256>& Palette() const { return Palette_; }
    int PaletteCount() const { return PaletteCount_; }
    std::size_t Bytes() const { return Layer_.Indices.size(); }

private:
    Key Key_;
    bool Refused_ = false;
    QRect Window_;
    std::vector<QRect> Drawn_;
    IndexedLayer Layer_;
    std::array<QRgb, 256> Palette_{};
    int PaletteCount_ = 0;
};
