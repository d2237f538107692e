// Bitmaps and palettes of Utilities: DIB blocks to and from bitmaps, BMP files,
// rotation of 8-bit images and nearest-colour mapping of colour tables.
#include "geo/Utilities.h"
#include "geo/Sailings.h"
#include "geo/BitmapKernels.h"
#include "platform/Log.h"
#include "platform/UserFiles.h"

#include <QFile>
#include <QIODevice>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

using bitmapkernels::NearestColour;

namespace {

// Both headers are handled by byte count, not by struct size, since a compiler may pad a struct
// that mixes 16-bit and 32-bit fields. The core header size doubles as the tag that tells 3-byte
// colour tables from 4-byte ones.
constexpr int kFileHeaderSize = 14;
constexpr int kCoreHeaderSize = 12;
// A run-length file may claim a huge picture from a few bytes; its decoded
// pixels are allowed this much at most.
constexpr int64_t kMaxDecodedBytes = int64_t(64) * 1024 * 1024;

// A short read counts as failure just like a device error, which gives -1. The file position may
// have moved by then, so a caller that wants to try another layout has to seek back itself.
bool ReadExactly(QIODevice& file, void* into, qint64 bytes)
{
    return file.read(static_cast<char*>(into), bytes) == bytes;
}

// The reason a file is refused goes to the log together with the file.
void Refuse(QString* why, const QString& reason)
{
    // The first reason given stays, and a null pointer means that no reason is wanted.
    if (why && why->isEmpty())
        *why = reason;
}


// Shift and width of a bit-field mask, to bring its value to 0..255.
struct MaskField {
    // For mask 0x7C00 the lowest set bit is bit 10 and five bits follow, so shift is 10 and bits
    // is 5. With the 16-bit white 0x7FFF, Value takes 31 out of the field and returns 31 << 3 =
    // 248.
    int shift = 0;
    int bits = 0;
    explicit MaskField(uint32_t mask)
    {
        // Without this exit a zero mask would keep the next loop running for ever, as it waits for
        // a set bit. Such a channel has no bits, and Value gives 0 for it.
        if (mask == 0)
            return;
        while (!(mask & 1u)) {
            mask >>= 1;
            ++shift;
        }
        while (mask & 1u) {
            mask >>= 1;
            ++bits;
        }
    }
    int Value(uint32_t pixel) const
    {
        if (bits == 0)
            return 0;
        // Shifting a 32-bit value by 32 is undefined in C++, so a full-width field gets its mask
        // as a constant.
        const uint32_t v = (pixel >> shift) & ((bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1));
        // a short field takes the high bits of the byte, as the system's own
        // drawing does (5-bit white is 248)
        if (bits >= 8)
            return static_cast<int>(v >> (bits - 8));
        return static_cast<int>(v << (8 - bits));
    }
};

// Decodes run-length pixels (8 or 4 bits) into zeroed bottom-up rows. Runs,
// deltas and absolute blocks that leave the picture are cut at its edges.
void DecodeRle(const uint8_t* data, int64_t size, int bits, int width, int height, uint8_t* pixels,
               int64_t stride)
{
    // x and y are the pen, with y counted from the bottom row, and i is the read position. They
    // are 64 bits wide because runs and deltas may carry the pen far past the picture before put
    // drops the pixels.
    int64_t x = 0, y = 0, i = 0;
    // The single place where pixels are stored, and so where clipping happens. At 4 bits an even
    // px goes to the high half of its byte and an odd one to the low half; the other half is kept,
    // because the neighbouring pixel may already be there.
    auto put = [&](int64_t px, int64_t py, uint8_t value) {
        if (px < 0 || px >= width || py < 0 || py >= height)
            return;
        uint8_t* row = pixels + py * stride;
        if (bits == 8) {
            row[px] = value;
        } else if (px & 1) {
            row[px / 2] = static_cast<uint8_t>((row[px / 2] & 0xF0) | (value & 0x0F));
        } else {
            row[px / 2] = static_cast<uint8_t>((row[px / 2] & 0x0F) | (value << 4));
        }
    };
    // Codes come in pairs of bytes, so a lone last byte is ignored. Once y reaches the height no
    // later code could touch the picture, as y never decreases.
    while (i + 1 < size && y < height) {
        const int count = data[i];
        const int code = data[i + 1];
        i += 2;
        if (count > 0) {
            // A 4-bit run alternates the two halves of its code, starting with the high one: count
            // 5 and code 0x12 give 1, 2, 1, 2, 1. The choice follows k, the place in the run,
            // while the half-byte written follows x, so a run may begin at an odd column.
            for (int k = 0; k < count; ++k, ++x)
                put(x, y, bits == 8 ? static_cast<uint8_t>(code)
                                    : static_cast<uint8_t>((k & 1) ? (code & 0x0F) : (code >> 4)));
            continue;
        }
        if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of picture
            // Rows that were not reached keep the zeros the caller put there, which is colour
            // index 0.
            break;
        } else if (code == 2) { // delta
            if (i + 1 >= size)
                break;
            // The delta moves the pen right and up by unsigned bytes. The pixels jumped over are
            // not written and stay at index 0.
            x += data[i];
            y += data[i + 1];
            i += 2;
        } else { // absolute block of `code` pixels, padded to 16 bits
            // Two pixels share a byte at 4 bits, rounded up: 5 pixels take 3 bytes. A block whose
            // bytes run past the end of the data is dropped whole and ends the decoding.
            const int64_t bytes = bits == 8 ? code : (code + 1) / 2;
            if (i + bytes > size)
                break;
            for (int k = 0; k < code; ++k, ++x) {
                const uint8_t b = data[i + (bits == 8 ? k : k / 2)];
                put(x, y, bits == 8 ? b : static_cast<uint8_t>((k & 1) ? (b & 0x0F) : (b >> 4)));
            }
            // The pad byte is skipped here, so that the next pair of codes starts at an even
            // distance: a block of 3 bytes advances i by 4.
            i += bytes + (bytes & 1);
        }
    }
}

} // namespace

