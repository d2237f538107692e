#pragma once
// Device-independent bitmaps held as one byte block, in the Windows layout:
// a 40-byte information header, the colour table (4-byte entries blue, green,
// red, 0) and the pixel rows bottom-up (the first row in memory is the bottom
// row of the picture), each padded to a multiple of 4 bytes. Chart decoders
// fill such blocks, callers patch header fields and append rows, and the
// blocks become QImages only to be drawn (Utilities::DibToBitmap).
//
// A null QByteArray stands for "no block". Colour tables handed in as QRgb
// arrays have the same bytes as the block's entries (blue, green, red,
// reserved) on the little-endian machines this runs on.
#include <QByteArray>
#include <QList>
#include <QRgb>
#include <bit>
#include <cstdint>

static_assert(std::endian::native == std::endian::little, "DIB blocks are little-endian byte images");

using DibBlock = QByteArray;
// A logical palette: the colours of a colour table, in table order.
using Palette = QList<QRgb>;

enum DibCompression : uint32_t {
    DibRgb = 0,
    DibRle8 = 1,
    DibRle4 = 2,
    DibBitFields = 3,
};

// The 40-byte information header, field for field.
struct BitmapInfoHeader {
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = DibRgb;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};
static_assert(sizeof(BitmapInfoHeader) == 40, "the header is 40 bytes with no padding");

constexpr int kDibHeaderSize = 40;

// Bytes of one pixel row, padded to 4 bytes (64-bit: widths come from files).
inline int64_t DibRowBytes(int64_t width, int bitCount)
{
    return ((width * bitCount + 31) / 32) * 4;
}

// The header at the start of a block; false when the block is shorter than one.
bool DibHeaderOf(const DibBlock& dib, BitmapInfoHeader& header);
// Overwrites the header at the start of a block (which must hold 40 bytes).
void SetDibHeader(DibBlock& dib, const BitmapInfoHeader& header);

// Entries in the colour table of a block: min(colours used or 2^bits, 2^bits),
// 0 above 8 bits per pixel.
int DibTableEntries(const BitmapInfoHeader& header);
// Offset of the first pixel row in a block: header, colour table and, for
// bit-field images, the three colour masks.
int64_t DibBitsOffset(const BitmapInfoHeader& header);
// Rows of the picture: |height| (a negative height means top-down rows).
inline int64_t DibRows(const BitmapInfoHeader& header)
{
    return header.height < 0 ? -int64_t(header.height) : int64_t(header.height);
}
// Bytes the pixel rows take (DibRows rows of DibRowBytes).
int64_t DibImageBytes(const BitmapInfoHeader& header);

// A new block of width x height at 1, 4, 8, 24 or 32 bits per pixel, all
// pixels 0. For 8 bits or fewer the colour table has `count` entries (at most
// 2^bits; 0 = 2^bits), taken from `colours` (which then holds at least that
// many entries) when given, else black; colours
// used and important say that many. Null for a size that is not positive or a
// bit count not listed.
DibBlock NewDib(int width, int height, int bitCount, const QRgb* colours = nullptr, int count = 0);
// NewDib for a decoder that writes every byte of the pixel rows, padding
// included: header and colour table as NewDib makes them, the pixels left as
// the allocator gives them (clearing megabytes only to overwrite them costs a
// pass over memory per tile).
DibBlock NewDibForOverwrite(int width, int height, int bitCount, const QRgb* colours = nullptr,
                            int count = 0);

// Sets the padding bytes after the last pixel of every row to 0.
void ClearDibPadding(DibBlock& dib);

// Start of the pixel row `rowFromTop` (0 = the top row of the picture), or
// null when the block does not hold that row.
uint8_t* DibRow(DibBlock& dib, int rowFromTop);
const uint8_t* DibRow(const DibBlock& dib, int rowFromTop);

// The colour table as a palette (alpha opaque).
Palette DibColours(const DibBlock& dib);
