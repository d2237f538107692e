/*
 * Sorts the pixels into a histogram of coarse colour cells and cuts that cube into boxes, one
 * output colour per box. A first count of distinct colours ends the work early when there is
 * nothing to reduce. Otherwise a single box around the occupied cells is split repeatedly, and two
 * tables, cell to box and box to mean colour, recolour the pixels in a second pass. Choosing and
 * splitting a box both rely on Shrink having tightened its bounds.
 */
#include "charts/MedianCut.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace {

constexpr int Bits = 6;
constexpr int Side = 1 << Bits;
constexpr int Cells = Side * Side * Side;

// Keeps the top 6 bits of each channel and packs them with the first channel highest: the bytes
// 255, 128, 4 become 63, 32, 1 and so cell 63 * 4096 + 32 * 64 + 1 = 260097. Histogram::At must
// pack the same way.
int CellOf(const std::uint8_t* p)
{
    return ((p[0] >> (8 - Bits)) << (2 * Bits)) | ((p[1] >> (8 - Bits)) << Bits)
        | (p[2] >> (8 - Bits));
}

struct Box {
    std::array<int, 3> lo, hi; // inclusive cell bounds per channel
    std::uint64_t count = 0;
};

struct Histogram {
    std::vector<std::uint32_t> count = std::vector<std::uint32_t>(Cells, 0);
    // Sums of the full 8-bit values, so a box's mean is not limited to the 6-bit steps of the
    // cells.
    std::vector<std::uint64_t> sum = std::vector<std::uint64_t>(Cells * 3, 0);

    std::uint64_t At(int r, int g, int b) const { return count[(r << (2 * Bits)) | (g << Bits) | b]; }
};

template <typename F>
void ForEachCell(const Box& box, F f)
{
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b)
                f(r, g, b);
}

// Narrows the box to its occupied cells and counts its pixels.
void Shrink(Box& box, const Histogram& h)
{
    // The bounds start inside out, so the first occupied cell sets both ends. A box without pixels
    // keeps its old bounds and gets count 0.
    std::array<int, 3> lo{Side, Side, Side}, hi{-1, -1, -1};
    std::uint64_t count = 0;
    ForEachCell(box, [&](int r, int g, int b) {
        const std::uint64_t n = h.At(r, g, b);
        if (!n)
            return;
        count += n;
        const int c[3] = {r, g, b};
        for (int k = 0; k < 3; ++k) {
            lo[k] = std::min(lo[k], c[k]);
            hi[k] = std::max(hi[k], c[k]);
        }
    });
    box.count = count;
    if (count) {
        box.lo = lo;
        box.hi = hi;
    }
}

int LongestSide(const Box& box)
{
    // On a tie the earlier channel wins, because the comparison is strict.
    int axis = 0;
    for (int k = 1; k < 3; ++k)
        if (box.hi[k] - box.lo[k] > box.hi[axis] - box.lo[axis])
            axis = k;
    return axis;
}

// Cuts the box at the median of its pixels along its longest side; both
// halves keep pixels.
void Split(Box& box, Box& other, const Histogram& h)
{
    // Needs a shrunk box at least two cells long on this axis. Its first and last planes then hold
    // pixels, which is why neither half can come out empty.
    const int axis = LongestSide(box);
    std::vector<std::uint64_t> plane(static_cast<std::size_t>(box.hi[axis] - box.lo[axis] + 1), 0);
    ForEachCell(box, [&](int r, int g, int b) {
        const int c[3] = {r, g, b};
        plane[static_cast<std::size_t>(c[axis] - box.lo[axis])] += h.At(r, g, b);
    });
    std::uint64_t seen = 0;
    int cut = box.lo[axis];
    // Stops before the last plane, which is left to the other half. Planes of 5, 20 and 15 pixels
    // are cut after the second, since 2 * 25 >= 40.
    for (std::size_t i = 0; i + 1 < plane.size(); ++i) {
        seen += plane[i];
        cut = box.lo[axis] + static_cast<int>(i);
        if (2 * seen >= box.count)
            break;
    }
    other = box;
    box.hi[axis] = cut;
    other.lo[axis] = cut + 1;
    Shrink(box, h);
    Shrink(other, h);
}

