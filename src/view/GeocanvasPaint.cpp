// Painting the view: the chart layer rendered into a cached bitmap that is
// reused while nothing it shows has changed, the objects and the scale bar
// drawn on a copy of it at every paint, course up and relative motion.
#include <algorithm>
#include <cmath>

#include <QRegion>

#include "config/Settings.h"
#include "geo/Utilities.h"
#include "platform/DeviceContext.h"
#include "vector/S57kernel.h"
#include "view/ChartWorkAreas.h"
#include "view/Geocanvas.h"
#include "view/LayerRotation.h"
#include "view/RotationScope.h"

void GeoCanvas::SetCourseUp(bool on)
{
    Settings.CourseUp = on;
    ForceRender_ = true;
    UpdateScrollLimits(ClientRect_);
}

bool GeoCanvas::GetCourseUp() const
{
    return Settings.CourseUp;
}

bool GeoCanvas::GetRelativeMove() const
{
    return Settings.RelativeMove;
}

void GeoCanvas::SetRelativeMove(bool on)
{
    Settings.RelativeMove = on;
    ForgetVesselScreenPoint();
}

void GeoCanvas::ApplyCourseUp()
{
    if (!Settings.CourseUp || !Services_.Vessel
        || !(std::fabs(Services_.Vessel->GetSpeed()) >= std::fabs(Settings.CutSpeed))) {
        Rotation_ = 0;
        return;
    }
    // the chart's north at the ship is looked up only for a view that turns
    double lat = 0, lon = 0;
    double north = 0;
    if (Services_.Vessel->GetPosition(lat, lon)) {
        if (const ViewChart* chart = ChartAt(lat, lon))
            north = chart->NorthAngleAt(lat, lon, 1.0);
    }
    double rotation = -Services_.Vessel->GetCourse() - north;
    if (rotation > 360)
        rotation -= 360;
    else if (rotation < 0)
        rotation += 360;
    Rotation_ = rotation;
}

void GeoCanvas::ApplyRelativeMotion()
{
    double lat = 0, lon = 0;
    if (!Settings.RelativeMove || !Services_.Vessel || !Services_.Vessel->GetPosition(lat, lon))
        return;
    if (!Quilting_ && CurrentChart_ && !CurrentChart_->ContainsPoint(GeoPoint(lat, lon), 0)) {
        ForgetVesselScreenPoint();
        return;
    }
    ViewPoint ship;
    if (!GeoToScreen(lat, lon, ship, ClientRect_, DatumShift::On))
        return;
    if (VesselScreenX_ != -1 && VesselScreenY_ != -1) {
        ScrollBy(static_cast<int>(ship.X - VesselScreenX_), static_cast<int>(ship.Y - VesselScreenY_),
                 false);
        return;
    }
    // The first ship this view follows is one the navigator sees: a view
    // that opened elsewhere (a work area saved away from the ship) comes to
    // it rather than keeping it off the window.
    const bool shown = ship.X >= ClientRect_.Left && ship.X < ClientRect_.Right && ship.Y >= ClientRect_.Top
                       && ship.Y < ClientRect_.Bottom;
    if (!ShipFollowed_ && !shown && CenterOn(lat, lon)
        && !GeoToScreen(lat, lon, ship, ClientRect_, DatumShift::On))
        return;
    ShipFollowed_ = true;
    VesselScreenX_ = ship.X;
    VesselScreenY_ = ship.Y;
}

bool GeoCanvas::RenderCacheValid(double originX, double originY, double rotation,
                                 const ViewRect& rect, const GeoBounds& bounds)
{
    if (PmaShown())
        ForceRender_ = true;
    if (ForceRender_) {
        ForceRender_ = false;
        CacheScrolls_ = false;
        return false;
    }
    const float factor = Settings.NightMode ? Settings.NightVisionCoef : 0.0f;
    return originX == CacheOriginX_ && originY == CacheOriginY_ && rotation == CacheRotation_
           && rect == CacheRect_ && bounds == CacheBounds_ && Settings.NightMode == CacheNight_
           && factor == CacheNightFactor_;
}

void GeoCanvas::AddMarkerColours()
{
    if (PaletteCount_ > 0 && PaletteCount_ < 253) {
        const QRgb extra[4] = {qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(127, 127, 127), qRgb(255, 0, 0)};
        for (QRgb c : extra)
            Palette_[PaletteCount_++] = c & 0x00FFFFFF;
    }
}

