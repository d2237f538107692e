#include "platform/DeviceContext.h"

#include "platform/StrokeStamps.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QPainterPath>
#include <QPen>
#include <QPolygon>
#include <QStaticText>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

// Labels are drawn by the hundred in every frame, mostly the same names in the
// same few fonts: the Qt font, its metrics and each text's laid-out glyphs are
// kept here, so that a label is laid out once and then only painted. Bounded,
// and locked because any thread may paint into an image.
class TextCache {
public:
    struct Face {
        QFont font;
        int height = 0;
        int ascent = 0;
        qreal exactAscent = 0; // the line's own ascent, where laid-out glyphs sit
    };
    struct Laid {
        QStaticText glyphs;
        int width = 0;
    };

    static TextCache& Instance()
    {
        // never destroyed: what it holds is let go when the application ends
        static TextCache* cache = new TextCache;
        return *cache;
    }

    // The face of a selected font and the text laid out in it.
    std::pair<Face, Laid> Get(const Font& font, const QString& text)
    {
        std::lock_guard lock(mutex_);
        Entry* entry = nullptr;
        for (Entry& e : entries_)
            if (e.key == font) {
                entry = &e;
                break;
            }
        if (!entry) {
            if (entries_.size() >= kMaxFonts)
                entries_.clear();
            if (!clearAtExit_) {
                // Qt's fonts must go before the application's font database does
                qAddPostRoutine([] { TextCache::Instance().Clear(); });
                clearAtExit_ = true;
            }
            Entry made;
            made.key = font;
            made.face.font = DeviceContext::ToQFont(font);
            const QFontMetrics metrics(made.face.font);
            made.face.height = metrics.height();
            made.face.ascent = metrics.ascent();
            made.face.exactAscent = QFontMetricsF(made.face.font).ascent();
            entries_.push_back(std::move(made));
            entry = &entries_.back();
        }
        auto found = entry->texts.constFind(text);
        if (found == entry->texts.constEnd()) {
            if (entry->texts.size() >= kMaxTexts)
                entry->texts.clear();
            Laid laid;
            laid.glyphs.setText(text);
            laid.glyphs.setTextFormat(Qt::PlainText);
            laid.glyphs.setPerformanceHint(QStaticText::ModerateCaching);
            laid.glyphs.prepare(QTransform(), entry->face.font);
            laid.width = QFontMetrics(entry->face.font).horizontalAdvance(text);
            found = entry->texts.insert(text, laid);
        }
        return {entry->face, found.value()};
    }

    void Clear()
    {
        std::lock_guard lock(mutex_);
        entries_.clear();
        clearAtExit_ = false; // a later application registers again
    }

private:
    static constexpr size_t kMaxFonts = 32;
    // Above the labels one frame draws (a chart full of AIS targets shows
    // each one's name): a cache smaller than that is emptied and filled again
    // every frame, every label laid out anew.
    static constexpr qsizetype kMaxTexts = 32768;
    struct Entry {
        Font key;
        Face face;
        QHash<QString, Laid> texts;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
    bool clearAtExit_ = false;
};

QRect BoxOf(int left, int top, int right, int bottom)
{
    // right and bottom are exclusive, as the callers count them
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
}

} // namespace

// ---- Region

Region Region::Rect(int left, int top, int right, int bottom)
{
    return Region(QRegion(BoxOf(left, top, right, bottom)));
}

Region Region::Polygon(const QPoint* points, int count, PolyFillMode mode)
{
    if (!points || count < 3)
        return Region();
    const QPolygon polygon(QList<QPoint>(points, points + count));
    return Region(QRegion(polygon, mode == PolyFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill));
}

Region Region::Ellipse(int left, int top, int right, int bottom)
{
    return Region(QRegion(BoxOf(left, top, right, bottom), QRegion::Ellipse));
}

Region Region::Combined(const Region& other, RegionCombine how) const
{
    switch (how) {
    case RegionCombine::And:
        return Region(region_.intersected(other.region_));
    case RegionCombine::Or:
        return Region(region_.united(other.region_));
    case RegionCombine::Xor:
        return Region(region_.xored(other.region_));
    case RegionCombine::Diff:
        return Region(region_.subtracted(other.region_));
    case RegionCombine::Copy:
        break;
    }
    return other;
}

