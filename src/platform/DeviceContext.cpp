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
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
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

namespace {

// Where a laid-out text's box goes from its reference point, by the text alignment.
QPoint TextBoxOffset(int align, const TextCache::Face& face, const TextCache::Laid& laid)
{
    int dx = 0;
    if ((align & TextCenter) == TextCenter)
        dx = -laid.width / 2;
    else if (align & TextRight)
        dx = -laid.width;
    int dy = 0; // top of the text box relative to the reference point
    if ((align & TextBaseline) == TextBaseline)
        dy = -face.ascent;
    else if (align & TextBottom)
        dy = -face.height;
    return {dx, dy};
}

// A text on an opaque background looks the same wherever it is drawn: a
// fleet's labels are each drawn once into a picture of their box and copied
// from it in later frames. A text whose glyphs reach out of its box (they
// would fall on what lies under the label) gets no picture.
//
// A frame of thousands of labels reads them all: each label is kept as one
// block (its box, its text, its pixels) in a few large chunks, in the order
// they were first drawn, which is the order a fleet draws them again, and is
// found through a small table of hashes, so that a label costs a probe of the
// table and a read straight along its block.
class LabelPictures
{
public:
    static LabelPictures& Instance()
    {
        static LabelPictures* pictures = new LabelPictures; // never destroyed, as the text cache
        return *pictures;
    }

    struct Label {
        const QRgb* pixels = nullptr; // width x height, rows packed; null when the text is drawn each time
        int width = 0;
        int height = 0;
        QPoint offset; // of the picture's top-left from the text's reference point
    };

    // Everything of a label but its text: a fleet's labels share it.
    struct Style {
        Font font;
        QRgb background = 0;
        QRgb ink = 0;
        int format = 0;
        int hints = 0;
        int align = 0;
        bool operator==(const Style&) const = default;
    };

private:
    // A block, in 32-bit words: width, height, offset x, offset y, the
    // text's length in UTF-16 units, the text (two units a word), then the
    // pixels' rows.
    static constexpr int kHeader = 5;
    static constexpr qsizetype kMaxWords = 8 * 1024 * 1024; // 32 MB of blocks
    static constexpr qsizetype kChunkWords = 256 * 1024;

    static qsizetype TextWords(qsizetype length) { return (length + 1) / 2; }
    static qsizetype BlockWords(const QString& text, const QImage& picture)
    {
        return kHeader + TextWords(text.size()) + (picture.isNull() ? 0 : qsizetype(picture.width()) * picture.height());
    }
    static Label Unpack(const quint32* block)
    {
        Label label;
        label.width = int(block[0]);
        label.height = int(block[1]);
        label.offset = QPoint(int(qint32(block[2])), int(qint32(block[3])));
        if (label.width > 0)
            label.pixels = block + kHeader + TextWords(block[4]);
        return label;
    }

    // The blocks of one style and the table that finds them: open addressing
    // on the texts' hashes, never more than half full.
    class Table
    {
    public:
        const quint32* Find(size_t hash, const QString& text) const
        {
            if (slots_.empty())
                return nullptr;
            for (size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
                const Slot& slot = slots_[i];
                if (!slot.block)
                    return nullptr;
                if (slot.hash == hash && slot.block[4] == quint32(text.size())
                    && std::memcmp(slot.block + kHeader, text.constData(), sizeof(QChar) * text.size()) == 0)
                    return slot.block;
            }
        }

        const quint32* Insert(size_t hash, const QString& text, const QImage& picture, const QPoint& offset,
                              qsizetype words)
        {
            if (2 * (count_ + 1) > slots_.size())
                Grow();
            quint32* block = Allocate(words);
            const bool kept = !picture.isNull();
            block[0] = kept ? quint32(picture.width()) : 0;
            block[1] = kept ? quint32(picture.height()) : 0;
            block[2] = quint32(qint32(offset.x()));
            block[3] = quint32(qint32(offset.y()));
            block[4] = quint32(text.size());
            if (!text.isEmpty())
                block[kHeader + TextWords(text.size()) - 1] = 0; // the odd unit's pad
            std::memcpy(block + kHeader, text.constData(), sizeof(QChar) * text.size());
            if (kept) {
                quint32* pixels = block + kHeader + TextWords(text.size());
                const std::size_t rowBytes = std::size_t(picture.width()) * sizeof(QRgb);
                for (int y = 0; y < picture.height(); ++y)
                    std::memcpy(pixels + qsizetype(y) * picture.width(), picture.constScanLine(y), rowBytes);
            }
            Place(hash, block);
            ++count_;
            return block;
        }

