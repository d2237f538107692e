/*
 * Builds, reads and patches bitmap blocks whose layout is worked out afresh from the header bytes
 * at their front on every call. Header fields give the number of table entries, the table gives
 * the offset of the pixels, and width and bit count give the row stride; finding a row and
 * clearing padding both rest on that chain. Patching a header field therefore moves where later
 * calls look for the rows. Because a header may claim more than the block holds, row and table
 * reads are checked against the block's real size.
 */
#include "platform/DibBlock.h"

#include <algorithm>
#include <cstring>
#include <new>

// The bytes are copied out rather than cast to the struct, so the block needs no particular
// alignment. On false, header keeps what it held.
bool DibHeaderOf(const DibBlock& dib, BitmapInfoHeader& header)
{
    if (dib.size() < kDibHeaderSize)
        return false;
    std::memcpy(&header, dib.constData(), kDibHeaderSize);
    return true;
}

void SetDibHeader(DibBlock& dib, const BitmapInfoHeader& header)
{
    // A block too short for a header is left as it is, without a report.
    if (dib.size() < kDibHeaderSize)
        return;
    std::memcpy(dib.data(), &header, kDibHeaderSize);
}

int DibTableEntries(const BitmapInfoHeader& header)
{
    // At 8 bits, clrUsed 16 gives 16 entries, while 300 and 0 both give 256. A header of size 12
    // is taken to have a full table whatever clrUsed says.
    if (header.bitCount > 8)
        return 0;
    const uint32_t full = 1u << header.bitCount; // a bit count of 0 gives 1
    if (header.size != 12 && header.clrUsed != 0)
        return static_cast<int>(std::min(header.clrUsed, full));
    return static_cast<int>(full);
}

int64_t DibBitsOffset(const BitmapInfoHeader& header)
{
    // An 8-bit image with a full table starts at 40 + 256 * 4 = 1064, a 32-bit bit-field image at
    // 40 + 12 = 52.
    int64_t offset = kDibHeaderSize + int64_t(DibTableEntries(header)) * 4;
    if (header.compression == DibBitFields && (header.bitCount == 16 || header.bitCount == 32))
        offset += 12;
    return offset;
}

int64_t DibImageBytes(const BitmapInfoHeader& header)
{
    return DibRows(header) * DibRowBytes(header.width, header.bitCount);
}

