/*
 * Writes one tall uncompressed BMP from bands, so the whole picture need not be in memory. Begin
 * writes the headers and the first band, Append adds the pixel rows of each further band, and
 * Finish patches the sizes and commits. Rows are stored bottom-up, so the lowest band comes first.
 * The QSaveFile puts the file at its path only on commit, and a failed Append or Finish abandons
 * the whole output.
 */
#include "view/BandedBmpFile.h"

#include <QtEndian>

#include "geo/Utilities.h"

namespace {

constexpr int kFileHeaderBytes = 14;
constexpr qint64 kFileSizeOffset = 2;
// The info header follows the 14-byte file header, which puts the height at byte 22 and the image
// size at byte 34.
constexpr qint64 kHeightOffset = kFileHeaderBytes + 8;
constexpr qint64 kImageSizeOffset = kFileHeaderBytes + 20;

bool IsPlainBottomUp(const BitmapInfoHeader& h)
{
    return h.size == kDibHeaderSize && h.compression == DibRgb && h.height > 0 && h.width > 0;
}

bool WriteU32At(QSaveFile& file, qint64 offset, uint32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    return file.seek(offset) && file.write(bytes, 4) == 4;
}

} // namespace

BandedBmpFile::BandedBmpFile(const QString& path) : File_(path) {}

BandedBmpFile::~BandedBmpFile()
{
    Abort();
}

DibBlock BandedBmpFile::BottomRows(const DibBlock& dib, int rows)
{
    BitmapInfoHeader h;
    if (!DibHeaderOf(dib, h) || !IsPlainBottomUp(h) || rows <= 0 || rows > h.height)
        return {};
    const int64_t bits = DibBitsOffset(h);
    const int64_t bytes = DibRowBytes(h.width, h.bitCount) * rows;
    if (bits + DibImageBytes(h) > dib.size())
        return {};
    // The bottom rows come first in memory, so the front of the block is enough: 30 rows of 400
    // bytes keep everything before the pixels plus 12000 bytes.
    DibBlock out = dib.left(bits + bytes);
    h.height = rows;
    h.sizeImage = static_cast<uint32_t>(bytes);
    SetDibHeader(out, h);
    return out;
}

bool BandedBmpFile::Begin(const DibBlock& band, int height)
{
    BitmapInfoHeader h;
    // A second Begin while a file is open is refused without disturbing that file.
    if (Open_ || !DibHeaderOf(band, h) || !IsPlainBottomUp(h) || height < h.height)
        return false;
    const int64_t bits = DibBitsOffset(h);
    RowBytes_ = DibRowBytes(h.width, h.bitCount);
    if (bits + DibImageBytes(h) > band.size())
        return false;
    // BMP size fields have 32 bits, so a picture too large for them is refused before the file is
    // opened.
    if (kFileHeaderBytes + bits + RowBytes_ * height > UINT32_MAX)
        return false;
    if (!File_.open(QIODevice::WriteOnly))
        return false;
    Open_ = true;
    BmpFileHeader fileHeader;
    fileHeader.offBits = static_cast<uint32_t>(kFileHeaderBytes + bits);
    const Utilities u;
    if (!u.WriteBmpFileHeader(File_, fileHeader)
        || File_.write(band.constData(), bits + DibImageBytes(h)) != bits + DibImageBytes(h)) {
        Abort();
        return false;
    }
    Header_ = h;
    Height_ = height;
    RowsWritten_ = h.height;
    return true;
}

bool BandedBmpFile::Append(const DibBlock& band)
{
    BitmapInfoHeader h;
    // Bands must match the first in width and depth and may not exceed the announced height: with
    // 900 of 1000 rows written, a band of 200 aborts the file.
    if (!Open_ || !DibHeaderOf(band, h) || !IsPlainBottomUp(h) || h.width != Header_.width
        || h.bitCount != Header_.bitCount || RowsWritten_ + h.height > Height_) {
        Abort();
        return false;
    }
    const int64_t bits = DibBitsOffset(h);
    const int64_t bytes = RowBytes_ * h.height;
    if (bits + bytes > band.size() || File_.write(band.constData() + bits, bytes) != bytes) {
        Abort();
        return false;
    }
    RowsWritten_ += h.height;
    return true;
}

bool BandedBmpFile::Finish()
{
    if (!Open_ || RowsWritten_ != Height_) {
        Abort();
        return false;
    }
    // The end is read before the seeks below move the position. The header still holds the first
    // band's height until it is patched.
    const qint64 end = File_.pos();
    // The image size is left 0, which uncompressed pictures allow: readers
    // take it from width, height and depth.
    char height[4];
    qToLittleEndian(static_cast<int32_t>(Height_), height);
    if (!WriteU32At(File_, kFileSizeOffset, static_cast<uint32_t>(end)) || !File_.seek(kHeightOffset)
        || File_.write(height, 4) != 4 || !WriteU32At(File_, kImageSizeOffset, 0)) {
        Abort();
        return false;
    }
    // Cleared before the commit, so the destructor's Abort does not cancel a finished file.
    Open_ = false;
    return File_.commit();
}

void BandedBmpFile::Abort()
{
    if (Open_)
        File_.cancelWriting();
    Open_ = false;
}