// ---- DeviceContext

namespace {

QPainter::CompositionMode BlitComposition(BlitOp op)
{
    switch (op) {
    case BlitOp::SrcCopy:
        return QPainter::CompositionMode_Source;
    case BlitOp::SrcAnd:
        return QPainter::RasterOp_SourceAndDestination;
    case BlitOp::SrcPaint:
        return QPainter::RasterOp_SourceOrDestination;
    case BlitOp::SrcInvert:
        return QPainter::RasterOp_SourceXorDestination;
    case BlitOp::DstInvert:
        return QPainter::RasterOp_NotDestination;
    case BlitOp::NotSrcCopy:
        return QPainter::RasterOp_NotSource;
    }
    return QPainter::CompositionMode_Source;
}

Qt::BrushStyle HatchPattern(HatchStyle hatch)
{
    switch (hatch) {
    case HatchStyle::Horizontal:
        return Qt::HorPattern;
    case HatchStyle::Vertical:
        return Qt::VerPattern;
    case HatchStyle::FDiagonal:
        return Qt::FDiagPattern;
    case HatchStyle::BDiagonal:
        return Qt::BDiagPattern;
    case HatchStyle::Cross:
        return Qt::CrossPattern;
    case HatchStyle::DiagCross:
        return Qt::DiagCrossPattern;
    }
    return Qt::HorPattern;
}

bool IsRasterOp(MixMode mode)
{
    return mode != MixMode::CopyPen;
}

// Qt's raster operations ignore the background of a pattern brush and treat
// its gaps as black, so under a raster operation a hatch is drawn from an
// opaque 8 x 8 tile: the gaps take the background colour in opaque mode, and
// in transparent mode the colour that leaves the destination as it is.
QImage HatchTile(Qt::BrushStyle pattern, const QColor& colour, MixMode mix, bool opaque, const QColor& background)
{
    QColor gap = background;
    if (!opaque)
        gap = (mix == MixMode::MaskPen || mix == MixMode::NotXorPen) ? Qt::white : Qt::black;
    QImage tile(8, 8, QImage::Format_RGB32);
    tile.fill(gap);
    QPainter p(&tile);
    p.setPen(Qt::NoPen);
    p.setBackgroundMode(Qt::TransparentMode);
    p.setBrush(QBrush(colour, pattern));
    p.drawRect(tile.rect());
    return tile;
}

} // namespace

DeviceContext::DeviceContext(int width, int height)
    : ownImage_(std::make_unique<QImage>(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32))
{
    ownImage_->fill(Qt::white);
    image_ = ownImage_.get();
    Begin(image_);
}

DeviceContext::DeviceContext(QImage* target) : image_(target)
{
    Begin(target);
}

DeviceContext::DeviceContext(QPaintDevice* target)
{
    if (target && target->devType() == QInternal::Image)
        image_ = static_cast<QImage*>(target);
    Begin(target);
}

DeviceContext::~DeviceContext()
{
    if (painter_ && painter_->isActive())
        painter_->end();
}

void DeviceContext::Begin(QPaintDevice* device)
{
    device_ = device;
    if (!device || (image_ && image_->isNull()))
        return;
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(device)) {
        painter_.reset();
        return;
    }
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, true);
}

int DeviceContext::Width() const
{
    return device_ ? device_->width() : 0;
}

int DeviceContext::Height() const
{
    return device_ ? device_->height() : 0;
}

void DeviceContext::Flush()
{
    // The raster engine writes straight into the image; nothing is queued.
}

Pen DeviceContext::SelectPen(const Pen& pen)
{
    Pen old = pen_;
    pen_ = pen;
    return old;
}

Brush DeviceContext::SelectBrush(const Brush& brush)
{
    Brush old = brush_;
    brush_ = brush;
    return old;
}

Font DeviceContext::SelectFont(const Font& font)
{
    Font old = font_;
    font_ = font;
    return old;
}

MixMode DeviceContext::SetMixMode(MixMode mode)
{
    return std::exchange(mix_, mode);
}

BackgroundMode DeviceContext::SetBkMode(BackgroundMode mode)
{
    return std::exchange(bkMode_, mode);
}