int DistinctColoursUpTo(const RgbImage& image, std::size_t limit)
{
    std::unordered_set<std::uint32_t> seen;
    const std::uint8_t* p = image.Pixels.data();
    for (std::size_t i = 0, n = image.PixelCount(); i < n; ++i, p += 3) {
        seen.insert((std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]);
        // One colour past the limit already answers the caller, so a large image need not be read
        // to its end.
        if (seen.size() > limit)
            break;
    }
    return static_cast<int>(seen.size());
}

} // namespace

int ReduceColoursMedianCut(RgbImage& image, int maxColours)
{
    maxColours = std::clamp(maxColours, 1, 256);
    const int distinct = DistinctColoursUpTo(image, static_cast<std::size_t>(maxColours));
    if (distinct <= maxColours)
        return distinct;

    Histogram h;
    std::uint8_t* p = image.Pixels.data();
    const std::size_t n = image.PixelCount();
    for (std::size_t i = 0; i < n; ++i, p += 3) {
        const int cell = CellOf(p);
        ++h.count[static_cast<std::size_t>(cell)];
        for (int k = 0; k < 3; ++k)
            h.sum[static_cast<std::size_t>(cell) * 3 + static_cast<std::size_t>(k)] += p[k];
    }
    std::vector<Box> boxes(1);
    boxes[0].lo = {0, 0, 0};
    boxes[0].hi = {Side - 1, Side - 1, Side - 1};
    Shrink(boxes[0], h);
    while (static_cast<int>(boxes.size()) < maxColours) {
        // The box whose pixels spread most: pixel count times its longest side.
        int best = -1;
        double bestScore = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            const int side = b.hi[LongestSide(b)] - b.lo[LongestSide(b)];
            const double score = static_cast<double>(b.count) * side;
            if (side > 0 && score > bestScore) {
                bestScore = score;
                best = static_cast<int>(i);
            }
        }
        // Boxes of one cell cannot be cut, so the palette may end up smaller than maxColours.
        if (best < 0)
            break;
        Box other;
        Split(boxes[static_cast<std::size_t>(best)], other, h);
        boxes.push_back(other);
    }

    std::vector<std::uint8_t> boxOfCell(Cells, 0);
    std::vector<std::array<std::uint8_t, 3>> palette(boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        std::uint64_t sum[3] = {0, 0, 0};
        ForEachCell(boxes[i], [&](int r, int g, int b) {
            const std::size_t cell = static_cast<std::size_t>((r << (2 * Bits)) | (g << Bits) | b);
            // The index fits a byte because maxColours was clamped to 256.
            boxOfCell[cell] = static_cast<std::uint8_t>(i);
            for (int k = 0; k < 3; ++k)
                sum[k] += h.sum[cell * 3 + static_cast<std::size_t>(k)];
        });
        // Half the count is added to round to nearest: a sum of 10 over 4 pixels gives (10 + 2) /
        // 4 = 3.
        for (int k = 0; k < 3; ++k)
            palette[i][static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(
                boxes[i].count ? (sum[k] + boxes[i].count / 2) / boxes[i].count : 0);
    }
    p = image.Pixels.data();
    for (std::size_t i = 0; i < n; ++i, p += 3) {
        const auto& c = palette[boxOfCell[static_cast<std::size_t>(CellOf(p))]];
        p[0] = c[0];
        p[1] = c[1];
        p[2] = c[2];
    }
    // Each box holds pixels, so each palette entry is in use and counting the palette counts the
    // image's colours.
    std::unordered_set<std::uint32_t> used;
    for (const auto& c : palette)
        used.insert((std::uint32_t(c[0]) << 16) | (std::uint32_t(c[1]) << 8) | c[2]);
    return static_cast<int>(used.size());
}