// ---------------------------------------------------------------- colour tables

int Utilities::DibNumColors(const BitmapInfoHeader& header) const
{
    return DibTableEntries(header);
}

// Gives bytes, not entries. A full 256-colour table takes 768 bytes behind a core header and 1024
// behind the longer one.
int Utilities::PaletteSize(const BitmapInfoHeader& header) const
{
    return DibNumColors(header) * (header.size == kCoreHeaderSize ? 3 : 4);
}

Palette Utilities::CreateDibPalette(const QRgb* table, int count) const
{
    Palette palette;
    if (!table || count <= 0)
        return palette;
    palette.reserve(count);
    // Rebuilding each colour with qRgb makes it opaque, whatever the top byte of the table entry
    // held.
    for (int i = 0; i < count; ++i)
        palette.append(qRgb(qRed(table[i]), qGreen(table[i]), qBlue(table[i])));
    return palette;
}

// Besides returning the colours this writes the count of table entries back into the block's
// header, which is why dib is not const. Core-header blocks give an empty palette and stay
// unchanged.
Palette Utilities::DibPalette(DibBlock& dib) const
{
    BitmapInfoHeader header;
    if (!DibHeaderOf(dib, header) || header.size == kCoreHeaderSize)
        return Palette();
    header.clrUsed = static_cast<uint32_t>(DibNumColors(header));
    SetDibHeader(dib, header);
    return DibColours(dib);
}

// Fills in the two fields a header may leave at zero, in the caller's copy; the block keeps its
// own values. Values that are already set are passed on without being compared with the
// dimensions.
bool Utilities::DibInfo(const DibBlock& dib, BitmapInfoHeader& header) const
{
    if (!DibHeaderOf(dib, header))
        return false;
    if (header.sizeImage == 0) {
        // Computed in 64 bits and compared before the cast, since sizeImage holds 32 bits and a
        // larger product would wrap to a small, plausible number.
        const int64_t bytes = DibImageBytes(header);
        if (bytes > UINT32_MAX)
            return false;
        header.sizeImage = static_cast<uint32_t>(bytes);
    }
    if (header.clrUsed == 0)
        header.clrUsed = static_cast<uint32_t>(DibNumColors(header));
    return true;
}

