/*
 * Resamples a block of decimated chart pixels onto a rectangle of the layer. PlacedWindow gives
 * the decimated pixels that a target needs; a source holding them, with its first pixel as origin,
 * then goes to PlacedStretch or PlacedStretchInto. Both work from two tables of Tap, one for the
 * columns and one for the rows, found from absolute layer positions, so targets drawn side by side
 * meet without a seam. StretchPart blends across within two source rows and then down between the
 * results, in integer arithmetic. No state is kept between calls.
 */
#include "view/ChartPlacement.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Blends are weighed in 256ths.
constexpr int WeightOne = 256;

// The decimated coordinate whose pixel centre a layer pixel's centre falls on.
double DecimatedAt(int layer, double offset, double scale, int d)
{
    // The first half takes the layer pixel's centre and the last one turns a centre back into an
    // index. With offset 10, scale 0.5 and d 2, layer pixel 10 gives (0.5 / 0.5) / 2 - 0.5 = 0,
    // the exact centre of decimated pixel 0.
    return ((layer + 0.5 - offset) / scale) / d - 0.5;
}

// One axis of the blend: the two source pixels and the second one's weight.
struct Tap {
    int First, Second, Weight;
};

// One tap for each of count layer pixels starting at from. Subtracting origin makes the indices
// count within the source, which has size pixels along this axis.
std::vector<Tap> Taps(int from, int count, double offset, double scale, int d, int origin, int size)
{
    std::vector<Tap> taps(static_cast<std::size_t>(count));
    // Near its own resolution (a base grid's square pixels against a chart's
    // nearly square ones) a chart is sampled, not blended: blending would
    // soften every pixel for a stretch of a few tenths of a percent.
    const bool copied = std::fabs(scale * d - 1) < 0.01;
    for (int k = 0; k < count; ++k) {
        const double u = DecimatedAt(from + k, offset, scale, d) - origin;
        double whole = std::floor(copied ? u + 0.5 : u);
        int weight = copied ? 0 : static_cast<int>(std::lround((u - whole) * WeightOne));
        // A fraction of 0.999 times 256 rounds to 256. That is the next pixel at weight 0, and
        // moving it there keeps weights in 0 to 255 and lets Blend return early.
        if (weight == WeightOne) {
            whole += 1;
            weight = 0;
        }
        const double last = size - 1;
        // Clamped while still double, because converting a value outside the range of int is
        // undefined. Before the first pixel both indices become 0, so the edge pixel is repeated
        // whatever the weight.
        const int first = static_cast<int>(std::clamp(whole, 0.0, last));
        const int second = static_cast<int>(std::clamp(whole + 1, 0.0, last));
        taps[static_cast<std::size_t>(k)] = Tap{first, second, weight};
    }
    return taps;
}

// a and b blended, both as two 8-bit lanes in 16-bit fields
inline quint32 Lanes(quint32 a, quint32 b, int w)
{
    // The weights add up to 256, so a lane sums to at most 255 * 256 = 65280 and cannot carry into
    // its neighbour. A lane with 100 and 200 at weight 64 gives (100 * 192 + 200 * 64) >> 8 = 125.
    return ((a * static_cast<quint32>(WeightOne - w) + b * static_cast<quint32>(w)) >> 8) & 0x00FF00FFu;
}

inline QRgb Blend(QRgb a, QRgb b, int w)
{
    if (w == 0 || a == b)
        return a;
    // Red and blue share one call; alpha and green, shifted down into the same lanes, share the
    // other.
    return Lanes(a & 0x00FF00FFu, b & 0x00FF00FFu, w) | (Lanes((a >> 8) & 0x00FF00FFu, (b >> 8) & 0x00FF00FFu, w) << 8);
}

} // namespace