QColor DeviceContext::SetBkColor(const QColor& colour)
{
    return std::exchange(bkColour_, colour);
}

QColor DeviceContext::SetTextColor(const QColor& colour)
{
    return std::exchange(textColour_, colour);
}

int DeviceContext::SetTextAlign(int align)
{
    return std::exchange(textAlign_, align);
}

StretchMode DeviceContext::SetStretchMode(StretchMode mode)
{
    return std::exchange(stretch_, mode);
}

PolyFillMode DeviceContext::SetPolyFillMode(PolyFillMode mode)
{
    return std::exchange(fillMode_, mode);
}

// ---- clipping

void DeviceContext::SelectClipRegion(const Region* region)
{
    if (region)
        clip_ = region->Qt();
    else
        clip_.reset();
    ApplyClip();
}

void DeviceContext::ExcludeClipRect(int left, int top, int right, int bottom)
{
    const QRegion base = clip_ ? *clip_ : QRegion(0, 0, Width(), Height());
    clip_ = base.subtracted(QRegion(BoxOf(left, top, right, bottom)));
    ApplyClip();
}

void DeviceContext::IntersectClipRect(int left, int top, int right, int bottom)
{
    const QRegion base = clip_ ? *clip_ : QRegion(0, 0, Width(), Height());
    clip_ = base.intersected(QRegion(BoxOf(left, top, right, bottom)));
    ApplyClip();
}

std::optional<Region> DeviceContext::ClipRegion() const
{
    if (!clip_)
        return std::nullopt;
    return Region(*clip_);
}

void DeviceContext::ApplyClip()
{
    if (!Drawing())
        return;
    if (clip_)
        painter_->setClipRegion(*clip_);
    else
        painter_->setClipping(false);
}

// ---- pens, brushes and mix modes onto the painter

void DeviceContext::ApplyPen()
{
    if (pen_.style == PenStyle::Null) {
        painter_->setPen(Qt::NoPen);
        return;
    }
    const int width = std::max(pen_.width, 1);
    QPen pen(pen_.colour, width);
    if (width > 1) {
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    } else {
        pen.setCapStyle(Qt::SquareCap);
        pen.setJoinStyle(Qt::MiterJoin);
    }
    // dash lengths in pen widths, close to the usual cosmetic patterns
    switch (pen_.style) {
    case PenStyle::Dash:
        pen.setDashPattern({6, 2});
        break;
    case PenStyle::Dot:
        pen.setDashPattern({1, 1});
        break;
    case PenStyle::DashDot:
        pen.setDashPattern({3, 2, 1, 2});
        break;
    case PenStyle::DashDotDot:
        pen.setDashPattern({3, 1, 1, 1, 1, 1});
        break;
    case PenStyle::Solid:
    case PenStyle::Null:
        break;
    }
    painter_->setPen(pen);
}

void DeviceContext::ApplyBrush(const Brush& brush)
{
    switch (brush.style) {
    case BrushStyle::Hollow:
        painter_->setBrush(Qt::NoBrush);
        break;
    case BrushStyle::Solid:
        painter_->setBrush(QBrush(brush.colour));
        break;
    case BrushStyle::Hatched:
        if (IsRasterOp(mix_))
            painter_->setBrush(QBrush(HatchTile(HatchPattern(brush.hatch), brush.colour, mix_,
                                                bkMode_ == BackgroundMode::Opaque, bkColour_)));
        else
            painter_->setBrush(QBrush(brush.colour, HatchPattern(brush.hatch)));
        break;
    }
    painter_->setBrushOrigin(0, 0);
    painter_->setBackgroundMode(bkMode_ == BackgroundMode::Opaque ? Qt::OpaqueMode : Qt::TransparentMode);
    painter_->setBackground(bkColour_);
}

void DeviceContext::ApplyMix(bool forText)
{
    QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver;
    if (!forText) {
        switch (mix_) {
        case MixMode::CopyPen:
            break;
        case MixMode::XorPen:
            mode = QPainter::RasterOp_SourceXorDestination;
            break;
        case MixMode::NotXorPen:
            mode = QPainter::RasterOp_NotSourceXorDestination;
            break;
        case MixMode::MaskPen:
            mode = QPainter::RasterOp_SourceAndDestination;
            break;
        case MixMode::MergePen:
            mode = QPainter::RasterOp_SourceOrDestination;
            break;
        case MixMode::Not:
            mode = QPainter::RasterOp_NotDestination;
            break;
        }
    }
    painter_->setCompositionMode(mode);
}