// Replaces table colours in place and leaves the pixel indices alone, so the picture changes
// colour without being rewritten. Without colours to map to, the block stays as it is and the
// result is still true.
bool Utilities::MapPaletteToNearest(DibBlock& dib, const QRgb* colours, int count) const
{
    BitmapInfoHeader header;
    if (!DibHeaderOf(dib, header) || !colours || count <= 0)
        return true;
    // The block may hold fewer bytes than the header's colour count needs, so the smaller number
    // bounds the loop. For example, 100 bytes after the header allow 25 entries even if 256 are
    // announced.
    const int64_t table = std::min<int64_t>(DibNumColors(header), (dib.size() - kDibHeaderSize) / 4);
    // colours important 0 means "all of them"; more than the table never walks past it
    const int64_t entries = header.clrImportant == 0 ? table : std::min<int64_t>(header.clrImportant, table);
    auto* t = reinterpret_cast<uint8_t*>(dib.data()) + kDibHeaderSize;
    for (int64_t i = 0; i < entries; ++i) {
        // Table entries are stored blue, green, red and a reserved byte, hence offset 2 for red.
        // The same order is used when writing back.
        const QRgb c = qRgb(t[4 * i + 2], t[4 * i + 1], t[4 * i]);
        const QRgb n = colours[NearestColour(c, colours, count)];
        t[4 * i] = static_cast<uint8_t>(qBlue(n));
        t[4 * i + 1] = static_cast<uint8_t>(qGreen(n));
        t[4 * i + 2] = static_cast<uint8_t>(qRed(n));
        t[4 * i + 3] = 0;
    }
    return true;
}

// ---------------------------------------------------------------- bitmaps

namespace {

// The header of a DIB a bitmap can be made of, its bits checked to lie inside
// the block; false for anything else.
bool ConvertibleDib(const DibBlock& dib, BitmapInfoHeader& h)
{
    // The core header is refused because its shorter size and 3-byte table do not fit the layout
    // used below. A negative height passes, as it just means top-down rows.
    if (!DibHeaderOf(dib, h) || h.size != kDibHeaderSize || h.width <= 0 || h.height == 0)
        return false;
    const int bits = h.bitCount;
    const bool fields = h.compression == DibBitFields && (bits == 16 || bits == 32);
    if (h.compression != DibRgb && !fields)
        return false;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return false;
    // Tested last, after the depth is known to be one of the six handled. ConvertDibArea reads
    // rows without checks of its own and depends on this.
    return DibBitsOffset(h) + DibImageBytes(h) <= dib.size();
}

// Writes the DIB's pixels inside area (top-down rows, already clipped to the
// DIB) into the same pixels of image, an RGB32 image of the DIB's size.
void ConvertDibArea(const DibBlock& dib, const BitmapInfoHeader& h, QImage& image, const QRect& area)
{
    const int bits = h.bitCount;
    const bool fields = h.compression == DibBitFields && (bits == 16 || bits == 32);
    const Palette table = DibColours(dib);
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F}; // 16 bits without fields: 5-5-5
    if (bits == 32)
        masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
    if (fields) {
        // The three masks are the 12 bytes just ahead of the pixels, in the order red, green,
        // blue. Counting back from the pixel offset finds them without knowing what precedes them.
        const auto* m = reinterpret_cast<const uint8_t*>(dib.constData()) + DibBitsOffset(h) - 12;
        for (int i = 0; i < 3; ++i)
            masks[i] = qFromLittleEndian<uint32_t>(m + 4 * i);
    }
    const MaskField red(masks[0]), green(masks[1]), blue(masks[2]);
    // every index a pixel can hold, those past the table black
    QRgb lookup[256];
    for (int i = 0; i < 256; ++i)
        lookup[i] = i < table.size() ? table[i] : qRgb(0, 0, 0);

