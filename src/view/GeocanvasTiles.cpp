// Drawing raster charts tile by tile into the chart layer, the shared tile
// cache, the merged palette and the quilt.
#include <QFileInfo>
#include <QRegion>
#include <algorithm>
#include <optional>
#include <cmath>
#include <span>

#include "charts/Atlas.h"
#include "config/Settings.h"
#include "geo/Utilities.h"
#include "platform/DeviceContext.h"
#include "platform/Messages.h"
#include "platform/Log.h"
#include "vector/S57kernel.h"
#include "view/ChartPlacement.h"
#include "view/Geocanvas.h"
#include "view/TileCache.h"
#include "view/TileSamples.h"
#include "platform/ViewFont.h"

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

// Whether the first count entries of a palette hold the colour (alpha aside).
bool PaletteHolds(const QRgb* palette, int count, QRgb colour)
{
    for (int k = 0; k < count; ++k)
        if ((palette[k] & 0x00FFFFFF) == (colour & 0x00FFFFFF))
            return true;
    return false;
}

// Converts the pixels of area that the tile's kept picture does not hold yet
// (a null picture holds none) and widens converted to cover area.
bool ConvertMissing(const Utilities& u, const DibBlock& dib, QImage& bitmap, QRect& converted, const QRect& area)
{
    if (bitmap.isNull())
        converted = QRect();
    if (!converted.isNull() && converted.contains(area))
        return true;
    const QRect wanted = converted.isNull() ? area : (converted | area);
    const QRegion missing = QRegion(wanted).subtracted(QRegion(converted));
    for (const QRect& part : missing)
        if (!u.DibAreaToBitmap(dib, bitmap, part))
            return false;
    if (bitmap.isNull() && !u.DibAreaToBitmap(dib, bitmap, QRect()))
        return false;
    converted = wanted & bitmap.rect();
    return true;
}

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
    for (int i = 0; i < count && PaletteCount_ < 256; ++i)
        if (!PaletteHolds(Palette_.data(), PaletteCount_, colours[i]))
            Palette_[PaletteCount_++] = colours[i] & 0x00FFFFFF;
}

namespace {

// The cache key of a chart's tiles at a level, in the colours shown now.
TileChartKey TileKey(const ViewChart& chart, int level)
{
    return TileChartKey{chart.GetFilePath(), chart.GetModificationTime(), level, Settings.NightMode,
                        Settings.NightMode ? Settings.NightVisionCoef : 0.0f};
}

} // namespace

CourseUpLayer::Key GeoCanvas::NorthUpKey() const
{
    CourseUpLayer::Key key;
    key.Chart = CurrentChart_.get();
    key.Resampling = Resampling_;
    if (CurrentChart_)
        key.Tiles = TileKey(*CurrentChart_, 1);
    return key;
}

namespace {

// A tile shown shrunk by 2 to 4: its whole picture, or only the samples the
// halftone stretch shows where the chart's decimated windows count their
// pixels from the window's corner (a Maptech chart counts them from its tile
// files' corners). A tile then spans its decimated columns x / d up to
// (x + width) / d, so tiles meet without gaps at any tile size.
DibBlock DecodeTile(ViewChart& chart, int x, int y, int width, int height, int level)
{
    if (level < 2 || level > 4)
        return chart.GetImage(x, y, width, height, level);
    const TileSampling sampling = SamplingForDecimation(level);
    if (sampling.Count >= level || chart.GetKind() == KindMaptech || x < 0 || y < 0)
        return chart.GetImage(x, y, width, height, 1);
    const int d = level;
    const int dx0 = x / d, dy0 = y / d;
    const int columns = (x + width) / d - dx0, rows = (y + height) / d - dy0;
    if (columns < 1 || rows < 1)
        return DibBlock();
    // one pass over the sampled rows where the chart decodes them so
    if (std::optional<DibBlock> woven = chart.GetSampledImage(d * dx0 + sampling.First, d * dy0 + sampling.First,
                                                              d * columns, d * rows, d, sampling.Count))
        return *woven;
    QList<DibBlock> parts;
    for (int k = 0; k < sampling.Count; ++k) {
        for (int m = 0; m < sampling.Count; ++m) {
            parts.append(chart.GetImage(d * dx0 + sampling.First + m, d * dy0 + sampling.First + k, d * columns,
                                        d * rows, d));
            if (parts.back().isNull())
                return DibBlock();
        }
    }
    return WeaveSamples(parts, sampling.Count);
}

} // namespace

