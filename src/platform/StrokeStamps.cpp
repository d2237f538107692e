#include "platform/StrokeStamps.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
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
