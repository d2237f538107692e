/*
 * Rotates a chart layer and draws it in the colours of a table of at most 256 entries. RotateLayer
 * does both at once, finding the table index of a source pixel as the walk lands on it. IndexLayer
 * finds the indices of the whole layer beforehand, and TurnIndexedLayer then only reads them,
 * which pays when one layer is turned repeatedly. Both ways take their table from TableColours and
 * the drawn colours from ShownColours, so an index stands for the same colour in either.
 */
#include "view/LayerRotation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

#include "geo/BitmapKernels.h"

namespace {

using bitmapkernels::NearestColour;

// Each layer colour's index in the 8-bit picture, remembered: a layer holds
// few colours, and a repaint meets each of them a million times.
class IndexCache {
public:
    // Keeps the pointer, not a copy: the colours must outlive the cache, as the local vectors in
    // RotateLayer and IndexLayer do.
    IndexCache(const QRgb* colours, int count) : colours_(colours), count_(count) {}
    int IndexOf(QRgb c)
    {
        c &= 0x00FFFFFF;
        // The top twelve bits of the 32-bit product choose one of the 4096 slots. Two colours that
        // share a slot push each other out, which costs another search but gives no wrong index,
        // since the stored colour is compared.
        Slot& slot = slots_[(c * 2654435761u) >> 20 & (Slots - 1)];
        if (!slot.used || slot.colour != c) {
            slot.used = true;
            slot.colour = c;
            slot.index = NearestColour(c, colours_, count_);
        }
        return slot.index;
    }

private:
    static constexpr std::size_t Slots = 4096;
    struct Slot {
        QRgb colour = 0;
        int index = 0;
        // Black is 0 once masked, just like an empty slot's colour, so emptiness needs its own
        // flag.
        bool used = false;
    };
    const QRgb* colours_;
    int count_;
    std::array<Slot, Slots> slots_{};
};

// The 8-bit picture's colour table: the palette (at most 256 colours), else
// the system's colours; and the colour each of its 256 entries is drawn in,
// pulled onto the palette, the rest black.
std::vector<QRgb> TableColours(const QRgb* palette, int count)
{
    if (palette && count > 0)
        return std::vector<QRgb>(palette, palette + std::min(count, 256));
    return std::vector<QRgb>(std::begin(bitmapkernels::DefaultColours), std::end(bitmapkernels::DefaultColours));
}

std::array<QRgb, 256> ShownColours(const std::vector<QRgb>& colours, const QRgb* palette, int count)
{
    std::array<QRgb, 256> shown{};
    for (std::size_t k = 0; k < shown.size(); ++k) {
        // With a 20-colour palette, entries 20 to 255 start as black and then take the palette
        // colour nearest to black; without a palette they stay black.
        const QRgb entry = k < colours.size() ? colours[k] : qRgb(0, 0, 0);
        const QRgb pulled = palette && count > 0 ? palette[NearestColour(entry, palette, count)] : entry;
        shown[k] = qRgb(qRed(pulled), qGreen(pulled), qBlue(pulled));
    }
    return shown;
}

// Turns a sw x sh source into the picture; index(x, y) gives the index of a
// source pixel inside it; outside, the first colour shows.
template <class Index>
void TurnInto(double angle, int sw, int sh, const std::array<QRgb, 256>& shown, QImage& turned, Index&& index)
{
    // The row callback must set this before the pixel callback writes through it. Index is called
    // only for points inside the source, so it needs no bounds test of its own.
    QRgb* row = nullptr;
    bitmapkernels::WalkRotation(
        angle, sw, sh, turned.width(), turned.height(),
        [&](int j) { row = reinterpret_cast<QRgb*>(turned.scanLine(j)); },
        [&](int i, bool inside, int x, int y) { row[i] = shown[static_cast<std::size_t>(inside ? index(x, y) : 0)]; });
}

} // namespace