DibBlock GeoCanvas::TileImage(ViewChart& chart, int x, int y, int width, int height, int level)
{
    const TileChartKey key = TileKey(chart, level);
    if (Services_.Tiles) {
        DibBlock hit = Services_.Tiles->FindTile(this, key, x, y, width, height);
        if (!hit.isNull())
            return hit;
    }
    DibBlock dib;
    QString failure;
    {
        CollectedMessages messages;
        dib = DecodeTile(chart, x, y, width, height, level);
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
                               DeviceContext& dc, TileDrawReport* report, const ChartPlacement* placement)
{
    if (report)
        *report = TileDrawReport();
    int x0 = 0, y0 = 0, w = 0, h = 0, d = 0;
    // the target's pixels on the device, where a placed chart is drawn
    QRect placedTarget;
    if (placement) {
        placedTarget = QRect(QPoint(target.Left, target.Top), QPoint(target.Right - 1, target.Bottom - 1))
                       & QRect(0, 0, dc.Width(), dc.Height());
        d = placement->Decimation;
        const auto extent = [d](double pixels) { return static_cast<int>(std::min(std::ceil(pixels / d), 1e9)); };
        const QRect window = PlacedWindow(*placement, placedTarget,
                                          QSize(extent(chart.GetImageWidth()), extent(chart.GetImageHeight())));
        if (window.isEmpty())
            return;
        x0 = window.left() * d;
        y0 = window.top() * d;
        w = window.width() * d;
        h = window.height() * d;
    } else if (!chart.GetWindowForArea(area, target.Left, target.Top, target.Right, target.Bottom, x0, y0, w, h,
                                       d)
               || w <= 0 || h <= 0 || d <= 0) {
        return;
    }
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
    // A layer the size of the target needs no stretch at the end: the tiles
    // go straight onto the target, without a layer of their own to copy.
    const bool direct = !placement && layerW == target.Width() && layerH == target.Height();
    if (report) {
        report->Decimation = d;
        report->Window = QRect(wx0, wy0, layerW, layerH);
        report->PixelForPixel = direct;
    }
    ::Palette firstColours, lastColours;
    const int originX = direct ? target.Left : 0, originY = direct ? target.Top : 0;
    QImage layer;
    QImage scratch; // the picture of tiles not kept, reused tile after tile
    DeviceContext* layerDc = nullptr;
    std::unique_ptr<DeviceContext> ownLayerDc;
    const StretchMode old = dc.SetStretchMode(StretchMode::Halftone);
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
            MergePalette(colours.data(), static_cast<int>(colours.size()));
            if (report) {
                if (report->Merged.empty() || colours != lastColours)
                    report->Merged.insert(report->Merged.end(), colours.begin(), colours.end());
                lastColours = colours;
                // the palette, and so the blank colour, is the same from any tile on
                if (!layerDc)
                    firstColours = colours;
                report->PixelForPixel = report->PixelForPixel && colours == firstColours;
            }
            if (!layerDc) {
                // the blank layer shows the palette's first colour everywhere
                if (direct) {
                    dc.FillRect(target.Left, target.Top, target.Right, target.Bottom,
                                Brush::Solid(QColor::fromRgb(Palette_[0] | 0xFF000000u)));
                    layerDc = &dc;
                } else {
                    layer = QImage(layerW, layerH, QImage::Format_RGB32);
                    if (layer.isNull()) {
                        dc.SetStretchMode(old);
                        return;
                    }
                    layer.fill(Palette_[0] | 0xFF000000u);
                    ownLayerDc = std::make_unique<DeviceContext>(&layer);
                    layerDc = ownLayerDc.get();
                    layerDc->SetStretchMode(StretchMode::Halftone);
                }
            }
            // Colours that found no room in the merged palette show as their
            // nearest entry, as on a 256-colour layer.
            DibBlock shown = tile;
            const bool allPresent = std::all_of(colours.begin(), colours.end(), [this](QRgb c) {
                return PaletteHolds(Palette_.data(), PaletteCount_, c);
            });
            const bool mapped = !allPresent && PaletteCount_ > 0;
            if (report)
                report->Mapped = report->Mapped || mapped;
            BitmapInfoHeader header;
            if (!DibHeaderOf(shown, header) || header.width <= 0 || header.height == 0)
                continue;
            // The tile's image spans its decimated extent (tx1 - tx0 wide);
            // the stretch reads its pixels inside the source rectangle alone,
            // so only those are converted.
            const double sx = double(header.width) / (tx1 - tx0);
            const double sy = double(DibRows(header)) / (ty1 - ty0);
            const int srcX = static_cast<int>(std::lround((ax - tx0) * sx));
            const int srcY = static_cast<int>(std::lround((ay - ty0) * sy));
            const int srcW = std::max(1, static_cast<int>(std::lround((bx - ax) * sx)));
            const int srcH = std::max(1, static_cast<int>(std::lround((by - ay) * sy)));
            const QRect source(srcX, srcY, srcW, srcH);
            // A tile drawn pixel for pixel in its own colours keeps its picture,
            // converted as far as renders show it; one decoded at full size to
            // be shrunk would take four times its bytes again, so it is
            // converted into the render's scratch picture instead.
            const bool keep = !mapped && !(d > 1 && d <= 4) && Services_.Tiles;
            const QImage* bitmap = &scratch;
            QImage kept;
            // a shrink by exactly 2 goes from the tile's indices straight to
            // the shown pixels
            bool shrunk = false;
            if (!keep) {
                if (mapped)
                    u.MapPaletteToNearest(shown, Palette_.data(), PaletteCount_);
                shrunk = srcW == 2 * (bx - ax) && srcH == 2 * (by - ay) && ShrinkByTwo(shown, source, scratch);
                if (!shrunk && !u.DibAreaToBitmap(shown, scratch, source))
                    continue;
            } else {
                const TileChartKey key = TileKey(chart, d);
                QRect converted;
                kept = Services_.Tiles->TakeBitmap(key, i * tw, j * th, tw, th, converted);
                if (!ConvertMissing(u, shown, kept, converted, source))
                    continue;
                Services_.Tiles->KeepBitmap(key, i * tw, j * th, tw, th, kept, converted);
                bitmap = &kept;
            }
            if (report) {
                report->PixelForPixel = report->PixelForPixel && !mapped && header.width == tx1 - tx0
                                        && DibRows(header) == ty1 - ty0;
                report->Drawn.emplace_back(QPoint(ax, ay), QPoint(bx - 1, by - 1));
            }
            const int destX = originX + ax - wx0, destY = originY + ay - wy0;
            if (shrunk)
                layerDc->BitBlt(destX, destY, bx - ax, by - ay, scratch, 0, 0);
            else if (srcW == bx - ax && srcH == by - ay)
                layerDc->BitBlt(destX, destY, bx - ax, by - ay, *bitmap, srcX, srcY);
            else
                layerDc->StretchBlt(destX, destY, bx - ax, by - ay, *bitmap, srcX, srcY, srcW, srcH);
        }
    }
    if (ownLayerDc) {
        ownLayerDc.reset();
        if (placement) {
            // Stretched straight into the device's own pixels, inside its clip: no
            // picture of the whole target to make and copy. The painter draws into
            // the same pixels, so they must be the device's alone.
            QImage* pixels = dc.Image();
            const std::optional<Region> clip = dc.ClipRegion();
            if (!pixels || !pixels->isDetached()
                || !PlacedStretchInto(layer, QPoint(wx0, wy0), *placement, placedTarget, *pixels,
                                      clip ? clip->Qt() : QRegion(placedTarget), QPoint(0, 0))) {
                const QImage placed = PlacedStretch(layer, QPoint(wx0, wy0), *placement, placedTarget);
                dc.BitBlt(placedTarget.left(), placedTarget.top(), placedTarget.width(), placedTarget.height(),
                          placed, 0, 0);
            }
        } else {
            dc.StretchBlt(target.Left, target.Top, target.Width(), target.Height(), layer, 0, 0, layerW, layerH);
        }
    }
    dc.SetStretchMode(old);
}