void GeoCanvas::NorthUpSquare(int width, int height, ViewPoint& box, ViewRect& square)
{
    // A square around the window's centre that holds the window turned to
    // any course, and a margin for small scrolls.
    constexpr int Margin = 64;
    const int half = static_cast<int>(std::ceil(std::hypot(width, height) / 2)) + Margin;
    ViewPoint origin;
    {
        RotationScope north(Rotation_, 0);
        origin = ViewPixelBoxOrigin(ClientRect_);
    }
    box = ViewPoint{std::floor(origin.X + width / 2) - half, std::floor(origin.Y + height / 2) - half};
    square = ViewRect{0, 0, 2 * half, 2 * half};
}

bool GeoCanvas::KeepNorthUpLayer(const CourseUpLayer::Key& key, int width, int height)
{
    ViewPoint box;
    ViewRect square;
    NorthUpSquare(width, height, box, square);
    GeoBounds window;
    if (!ChartWindowBounds(box, square, window)) {
        NorthUp_.Refuse(key);
        return false;
    }
    QImage layer(square.Width(), square.Height(), QImage::Format_RGB32);
    if (layer.isNull()) {
        NorthUp_.Refuse(key);
        return false;
    }
    layer.fill(qRgb(0, 0, 0));
    TileDrawReport report;
    {
        DeviceContext dc(&layer);
        DrawChartTiles(*CurrentChart_, window, square, dc, &report);
    }
    AddMarkerColours();
    return NorthUp_.Keep(key, report, layer, Palette_.data(), PaletteCount_);
}

GeoCanvas::KeptTurn GeoCanvas::TurnKeptLayer(const ViewPoint& box, const ViewRect& render, int width,
                                             int height, QImage& into)
{
    // the window a render of the turned layer would draw, found as it does
    GeoBounds area;
    int x0 = 0, y0 = 0, cw = 0, ch = 0, d = 0;
    if (!ChartWindowBounds(box, render, area)
        || !CurrentChart_->GetWindowForArea(area, render.Left, render.Top, render.Right, render.Bottom,
                                            x0, y0, cw, ch, d)
        || d != 1 || cw != render.Width() || ch != render.Height())
        return KeptTurn::None;
    const QRect window(x0, y0, cw, ch);
    const CourseUpLayer::Key key = NorthUpKey();
    KeptTurn kept = KeptTurn::Reused;
    QRect part;
    if (!NorthUp_.Holds(key) || !NorthUp_.Part(d, window, part)) {
        if (NorthUp_.Refused(key) || !KeepNorthUpLayer(key, width, height))
            return KeptTurn::None;
        if (!NorthUp_.Part(d, window, part)) {
            NorthUp_.Refuse(key);
            return KeptTurn::None;
        }
        kept = KeptTurn::Drawn;
    }
    if (!NorthUp_.Turn(Rotation_, part, width, height, into))
        return KeptTurn::None;
    PaletteCount_ = NorthUp_.PaletteCount();
    std::copy_n(NorthUp_.Palette().begin(), PaletteCount_, Palette_.begin());
    return kept;
}

KeptQuiltLayer::Key GeoCanvas::QuiltKey() const
{
    KeptQuiltLayer::Key key;
    key.Grid = BaseGrid_.get();
    key.PixelsPerRadian = BaseGrid_ ? BaseGrid_->GetPixelsPerRadian() : 0;
    key.Resampling = Resampling_;
    key.PhaseX = ScrollOriginX_ - std::floor(ScrollOriginX_);
    key.PhaseY = ScrollOriginY_ - std::floor(ScrollOriginY_);
    key.Night = Settings.NightMode;
    key.NightFactor = Settings.NightMode ? Settings.NightVisionCoef : 0.0f;
    key.Catalogue = Services_.Atlas;
    key.ChartCount = Services_.Atlas ? Services_.Atlas->ChartCount() : 0;
    key.Shown = CurrentChart_.get();
    return key;
}

void GeoCanvas::PlaceRenderAt(const ViewPoint& box)
{
    RotationScope north(Rotation_, 0);
    ViewPoint nw = box;
    ChartPixelToScreen(nw, ClientRect_);
    RenderOffsetX_ = static_cast<int>(-nw.X);
    RenderOffsetY_ = static_cast<int>(-nw.Y);
}