        void Clear()
        {
            slots_.clear();
            chunks_.clear();
            used_ = 0;
            count_ = 0;
        }

    private:
        struct Slot {
            size_t hash = 0;
            const quint32* block = nullptr;
        };

        quint32* Allocate(qsizetype words)
        {
            if (chunks_.empty() || used_ + words > chunks_.back().size) {
                const qsizetype size = std::max(words, kChunkWords);
                chunks_.push_back({std::make_unique_for_overwrite<quint32[]>(std::size_t(size)), size});
                used_ = 0;
            }
            quint32* block = chunks_.back().words.get() + used_;
            used_ += words;
            return block;
        }

        void Place(size_t hash, const quint32* block)
        {
            size_t i = hash & (slots_.size() - 1);
            while (slots_[i].block)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = {hash, block};
        }

        void Grow()
        {
            std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(std::max<size_t>(64, 2 * slots_.size())));
            for (const Slot& slot : old)
                if (slot.block)
                    Place(slot.hash, slot.block);
        }

        struct Chunk {
            std::unique_ptr<quint32[]> words;
            qsizetype size = 0;
        };
        std::vector<Slot> slots_;
        std::vector<Chunk> chunks_;
        qsizetype used_ = 0; // words of the last chunk
        size_t count_ = 0;
    };


public:
    // The labels of one style looked up under one lock, by their text alone:
    // a fleet's thousands of labels cost a lookup of a short text each. A
    // label is valid until the next one is asked for.
    class Batch
    {
    public:
        Batch(LabelPictures& pictures, const Style& style)
            : pictures_(pictures), lock_(pictures.mutex_), style_(style), labels_(pictures.TableOf(style))
        {
        }

        Label Get(const QString& text)
        {
            const size_t hash = qHash(QStringView(text));
            if (const quint32* block = labels_.Find(hash, text))
                return Unpack(block);
            const auto [face, laid] = TextCache::Instance().Get(style_.font, text);
            const QImage picture = Draw(style_, face, laid);
            const qsizetype words = BlockWords(text, picture);
            if (pictures_.words_ + words > kMaxWords) {
                for (auto& [style, labels] : pictures_.styles_)
                    labels->Clear();
                pictures_.words_ = 0;
            }
            pictures_.words_ += words;
            return Unpack(labels_.Insert(hash, text, picture, TextBoxOffset(style_.align, face, laid), words));
        }

    private:
        LabelPictures& pictures_;
        std::lock_guard<std::mutex> lock_;
        const Style style_;
        Table& labels_;
    };

private:
    static QImage Draw(const Style& style, const TextCache::Face& face, const TextCache::Laid& laid)
    {
        const int width = laid.width, height = face.height;
        if (width <= 0 || height <= 0)
            return {};
        const QPointF at(0, face.ascent - face.exactAscent);
        const auto drawText = [&](QImage& image, const QPointF& offset) {
            QPainter p(&image);
            p.setRenderHints(QPainter::RenderHints::fromInt(style.hints));
            p.setFont(face.font);
            p.setPen(QColor::fromRgba(style.ink));
            p.drawStaticText(at + offset, laid.glyphs);
        };
        constexpr int margin = 8;
        QImage probe(width + 2 * margin, height + 2 * margin, QImage::Format_ARGB32_Premultiplied);
        probe.fill(Qt::transparent);
        drawText(probe, QPointF(margin, margin));
        for (int y = 0; y < probe.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
            const bool inside = y >= margin && y < margin + height;
            for (int x = 0; x < probe.width(); ++x)
                if (qAlpha(row[x]) != 0 && (!inside || x < margin || x >= margin + width))
                    return {};
        }
        QImage picture(width, height, static_cast<QImage::Format>(style.format));
        picture.fill(QColor::fromRgba(style.background));
        drawText(picture, QPointF(0, 0));
        return picture;
    }

    Table& TableOf(const Style& style)
    {
        for (auto& [kept, table] : styles_)
            if (kept == style)
                return *table;
        return *styles_.emplace_back(style, std::make_unique<Table>()).second;
    }

    std::mutex mutex_;
    std::vector<std::pair<Style, std::unique_ptr<Table>>> styles_; // a few: the fonts and colours of labels
    qsizetype words_ = 0;
};

} // namespace

void DeviceContext::TextOut(int x, int y, const QString& text)
{
    if (!Drawing() || text.isEmpty())
        return;
    painter_->save();
    ApplyMix(true);
    PaintText(x, y, text, painter_->transform());
    painter_->restore();
}