void GeoCanvas::AgeTileCache()
{
    if (Services_.Tiles)
        Services_.Tiles->AgeTiles(this);
}

void GeoCanvas::FreeTileCache()
{
    NorthUp_.Clear();
    if (Services_.Tiles)
        Services_.Tiles->Clear();
}

namespace {

// Screen coordinates far beyond any drawing: positions at a high zoom can lie
// millions of pixels away, which an int cannot hold.
constexpr double ScreenLimit = 1e7;

int ClampToScreen(double v)
{
    if (!(v > -ScreenLimit))
        return static_cast<int>(-ScreenLimit);
    if (v > ScreenLimit)
        return static_cast<int>(ScreenLimit);
    return static_cast<int>(v);
}

OverlapRect ToOverlapRect(const GeoBounds& b)
{
    return OverlapRect{b.West, b.North, b.East, b.South};
}

GeoBounds ToGeoBounds(const OverlapRect& r)
{
    return GeoBounds{r.West, r.North, r.East, r.South};
}

// The rectangle of the chart layer being rendered that a box of positions
// covers: the screen points of its north-west and south-east corners moved by
// the render offset.
bool LayerRect(const GeoCanvas& view, const GeoBounds& box, ViewRect& rect)
{
    ViewPoint nw, se;
    if (!view.GeoToScreen(box.North, box.West, nw, view.ClientRect())
        || !view.GeoToScreen(box.South, box.East, se, view.ClientRect()))
        return false;
    rect = ViewRect{ClampToScreen(nw.X + view.RenderOffsetX()), ClampToScreen(nw.Y + view.RenderOffsetY()),
                    ClampToScreen(se.X + view.RenderOffsetX()), ClampToScreen(se.Y + view.RenderOffsetY())};
    return true;
}

} // namespace