    // QRect::right() is the last column inside the rectangle, so one is added for the half-open
    // loops below; bottom() is inclusive too, hence the <= for y.
    const int x0 = area.left(), x1 = area.right() + 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uint8_t* row = DibRow(dib, y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        switch (bits) {
        // The leftmost pixel is the top bit of its byte. Column 10 lies in byte 10 >> 3 = 1, at
        // bit 7 - (10 & 7) = 5.
        case 1:
            for (int x = x0; x < x1; ++x)
                out[x] = lookup[(row[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        // Even columns use the high half of the byte and odd ones the low half, the same packing
        // that DecodeRle and BitmapToDib write.
        case 4:
            for (int x = x0; x < x1; ++x)
                out[x] = lookup[(x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4)];
            break;
        case 8:
            for (int x = x0; x < x1; ++x)
                out[x] = lookup[row[x]];
            break;
        case 16:
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = qFromLittleEndian<uint16_t>(row + 2 * x);
                out[x] = qRgb(red.Value(p), green.Value(p), blue.Value(p));
            }
            break;
        case 24:
            for (int x = x0; x < x1; ++x)
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            break;
        case 32:
            for (int x = x0; x < x1; ++x) {
                const uint32_t p = qFromLittleEndian<uint32_t>(row + 4 * x);
                out[x] = qRgb(red.Value(p), green.Value(p), blue.Value(p));
            }
            break;
        }
    }
}

} // namespace

QImage Utilities::DibToBitmapWithPalette(const DibBlock& dib, Palette* palette) const
{
    BitmapInfoHeader h;
    if (!ConvertibleDib(dib, h))
        return QImage();
    // The palette is an output if it comes in empty; one that already has colours is left alone.
    // In neither case does it affect the image, which takes its colours from the block's own
    // table.
    if (palette && palette->isEmpty())
        *palette = DibColours(dib);
    // the rows are bounded by the size check above
    QImage image(h.width, static_cast<int>(DibRows(h)), QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    ConvertDibArea(dib, h, image, image.rect());
    return image;
}

// Converts part of a DIB into a bitmap the caller keeps between calls, so a large picture can be
// turned over piece by piece. False means that the block cannot be converted or the bitmap could
// not be allocated.
bool Utilities::DibAreaToBitmap(const DibBlock& dib, QImage& bitmap, const QRect& area) const
{
    BitmapInfoHeader h;
    if (!ConvertibleDib(dib, h))
        return false;
    const QSize size(h.width, static_cast<int>(DibRows(h)));
    // A bitmap of the right size and format is drawn into as it stands, which keeps areas
    // converted earlier. A different one is replaced, and what it held is lost.
    if (bitmap.size() != size || bitmap.format() != QImage::Format_RGB32) {
        bitmap = QImage(size, QImage::Format_RGB32);
        if (bitmap.isNull())
            return false;
    }
    // Meets the precondition of ConvertDibArea, which indexes rows and columns unchecked. An area
    // wholly outside the picture converts nothing and still counts as success.
    const QRect inside = area & bitmap.rect();
    if (!inside.isEmpty())
        ConvertDibArea(dib, h, bitmap, inside);
    return true;
}

QImage Utilities::DibToBitmap(const DibBlock& dib, Palette* palette) const
{
    return DibToBitmapWithPalette(dib, palette);
}

// Mind the order of arguments: height comes first here, while NewDib takes width first. The table
// must hold 256 colours, the count passed on with it.
QImage Utilities::CreatePaletteBitmap(int height, int width, const QRgb* table) const
{
    const DibBlock dib = NewDib(width, height, 8, table, 256);
    if (dib.isNull())
        return QImage();
    return DibToBitmap(dib, nullptr);
}

// Above 8 bits the colours are copied directly; up to 8 bits each pixel becomes the index of its
// nearest palette colour. A null block means a null bitmap, a compression other than DibRgb, or a
// failure of NewDib.
DibBlock Utilities::BitmapToDib(const QImage& bitmap, uint32_t compression, int bitCount,
                                const Palette* palette) const
{
    if (bitmap.isNull() || compression != DibRgb)
        return DibBlock();
    if (bitCount == 0)
        bitCount = 32;
    // One known format lets the loops below read each scan line as QRgb values, whatever depth or
    // channel order the bitmap came with.
    const QImage source = bitmap.convertToFormat(QImage::Format_RGB32);
    const int width = source.width(), height = source.height();
    if (bitCount > 8) {
        DibBlock dib = NewDib(width, height, bitCount);
        if (dib.isNull())
            return dib;
        for (int y = 0; y < height; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
            uint8_t* row = DibRow(dib, y);
            for (int x = 0; x < width; ++x) {
                // Bytes per pixel are 3 at 24 bits and 4 at 32. At 32 bits the fourth byte is not
                // written here.
                uint8_t* p = row + x * (bitCount / 8);
                p[0] = static_cast<uint8_t>(qBlue(in[x]));
                p[1] = static_cast<uint8_t>(qGreen(in[x]));
                p[2] = static_cast<uint8_t>(qRed(in[x]));
            }
        }
        return dib;
    }
    // The depth limits the indices that fit: 16 colours at 4 bits, so a longer palette is cut to
    // its first 16.
    const int full = 1 << bitCount;
    Palette colours = palette && !palette->isEmpty() ? *palette
                                                      : Palette(std::begin(bitmapkernels::DefaultColours), std::end(bitmapkernels::DefaultColours));
    if (colours.size() > full)
        colours.resize(full);
    // the header announces the whole table; entries past the palette stay black
    Palette table = colours;
    // The padding goes into table but not into colours, the list searched below. Otherwise a dark
    // pixel could be matched to a padding entry that the caller's palette does not have.
    table.resize(full, qRgb(0, 0, 0));
    DibBlock dib = NewDib(width, height, bitCount, table.constData(), full);
    if (dib.isNull())
        return dib;
    // Neighbouring pixels often share a colour, so the last search result is reused. An index of
    // -1 marks that there is none yet; without it a black first pixel would equal the initial
    // lastColour and skip its search.
    QRgb lastColour = 0;
    int lastIndex = -1;
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        uint8_t* row = DibRow(dib, y);
        for (int x = 0; x < width; ++x) {
            // Format_RGB32 carries 0xFF in the top byte; masking it leaves the plain colour for
            // the comparison.
            const QRgb c = in[x] & 0xFFFFFF;
            if (lastIndex < 0 || c != lastColour) {
                lastColour = c;
                lastIndex = NearestColour(c, colours.constData(), static_cast<int>(colours.size()));
            }
            if (bitCount == 8)
                row[x] = static_cast<uint8_t>(lastIndex);
            else if (bitCount == 4)
                row[x >> 1] = static_cast<uint8_t>(row[x >> 1] | ((x & 1) ? lastIndex : lastIndex << 4));
            else
                row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (lastIndex << (7 - (x & 7))));
        }
    }
    return dib;
}

