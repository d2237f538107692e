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
    IndexCache(const QRgb* colours, int count) : colours_(colours), count_(count) {}
    int IndexOf(QRgb c)
    {
        c &= 0x00FFFFFF;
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
        bool used = false;
    };
    const QRgb* colours_;
    int count_;
    std::array<Slot, Slots> slots_{};
};

} // namespace

QImage RotateLayer(double angle, const QImage& layer, int width, int height, const QRgb* palette, int count)
{
    if (layer.isNull() || width <= 0 || height <= 0)
        return QImage();
    const QImage source = layer.convertToFormat(QImage::Format_RGB32);
    // the 8-bit picture's colour table: the palette (at most 256 colours),
    // else the system's colours, the rest black
    std::vector<QRgb> colours;
    if (palette && count > 0)
        colours.assign(palette, palette + std::min(count, 256));
    else
        colours.assign(std::begin(bitmapkernels::DefaultColours), std::end(bitmapkernels::DefaultColours));
    std::array<QRgb, 256> shown{};
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const QRgb entry = k < colours.size() ? colours[k] : qRgb(0, 0, 0);
        const QRgb pulled = palette && count > 0 ? palette[NearestColour(entry, palette, count)] : entry;
        shown[k] = qRgb(qRed(pulled), qGreen(pulled), qBlue(pulled));
    }
    QImage turned(width, height, QImage::Format_RGB32);
    if (turned.isNull())
        return QImage();
    IndexCache indices(colours.data(), static_cast<int>(colours.size()));
    const int sw = source.width(), sh = source.height();
    const auto stride = source.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    const auto* pixels = reinterpret_cast<const QRgb*>(source.constBits());
    QRgb* row = nullptr;
    bitmapkernels::WalkRotation(
        angle, sw, sh, width, height, [&](int j) { row = reinterpret_cast<QRgb*>(turned.scanLine(j)); },
        [&](int i, bool inside, int x, int y) {
            row[i] = shown[static_cast<std::size_t>(inside ? indices.IndexOf(pixels[y * stride + x]) : 0)];
        });
    return turned;
}