std::shared_ptr<ViewChart> GeoCanvas::QuiltChart(const ViewChart& record)
{
    const QString path = record.GetFilePath();
    const QDateTime modified = record.GetModificationTime();
    for (auto it = LoadedCharts_.begin(); it != LoadedCharts_.end(); ++it) {
        if (it->Path == path && it->Modified == modified) {
            LoadedChart hit = *it;
            LoadedCharts_.erase(it);
            LoadedCharts_.insert(LoadedCharts_.begin(), hit);
            return hit.Chart;
        }
    }
    if (!Services_.Charts)
        return nullptr;
    std::shared_ptr<ViewChart> chart(Services_.Charts->LoadChart(record.GetKind(), path).release());
    if (!chart)
        return nullptr;
    LoadedCharts_.insert(LoadedCharts_.begin(), LoadedChart{path, modified, chart});
    if (LoadedCharts_.size() > LoadedChartLimit)
        LoadedCharts_.pop_back();
    return chart;
}

void GeoCanvas::DrawQuilt(const GeoBounds& area, const ViewRect& target, DeviceContext& dc,
                          double pixelsPerRadian)
{
    std::vector<GeoBounds> boxes;
    std::vector<QString> ids;
    DrawQuiltArea(area, target, &dc, pixelsPerRadian, &boxes, &ids, 0);
    DrawExcludedChartBoxes(dc, boxes, ids);
}

