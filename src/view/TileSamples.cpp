/*
 * Turns decimated samples of 8-bit chart tiles into the pixels a shrunk view shows.
 * SamplingForDecimation tells which pixels of each block are wanted; pictures decoded at those
 * offsets go through WeaveSamples, which interlaces them into one picture, and ShrinkByTwo then
 * blends that picture's pixels two by two into RGB32 where there are two samples each way. The
 * functions share no state, and both picture functions check headers and byte counts before they
 * read a row.
 */
#include "view/TileSamples.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

// An odd block has one middle pixel: d = 5 gives First 2, Count 1. In an even one the middle lies
// between two: d = 4 gives First 1, Count 2, that is pixels 1 and 2 of 0 to 3.
TileSampling SamplingForDecimation(int d)
{
    // A d below 1 counts as 1, so Count is never 0.
    if (d < 3)
        return TileSampling{0, d < 1 ? 1 : d};
    if (d % 2 == 1)
        return TileSampling{(d - 1) / 2, 1};
    return TileSampling{d / 2 - 1, 2};
}

namespace {

// The 4 bytes of x each in the low byte of a 16-bit lane.
inline uint64_t SpreadBytes(uint32_t x)
{
    // Two shift-and-mask steps: 0x44332211 becomes 0x0000443300002211, then 0x0044003300220011.
    uint64_t v = x;
    v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
    return (v | (v << 8)) & 0x00FF00FF00FF00FFull;
}

// out gets left[0], right[0], left[1], right[1], ...: a woven row of two
// samples per step, eight bytes at a time where the byte order allows it.
void InterleaveTwo(const uint8_t* left, const uint8_t* right, int width, uint8_t* out)
{
    int i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        for (; i + 4 <= width; i += 4) {
            uint32_t l, r;
            std::memcpy(&l, left + i, 4);
            std::memcpy(&r, right + i, 4);
            // The right samples go into the odd bytes. In little-endian memory the lowest byte
            // comes first, which gives left[0], right[0], left[1] and so on; the loop below does
            // the last width % 4 pairs, or all of them on other machines.
            const uint64_t both = SpreadBytes(l) | (SpreadBytes(r) << 8);
            std::memcpy(out + 2 * i, &both, 8);
        }
    }
    for (; i < width; ++i) {
        out[2 * i] = left[i];
        out[2 * i + 1] = right[i];
    }
}

} // namespace

DibBlock WeaveSamples(const QList<DibBlock>& parts, int count)
{
    // With count at least 1 this also makes sure that parts[0] exists.
    if (count < 1 || parts.size() != qsizetype(count) * count)
        return DibBlock();
    BitmapInfoHeader first;
    if (!DibHeaderOf(parts[0], first) || first.bitCount != 8 || first.compression != DibRgb || first.width <= 0
        || first.height <= 0)
        return DibBlock();
    const int width = first.width, height = first.height;
    // Every part is checked against the first before anything is allocated, as the loops below
    // read width x height pixels from each without further tests.
    for (const DibBlock& part : parts) {
        BitmapInfoHeader h;
        if (!DibHeaderOf(part, h) || h.bitCount != 8 || h.compression != DibRgb || h.width != width
            || h.height != height || part.size() < DibBitsOffset(h) + DibImageBytes(h))
            return DibBlock();
    }
    if (count == 1)
        return parts[0];
    if (int64_t(width) * count > INT32_MAX || int64_t(height) * count > INT32_MAX)
        return DibBlock();
    const ::Palette colours = DibColours(parts[0]);
    // every pixel is written below, the row padding cleared
    DibBlock woven = NewDibForOverwrite(width * count, height * count, 8, colours.constData(),
                                        static_cast<int>(colours.size()));
    if (woven.isNull())
        return woven;
    BitmapInfoHeader header;
    DibHeaderOf(woven, header);
    header.clrImportant = first.clrImportant;
    SetDibHeader(woven, header);
    ClearDibPadding(woven);
    for (int j = 0; j < height; ++j) {
        // With count 2, pixel (3, 5) of parts[1] (k = 0, m = 1) lands in column 3 * 2 + 1 = 7 of
        // row 5 * 2 + 0 = 10.
        for (int k = 0; k < count; ++k) {
            uint8_t* out = DibRow(woven, j * count + k);
            if (count == 2) {
                InterleaveTwo(DibRow(parts[k * 2], j), DibRow(parts[k * 2 + 1], j), width, out);
                continue;
            }
            for (int m = 0; m < count; ++m) {
                const uint8_t* in = DibRow(parts[k * count + m], j);
                for (int i = 0; i < width; ++i)
                    out[i * count + m] = in[i];
            }
        }
    }
    return woven;
}

