// The image operations of BSB/KAP charts (and of the kinds that decode as
// they do).
#include "charts/Chartimages.h"
#include "charts/Noaamap.h"
#include "geo/Utilities.h"

#include <QSaveFile>
#include <climits>
#include <cstring>
#include <vector>


// Hands the reader the depth, row step and colour table that the header scan left in the chart, so
// the header must have been read first. SaveAsBitmap draws its strips through this virtual call,
// which lets a kind that overrides it be exported by the same code.
DibBlock NoaaMap::GetImage(int x0, int y0, int width, int height, int decimation)
{
    return ImageReader.Decode(GetFilePath(), x0, y0, width, height, decimation, Depth, RowStep,
                              ColourCount, ColourTable, static_cast<int>(ImageWidth),
                              static_cast<int>(ImageHeight));
}

// The same call as GetImage with the sample count as one more argument, so both share the chart's
// header fields and the reader's state.
std::optional<DibBlock> NoaaMap::GetSampledImage(int x0, int y0, int width, int height, int decimation,
                                                 int count)
{
    return ImageReader.Decode(GetFilePath(), x0, y0, width, height, decimation, Depth, RowStep,
                              ColourCount, ColourTable, static_cast<int>(ImageWidth),
                              static_cast<int>(ImageHeight), count);
}

// The palette belongs to the reader, not to ColourTable.
const Palette* NoaaMap::GetPalette()
{
    return ImageReader.GetPalette();
}

bool NoaaMap::GetWindowForArea(double west, double north, double east, double south, int left,
                               int top, int right, int bottom, int& x0, int& y0, int& width,
                               int& height, int& decimation)
{
    return WindowForArea(*this, AreaUse::Drawing, false, west, north, east, south, left, top, right,
                         bottom, x0, y0, width, height, decimation);
}

DibBlock NoaaMap::GetImageForArea(double west, double north, double east, double south,
                                  int left, int top, int right, int bottom)
{
    return ImageForArea(*this, false, west, north, east, south, left, top, right, bottom);
}

DibBlock NoaaMap::GetThumbnail(int maxWidth, int maxHeight)
{
    return ThumbnailImage(*this, maxWidth, maxHeight);
}

// Written beside its destination and renamed into place only when complete,
// so a failure leaves the earlier file (or none) untouched; the size field
// holds the real size; a chart without an image writes nothing.
bool NoaaMap::SaveAsBitmap(const char* path)
{
    // A size that truncates to less than one pixel returns here, before the destination is opened.
    const int width = TruncatedInt(ImageWidth), height = TruncatedInt(ImageHeight);
    if (!path || width < 1 || height < 1)
        return false;
    // Up to 16 colours fit in half a byte per pixel; a 17th moves the file to 8 bits and 256
    // entries.
    const int bpp = ColourCount <= 16 ? 4 : 8;
    const int entries = 1 << bpp;
    const std::int64_t rowBytes = DibRowBytes(width, bpp);
    // File header, info header and four bytes per palette entry: 54 + 64 = 118 at 4 bits, 54 +
    // 1024 = 1078 at 8 bits.
    const std::int64_t offBits = 14 + 40 + 4LL * entries;
    // Computed in 64 bits, so the limit below is tested on the true size and not on a wrapped one.
    const std::int64_t fileSize = offBits + rowBytes * height;
    if (fileSize > UINT32_MAX)
        return false; // the file's size field could not hold it

    QSaveFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    BmpFileHeader fh;
    fh.size = static_cast<uint32_t>(fileSize);
    fh.offBits = static_cast<uint32_t>(offBits);
    const Utilities u;
    if (!u.WriteBmpFileHeader(file, fh))
        return false;
    BitmapInfoHeader ih;
    ih.width = width;
    // A positive height means a bottom-up BMP, which is why the rows below are written from the
    // last to the first.
    ih.height = height;
    ih.bitCount = static_cast<uint16_t>(bpp);
    // Zero-filled, so entries past ColourCount stay black and the fourth byte of each entry stays
    // 0. ColourTable already has the file's blue, green, red order.
    std::vector<std::uint8_t> table(4 * static_cast<size_t>(entries), 0);
    for (int i = 0; i < std::min(ColourCount, entries); ++i) {
        table[4 * i] = ColourTable[3 * i];
        table[4 * i + 1] = ColourTable[3 * i + 1];
        table[4 * i + 2] = ColourTable[3 * i + 2];
    }
    if (file.write(reinterpret_cast<const char*>(&ih), sizeof ih) != sizeof ih
        || file.write(reinterpret_cast<const char*>(table.data()), static_cast<qint64>(table.size()))
            != static_cast<qint64>(table.size()))
        return false;

    // One buffer serves all rows. The 8-bit copy touches the first width bytes alone, so the
    // padding keeps the zeros set here.
    std::vector<std::uint8_t> row(static_cast<size_t>(rowBytes), 0);
    int total = height;
    FireProgressEvent(BitmapExportStart, &total);
    for (int bottom = height - 1; bottom >= 0;) {
        // Strips hold up to 101 rows, which bounds the memory needed: a height of 250 gives rows
        // 149 to 249, 48 to 148, then 0 to 47.
        const int top = std::max(bottom - 100, 0);
        const DibBlock strip = GetImage(0, top, width, bottom - top + 1, 1);
        if (strip.isNull())
            return false; // QSaveFile drops what was written
        for (int r = bottom; r >= top; --r) {
            const std::uint8_t* pixels = DibRow(strip, r - top);
            if (!pixels)
                return false;
            if (bpp == 8) {
                std::memcpy(row.data(), pixels, static_cast<size_t>(width));
            } else {
                // The packing below ORs into the bytes, so the previous row must be cleared first.
                std::fill(row.begin(), row.end(), 0);
                // An even x goes to the high half and an odd x to the low half: pixels 3 and 10
                // become 0x3A.
                for (int x = 0; x < width; ++x)
                    row[x >> 1] |= (x & 1) ? (pixels[x] & 0x0F)
                                           : static_cast<std::uint8_t>((pixels[x] & 0x0F) << 4);
            }
            if (file.write(reinterpret_cast<const char*>(row.data()), rowBytes) != rowBytes)
                return false;
            FireProgressEvent(BitmapExportRow, nullptr);
        }
        bottom = top - 1;
    }
    FireProgressEvent(BitmapExportEnd, nullptr);
    // The rename happens here, after the end event, so the return value and not the event tells
    // whether the file is in place.
    return file.commit();
}