void GeoCanvas::DrawQuiltArea(const GeoBounds& area, const ViewRect& target, DeviceContext* dc,
                              double r, std::vector<GeoBounds>* excludedBoxes,
                              std::vector<QString>* excludedIds, int depth, KeptQuiltLayer::DrawLog* log)
{
    if (depth > 200)
        return;
    // Without a catalogue the chart shown is the quilt's only candidate, so
    // a window opened on a chart file alone still draws it quilted.
    const bool catalogued = Services_.Atlas && Services_.Atlas->ChartCount() > 0;
    const int candidates = catalogued ? Services_.Atlas->ChartCount() : (CurrentChart_ ? 1 : 0);
    const auto candidate = [&](int i) -> const ViewChart* {
        return catalogued ? Services_.Atlas->GetChart(i) : CurrentChart_.get();
    };
    const Utilities u;
    const OverlapRect areaRect = ToOverlapRect(area);
    std::vector<OverlapRect> parts;
    std::vector<int> refused; // charts that could not be loaded for this area
    for (;;) {
        int best = -1;
        double bestRatio = 0;
        for (int i = 0; i < candidates; ++i) {
            const ViewChart* chart = candidate(i);
            if (!chart || chart->GetKind() == KindVectorCell)
                continue;
            GeoBounds box;
            if (!chart->QuiltEnabled()) {
                if (excludedBoxes && chart->GetOutlineBox(box)) {
                    excludedBoxes->push_back(box);
                    excludedIds->push_back(chart->GetChartId());
                }
                continue;
            }
            if (!chart->IsNorthUpMercator() || !chart->GetOutlineBox(box)
                || std::find(refused.begin(), refused.end(), i) != refused.end())
                continue;
            // a chart read alone has no catalogue's nominal scale: its own serves
            const double p = catalogued ? chart->GetNominalPixelsPerRadian() : chart->GetPixelsPerRadian();
            if (!(p > 0) || !(r > 0))
                continue;
            const double q = r < p ? p / r : r / p;
            if (best >= 0 && !(q < bestRatio))
                continue;
            const int overlap = u.RectOverlapParts(ToOverlapRect(box), areaRect, parts);
            if (overlap == 0 || overlap == -1)
                continue;
            best = i;
            bestRatio = q;
        }
        excludedBoxes = nullptr; // told once, by the first pass
        if (best < 0)
            return;
        const ViewChart* record = candidate(best);
        std::shared_ptr<ViewChart> chart = QuiltChart(*record);
        if (!chart) {
            // its area stays to the other candidates
            refused.push_back(best);
            continue;
        }
        GeoBounds box;
        record->GetOutlineBox(box);
        const int overlap = u.RectOverlapParts(ToOverlapRect(box), areaRect, parts);
        if (overlap == 0 || overlap == -1 || parts.empty())
            return;
        const GeoBounds first = ToGeoBounds(parts[0]);
        ViewRect screen;
        if (dc && !u.IsDegenerateRect(first.West, first.North, first.East, first.South)
            && LayerRect(*this, first, screen) && screen.Width() > 0 && screen.Height() > 0) {
            ChartPlacement placement;
            TileDrawReport report;
            DrawChartTiles(*chart, first, screen, *dc, log ? &report : nullptr,
                           QuiltPlacement(*chart, box, placement) ? &placement : nullptr);
            dc->ExcludeClipRect(screen.Left, screen.Top, screen.Right, screen.Bottom);
            if (log && !report.Merged.empty()) {
                log->Charts.push_back({QRect(QPoint(screen.Left, screen.Top), QPoint(screen.Right - 1, screen.Bottom - 1)),
                                       std::move(report.Merged)});
                log->Mapped = log->Mapped || report.Mapped;
            }
        }
        for (const OverlapRect& part : std::span(parts).subspan(1)) {
            if (u.IsDegenerateRect(part.West, part.North, part.East, part.South))
                continue;
            DrawQuiltArea(ToGeoBounds(part), target, dc, r, nullptr, nullptr, depth + 1, log);
        }
        AddQuiltSlot(record->GetFilePath(), chart, first);
        return;
    }
}

