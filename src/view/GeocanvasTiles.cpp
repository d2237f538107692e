// Drawing raster charts tile by tile into the chart layer, the shared tile
// cache, the merged palette and the quilt.
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "geo/Utilities.h"
#include "platform/DeviceContext.h"
#include "platform/Messages.h"
#include "shell/Globals.h"
#include "shell/Log.h"
#include "view/Geocanvas.h"
#include "view/TileCache.h"
#include "view/ViewFont.h"

namespace {

// Division rounding towards minus infinity (windows may start left of the image).
int FloorDiv(int a, int b)
{
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Collects what a chart decoder would show in a message box while tiles are
// decoded for a paint: a paint must never stop on a modal box.
class CollectedMessages : public MessageService {
public:
    CollectedMessages() : previous_(SetMessageService(this)) {}
    ~CollectedMessages() override { SetMessageService(previous_); }
    CollectedMessages(const CollectedMessages&) = delete;
    CollectedMessages& operator=(const CollectedMessages&) = delete;
    int ShowMessage(const QString& text, const QString&, int buttons, int) override
    {
        if (First.isEmpty())
            First = text;
        return DefaultAnswer(buttons);
    }
    bool InputQuery(const QString&, const QString&, QString&) override { return false; }
    QString First;

private:
    MessageService* previous_;
};

} // namespace

void GeoCanvas::TileSize(int kind, int d, int& width, int& height)
{
    static constexpr int kap[9] = {0, 400, 800, 800, 1600, 2000, 2000, 2000, 3200};
    static constexpr int otherW[9] = {0, 640, 640, 640, 1280, 1280, 1280, 1920, 1920};
    static constexpr int otherH[9] = {0, 480, 480, 480, 960, 960, 960, 1440, 1440};
    if (d < 1 || d > 8) {
        width = height = 0;
        return;
    }
    if (kind == KindNoaa) {
        width = height = kap[d];
    } else {
        width = otherW[d];
        height = otherH[d];
    }
}

void GeoCanvas::MergePalette(const QRgb* colours, int count)
{
    for (int i = 0; i < count && PaletteCount_ < 256; ++i) {
        const QRgb c = colours[i] & 0x00FFFFFF;
        bool present = false;
        for (int k = 0; k < PaletteCount_ && !present; ++k)
            present = (Palette_[k] & 0x00FFFFFF) == c;
        if (!present)
            Palette_[PaletteCount_++] = c;
    }
}

DibBlock GeoCanvas::TileImage(ViewChart& chart, int x, int y, int width, int height, int level)
{
    TileChartKey key{chart.GetFilePath(), chart.GetModificationTime(), level, Settings.NightMode,
                     Settings.NightMode ? Settings.NightVisionCoef : 0.0f};
    if (Services_.Tiles) {
        DibBlock hit = Services_.Tiles->FindTile(this, key, x, y, width, height);
        if (!hit.isNull())
            return hit;
    }
    const int decodeLevel = level > 1 && level <= 4 ? 1 : level;
    DibBlock dib;
    QString failure;
    {
        CollectedMessages messages;
        dib = chart.GetImage(x, y, width, height, decodeLevel);
        failure = messages.First;
    }
    if (dib.isNull()) {
        if (!DecodeFailuresLogged_.contains(key.Path)) {
            DecodeFailuresLogged_.insert(key.Path);
            WriteLog("Tile %d %d of %s not decoded: %s", x, y, key.Path.toUtf8().constData(),
                     failure.toUtf8().constData());
        }
        return dib;
    }
    if (Services_.Tiles)
        Services_.Tiles->StoreTile(this, key, x, y, width, height, dib);
    return dib;
}

void GeoCanvas::DrawChartTiles(ViewChart& chart, const GeoBounds& area, const ViewRect& target,
                               DeviceContext& dc)
{
    int x0 = 0, y0 = 0, w = 0, h = 0, d = 0;
    if (!chart.GetWindowForArea(area, target.Left, target.Top, target.Right, target.Bottom, x0, y0,
                                w, h, d)
        || w <= 0 || h <= 0 || d <= 0)
        return;
    int tw = 0, th = 0;
    TileSize(chart.GetKind(), d, tw, th);
    if (tw <= 0 || th <= 0) {
        tw = static_cast<int>(chart.GetImageWidth());
        th = static_cast<int>(chart.GetImageHeight());
        if (tw <= 0 || th <= 0)
            return;
    }
    // The window in decimated pixels, last column and row included.
    const int wx0 = FloorDiv(x0, d), wx1 = FloorDiv(x0 + w - 1, d);
    const int wy0 = FloorDiv(y0, d), wy1 = FloorDiv(y0 + h - 1, d);
    const int layerW = wx1 - wx0 + 1, layerH = wy1 - wy0 + 1;
    const int col0 = FloorDiv(x0, tw), col1 = FloorDiv(x0 + w + tw - 1, tw);
    const int row0 = FloorDiv(y0, th), row1 = FloorDiv(y0 + h + th - 1, th);

    const Utilities u;
    QImage layer;
    std::unique_ptr<DeviceContext> layerDc;
    for (int j = std::max(0, row0); j < row1; ++j) {
        // Tile j covers decimated rows floor(j th / d) .. floor((j+1) th / d) - 1,
        // so tiles meet without gaps or overlaps whatever th / d is.
        const int ty0 = static_cast<int>((static_cast<long long>(j) * th) / d);
        const int ty1 = static_cast<int>((static_cast<long long>(j + 1) * th) / d);
        const int ay = std::max(ty0, wy0), by = std::min(ty1, wy1 + 1);
        if (ay >= by)
            continue;
        for (int i = std::max(0, col0); i < col1; ++i) {
            const int tx0 = static_cast<int>((static_cast<long long>(i) * tw) / d);
            const int tx1 = static_cast<int>((static_cast<long long>(i + 1) * tw) / d);
            const int ax = std::max(tx0, wx0), bx = std::min(tx1, wx1 + 1);
            if (ax >= bx)
                continue;
            const DibBlock tile = TileImage(chart, i * tw, j * th, tw, th, d);
            if (tile.isNull())
                continue;
            const ::Palette colours = DibColours(tile);
            if (!layerDc) {
                MergePalette(colours.data(), static_cast<int>(colours.size()));
                layer = u.CreatePaletteBitmap(layerH, layerW, Palette_.data());
                if (layer.isNull())
                    return;
                layerDc = std::make_unique<DeviceContext>(&layer);
                layerDc->SetStretchMode(StretchMode::Halftone);
            } else {
                MergePalette(colours.data(), static_cast<int>(colours.size()));
            }
            // Colours that found no room in the merged palette show as their
            // nearest entry, as on a 256-colour layer.
            DibBlock shown = tile;
            bool allPresent = true;
            for (QRgb c : colours) {
                bool found = false;
                for (int k = 0; k < PaletteCount_ && !found; ++k)
                    found = (Palette_[k] & 0x00FFFFFF) == (c & 0x00FFFFFF);
                allPresent = allPresent && found;
            }
            if (!allPresent && PaletteCount_ > 0)
                u.MapPaletteToNearest(shown, Palette_.data(), PaletteCount_);
            const QImage bitmap = u.DibToBitmap(shown, nullptr);
            if (bitmap.isNull())
                continue;
            // The tile's image spans its decimated extent (tx1 - tx0 wide).
            const double sx = double(bitmap.width()) / (tx1 - tx0);
            const double sy = double(bitmap.height()) / (ty1 - ty0);
            const int srcX = static_cast<int>(std::lround((ax - tx0) * sx));
            const int srcY = static_cast<int>(std::lround((ay - ty0) * sy));
            const int srcW = std::max(1, static_cast<int>(std::lround((bx - ax) * sx)));
            const int srcH = std::max(1, static_cast<int>(std::lround((by - ay) * sy)));
            if (srcW == bx - ax && srcH == by - ay)
                layerDc->BitBlt(ax - wx0, ay - wy0, bx - ax, by - ay, bitmap, srcX, srcY);
            else
                layerDc->StretchBlt(ax - wx0, ay - wy0, bx - ax, by - ay, bitmap, srcX, srcY, srcW,
                                    srcH);
        }
    }
    if (!layerDc)
        return;
    layerDc.reset();
    const StretchMode old = dc.SetStretchMode(StretchMode::Halftone);
    if (layerW == target.Width() && layerH == target.Height())
        dc.BitBlt(target.Left, target.Top, layerW, layerH, layer, 0, 0);
    else
        dc.StretchBlt(target.Left, target.Top, target.Width(), target.Height(), layer, 0, 0, layerW,
                      layerH);
    dc.SetStretchMode(old);
}

void GeoCanvas::AgeTileCache()
{
    if (Services_.Tiles)
        Services_.Tiles->AgeTiles(this);
}

void GeoCanvas::FreeTileCache()
{
    if (Services_.Tiles)
        Services_.Tiles->Clear();
}