// ---- drawing

void DeviceContext::MoveTo(int x, int y)
{
    position_ = QPoint(x, y);
}

void DeviceContext::LineTo(int x, int y)
{
    const QPoint from = position_;
    position_ = QPoint(x, y);
    const QPoint points[2] = {from, position_};
    DeviceContext::Polyline(points, 2);
}

void DeviceContext::Polyline(const QPoint* points, int count)
{
    if (!Drawing() || !points || count < 2 || pen_.style == PenStyle::Null)
        return;
    painter_->save();
    ApplyPen();
    ApplyMix(false);
    painter_->setBrush(Qt::NoBrush);
    if (IsRasterOp(mix_)) {
        // each pixel once, so that XOR drawing undoes itself
        QPainterPath path;
        path.moveTo(points[0]);
        for (int i = 1; i < count; ++i)
            path.lineTo(points[i]);
        painter_->drawPath(path);
    } else if (pen_.style == PenStyle::Solid && pen_.width > 1 && pen_.colour.alpha() == 255
               && painter_->transform().isIdentity() && FitsStrokeStamp(points, count)) {
        // a wide pen is stroked into curves on every call; a small shape is stroked once
        const StrokeStamp stamp = StrokedStamp(points, count, painter_->pen());
        painter_->drawImage(stamp.origin, stamp.image);
    } else {
        painter_->drawPolyline(points, count);
    }
    painter_->restore();
}

void DeviceContext::Polygon(const QPoint* points, int count)
{
    if (!Drawing() || !points || count < 2)
        return;
    painter_->save();
    ApplyPen();
    ApplyBrush(brush_);
    ApplyMix(false);
    painter_->drawPolygon(points, count, fillMode_ == PolyFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill);
    painter_->restore();
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    if (!Drawing())
        return;
    const QRect box = BoxOf(left, top, right, bottom);
    painter_->save();
    ApplyPen();
    ApplyBrush(brush_);
    ApplyMix(false);
    if (pen_.style == PenStyle::Null || std::max(pen_.width, 1) == 1) {
        // a one-pixel outline covers the last column and row of the box
        painter_->drawRect(box.adjusted(0, 0, -1, -1));
    } else {
        const double half = std::max(pen_.width, 1) / 2.0;
        painter_->drawRect(QRectF(box).adjusted(half, half, -half, -half));
    }
    painter_->restore();
}

void DeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    if (!Drawing())
        return;
    const QRect box = BoxOf(left, top, right, bottom);
    painter_->save();
    ApplyPen();
    ApplyBrush(brush_);
    ApplyMix(false);
    painter_->drawEllipse(box.adjusted(0, 0, -1, -1));
    painter_->restore();
}

void DeviceContext::FillRect(int left, int top, int right, int bottom, const Brush& brush)
{
    FillRegion(Region::Rect(left, top, right, bottom), brush);
}

void DeviceContext::FillRegion(const Region& region, const Brush& brush)
{
    if (!Drawing() || region.IsEmpty() || brush.style == BrushStyle::Hollow)
        return;
    painter_->save();
    painter_->setPen(Qt::NoPen);
    ApplyBrush(brush);
    ApplyMix(false);
    for (const QRect& r : region.Qt())
        painter_->drawRect(r);
    painter_->restore();
}

void DeviceContext::SetPixel(int x, int y, const QColor& colour)
{
    if (!Drawing())
        return;
    painter_->save();
    painter_->setCompositionMode(QPainter::CompositionMode_Source);
    painter_->setPen(Qt::NoPen);
    painter_->setBrush(colour);
    painter_->drawRect(QRect(x, y, 1, 1));
    painter_->restore();
}

QColor DeviceContext::GetPixel(int x, int y) const
{
    if (!image_ || !image_->valid(x, y))
        return QColor(); // invalid: outside the surface
    return QColor(image_->pixel(x, y));
}