bool GeoCanvas::QuiltPlacement(ViewChart& chart, const GeoBounds& outline, ChartPlacement& placement) const
{
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    ViewPoint nw, se;
    if (!chart.GeoToPixel(outline.North, outline.West, cx0, cy0) || !chart.GeoToPixel(outline.South, outline.East, cx1, cy1)
        || !GeoToChartPixel(outline.North, outline.West, nw) || !GeoToChartPixel(outline.South, outline.East, se))
        return false;
    ChartPixelToScreenUnrounded(nw, ClientRect_);
    ChartPixelToScreenUnrounded(se, ClientRect_);
    nw.X += RenderOffsetX_;
    nw.Y += RenderOffsetY_;
    se.X += RenderOffsetX_;
    se.Y += RenderOffsetY_;
    placement.ScaleX = (se.X - nw.X) / (cx1 - cx0);
    placement.ScaleY = (se.Y - nw.Y) / (cy1 - cy0);
    if (!(placement.ScaleX > 0) || !(placement.ScaleY > 0) || !std::isfinite(placement.ScaleX)
        || !std::isfinite(placement.ScaleY))
        return false;
    placement.OffsetX = nw.X - placement.ScaleX * cx0;
    placement.OffsetY = nw.Y - placement.ScaleY * cy0;
    // the decimation the chart picks for its whole outline at this scale
    int x0 = 0, y0 = 0, w = 0, h = 0, d = 0;
    if (!chart.GetWindowForArea(outline, ClampToScreen(nw.X), ClampToScreen(nw.Y), ClampToScreen(se.X),
                                ClampToScreen(se.Y), x0, y0, w, h, d)
        || d < 1)
        return false;
    placement.Decimation = d;
    return true;
}

void GeoCanvas::DrawExcludedChartBoxes(DeviceContext& dc, const std::vector<GeoBounds>& boxes,
                                       const std::vector<QString>& ids)
{
    SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 2, QColor(255, 0, 0)));
    SelectedBrush brush(dc, Brush::Hollow());
    SelectedFont font(dc, ViewFont(10, 5, 400));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        ViewRect box;
        if (!LayerRect(*this, boxes[i], box))
            continue;
        dc.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
        dc.TextOut(box.Left + 5, box.Top + 5, ids[i]);
    }
}

bool GeoCanvas::DrawVectorCells(DeviceContext& dc, int width, int height, const GeoBounds& bounds)
{
    if (!S57KernelActive)
        return false;
    // half the view's height in minutes of latitude
    const double range = std::fabs(bounds.North - bounds.South) * 30.0;
    const double lat = (bounds.North + bounds.South) / 2, lon = (bounds.West + bounds.East) / 2;
    const bool drawn = Settings.VectorLayerVisible
                       && S57DrawView(dc, width, height, lat, lon, range, -Rotation_, 3) && !S57ViewDrewNothing();
    // The cells the shared view holds join the quilt, hidden layer or not, so
    // that positions and properties at a point find them; so do the cells the
    // atlas lists over the view, whatever raster charts share their folder.
    if (!Services_.Charts)
        return drawn;
    QStringList joined;
    const auto join = [&](const QString& path, std::shared_ptr<ViewChart> cell) {
        GeoBounds box;
        if (!joined.contains(path) && cell && cell->GetOutlineBox(box) && AddQuiltSlot(path, std::move(cell), box))
            joined << path;
    };
    if (S57ChartViewExists())
        for (const QString& path : S57LoadedCells())
            join(path, Services_.Charts->LoadChart(KindVectorCell, path));
    if (!Services_.Atlas)
        return drawn;
    for (int i = 0; i < Services_.Atlas->ChartCount(); ++i) {
        const ViewChart* record = Services_.Atlas->GetChart(i);
        GeoBounds box;
        if (!record || record->GetKind() != KindVectorCell || !record->GetOutlineBox(box) || box.West > bounds.East
            || box.East < bounds.West || box.South > bounds.North || box.North < bounds.South)
            continue;
        join(record->GetFilePath(), QuiltChart(*record));
    }
    return drawn;
}