// ---------------------------------------------------------------- BMP files

bool Utilities::WriteBmpFileHeader(QIODevice& file, const BmpFileHeader& header) const
{
    // The fields are laid out by hand at their file offsets, little-endian on any host: the 32-bit
    // size starts at offset 2, which an aligned struct would not allow.
    uint8_t bytes[kFileHeaderSize];
    qToLittleEndian<uint16_t>(header.type, bytes);
    qToLittleEndian<uint32_t>(header.size, bytes + 2);
    qToLittleEndian<uint16_t>(header.reserved1, bytes + 6);
    qToLittleEndian<uint16_t>(header.reserved2, bytes + 8);
    qToLittleEndian<uint32_t>(header.offBits, bytes + 10);
    return file.write(reinterpret_cast<const char*>(bytes), 2) == 2
           && file.write(reinterpret_cast<const char*>(bytes) + 2, 12) == 12;
}

// Reads 14 bytes without judging the type; the caller compares it. start is set even on failure
// and is the origin that offBits counts from, which matters when the BMP does not begin at
// position 0 of the device.
bool Utilities::ReadBmpFileHeader(QIODevice& file, BmpFileHeader& header, qint64& start) const
{
    start = file.pos();
    uint8_t bytes[kFileHeaderSize];
    if (!ReadExactly(file, bytes, 2) || !ReadExactly(file, bytes + 2, 12))
        return false;
    header.type = qFromLittleEndian<uint16_t>(bytes);
    header.size = qFromLittleEndian<uint32_t>(bytes + 2);
    header.reserved1 = qFromLittleEndian<uint16_t>(bytes + 6);
    header.reserved2 = qFromLittleEndian<uint16_t>(bytes + 8);
    header.offBits = qFromLittleEndian<uint32_t>(bytes + 10);
    return true;
}