namespace {

DibBlock MakeDib(int width, int height, int bitCount, const QRgb* colours, int count, bool clearPixels)
{
    if (width <= 0 || height <= 0)
        return DibBlock();
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return DibBlock();
    BitmapInfoHeader header;
    header.width = width;
    header.height = height;
    header.bitCount = static_cast<uint16_t>(bitCount);
    // Multiplied in 64 bits so that a huge size is caught below instead of wrapping. A 24-bit row
    // of 5 pixels takes 120 bits, padded to 16 bytes.
    const int64_t image = DibRowBytes(width, bitCount) * height;
    if (image > UINT32_MAX)
        return DibBlock();
    header.sizeImage = static_cast<uint32_t>(image);
    int entries = 0;
    if (bitCount <= 8) {
        const int full = 1 << bitCount;
        entries = count > 0 ? std::min(count, full) : full;
        header.clrUsed = header.clrImportant = static_cast<uint32_t>(entries);
    }
    DibBlock dib;
    const int64_t prefix = kDibHeaderSize + int64_t(entries) * 4;
    try {
        if (clearPixels)
            dib = DibBlock(prefix + image, '\0');
        else
            dib = DibBlock(prefix + image, Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        // Running out of memory looks to the caller just like a refused size: a null block.
        return DibBlock();
    }
    // The header and table are cleared even when the pixels are not, so entries without a given
    // colour come out black.
    if (!clearPixels)
        std::memset(dib.data(), 0, static_cast<size_t>(prefix));
    SetDibHeader(dib, header);
    if (colours && entries > 0) {
        uint8_t* table = reinterpret_cast<uint8_t*>(dib.data()) + kDibHeaderSize;
        const int given = std::min(count, entries);
        for (int i = 0; i < given; ++i) {
            table[4 * i] = static_cast<uint8_t>(qBlue(colours[i]));
            table[4 * i + 1] = static_cast<uint8_t>(qGreen(colours[i]));
            table[4 * i + 2] = static_cast<uint8_t>(qRed(colours[i]));
            table[4 * i + 3] = 0;
        }
    }
    return dib;
}

} // namespace

DibBlock NewDib(int width, int height, int bitCount, const QRgb* colours, int count)
{
    return MakeDib(width, height, bitCount, colours, count, true);
}

DibBlock NewDibForOverwrite(int width, int height, int bitCount, const QRgb* colours, int count)
{
    return MakeDib(width, height, bitCount, colours, count, false);
}

void ClearDibPadding(DibBlock& dib)
{
    BitmapInfoHeader header;
    // Run-length data has no rows of fixed length, so only uncompressed blocks are touched.
    if (!DibHeaderOf(dib, header) || header.width <= 0 || header.compression != DibRgb)
        return;
    const int64_t stride = DibRowBytes(header.width, header.bitCount);
    // Rounded up to whole bytes: 5 pixels at 1 bit use 1 byte of a 4-byte row, so 3 bytes are
    // cleared and the spare bits of the first stay.
    const int64_t used = (int64_t(header.width) * header.bitCount + 7) / 8;
    // Also catches a bit count of 0, whose stride of 0 would be a divisor below.
    if (used >= stride)
        return;
    const int64_t offset = DibBitsOffset(header);
    // Limited to the rows really present; a block that ends before its pixels gives zero or less
    // and the loop does not run.
    const int64_t rows = std::min<int64_t>(DibRows(header), (dib.size() - offset) / stride);
    auto* bits = reinterpret_cast<uint8_t*>(dib.data()) + offset;
    for (int64_t r = 0; r < rows; ++r)
        std::memset(bits + r * stride + used, 0, static_cast<size_t>(stride - used));
}

namespace {

// Byte offset of a picture row within the block, or -1 when the header is unusable, the row is
// outside the picture or the block ends before the row does. Both forms of DibRow rest on it.
int64_t RowOffset(const DibBlock& dib, int rowFromTop)
{
    BitmapInfoHeader header;
    if (!DibHeaderOf(dib, header) || header.width <= 0 || header.height == 0)
        return -1;
    // With height 3 the top row is memory row 2; with height -3 it is memory row 0.
    const int64_t rows = DibRows(header);
    if (rowFromTop < 0 || rowFromTop >= rows)
        return -1;
    const int64_t stride = DibRowBytes(header.width, header.bitCount);
    // bottom-up unless the height is negative
    const int64_t memoryRow = header.height > 0 ? rows - 1 - rowFromTop : rowFromTop;
    const int64_t offset = DibBitsOffset(header) + memoryRow * stride;
    if (offset + stride > dib.size())
        return -1;
    return offset;
}

} // namespace

// data() detaches a block that shares its bytes with a copy, so writing through the pointer leaves
// the copy alone. The pointer lasts until the block is resized or reassigned.
uint8_t* DibRow(DibBlock& dib, int rowFromTop)
{
    const int64_t offset = RowOffset(dib, rowFromTop);
    return offset < 0 ? nullptr : reinterpret_cast<uint8_t*>(dib.data()) + offset;
}

const uint8_t* DibRow(const DibBlock& dib, int rowFromTop)
{
    const int64_t offset = RowOffset(dib, rowFromTop);
    return offset < 0 ? nullptr : reinterpret_cast<const uint8_t*>(dib.constData()) + offset;
}

Palette DibColours(const DibBlock& dib)
{
    BitmapInfoHeader header;
    if (!DibHeaderOf(dib, header))
        return Palette();
    const int entries = DibTableEntries(header);
    // A block cut off inside its table yields just the entries that are there in full.
    const int present = static_cast<int>(std::min<int64_t>(entries, (dib.size() - kDibHeaderSize) / 4));
    Palette colours;
    colours.reserve(present);
    const auto* table = reinterpret_cast<const uint8_t*>(dib.constData()) + kDibHeaderSize;
    for (int i = 0; i < present; ++i)
        colours.append(qRgb(table[4 * i + 2], table[4 * i + 1], table[4 * i]));
    return colours;
}