bool GeoCanvas::DrawQuiltLayer(const ViewRect& render, const GeoBounds& bounds, DeviceContext& dc, bool print,
                               KeptQuiltLayer::DrawLog* log)
{
    RotationScope north(Rotation_, 0);
    std::vector<GeoBounds> boxes;
    std::vector<QString> ids;
    DrawQuiltArea(bounds, render, &dc, BaseGrid_->GetPixelsPerRadian(), &boxes, &ids, 0, log);
    if (log)
        log->Excluded = !boxes.empty();
    // What follows reaches only the areas no chart covers.
    if (print) {
        dc.FillRect(render.Left, render.Top, render.Right, render.Bottom, Brush::Solid(Qt::white));
    } else if (!DrawGraticule(dc, render, render, true, true, false)) {
        return false;
    }
    dc.SelectClipRegion(nullptr);
    // boxes of the charts left out of the quilt, over the fill
    DrawExcludedChartBoxes(dc, boxes, ids);
    if (Settings.GridVisible)
        DrawGraticule(dc, render, render, true, false, print);
    return true;
}

GeoCanvas::KeptTurn GeoCanvas::TurnKeptQuilt(const ViewPoint& box, const ViewRect& render, int width, int height,
                                             QImage& into)
{
    const KeptQuiltLayer::Key key = QuiltKey();
    const QRect window(static_cast<int>(box.X), static_cast<int>(box.Y), render.Width(), render.Height());
    KeptTurn kept = KeptTurn::Reused;
    QRect part;
    if (!KeptQuilt_.Part(key, window, part)) {
        if (KeptQuilt_.Refused(key))
            return KeptTurn::None;
        ViewPoint origin;
        ViewRect square;
        NorthUpSquare(width, height, origin, square);
        GeoBounds area;
        if (!ChartPixelToGeo(origin.X, origin.Y, area.North, area.West)
            || !ChartPixelToGeo(origin.X + square.Width() - 1, origin.Y + square.Height() - 1, area.South, area.East))
            return KeptTurn::None;
        QImage layer(square.Width(), square.Height(), QImage::Format_RGB32);
        if (layer.isNull())
            return KeptTurn::None;
        layer.fill(qRgb(0, 0, 0));
        const int offsetX = RenderOffsetX_, offsetY = RenderOffsetY_;
        KeptQuiltLayer::DrawLog log;
        bool drawn = false;
        {
            DeviceContext dc(&layer);
            PlaceRenderAt(origin);
            drawn = DrawQuiltLayer(square, area, dc, false, &log);
        }
        RenderOffsetX_ = offsetX;
        RenderOffsetY_ = offsetY;
        if (!drawn)
            return KeptTurn::None;
        KeptQuilt_.Keep(key, QPoint(static_cast<int>(origin.X), static_cast<int>(origin.Y)), layer, std::move(log));
        if (!KeptQuilt_.Part(key, window, part))
            return KeptTurn::None;
        kept = KeptTurn::Drawn;
    }
    // the palette a render of the part alone would merge
    PaletteCount_ = 0;
    for (const std::vector<QRgb>* colours : KeptQuilt_.ColoursOver(part))
        MergePalette(colours->data(), static_cast<int>(colours->size()));
    AddMarkerColours();
    return KeptQuilt_.Turn(Rotation_, part, Palette_.data(), PaletteCount_, width, height, into) ? kept
                                                                                                : KeptTurn::None;
}

bool GeoCanvas::ScrollsFrom(const KeptQuiltLayer::DrawLog& log, const QRect& rect) const
{
    if (log.Mapped || log.Excluded || PaletteCount_ >= 256)
        return false;
    QRegion uncovered(rect);
    for (const KeptQuiltLayer::DrawnChart& chart : log.Charts)
        uncovered -= QRegion(chart.Area);
    return uncovered.isEmpty();
}

void GeoCanvas::RecordQuiltSlots(const GeoBounds& bounds, const ViewRect& render)
{
    RotationScope north(Rotation_, 0);
    ClearQuiltSlots();
    DrawQuiltArea(bounds, render, nullptr, BaseGrid_->GetPixelsPerRadian(), nullptr, nullptr, 0);
}