namespace {

// ReadDibHeader with the reason of a refusal.
DibBlock ReadHeader(const Utilities& u, QIODevice& file, QString* why)
{
    BmpFileHeader fileHeader;
    qint64 start = 0;
    const qint64 here = file.pos();
    // 0x4D42 is the letters BM read as a little-endian number. Both a short read and another type
    // lead to the attempt without a file header.
    bool withFileHeader = u.ReadBmpFileHeader(file, fileHeader, start) && fileHeader.type == 0x4D42;
    if (!withFileHeader) {
        // a DIB without file header: its information header starts here
        fileHeader.offBits = 0;
        start = here;
        // The probe above has consumed up to 14 bytes, so the position is restored before the
        // information header is read. The comma in the return records the reason and then yields a
        // null block, a form used for the refusals below as well.
        if (!file.seek(here))
            return Refuse(why, QStringLiteral("posição")), DibBlock();
    }

    // the header's own size says which kind follows
    uint8_t raw[kDibHeaderSize] = {};
    if (!ReadExactly(file, raw, 4))
        return Refuse(why, QStringLiteral("arquivo curto")), DibBlock();
    const uint32_t headerSize = qFromLittleEndian<uint32_t>(raw);
    BitmapInfoHeader h;
    if (headerSize == kCoreHeaderSize) {
        if (!ReadExactly(file, raw + 4, kCoreHeaderSize - 4))
            return Refuse(why, QStringLiteral("arquivo curto")), DibBlock();
        h.size = kCoreHeaderSize; // until the colour table is read
        h.width = qFromLittleEndian<uint16_t>(raw + 4);
        h.height = qFromLittleEndian<uint16_t>(raw + 6);
        h.planes = qFromLittleEndian<uint16_t>(raw + 8);
        h.bitCount = qFromLittleEndian<uint16_t>(raw + 10);
    } else if (headerSize == kDibHeaderSize) {
        if (!ReadExactly(file, raw + 4, kDibHeaderSize - 4))
            return Refuse(why, QStringLiteral("arquivo curto")), DibBlock();
        std::memcpy(&h, raw, kDibHeaderSize);
    } else {
        return Refuse(why, QStringLiteral("cabeçalho de %1 bytes").arg(headerSize)), DibBlock();
    }

    const int bits = h.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Refuse(why, QStringLiteral("%1 bits por pixel").arg(bits)), DibBlock();
    // INT32_MIN is refused because its positive counterpart does not fit in 32 bits, and a
    // negative height has to be turned into a row count later.
    if (h.width <= 0 || h.height == 0 || h.height == INT32_MIN)
        return Refuse(why, QStringLiteral("dimensões %1 x %2").arg(h.width).arg(h.height)), DibBlock();
    const bool rle = (h.compression == DibRle8 && bits == 8) || (h.compression == DibRle4 && bits == 4);
    const bool fields = h.compression == DibBitFields && (bits == 16 || bits == 32);
    if (h.compression != DibRgb && !rle && !fields)
        return Refuse(why, QStringLiteral("compressão %1 com %2 bits").arg(h.compression).arg(bits)),
               DibBlock();
    if (rle && h.height < 0)
        return Refuse(why, QStringLiteral("compressão de cima para baixo")), DibBlock();

    // Noted now, because h.size is changed to the longer header's size below while the table still
    // has to be read in its 3-byte form.
    const bool core = h.size == kCoreHeaderSize;
    const qint64 headerEnd = file.pos();
    const int entries = u.DibNumColors(h); // colours used bounded by 2^bits
    // For uncompressed pixels the stored size is replaced by the one computed from the dimensions.
    // For run-length data the file's own value is kept, since ReadPixels uses it as the packed
    // length.
    if (!core && h.compression == DibRgb)
        h.sizeImage = static_cast<uint32_t>(std::min<int64_t>(DibImageBytes(h), UINT32_MAX));
    h.clrUsed = static_cast<uint32_t>(entries);
    h.clrImportant = std::min<uint32_t>(h.clrImportant, static_cast<uint32_t>(entries));
    if (core) {
        h.size = kDibHeaderSize;
        h.sizeImage = static_cast<uint32_t>(std::min<int64_t>(DibImageBytes(h), UINT32_MAX));
    }

    const int extra = fields ? 12 : 0;
    // The block ends where the pixels will begin: header, 4-byte entries and, for bit fields, 12
    // bytes of masks. ReadPixels takes its size as the offset of the pixels.
    DibBlock dib(kDibHeaderSize + entries * 4 + extra, '\0');
    SetDibHeader(dib, h);
    auto* table = reinterpret_cast<uint8_t*>(dib.data()) + kDibHeaderSize;
    if (core) {
        // 3-byte entries, widened to 4 from the last to the first
        if (!ReadExactly(file, table, int64_t(entries) * 3))
            return Refuse(why, QStringLiteral("tabela de cores curta")), DibBlock();
        // Going backwards keeps the packed entries ahead of the writes. Entry 1 moves from bytes
        // 3..5 to 4..6 before entry 0 clears byte 3; going forwards, that clearing would destroy
        // the blue of entry 1.
        for (int i = entries - 1; i >= 0; --i) {
            table[4 * i + 3] = 0;
            table[4 * i + 2] = table[3 * i + 2];
            table[4 * i + 1] = table[3 * i + 1];
            table[4 * i] = table[3 * i];
        }
    } else if (entries > 0) {
        if (!ReadExactly(file, table, int64_t(entries) * 4))
            return Refuse(why, QStringLiteral("tabela de cores curta")), DibBlock();
        for (int i = 0; i < entries; ++i)
            table[4 * i + 3] = 0;
    } else if (fields) {
        if (!ReadExactly(file, table, 12))
            return Refuse(why, QStringLiteral("máscaras curtas")), DibBlock();
    }

    // An offset of 0 leaves the file right after the table or masks, where the pixels then start.
    // Otherwise they may not begin before the end of the information header: with a BMP at
    // position 0 and the 40-byte header, 54 is the lowest offset accepted.
    if (withFileHeader && fileHeader.offBits != 0) {
        const qint64 pixels = start + qint64(fileHeader.offBits);
        if (pixels < headerEnd || pixels > file.size())
            return Refuse(why, QStringLiteral("posição dos pixels %1").arg(fileHeader.offBits)), DibBlock();
        if (!file.seek(pixels))
            return Refuse(why, QStringLiteral("posição dos pixels")), DibBlock();
    }
    return dib;
}

void LogRefusal(const QString& file, const QString& why)
{
    WriteLog("BMP recusado %s: %s", qUtf8Printable(file), qUtf8Printable(why));
}

} // namespace