QImage RotateLayer(double angle, const QImage& layer, int width, int height, const QRgb* palette, int count)
{
    if (layer.isNull() || width <= 0 || height <= 0)
        return QImage();
    const QImage source = layer.convertToFormat(QImage::Format_RGB32);
    const std::vector<QRgb> colours = TableColours(palette, count);
    const std::array<QRgb, 256> shown = ShownColours(colours, palette, count);
    QImage turned(width, height, QImage::Format_RGB32);
    if (turned.isNull())
        return QImage();
    IndexCache indices(colours.data(), static_cast<int>(colours.size()));
    // Rows are stepped by the bytes they really take, counted in pixels, not by the image's width.
    const auto stride = source.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const auto* pixels = reinterpret_cast<const QRgb*>(source.constBits());
    TurnInto(angle, source.width(), source.height(), shown, turned,
             [&](int x, int y) { return indices.IndexOf(pixels[y * stride + x]); });
    return turned;
}

IndexedLayer IndexLayer(const QImage& layer, const QRgb* palette, int count)
{
    IndexedLayer indexed;
    if (layer.isNull())
        return indexed;
    const QImage source = layer.convertToFormat(QImage::Format_RGB32);
    const std::vector<QRgb> colours = TableColours(palette, count);
    indexed.Shown = ShownColours(colours, palette, count);
    indexed.Width = source.width();
    indexed.Height = source.height();
    indexed.Indices.resize(static_cast<std::size_t>(indexed.Width) * static_cast<std::size_t>(indexed.Height));
    IndexCache indices(colours.data(), static_cast<int>(colours.size()));
    std::uint8_t* out = indexed.Indices.data();
    for (int y = 0; y < indexed.Height; ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        // runs of one colour are the rule on a chart
        QRgb last = ~pixels[0];
        // The inverse of the first pixel cannot equal it, so x = 0 looks its index up and this 0
        // is not used. A row of 5 red and 3 blue pixels asks the cache twice.
        std::uint8_t index = 0;
        for (int x = 0; x < indexed.Width; ++x) {
            if (pixels[x] != last) {
                last = pixels[x];
                index = static_cast<std::uint8_t>(indices.IndexOf(last));
            }
            *out++ = index;
        }
    }
    return indexed;
}

bool TurnIndexedLayer(double angle, const IndexedLayer& layer, const QRect& window, int width,
                      int height, QImage& into)
{
    // QRect's right and bottom are the last pixels inside: in a layer 100 wide, a window at left
    // 40 with width 60 has right 99 and passes. A layer without pixels has Width 0 and fails here,
    // so empty Indices are not read below.
    if (width <= 0 || height <= 0 || window.width() <= 0 || window.height() <= 0 || window.left() < 0
        || window.top() < 0 || window.right() >= layer.Width || window.bottom() >= layer.Height)
        return false;
    // Writing to an image that shares its pixels would make Qt copy them first, only for the copy
    // to be drawn over.
    if (into.width() != width || into.height() != height || into.format() != QImage::Format_RGB32
        || !into.isDetached())
        into = QImage(width, height, QImage::Format_RGB32);
    if (into.isNull())
        return false;
    const std::uint8_t* first =
        layer.Indices.data() + static_cast<std::size_t>(window.top()) * static_cast<std::size_t>(layer.Width)
        + static_cast<std::size_t>(window.left());
    const auto stride = static_cast<std::ptrdiff_t>(layer.Width);
    // outside the window the first colour shows; inside, each pixel's index
    // lies a fixed distance from its row's start, the same for every row
    const QRgb outside = layer.Shown[0];
    std::vector<std::ptrdiff_t> distance;
    bitmapkernels::WalkRotationRuns(
        angle, window.width(), window.height(), width, height,
        [&](int j, int x, int y, int begin, int end, const bitmapkernels::RowSteps& steps) {
            // Filled on the first call and reused for later rows. With stride 100, a step of X 2
            // and Y 1 lies 102 indices on; steps to the left or up can make it negative, so it
            // must stay signed.
            if (distance.empty()) {
                distance.resize(steps.X.size());
                for (std::size_t i = 0; i < distance.size(); ++i)
                    distance[i] = steps.Y[i] * stride + steps.X[i];
            }
            auto* row = reinterpret_cast<QRgb*>(into.scanLine(j));
            std::fill(row, row + begin, outside);
            const std::ptrdiff_t start = y * stride + x;
            for (int i = begin; i < end; ++i)
                row[i] = layer.Shown[first[start + distance[static_cast<std::size_t>(i)]]];
            std::fill(row + end, row + width, outside);
        });
    return true;
}
