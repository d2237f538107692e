#include "platform/StrokeStamps.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <array>
#include <type_traits>
#include <cstdlib>
#include <mutex>

namespace {

// Symbols, not lines: a two-point segment (a course vector) changes with every
// course and length and is cheaper drawn than stamped.
constexpr int kMinPoints = 3;
constexpr int kMaxPoints = 48;
constexpr int kMaxSpan = 96;
constexpr qsizetype kMaxBytes = 8 * 1024 * 1024;

QRect BoundsOf(const QPoint* points, int count)
{
    int left = points[0].x(), right = left, top = points[0].y(), bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x());
        right = std::max(right, points[i].x());
        top = std::min(top, points[i].y());
        bottom = std::max(bottom, points[i].y());
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// A shape is its points relative to their top-left corner, the pen's width and colour.
QByteArray KeyOf(const QPoint* points, int count, const QPoint& corner, const QPen& pen)
{
    QByteArray key;
    key.reserve(int(sizeof(int)) * (2 * count + 2));
    auto add = [&key](int value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
    add(pen.width());
    add(static_cast<int>(pen.color().rgba()));
    for (int i = 0; i < count; ++i) {
        add(points[i].x() - corner.x());
        add(points[i].y() - corner.y());
    }
    return key;
}

struct Stamps {
    std::mutex mutex;
    QHash<QByteArray, StrokeStamp> byShape; // origins relative to the shape's corner
    qsizetype bytes = 0;
};

Stamps& Cache()
{
    static Stamps stamps;
    return stamps;
}

} // namespace

bool FitsStrokeStamp(const QPoint* points, int count)
{
    if (!points || count < kMinPoints || count > kMaxPoints)
        return false;
    const QRect box = BoundsOf(points, count);
    return box.width() <= kMaxSpan && box.height() <= kMaxSpan;
}

StrokeStamp StrokedStamp(const QPoint* points, int count, const QPen& pen)
{
    const QPoint corner = BoundsOf(points, count).topLeft();
    const QByteArray key = KeyOf(points, count, corner, pen);
    Stamps& cache = Cache();
    {
        std::lock_guard lock(cache.mutex);
        const auto found = cache.byShape.constFind(key);
        if (found != cache.byShape.constEnd())
            return {found->image, corner + found->origin};
    }
    // room for round caps and joins on every side
    const int margin = pen.width() + 2;
    const QRect box = BoundsOf(points, count);
    StrokeStamp stamp;
    stamp.origin = QPoint(-margin, -margin);
    stamp.image = QImage(box.width() + 2 * margin, box.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    stamp.image.fill(Qt::transparent);
    {
        QPainter p(&stamp.image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.translate(margin - corner.x(), margin - corner.y());
        p.drawPolyline(points, count);
    }
    {
        std::lock_guard lock(cache.mutex);
        if (cache.bytes + stamp.image.sizeInBytes() > kMaxBytes) {
            cache.byShape.clear();
            cache.bytes = 0;
        }
        if (!cache.byShape.contains(key)) {
            cache.byShape.insert(key, stamp);
            cache.bytes += stamp.image.sizeInBytes();
        }
    }
    return {stamp.image, corner + stamp.origin};
}

namespace {

constexpr int kMaxSegmentSpan = 256;
constexpr qsizetype kMaxSegmentShapes = 40000;

// A fleet's course vectors are thousands of shapes looked up in every frame:
// each shape's runs lie in one array beside the others, found by their place
// in it, so that a lookup reads the table and then the runs.
struct SegmentShapes {
    struct Place {
        qint32 first = 0;
        qint32 count = -1; // -1: drawn by the painter
    };
    std::mutex mutex;
    QHash<quint64, Place> byShape;
    std::vector<StampRun> runs;
};

SegmentShapes& Segments()
{
    static SegmentShapes shapes;
    return shapes;
}

// The segment's picture leaves this much room about it: its runs lie within.
int SegmentMargin(const QPen& pen)
{
    return pen.width() + 2;
}

// Appends the runs of the segment to `runs`; false, with none added, when it
// is not a plain aliased stroke.
bool StrokeSegment(const QPoint& delta, const QPen& pen, std::vector<StampRun>& runs)
{
    const int margin = SegmentMargin(pen);
    const QRect box = QRect(QPoint(0, 0), delta).normalized();
    QImage image(box.width() + 2 * margin, box.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen black = pen;
        black.setColor(Qt::black);
        p.setPen(black);
        p.setBrush(Qt::NoBrush);
        p.translate(margin - box.left(), margin - box.top());
        const QPoint points[2] = {QPoint(0, 0), delta};
        p.drawPolyline(points, 2);
    }
    const QPoint origin(box.left() - margin, box.top() - margin); // of the image's top-left, from the first point
    const std::size_t before = runs.size();
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            const int alpha = qAlpha(row[x]);
            if (alpha == 0) {
                ++x;
                continue;
            }
            if (alpha != 255) {
                runs.resize(before); // not a plain aliased stroke: drawn by the painter
                return false;
            }
            const int start = x;
            while (x < image.width() && qAlpha(row[x]) == 255)
                ++x;
            runs.push_back({origin.x() + start, origin.y() + y, x - start});
        }
    }
    return true;
}

} // namespace

SegmentRunsBatch::SegmentRunsBatch(const QPen& pen) : pen_(pen), lock_(Segments().mutex) {}

QRect SegmentRunsBatch::Reach(const QPoint& delta) const
{
    const int margin = SegmentMargin(pen_);
    return QRect(QPoint(0, 0), delta).normalized().adjusted(-margin, -margin, margin, margin);
}

std::optional<std::span<const StampRun>> SegmentRunsBatch::Runs(const QPoint& delta)
{
    if (std::abs(delta.x()) > kMaxSegmentSpan || std::abs(delta.y()) > kMaxSegmentSpan || pen_.width() > 255)
        return std::nullopt;
    // the runs are the same in every colour: the shape is the segment, the width, caps and joins
    const quint64 key = quint64(delta.x() + kMaxSegmentSpan) | quint64(delta.y() + kMaxSegmentSpan) << 10
                        | quint64(pen_.width()) << 20 | quint64(pen_.capStyle()) << 28
                        | quint64(pen_.joinStyle()) << 36;
    SegmentShapes& shapes = Segments();
    auto found = shapes.byShape.constFind(key);
    if (found == shapes.byShape.constEnd()) {
        if (shapes.byShape.size() >= kMaxSegmentShapes) {
            shapes.byShape.clear();
            shapes.runs.clear();
        }
        SegmentShapes::Place place;
        place.first = qint32(shapes.runs.size());
        if (StrokeSegment(delta, pen_, shapes.runs))
            place.count = qint32(shapes.runs.size()) - place.first;
        found = shapes.byShape.insert(key, place);
    }
    if (found->count < 0)
        return std::nullopt;
    return std::span<const StampRun>(shapes.runs.data() + found->first, std::size_t(found->count));
}

namespace {

constexpr int kMaxPolygonCorners = 8;
constexpr int kMaxPolygonSpan = 64;
constexpr qsizetype kMaxPolygonShapes = 20000;

// The shape: the corners from the first, what the pen strokes (not its
// colour), whether there is a fill, and the fill rule. A fixed size, as a
// fleet looks its triangles up by the thousand in every frame.
struct PolygonKey {
    std::array<qint8, 2 * (kMaxPolygonCorners - 1)> corners{};
    quint8 count = 0;
    qint8 penWidth = 0; // -1: no pen
    quint8 penShape = 0;
    quint8 fillAndRule = 0;
    bool operator==(const PolygonKey&) const = default;
    friend size_t qHash(const PolygonKey& k, size_t seed = 0) { return qHashBits(&k, sizeof k, seed); }
};
static_assert(std::has_unique_object_representations_v<PolygonKey>);

PolygonKey KeyOf(const QPoint* points, int count, const QPen& pen, const QBrush& brush, Qt::FillRule rule)
{
    PolygonKey key;
    key.count = quint8(count);
    key.penWidth = qint8(pen.style() == Qt::NoPen ? -1 : pen.width());
    key.penShape = quint8(int(pen.capStyle()) >> 4 | int(pen.joinStyle()) >> 6 << 2 | int(pen.isCosmetic()) << 5);
    key.fillAndRule = quint8((brush.style() == Qt::NoBrush ? 0 : 1) | int(rule) << 1);
    for (int i = 1; i < count; ++i) {
        key.corners[2 * (i - 1)] = qint8(points[i].x() - points[0].x());
        key.corners[2 * (i - 1) + 1] = qint8(points[i].y() - points[0].y());
    }
    return key;
}

struct PolygonShapes {
    std::mutex mutex;
    QHash<PolygonKey, std::shared_ptr<const PolygonRuns>> byShape;
};

PolygonShapes& Polygons()
{
    static PolygonShapes shapes;
    return shapes;
}

std::shared_ptr<const PolygonRuns> FillPolygon(const QPoint* points, int count, const QPen& pen, const QBrush& brush,
                                               Qt::FillRule rule)
{
    // the fill and the outline drawn in two marker colours, placed at whole
    // pixels: the painter's aliased figures are the same wherever they lie
    constexpr QRgb fillMark = 0xffff0000, outlineMark = 0xff0000ff;
    const int margin = (pen.style() == Qt::NoPen ? 0 : pen.width()) + 2;
    const QRect box = BoundsOf(points, count);
    QImage image(box.width() + 2 * margin, box.height() + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QPoint shift(margin - box.left(), margin - box.top());
    std::vector<QPoint> placed(points, points + count);
    for (QPoint& p : placed)
        p += shift;
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen marker = pen;
        if (pen.style() != Qt::NoPen)
            marker.setColor(QColor::fromRgba(outlineMark));
        p.setPen(marker);
        p.setBrush(brush.style() == Qt::NoBrush ? QBrush() : QBrush(QColor::fromRgba(fillMark)));
        p.drawPolygon(placed.data(), count, rule);
    }
    auto runs = std::make_shared<PolygonRuns>();
    const QPoint origin = -(points[0] + shift); // of the image's top-left, from the first point
    QRect reach;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            const QRgb colour = row[x];
            if (qAlpha(colour) == 0) {
                ++x;
                continue;
            }
            if (colour != fillMark && colour != outlineMark)
                return nullptr; // not a plain aliased figure: drawn by the painter
            const int start = x;
            while (x < image.width() && row[x] == colour)
                ++x;
            const StampRun run{origin.x() + start, origin.y() + y, x - start};
            (colour == fillMark ? runs->fill : runs->outline).push_back(run);
            reach |= QRect(run.dx, run.dy, run.length, 1);
        }
    }
    runs->reach = reach;
    return runs;
}

} // namespace