// Returns the block without pixels and leaves the file at the first pixel byte. The log line
// carries an empty name, as a device does not tell which file it is.
DibBlock Utilities::ReadDibHeader(QIODevice& file) const
{
    QString why;
    DibBlock dib = ReadHeader(*this, file, &why);
    if (dib.isNull())
        LogRefusal(QString(), why);
    return dib;
}

namespace {

// Shared by ReadDib and ReadDibFile. Whatever the file held, the block that comes back is
// uncompressed and bottom-up, with header fields that agree with its pixels.
DibBlock ReadPixels(const Utilities& u, QIODevice& file, QString* why)
{
    DibBlock dib = ReadHeader(u, file, why);
    if (dib.isNull())
        return dib;
    BitmapInfoHeader h;
    DibHeaderOf(dib, h);
    const int64_t rows = DibRows(h);
    const int64_t stride = DibRowBytes(h.width, h.bitCount);
    const int64_t image = rows * stride;
    // Counted from the current position, which ReadHeader left at the pixels.
    const int64_t present = std::max<int64_t>(0, file.size() - file.pos());
    const int64_t tableEnd = dib.size();

    if (h.compression == DibRle8 || h.compression == DibRle4) {
        // The packed length says little about the decoded size, so the file's length cannot serve
        // as a bound as it does for uncompressed pixels. The limit is tested before memory is
        // taken.
        if (image > kMaxDecodedBytes)
            return Refuse(why, QStringLiteral("imagem grande demais")), DibBlock();
        const int64_t packed = (h.sizeImage != 0) ? std::min<int64_t>(h.sizeImage, present) : present;
        const QByteArray data = file.read(packed);
        try {
            dib.resize(tableEnd + image);
        } catch (const std::bad_alloc&) {
            return Refuse(why, QStringLiteral("sem memória")), DibBlock();
        }
        // resize leaves the added bytes undefined, and DecodeRle writes just the pixels it is told
        // about.
        std::memset(dib.data() + tableEnd, 0, image);
        DecodeRle(reinterpret_cast<const uint8_t*>(data.constData()), data.size(), h.bitCount, h.width,
                  static_cast<int>(rows), reinterpret_cast<uint8_t*>(dib.data()) + tableEnd, stride);
        h.compression = DibRgb;
        h.sizeImage = static_cast<uint32_t>(image);
        SetDibHeader(dib, h);
        return dib;
    }

    // uncompressed: the size comes from the dimensions, never from the
    // header's image size, and must be present in the file
    if (image > present)
        return Refuse(why, QStringLiteral("pixels faltando (%1 de %2 bytes)").arg(present).arg(image)),
               DibBlock();
    if (image > UINT32_MAX)
        return Refuse(why, QStringLiteral("imagem grande demais")), DibBlock();
    try {
        dib.resize(tableEnd + image);
    } catch (const std::bad_alloc&) {
        return Refuse(why, QStringLiteral("sem memória")), DibBlock();
    }
    if (!ReadExactly(file, dib.data() + tableEnd, image))
        return Refuse(why, QStringLiteral("leitura")), DibBlock();
    if (h.height < 0) {
        // top-down file: rows turned into the bottom-up order of every block
        std::vector<char> swap(static_cast<size_t>(stride));
        char* base = dib.data() + tableEnd;
        // Rows are exchanged in pairs from both ends through one spare row. With 5 rows, 0 swaps
        // with 4 and 1 with 3, and the middle one stays put.
        for (int64_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
            std::memcpy(swap.data(), base + top * stride, stride);
            std::memcpy(base + top * stride, base + bottom * stride, stride);
            std::memcpy(base + bottom * stride, swap.data(), stride);
        }
        // The sign must change together with the row order; a height left negative would make
        // readers of the block show the picture upside down.
        h.height = static_cast<int32_t>(rows);
    }
    h.sizeImage = static_cast<uint32_t>(image);
    SetDibHeader(dib, h);
    return dib;
}

} // namespace