void DeviceContext::PaintText(int x, int y, const QString& text, const QTransform& base)
{
    const auto [face, laid] = TextCache::Instance().Get(font_, text);
    const int width = laid.width;
    const int height = face.height;
    const QPoint box = TextBoxOffset(textAlign_, face, laid);
    const int dx = box.x(), dy = box.y();

    painter_->setTransform(base);
    painter_->translate(x, y);
    if (font_.escapement != 0)
        painter_->rotate(-font_.escapement / 10.0);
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
}

namespace {

// Where pixels may be set straight into a 32-bit picture as the painter
// would set them (an identity transform, aliased, opaque drawing copied over),
// clipped as it clips; none when the picture or the painter does not allow it.
std::optional<QRect> SettableBounds(const QImage& image, const QPainter& painter)
{
    const QImage::Format format = image.format();
    if ((format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
         && format != QImage::Format_ARGB32_Premultiplied)
        || image.devicePixelRatio() != 1.0 || painter.opacity() != 1.0
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver || !painter.transform().isIdentity()
        || painter.testRenderHint(QPainter::Antialiasing))
        return std::nullopt;
    QRect bounds = image.rect();
    if (painter.hasClipping()) {
        const QRegion clip = painter.clipRegion();
        if (clip.rectCount() > 1)
            return std::nullopt;
        bounds &= clip.boundingRect();
    }
    return bounds;
}

// Sets the runs of a stamp placed at `at`, every one of them within the picture.
void SetRunsInside(QImage& image, std::span<const StampRun> runs, const QPoint& at, QRgb colour)
{
    // the painter writes through the same shared buffer: no detach
    uchar* const bits = const_cast<uchar*>(image.constBits()) + at.x() * sizeof(QRgb);
    const qsizetype stride = image.bytesPerLine();
    for (const StampRun& run : runs) {
        QRgb* pixel = reinterpret_cast<QRgb*>(bits + (at.y() + run.dy) * stride) + run.dx;
        for (int i = 0; i < run.length; ++i)
            pixel[i] = colour;
    }
}

// Sets the runs of a stamp placed at `at`, those within `bounds`; `reach`
// holds every run, from `at`.
void SetRuns(QImage& image, const QRect& bounds, std::span<const StampRun> runs, const QPoint& at,
             const QRect& reach, QRgb colour)
{
    if (bounds.contains(reach.translated(at))) {
        SetRunsInside(image, runs, at, colour);
        return;
    }
    // the painter writes through the same shared buffer: no detach
    auto* bits = const_cast<uchar*>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    for (const StampRun& run : runs) {
        const int y = at.y() + run.dy;
        if (y < bounds.top() || y > bounds.bottom())
            continue;
        const int from = std::max(at.x() + run.dx, bounds.left());
        const int to = std::min(at.x() + run.dx + run.length - 1, bounds.right());
        if (from > to)
            continue;
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row + from, row + to + 1, colour);
    }
}

// Copies a picture of the image's own format, rows packed, into it, the
// picture's top-left at `at`.
void CopyRows(QImage& image, const QPoint& at, const QRgb* picture, int width, int height)
{
    // the painter writes through the same shared buffer: no detach
    auto* bits = const_cast<uchar*>(image.constBits());
    const qsizetype stride = image.bytesPerLine();
    const std::size_t rowBytes = static_cast<std::size_t>(width) * sizeof(QRgb);
    for (int y = 0; y < height; ++y)
        std::memcpy(bits + (at.y() + y) * stride + at.x() * 4, picture + qsizetype(y) * width, rowBytes);
}

// Sets the pixels of wide opaque segments (the painter's pen) straight into a
// 32-bit picture; false, with nothing set, when the picture or the painter
// does not allow it. Segments without a stamp are left in `rest` for the painter.
bool SetSegmentPixels(QImage& image, const QPainter& painter, const std::vector<QLine>& lines,
                      std::vector<QLine>& rest)
{
    const std::optional<QRect> bounds = SettableBounds(image, painter);
    if (!bounds)
        return false;
    const QPen& pen = painter.pen();
    const QRgb colour = pen.color().rgba();
    SegmentRunsBatch segments(pen);
    for (const QLine& line : lines) {
        const QPoint delta = line.p2() - line.p1();
        const std::optional<std::span<const StampRun>> runs = segments.Runs(delta);
        if (!runs)
            rest.push_back(line);
        else
            SetRuns(image, *bounds, *runs, line.p1(), segments.Reach(delta), colour);
    }
    return true;
}

} // namespace

