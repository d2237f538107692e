/*
 * Converts between run-length coded PCX bit planes and one byte per pixel, in both directions.
 * Reading bounds the file size, loads the bytes and passes them to the decoder, which checks the
 * header, picks the colours, expands the runs into a raw buffer and only then gathers the planes
 * into pixels. The caller's tile is filled along the way, so the return value decides whether it
 * may be used. The encoder writes the same layout, and the decoder gets the same 4-bit pixels back
 * from it.
 */
#include "charts/Pcxtile.h"
#include "platform/UserFiles.h"

#include <QFile>
#include <cstring>

namespace {

// The low byte comes first: 0x80 0x02 gives 640. The result lies between 0 and 65535 and is never
// negative, which the window checks rely on.
int Le16(const std::uint8_t* p)
{
    return p[0] | (p[1] << 8);
}

// Only the low 16 bits are kept; 639 is stored as 0x7F 0x02.
void PutLe16(std::uint8_t* p, int v)
{
    p[0] = static_cast<std::uint8_t>(v & 0xFF);
    p[1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// A 640-pixel plane line needs 80 bytes; encoders pad a little. More is not a
// tile, and would size the scan-line buffer from the file.
constexpr int MaxBytesPerLine = 1024;
// Largest tile file accepted: the worst coding doubles every byte.
constexpr std::size_t MaxTileFile = PcxTile::HeaderSize + PcxTile::TrailerSize
    + 2u * 4u * MaxBytesPerLine * PcxTile::Height;

} // namespace

// The index is the 4-bit pixel value: bit 0 adds blue, bit 1 green, bit 2 red, and bit 3 selects
// the brighter half. Entry 6 breaks the pattern with half green, giving brown instead of dark
// yellow.
const std::array<QRgb, 16>& StandardPcxColours()
{
    static const std::array<QRgb, 16> colours = {
        qRgb(0, 0, 0),       qRgb(0, 0, 170),     qRgb(0, 170, 0),     qRgb(0, 170, 170),
        qRgb(170, 0, 0),     qRgb(170, 0, 170),   qRgb(170, 85, 0),    qRgb(170, 170, 170),
        qRgb(85, 85, 85),    qRgb(85, 85, 255),   qRgb(85, 255, 85),   qRgb(85, 255, 255),
        qRgb(255, 85, 85),   qRgb(255, 85, 255),  qRgb(255, 255, 85),  qRgb(255, 255, 255),
    };
    return colours;
}

bool DecodePcxTile(const std::uint8_t* data, std::size_t size, PcxTile& tile)
{
    return DecodePcxImage(data, size, PcxTile::Width, PcxTile::Height, tile);
}

bool DecodePcxImage(const std::uint8_t* data, std::size_t size, int width, int height, PcxTile& tile)
{
    // The size test has to come first, because the header fields below are read without further
    // bounds checks.
    if (data == nullptr || size < PcxTile::HeaderSize || width < 1 || width > PcxTile::Width
        || height < 1 || height > PcxTile::Height)
        return false;
    const std::uint8_t* h = data;
    if (h[0] != 10 || h[2] != 1 || h[3] != 1)
        return false;
    const int planes = h[65];
    if (planes != 3 && planes != 4)
        return false;
    // Window limits are inclusive, so 0 to 639 is 640 pixels wide. Only the extent matters: a
    // window from 10 to 649 passes as well.
    const int xMin = Le16(h + 4), yMin = Le16(h + 6), xMax = Le16(h + 8), yMax = Le16(h + 10);
    if (xMax < xMin || yMax < yMin || xMax - xMin + 1 != width || yMax - yMin + 1 != height)
        return false;
    // A width of 640 needs (640 + 7) / 8 = 80 bytes. The lower limit keeps the plane reads below
    // inside their line; anything above it is padding that is expanded but never looked at.
    const int bytesPerLine = Le16(h + 66);
    if (bytesPerLine < (width + 7) / 8 || bytesPerLine > MaxBytesPerLine)
        return false;

    tile.width = width;
    tile.height = height;
    tile.version = h[1];
    tile.planes = planes;
    tile.bitCount = 4; // 1 bit x 3 or 4 planes, 3 raised to 4
    // Clearing all 256 entries keeps colours of an earlier decode from surviving in a reused tile.
    tile.colours.fill(0);
    for (int i = 0; i < 16; ++i)
        tile.colours[i] = qRgb(h[16 + 3 * i], h[17 + 3 * i], h[18 + 3 * i]);
    tile.colourCount = 16;

    // The coded data runs to the end of the file unless a trailer is recognised; then it stops
    // before the trailer, so colour bytes cannot be expanded as pixels.
    std::size_t dataEnd = size;
    if (tile.version == 5 && size >= PcxTile::HeaderSize + PcxTile::TrailerSize) {
        const std::uint8_t* t = data + size - PcxTile::TrailerSize;
        if (t[0] == 12) {
            dataEnd = size - PcxTile::TrailerSize;
            // The trailer's colours are taken only if its first one is black. Otherwise the 16
            // header colours stay in force, though the trailer is still left out of the coded
            // data.
            if (t[1] == 0 && t[2] == 0 && t[3] == 0) {
                for (int i = 0; i < 256; ++i)
                    tile.colours[i] = qRgb(t[1 + 3 * i], t[2 + 3 * i], t[3 + 3 * i]);
                tile.colourCount = 256;
            }
        }
    }
    // qRgb sets the alpha byte to 255, so black is not zero as a whole; the mask compares red,
    // green and blue alone.
    bool anyColour = false;
    for (int i = 0; i < tile.colourCount; ++i)
        anyColour = anyColour || (tile.colours[i] & 0xFFFFFF) != 0;
    tile.paletteUsable = anyColour && tile.version != 0 && tile.version != 1 && tile.version != 3;

    // Expand exactly the scan lines: height lines of planes x bytesPerLine bytes.
    const std::size_t lineBytes = static_cast<std::size_t>(planes) * bytesPerLine;
    const std::size_t total = lineBytes * static_cast<std::size_t>(height);
    std::vector<std::uint8_t> raw(total);
    std::size_t out = 0;
    std::size_t in = PcxTile::HeaderSize;
    while (out < total) {
        if (in >= dataEnd)
            return false; // the data ends before the last scan line
        const std::uint8_t b = data[in++];
        // Two set top bits mark a run whose length is in the low six: 0xC5 0x0F stands for five
        // bytes of 0x0F. Runs may cross plane and line ends, since the buffer is one piece.
        if (b >= 192) {
            if (in >= dataEnd)
                return false;
            const std::uint8_t value = data[in++];
            // The count is cut to the room left in the buffer. A count of zero writes nothing, yet
            // the loop still ends because the input position has moved on.
            const std::size_t count = std::min<std::size_t>(b & 63, total - out);
            std::memset(raw.data() + out, value, count);
            out += count;
        } else {
            raw[out++] = b;
        }
    }

    // Pixels start at zero because each plane only sets its own bit. The leftmost pixel is the
    // highest bit of a byte: x = 10 is read from byte 1 with mask 0x20.
    tile.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* line = raw.data() + static_cast<std::size_t>(y) * lineBytes;
        std::uint8_t* row = tile.pixels.data() + static_cast<std::size_t>(y) * width;
        for (int p = 0; p < planes; ++p) {
            const std::uint8_t* plane = line + static_cast<std::size_t>(p) * bytesPerLine;
            const std::uint8_t bit = static_cast<std::uint8_t>(1u << p);
            for (int x = 0; x < width; ++x)
                if (plane[x >> 3] & (0x80 >> (x & 7)))
                    row[x] |= bit;
        }
    }
    return true;
}

bool ReadPcxTile(const QString& path, PcxTile& tile)
{
    QFile file;
    if (OpenUserFile(path, FileBounds::kChart, file) != FileCheck::Ok)
        return false;
    // Checked before readAll, so an oversized file is never loaded into memory.
    if (file.size() > static_cast<qint64>(MaxTileFile))
        return false;
    const QByteArray bytes = file.readAll();
    return DecodePcxTile(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                         static_cast<std::size_t>(bytes.size()), tile);
}

// The pixels must number at least width x height, as they are indexed without a check; bits above
// the low four are dropped.
std::vector<std::uint8_t> EncodePcxTile(const std::vector<std::uint8_t>& pixels,
                                        const std::array<QRgb, 16>& colours,
                                        const std::array<QRgb, 256>* trailer256, int width,
                                        int height)
{
    constexpr int planes = 4;
    const int bytesPerLine = (width + 7) / 8;
    std::vector<std::uint8_t> out(PcxTile::HeaderSize, 0);
    out[0] = 10;
    // Version 2 makes the decoder accept the header colours as a palette, and version 5 makes it
    // look for the trailer.
    out[1] = trailer256 ? 5 : 2;
    out[2] = 1;
    out[3] = 1;
    PutLe16(&out[8], width - 1);
    PutLe16(&out[10], height - 1);
    PutLe16(&out[12], 72);
    PutLe16(&out[14], 72);
    for (int i = 0; i < 16; ++i) {
        const QRgb c = (trailer256 && i == 0) ? 0 : colours[i];
        out[16 + 3 * i] = static_cast<std::uint8_t>(qRed(c));
        out[17 + 3 * i] = static_cast<std::uint8_t>(qGreen(c));
        out[18 + 3 * i] = static_cast<std::uint8_t>(qBlue(c));
    }
    out[65] = planes;
    PutLe16(&out[66], bytesPerLine);
    PutLe16(&out[68], 1);

    std::vector<std::uint8_t> line(static_cast<std::size_t>(planes) * bytesPerLine);
    for (int y = 0; y < height; ++y) {
        std::fill(line.begin(), line.end(), 0);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t v = pixels[static_cast<std::size_t>(y) * width + x];
            for (int p = 0; p < planes; ++p)
                if (v & (1 << p))
                    line[p * bytesPerLine + (x >> 3)] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
        }
        // runs of equal bytes within the line, at most 63 each
        for (std::size_t i = 0; i < line.size();) {
            std::size_t n = 1;
            // A run stops at 63, the most six bits can hold, and at the end of the line, as each
            // line is coded on its own.
            while (i + n < line.size() && n < 63 && line[i + n] == line[i])
                ++n;
            // A lone byte below 192 is written bare. From 192 up it would be read as a run length,
            // so 0xFF becomes 0xC1 0xFF.
            if (n > 1 || line[i] >= 192)
                out.push_back(static_cast<std::uint8_t>(192 | n));
            out.push_back(line[i]);
            i += n;
        }
    }
    if (trailer256) {
        out.push_back(12);
        for (int i = 0; i < 256; ++i) {
            // The first entry is forced to black because the decoder ignores trailer colours that
            // start with anything else.
            const QRgb c = i == 0 ? 0 : (*trailer256)[i];
            out.push_back(static_cast<std::uint8_t>(qRed(c)));
            out.push_back(static_cast<std::uint8_t>(qGreen(c)));
            out.push_back(static_cast<std::uint8_t>(qBlue(c)));
        }
    }
    return out;
}