DibBlock Utilities::ReadDib(QIODevice& file) const
{
    QString why;
    DibBlock dib = ReadPixels(*this, file, &why);
    if (dib.isNull())
        LogRefusal(QString(), why);
    return dib;
}

// Opens the file through OpenUserFile and refuses it on a result other than Ok, before any of it
// is parsed. Both kinds of refusal are logged with the file name.
DibBlock Utilities::ReadDibFile(const QString& fileName) const
{
    QFile file;
    if (OpenUserFile(fileName, FileBounds::kChart, file) != FileCheck::Ok) {
        LogRefusal(fileName, QStringLiteral("não abre"));
        return DibBlock();
    }
    QString why;
    DibBlock dib = ReadPixels(*this, file, &why);
    if (dib.isNull())
        LogRefusal(fileName, why);
    return dib;
}

bool Utilities::SaveDib(const QString& fileName, const DibBlock& dib) const
{
    BitmapInfoHeader h;
    if (!DibHeaderOf(dib, h) || h.size != kDibHeaderSize)
        return false;
    const int64_t pixels = DibBitsOffset(h);
    // Pixels missing from the block would give a file whose header promises more than it holds.
    if (h.compression == DibRgb && pixels + DibImageBytes(h) > dib.size())
        return false;
    if (int64_t(dib.size()) + kFileHeaderSize > UINT32_MAX)
        return false;
    BmpFileHeader fileHeader;
    fileHeader.size = static_cast<uint32_t>(dib.size() + kFileHeaderSize);
    // The pixel offset in the file is the one in the block plus 14 for the file header: a 24-bit
    // DIB without a table has its pixels at 40 + 14 = 54.
    fileHeader.offBits = static_cast<uint32_t>(kFileHeaderSize + pixels);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves an earlier file of that name intact.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!WriteBmpFileHeader(file, fileHeader) || file.write(dib) != dib.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// ---------------------------------------------------------------- rotation

DibBlock Utilities::RotateDib(double angle, const DibBlock& dib, int width, int height) const
{
    BitmapInfoHeader src;
    if (width <= 0 || height <= 0 || !DibHeaderOf(dib, src) || src.size != kDibHeaderSize
        || src.bitCount != 8 || src.compression != DibRgb || src.width <= 0 || src.height == 0)
        return DibBlock();
    if (DibBitsOffset(src) + DibImageBytes(src) > dib.size())
        return DibBlock();
    const int sw = src.width;
    const int sh = static_cast<int>(DibRows(src)); // bounded by the size check above

    // the source's own colours, as many as its table holds, the rest black
    Palette colours = DibColours(dib);
    colours.resize(256, qRgb(0, 0, 0));
    DibBlock out = NewDib(width, height, 8, colours.constData(), 256);
    if (out.isNull())
        return out;

    // source rows from the top, wherever the block keeps them
    const int64_t stride = DibRowBytes(sw, 8);
    const auto* srcBits = reinterpret_cast<const uint8_t*>(dib.constData()) + DibBitsOffset(src);
    std::vector<const uint8_t*> sourceRows(static_cast<size_t>(sh));
    // Row pointers are resolved once, which keeps the sign of the height out of the per-pixel
    // work. In a bottom-up block of 3 rows, y = 0 points at stored row 2.
    for (int y = 0; y < sh; ++y)
        sourceRows[static_cast<size_t>(y)] = srcBits + (src.height > 0 ? int64_t(sh - 1 - y) : int64_t(y)) * stride;
    uint8_t* dst = nullptr;
    // The first callback selects the output row that the second then fills, so dst has to be set
    // before a pixel of that row arrives. Source coordinates are used just when inside is true;
    // the other pixels take index 0, the first colour of the table.
    bitmapkernels::WalkRotation(
        angle, sw, sh, width, height, [&](int j) { dst = DibRow(out, j); },
        [&](int i, bool inside, int x, int y) { dst[i] = inside ? sourceRows[static_cast<size_t>(y)][x] : 0; });
    return out;
}