QFont DeviceContext::ToQFont(const Font& font)
{
    QFont f(font.face);
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikeOut);
    const int weight = font.weight <= 0 ? 400 : std::clamp(font.weight, 100, 900);
    f.setWeight(static_cast<QFont::Weight>(weight));
    int pixels = font.height < 0 ? -font.height : font.height;
    if (pixels == 0)
        pixels = 13;
    f.setPixelSize(pixels);
    if (font.height > 0) {
        // a positive height is the whole cell (ascent + descent)
        const int cell = QFontMetrics(f).height();
        if (cell > 0)
            f.setPixelSize(std::max(1, pixels * pixels / cell));
    }
    if (font.width > 0) {
        const int average = QFontMetrics(f).averageCharWidth();
        if (average > 0)
            f.setStretch(std::clamp(font.width * 100 / average, 1, 4000));
    }
    return f;
}

QSize DeviceContext::TextExtent(const QString& text) const
{
    const auto [face, laid] = TextCache::Instance().Get(font_, text);
    return QSize(laid.width, face.height);
}

void DeviceContext::TextOut(int x, int y, const QString& text)
{
    if (!Drawing() || text.isEmpty())
        return;
    const auto [face, laid] = TextCache::Instance().Get(font_, text);
    const int width = laid.width;
    const int height = face.height;
    int dx = 0;
    if ((textAlign_ & TextCenter) == TextCenter)
        dx = -width / 2;
    else if (textAlign_ & TextRight)
        dx = -width;
    int dy = 0; // top of the text box relative to the reference point
    if ((textAlign_ & TextBaseline) == TextBaseline)
        dy = -face.ascent;
    else if (textAlign_ & TextBottom)
        dy = -height;

    painter_->save();
    painter_->translate(x, y);
    if (font_.escapement != 0)
        painter_->rotate(-font_.escapement / 10.0);
    ApplyMix(true);
    if (bkMode_ == BackgroundMode::Opaque)
        painter_->fillRect(QRect(dx, dy, width, height), bkColour_);
    painter_->setFont(face.font);
    painter_->setPen(textColour_);
    if (font_.escapement == 0 && !font_.underline && !font_.strikeOut) {
        // the glyphs laid out once, placed so that the baseline falls where drawText puts it
        painter_->drawStaticText(QPointF(dx, dy + face.ascent - face.exactAscent), laid.glyphs);
    } else {
        painter_->drawText(QPoint(dx, dy + face.ascent), text);
    }
    painter_->restore();
}

// ---- block transfers

void DeviceContext::BitBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                           BlitOp op)
{
    if (!Drawing() || width <= 0 || height <= 0)
        return;
    painter_->save();
    painter_->setCompositionMode(BlitComposition(op));
    if (op == BlitOp::DstInvert)
        painter_->fillRect(QRect(x, y, width, height), Qt::black);
    else if (!source.isNull())
        painter_->drawImage(QRect(x, y, width, height), source, QRect(sx, sy, width, height));
    painter_->restore();
}

void DeviceContext::StretchBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                               int sourceWidth, int sourceHeight, BlitOp op)
{
    if (!Drawing() || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    painter_->save();
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, stretch_ == StretchMode::Halftone);
    painter_->setCompositionMode(BlitComposition(op));
    if (op == BlitOp::DstInvert)
        painter_->fillRect(QRect(x, y, width, height), Qt::black);
    else if (!source.isNull())
        painter_->drawImage(QRectF(x, y, width, height), source, QRectF(sx, sy, sourceWidth, sourceHeight));
    painter_->restore();
}

void DeviceContext::AlphaBlend(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                               int sourceWidth, int sourceHeight, int constantAlpha, bool perPixelAlpha)
{
    if (!Drawing() || source.isNull() || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0)
        return;
    const QImage& pixels = (perPixelAlpha || !source.hasAlphaChannel())
                               ? source
                               : source.convertToFormat(QImage::Format_RGB32);
    painter_->save();
    painter_->setRenderHint(QPainter::SmoothPixmapTransform, stretch_ == StretchMode::Halftone);
    painter_->setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter_->setOpacity(std::clamp(constantAlpha, 0, 255) / 255.0);
    painter_->drawImage(QRectF(x, y, width, height), pixels, QRectF(sx, sy, sourceWidth, sourceHeight));
    painter_->restore();
}
