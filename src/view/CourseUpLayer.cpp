#include "view/CourseUpLayer.h"

#include <algorithm>

void CourseUpLayer::Clear()
{
    *this = CourseUpLayer();
}

void CourseUpLayer::Refuse(const Key& key)
{
    Clear();
    Key_ = key;
    Refused_ = true;
}

bool CourseUpLayer::Keep(const Key& key, const TileDrawReport& report, const QImage& layer,
                         const QRgb* palette, int count)
{
    // Only at decimation 1 does a part's own render visit exactly the tiles
    // the wider render drew over it: at a coarser one a tile can reach into a
    // window whose tile span leaves it out.
    if (!report.PixelForPixel || report.Decimation != 1 || report.Drawn.empty() || layer.isNull()
        || layer.size() != report.Window.size() || count < 0 || count > 256) {
        Refuse(key);
        return false;
    }
    Clear();
    Key_ = key;
    Window_ = report.Window;
    Drawn_ = report.Drawn;
    std::copy(palette, palette + count, Palette_.begin());
    PaletteCount_ = count;
    Layer_ = IndexLayer(layer, Palette_.data(), PaletteCount_);
    if (Layer_.Indices.empty()) {
        Refuse(key);
        return false;
    }
    return true;
}

bool CourseUpLayer::Part(int decimation, const QRect& window, QRect& part) const
{
    if (Layer_.Indices.empty() || decimation != 1 || window.isEmpty() || !Window_.contains(window))
        return false;
    // A render that draws no tile leaves the layer black in no palette.
    if (std::none_of(Drawn_.begin(), Drawn_.end(), [&](const QRect& r) { return r.intersects(window); }))
        return false;
    part = window.translated(-Window_.topLeft());
    return true;
}

bool CourseUpLayer::Turn(double angle, const QRect& part, int width, int height, QImage& into) const
{
    return TurnIndexedLayer(angle, Layer_, part, width, height, into);
}