QRect PlacedWindow(const ChartPlacement& placement, const QRect& target, const QSize& decimatedExtent)
{
    // The negated comparisons refuse a NaN scale along with zero and negative ones.
    if (target.isEmpty() || !(placement.ScaleX > 0) || !(placement.ScaleY > 0) || placement.Decimation < 1
        || decimatedExtent.isEmpty())
        return QRect();
    const int d = placement.Decimation;
    // The lower neighbour of the first layer pixel and the upper neighbour of the last one bound
    // what Taps will read with a weight. A target one pixel wide at decimated position 3.4 needs
    // columns 3 and 4.
    const double x0 = std::floor(DecimatedAt(target.left(), placement.OffsetX, placement.ScaleX, d));
    const double x1 = std::floor(DecimatedAt(target.right(), placement.OffsetX, placement.ScaleX, d)) + 1;
    const double y0 = std::floor(DecimatedAt(target.top(), placement.OffsetY, placement.ScaleY, d));
    const double y1 = std::floor(DecimatedAt(target.bottom(), placement.OffsetY, placement.ScaleY, d)) + 1;
    const double lastX = decimatedExtent.width() - 1, lastY = decimatedExtent.height() - 1;
    // A target wholly past the chart still gets the edge column or row, which is the pixel that
    // Taps repeats there.
    const int left = static_cast<int>(std::clamp(x0, 0.0, lastX));
    const int right = static_cast<int>(std::clamp(x1, 0.0, lastX));
    const int top = static_cast<int>(std::clamp(y0, 0.0, lastY));
    const int bottom = static_cast<int>(std::clamp(y1, 0.0, lastY));
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

namespace {

// The pixels of part (in target coordinates) written into out, the target's
// first pixel at at.
void StretchPart(const QImage& pixels, const std::vector<Tap>& columns, const std::vector<Tap>& rows,
                 const QRect& part, QImage& out, const QPoint& at)
{
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const Tap& row = rows[static_cast<std::size_t>(y)];
        const auto* upper = reinterpret_cast<const QRgb*>(pixels.constScanLine(row.First));
        const auto* lower = reinterpret_cast<const QRgb*>(pixels.constScanLine(row.Second));
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(at.y() + y)) + at.x();
        for (int x = part.left(); x <= part.right(); ++x) {
            const Tap& c = columns[static_cast<std::size_t>(x)];
            const QRgb top = Blend(upper[c.First], upper[c.Second], c.Weight);
            const QRgb bottom = row.Weight == 0 ? top : Blend(lower[c.First], lower[c.Second], c.Weight);
            // The top byte of an RGB32 source carries no meaning, but an ARGB32 destination reads
            // it as alpha, so it is set to opaque.
            line[x] = Blend(top, bottom, row.Weight) | 0xFF000000u;
        }
    }
}

bool Placeable(const QImage& source, const ChartPlacement& placement, const QRect& target)
{
    return !source.isNull() && !target.isEmpty() && placement.Decimation >= 1 && placement.ScaleX > 0
           && placement.ScaleY > 0;
}

} // namespace

QImage PlacedStretch(const QImage& source, const QPoint& origin, const ChartPlacement& placement,
                     const QRect& target)
{
    if (!Placeable(source, placement, target))
        return QImage();
    QImage out(target.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    // The new image has the target's size, its first pixel and an accepted format, so the checks
    // in PlacedStretchInto hold.
    PlacedStretchInto(source, origin, placement, target, out, QRegion(target), target.topLeft());
    return out;
}

bool PlacedStretchInto(const QImage& source, const QPoint& origin, const ChartPlacement& placement,
                       const QRect& target, QImage& into, const QRegion& area, const QPoint& intoOrigin)
{
    if (!Placeable(source, placement, target))
        return false;
    // opaque pixels read the same in these formats
    const QImage::Format format = into.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32
        && format != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QPoint at = target.topLeft() - intoOrigin;
    // The whole target must lie in the image, even when area would clip off the part that sticks
    // out.
    if (!QRect(QPoint(0, 0), into.size()).contains(QRect(at, target.size())))
        return false;
    const QImage pixels = source.format() == QImage::Format_RGB32 ? source
                                                                   : source.convertToFormat(QImage::Format_RGB32);
    const int d = placement.Decimation;
    // The tables span the whole target however small area is, since StretchPart indexes them from
    // the target's first pixel.
    const std::vector<Tap> columns = Taps(target.left(), target.width(), placement.OffsetX, placement.ScaleX, d,
                                          origin.x(), pixels.width());
    const std::vector<Tap> rows = Taps(target.top(), target.height(), placement.OffsetY, placement.ScaleY, d,
                                       origin.y(), pixels.height());
    // The rectangles of a QRegion do not overlap, so no pixel is blended twice. An area that
    // misses the target writes nothing and still gives true.
    for (const QRect& part : area & target)
        StretchPart(pixels, columns, rows, part.translated(-target.topLeft()), into, at);
    return true;
}