namespace {

// The halftone stretch by 2 weights the two pixels of each pair 129 and 127
// (of 256), columns after rows, each step truncated.
constexpr uint32_t kNear = 129, kFar = 127;

// The order of the arguments matters: 0 then 255 gives 255 * 127 >> 8 = 126, but 255 then 0 gives
// 128. Equal colours come back unchanged, the weights adding up to 256.
inline QRgb Blend(QRgb first, QRgb second)
{
    // Red and blue share one multiplication: a channel's sum is at most 255 * 256, which fits in
    // 16 bits, so blue does not carry into red and red does not leave the word.
    const uint32_t rb = (((first & 0xFF00FFu) * kNear + (second & 0xFF00FFu) * kFar) >> 8) & 0xFF00FFu;
    const uint32_t g = (((first & 0xFF00u) * kNear + (second & 0xFF00u) * kFar) >> 8) & 0xFF00u;
    return rb | g;
}

} // namespace

bool ShrinkByTwo(const DibBlock& dib, const QRect& source, QImage& out)
{
    BitmapInfoHeader h;
    if (!DibHeaderOf(dib, h) || h.bitCount != 8 || h.compression != DibRgb || h.width <= 0 || h.height == 0)
        return false;
    if (source.isEmpty() || source.width() % 2 != 0 || source.height() % 2 != 0
        || !QRect(0, 0, h.width, static_cast<int>(DibRows(h))).contains(source)
        || dib.size() < DibBitsOffset(h) + DibImageBytes(h))
        return false;
    const int width = source.width() / 2, height = source.height() / 2;
    // The picture only grows, so one buffer can serve tiles of several sizes; pixels outside width
    // x height are not written here.
    if (out.format() != QImage::Format_RGB32 || out.width() < width || out.height() < height) {
        out = QImage(std::max(width, out.width()), std::max(height, out.height()), QImage::Format_RGB32);
        if (out.isNull())
            return false;
    }
    const ::Palette table = DibColours(dib);
    // Indexes past the end of the colour table show black. The top byte is masked off so that it
    // cannot make equal colours look distinct below.
    QRgb lookup[256];
    for (int i = 0; i < 256; ++i)
        lookup[i] = i < table.size() ? table[i] & 0xFFFFFFu : 0u;
    // A chart uses few colours: each pair of them one above the other is
    // blended once into a table, unless the table would take more blends
    // than the pixels shown.
    uint8_t id[256];
    QRgb distinct[256];
    int count = 0;
    for (int i = 0; i < 256; ++i) {
        int k = 0;
        while (k < count && distinct[k] != lookup[i])
            ++k;
        if (k == count)
            distinct[count++] = lookup[i];
        id[i] = static_cast<uint8_t>(k);
    }
    std::vector<QRgb> pairs;
    // 16 colours need 256 blends, far fewer than the 65536 pixels of a 256 x 256 result; 256
    // colours would need 65536, so there each pixel is blended directly.
    if (int64_t(count) * count < int64_t(width) * height) {
        pairs.resize(size_t(count) * count);
        for (int a = 0; a < count; ++a)
            for (int b = 0; b < count; ++b)
                pairs[size_t(a) * count + b] = Blend(distinct[a], distinct[b]);
    }
    for (int y = 0; y < height; ++y) {
        const uint8_t* top = DibRow(dib, source.top() + 2 * y) + source.left();
        const uint8_t* bottom = DibRow(dib, source.top() + 2 * y + 1) + source.left();
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        if (!pairs.empty()) {
            const QRgb* blended = pairs.data();
            for (int x = 0; x < width; ++x) {
                // Top and bottom are blended first, then left and right, with the top colour as
                // the table's row. The direct loop below keeps the same order, since truncation at
                // each step would otherwise change the pixels.
                const QRgb left = blended[id[top[2 * x]] * count + id[bottom[2 * x]]];
                const QRgb right = blended[id[top[2 * x + 1]] * count + id[bottom[2 * x + 1]]];
                row[x] = 0xFF000000u | Blend(left, right);
            }
            continue;
        }
        for (int x = 0; x < width; ++x) {
            const QRgb left = Blend(lookup[top[2 * x]], lookup[bottom[2 * x]]);
            const QRgb right = Blend(lookup[top[2 * x + 1]], lookup[bottom[2 * x + 1]]);
            row[x] = 0xFF000000u | Blend(left, right);
        }
    }
    return true;
}