PolygonRunsBatch::PolygonRunsBatch(const QPen& pen, const QBrush& brush, Qt::FillRule rule)
    : pen_(pen), brush_(brush), rule_(rule), lock_(Polygons().mutex)
{
}

const PolygonRuns* PolygonRunsBatch::Runs(const QPoint* points, int count)
{
    if (!points || count < 2 || count > kMaxPolygonCorners)
        return nullptr;
    if ((pen_.style() != Qt::NoPen && (pen_.style() != Qt::SolidLine || pen_.color().alpha() != 255 || pen_.width() > 8))
        || (brush_.style() != Qt::NoBrush && (brush_.style() != Qt::SolidPattern || brush_.color().alpha() != 255)))
        return nullptr;
    const QRect box = BoundsOf(points, count);
    if (box.width() > kMaxPolygonSpan || box.height() > kMaxPolygonSpan)
        return nullptr;
    const PolygonKey key = KeyOf(points, count, pen_, brush_, rule_);
    PolygonShapes& shapes = Polygons();
    auto found = shapes.byShape.constFind(key);
    if (found == shapes.byShape.constEnd()) {
        if (shapes.byShape.size() >= kMaxPolygonShapes)
            shapes.byShape.clear();
        found = shapes.byShape.insert(key, FillPolygon(points, count, pen_, brush_, rule_));
    }
    return found->get();
}