bool GeoCanvas::ScrollQuiltLayer(const ViewRect& draw, QImage& layer)
{
    const int w = CachedBitmap_.width(), h = CachedBitmap_.height();
    if (!CacheScrolls_ || CachedBitmap_.isNull() || CachedBitmap_.format() != QImage::Format_RGB32
        || Rotation_ != 0 || CacheRotation_ != 0 || !Quilting_ || !BaseGrid_ || Settings.GridVisible
        || !(draw == CacheRect_) || w != draw.Width() || h != draw.Height())
        return false;
    KeptQuiltLayer::Key key = QuiltKey();
    key.PhaseX = key.PhaseY = 0;
    if (!(key == CacheQuiltKey_) || ScreenScale_ != CacheScreenScale_ || !(ScreenScale_ > 0))
        return false;
    // where the last layer's first pixel lies now: a whole pixel away, or
    // the layer's pixels would be blended anew
    const double mx = (CacheOriginX_ - ScrollOriginX_) / ScreenScale_;
    const double my = (CacheOriginY_ - ScrollOriginY_) / ScreenScale_;
    const double sx = std::round(mx), sy = std::round(my);
    if (!(std::fabs(mx - sx) < 1e-6) || !(std::fabs(my - sy) < 1e-6) || !(std::fabs(sx) < w)
        || !(std::fabs(sy) < h))
        return false;
    const int dx = static_cast<int>(sx), dy = static_cast<int>(sy);

    layer = QImage(w, h, QImage::Format_RGB32);
    if (layer.isNull())
        return false;
    // the kept pixels, moved
    const int x0 = std::max(0, dx), x1 = std::min(w, w + dx);
    for (int y = std::max(0, dy); y < std::min(h, h + dy); ++y)
        std::copy_n(reinterpret_cast<const QRgb*>(CachedBitmap_.constScanLine(y - dy)) + (x0 - dx), x1 - x0,
                    reinterpret_cast<QRgb*>(layer.scanLine(y)) + x0);
    // what they leave uncovered: a band of columns, then one of rows
    std::vector<QRect> bands;
    if (dx != 0)
        bands.push_back(dx > 0 ? QRect(0, 0, dx, h) : QRect(w + dx, 0, -dx, h));
    if (dy != 0 && x1 > x0)
        bands.push_back(dy > 0 ? QRect(x0, 0, x1 - x0, dy) : QRect(x0, h + dy, x1 - x0, -dy));

    // the palette goes on from the charts the last layer merged
    PaletteCount_ = CacheChartColours_;
    bool scrolled = true;
    for (const QRect& band : bands) {
        GeoBounds area;
        QImage part(band.size(), QImage::Format_RGB32);
        if (part.isNull()
            || !ScreenRectToGeoBounds(ViewRect{band.left(), band.top(), band.right() + 1, band.bottom() + 1}, area)) {
            scrolled = false;
            break;
        }
        part.fill(qRgb(0, 0, 0));
        KeptQuiltLayer::DrawLog log;
        RenderOffsetX_ = -band.left();
        RenderOffsetY_ = -band.top();
        {
            DeviceContext dc(&part);
            scrolled = DrawQuiltLayer(ViewRect{0, 0, band.width(), band.height()}, area, dc, false, &log)
                       && ScrollsFrom(log, part.rect());
        }
        if (!scrolled)
            break;
        for (int y = 0; y < band.height(); ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(part.constScanLine(y)), band.width(),
                        reinterpret_cast<QRgb*>(layer.scanLine(band.top() + y)) + band.left());
    }
    RenderOffsetX_ = RenderOffsetY_ = 0;
    if (!scrolled) {
        // the render that follows draws the whole layer and its palette anew
        layer = QImage();
        return false;
    }
    CacheChartColours_ = PaletteCount_;
    AddMarkerColours();
    return true;
}