void DeviceContext::Lines(const std::vector<QLine>& lines)
{
    if (!Drawing() || lines.empty() || pen_.style == PenStyle::Null)
        return;
    if (IsRasterOp(mix_) || pen_.style != PenStyle::Solid) {
        // each line on its own: XOR undoes itself line by line, a dash pattern starts anew on each
        for (const QLine& line : lines) {
            const QPoint points[2] = {line.p1(), line.p2()};
            DeviceContext::Polyline(points, 2);
        }
        return;
    }
    painter_->save();
    ApplyPen();
    ApplyMix(false);
    painter_->setBrush(Qt::NoBrush);
    // the painter's own lines end differently where the picture's edge cuts
    // them: those it draws, it draws as single polylines
    std::vector<QLine> stroked;
    if (!image_ || pen_.width <= 1 || pen_.colour.alpha() != 255 || !painter_->transform().isIdentity()
        || !SetSegmentPixels(*image_, *painter_, lines, stroked))
        stroked = lines;
    for (const QLine& line : stroked) {
        const QPoint points[2] = {line.p1(), line.p2()};
        painter_->drawPolyline(points, 2);
    }
    painter_->restore();
}

void DeviceContext::Polygons(const std::vector<QPoint>& points, int corners)
{
    if (!Drawing() || corners < 2 || points.size() < static_cast<std::size_t>(corners))
        return;
    painter_->save();
    ApplyPen();
    ApplyBrush(brush_);
    ApplyMix(false);
    const Qt::FillRule rule = fillMode_ == PolyFillMode::Winding ? Qt::WindingFill : Qt::OddEvenFill;
    // a polygon whose figure lies wholly within the clip has its pixels set
    // from its shape's runs; one the clip cuts is drawn by the painter, in
    // turn, so that overlapping polygons lie as drawn one by one
    const std::optional<QRect> bounds = image_ ? SettableBounds(*image_, *painter_) : std::nullopt;
    const QPen pen = painter_->pen();
    const QBrush brush = painter_->brush();
    const QRgb penColour = pen.color().rgba(), brushColour = brush.color().rgba();
    std::optional<PolygonRunsBatch> shapes;
    if (bounds)
        shapes.emplace(pen, brush, rule);
    for (std::size_t i = 0; i + static_cast<std::size_t>(corners) <= points.size(); i += static_cast<std::size_t>(corners)) {
        const QPoint* polygon = points.data() + i;
        if (shapes) {
            const PolygonRuns* runs = shapes->Runs(polygon, corners);
            if (runs && bounds->contains(runs->reach.translated(polygon[0]))) {
                SetRunsInside(*image_, runs->fill, polygon[0], brushColour);
                SetRunsInside(*image_, runs->outline, polygon[0], penColour);
                continue;
            }
        }
        painter_->drawPolygon(polygon, corners, rule);
    }
    painter_->restore();
}

void DeviceContext::TextsOut(const std::vector<PlacedText>& texts)
{
    if (!Drawing() || texts.empty())
        return;
    painter_->save();
    ApplyMix(true);
    const QTransform base = painter_->transform();
    const QImage::Format format = image_ ? image_->format() : QImage::Format_Invalid;
    const bool pictures = (format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied)
                          && bkMode_ == BackgroundMode::Opaque && bkColour_.alpha() == 255
                          && font_.escapement == 0 && !font_.underline && !font_.strikeOut && base.isIdentity()
                          && painter_->opacity() == 1.0 && image_->devicePixelRatio() == 1.0;
    // an opaque picture wholly within the clip is copied row by row, as the
    // painter would blend it
    const std::optional<QRect> bounds = pictures ? SettableBounds(*image_, *painter_) : std::nullopt;
    std::optional<LabelPictures::Batch> labels;
    if (pictures)
        labels.emplace(LabelPictures::Instance(),
                       LabelPictures::Style{font_, bkColour_.rgba(), textColour_.rgba(), int(format),
                                            static_cast<int>(painter_->renderHints().toInt()), textAlign_});
    for (const PlacedText& t : texts) {
        if (t.text.isEmpty())
            continue;
        if (labels) {
            const LabelPictures::Label label = labels->Get(t.text);
            if (label.pixels) {
                const QRect place(t.at + label.offset, QSize(label.width, label.height));
                if (bounds && bounds->contains(place))
                    CopyRows(*image_, place.topLeft(), label.pixels, label.width, label.height);
                else
                    painter_->drawImage(place.topLeft(),
                                        QImage(reinterpret_cast<const uchar*>(label.pixels), label.width,
                                               label.height, label.width * int(sizeof(QRgb)), format));
                continue;
            }
        }
        PaintText(t.at.x(), t.at.y(), t.text, base);
        painter_->setTransform(base); // the next picture goes where the texts' points are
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