bool GeoCanvas::RenderChartLayer(const ViewRect& draw, const GeoBounds& bounds, bool print)
{
    const Utilities u;
    const int w = draw.Width(), h = draw.Height();
    ViewRect render = draw;
    RenderOffsetX_ = RenderOffsetY_ = 0;
    // The layer shows the view pixels of the box that holds the window's
    // corners (the whole window when the view is turned). On a chart whose
    // meridians are not upright the geographic bounds are larger than that
    // box, so the box itself, not the bounds, places the layer.
    const ViewPoint box = ViewPixelBoxOrigin(draw);
    if (Rotation_ != 0) {
        int rw = w, rh = h;
        u.RotatedExtent(Rotation_, rw, rh);
        render = ViewRect{0, 0, rw, rh};
        PlaceRenderAt(box);
    }
    if (render.Width() <= 0 || render.Height() <= 0)
        return false;
    // A north-up quilt on screen scrolls the last layer when it can; the
    // layer it draws whole may scroll at the next fix.
    const bool scrolls = !print && Rotation_ == 0 && Quilting_ && BaseGrid_ && !Settings.GridVisible;
    QImage layer;
    const bool scrolled = scrolls && ScrollQuiltLayer(draw, layer);
    bool scrollable = scrolled;
    KeptTurn kept = KeptTurn::None;
    // A turned quilt with a grid over it is rendered anew: the grid's labels
    // follow the window's edges.
    const bool keptQuilt = Rotation_ != 0 && !print && Quilting_ && BaseGrid_ && !Settings.GridVisible;
    if (!scrolled && !RenderWholeLayer(draw, bounds, render, box, print, keptQuilt, scrolls, layer, kept, scrollable))
        return false;
    // a layer not drawn whole here records the charts a render of it would
    if (Quilting_ && (scrolled || kept != KeptTurn::None))
        RecordQuiltSlots(bounds, render);

    bool cells = false;
    if (S57KernelActive) {
        // the kernel turns the cells itself: it is given the unrotated window
        GeoBounds straight = bounds;
        {
            RotationScope north(Rotation_, 0);
            ScreenRectToGeoBounds(draw, straight);
        }
        DeviceContext dc(&layer);
        cells = DrawVectorCells(dc, w, h, straight);
    }
    // a layer with cells over it is no clean quilt to scroll
    CacheScrolls_ = scrollable && !cells;
    CachedBitmap_ = layer;
    BlitOffsetX_ = BlitOffsetY_ = 0;
    CacheRect_ = draw;
    CacheBounds_ = bounds;
    CacheOriginX_ = ScrollOriginX_;
    CacheOriginY_ = ScrollOriginY_;
    CacheRotation_ = Rotation_;
    CacheNight_ = Settings.NightMode;
    CacheNightFactor_ = Settings.NightMode ? Settings.NightVisionCoef : 0.0f;
    if (CacheScrolls_) {
        CacheQuiltKey_ = QuiltKey();
        CacheQuiltKey_.PhaseX = CacheQuiltKey_.PhaseY = 0;
        CacheScreenScale_ = ScreenScale_;
    }
    ++RenderCount_;
    if (scrolled)
        ++ScrolledLayerCount_;
    // a layer turned from the kept one used no tile
    if (kept == KeptTurn::Reused)
        ++ReusedTurnCount_;
    else
        AgeTileCache();
    return true;
}

bool GeoCanvas::RenderWholeLayer(const ViewRect& draw, const GeoBounds& bounds, const ViewRect& render,
                                 const ViewPoint& box, bool print, bool keptQuilt, bool scrolls, QImage& layer,
                                 KeptTurn& kept, bool& scrollable)
{
    const int w = draw.Width(), h = draw.Height();
    KeptQuiltLayer::DrawLog log;
    ClearQuiltSlots();
    PaletteCount_ = 0;
    if (Rotation_ != 0 && !print && !Quilting_ && CurrentChart_) {
        // the turned layer is drawn over the last one's pixels when it can be
        layer = std::move(CachedBitmap_);
        kept = TurnKeptLayer(box, render, w, h, layer);
        // a north-up layer drawn and refused leaves its palette behind
        if (kept == KeptTurn::None)
            PaletteCount_ = 0;
        KeptQuilt_.Clear();
    } else if (keptQuilt) {
        layer = std::move(CachedBitmap_);
        kept = TurnKeptQuilt(box, render, w, h, layer);
        if (kept == KeptTurn::None) {
            PaletteCount_ = 0;
            ClearQuiltSlots();
        }
    } else if (!print) {
        NorthUp_.Clear();
        KeptQuilt_.Clear();
    }
    if (kept == KeptTurn::None) {
        // The blank layer of an all-black palette, made black at once rather
        // than through an 8-bit block of its size.
        layer = QImage(render.Width(), render.Height(), QImage::Format_RGB32);
        if (layer.isNull())
            return false;
        layer.fill(qRgb(0, 0, 0));
    }
    if (kept == KeptTurn::None) {
        DeviceContext dc(&layer);
        if (Quilting_) {
            if (!DrawQuiltLayer(render, bounds, dc, print, scrolls ? &log : nullptr))
                return false;
            scrollable = scrolls && ScrollsFrom(log, QRect(0, 0, render.Width(), render.Height()));
        } else if (CurrentChart_) {
            GeoBounds window;
            if (ChartWindowBounds(box, render, window))
                DrawChartTiles(*CurrentChart_, window, render, dc);
            if (Settings.GridVisible && Rotation_ == 0)
                DrawGraticule(dc, render, render, true, false, print);
        } else if (print) {
            // nothing to show on paper: white, as the print promises
            dc.FillRect(render.Left, render.Top, render.Right, render.Bottom, Brush::Solid(Qt::white));
        } else {
            RotationScope north(Rotation_, 0);
            if (!DrawGraticule(dc, render, render, true, true, false))
                return false;
        }
        dc.SelectClipRegion(nullptr);
    }

    CacheChartColours_ = PaletteCount_;
    if (kept == KeptTurn::None)
        AddMarkerColours();

    if (Rotation_ != 0 && kept == KeptTurn::None) {
        // Rotation works as on the 8-bit layer: one palette, nearest pixel.
        layer = RotateLayer(Rotation_, layer, w, h, Palette_.data(), PaletteCount_);
        if (layer.isNull())
            return false;
    }
    return true;
}

bool GeoCanvas::Paint(DeviceContext& target, const ViewRect& draw, const ViewRect& update,
                      bool panCross, bool print)
{
    FollowQuiltSetting();
    ApplyCourseUp();
    ApplyRelativeMotion();

    GeoBounds bounds;
    if (!BaseGrid_ || !ScreenRectToGeoBounds(draw, bounds))
        return false;

    if (CachedBitmap_.isNull() || print
        || !RenderCacheValid(ScrollOriginX_, ScrollOriginY_, Rotation_, draw, bounds)) {
        if (!RenderChartLayer(draw, bounds, print)) {
            // a failed render leaves no layer behind: the next paint renders again
            CachedBitmap_ = QImage();
            return false;
        }
    }

    const ViewRect layerRect{0, 0, CachedBitmap_.width(), CachedBitmap_.height()};
    const QImage* surface = target.Image();
    if (!print && BlitOffsetX_ == 0 && BlitOffsetY_ == 0 && update == layerRect && surface
        && surface->size() == CachedBitmap_.size() && surface->format() == CachedBitmap_.format()) {
        // The whole layer goes to a target of its own size and kind: the
        // objects are drawn on the target itself, the same pixels as on a
        // copy of the layer, without making one at every frame.
        target.BitBlt(0, 0, layerRect.Width(), layerRect.Height(), CachedBitmap_, 0, 0);
        DrawObjects(target, ClientRect_, layerRect, print);
        if (Settings.PaintScale)
            DrawScaleBar(target, ClientRect_);
    } else {
        // The objects go on a copy: the cache keeps the clean chart layer.
        QImage composed = CachedBitmap_.copy();
        if (composed.isNull())
            return false;
        {
            DeviceContext dc(&composed);
            DrawObjects(dc, ClientRect_, layerRect, print);
            if (Settings.PaintScale)
                DrawScaleBar(dc, ClientRect_);
        }
        target.BitBlt(update.Left, update.Top, update.Width(), update.Height(), composed,
                      update.Left - BlitOffsetX_, update.Top - BlitOffsetY_);
    }

    if (panCross) {
        const int cx = draw.Left + draw.Width() / 2, cy = draw.Top + draw.Height() / 2;
        SelectedPen pen(target, Pen::Make(PenStyle::Solid, 3, QColor(0, 0, 255)));
        target.MoveTo(cx - 5, cy);
        target.LineTo(cx + 5, cy);
        target.MoveTo(cx, cy - 5);
        target.LineTo(cx, cy + 5);
    }
    // Only when there is something to do: a native fit at every paint would
    // rebuild the grid and lose the remembered ship position.
    if (Settings.Always1To1 && CanZoomNative())
        ZoomNativeAt((ClientRect_.Left + ClientRect_.Right) * 0.5, (ClientRect_.Top + ClientRect_.Bottom) * 0.5);
    // The per-chart work areas follow what this paint showed, after it:
    // loading them changes the object lists it has just drawn.
    if (!print && Services_.WorkAreas) {
        NoteShownCharts();
        Services_.WorkAreas->ChartsShown(*this);
    }
    return true;
}
