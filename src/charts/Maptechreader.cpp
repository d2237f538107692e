#include "charts/Maptechreader.h"

#include "charts/Pcxtile.h"
#include "platform/Files.h"

#include <vector>

namespace {

// For each output index k: the tile holding source x0 + k n, and the place in
// it; tile -1 outside the grid.
struct Sample {
    int tile;
    int offset;
};

std::vector<Sample> Samples(int start, int count, int n, int tileSize, int tiles)
{
    std::vector<Sample> out(static_cast<size_t>(count));
    for (int k = 0; k < count; ++k) {
        const long long s = static_cast<long long>(start) + static_cast<long long>(k) * n;
        const long long t = s >= 0 ? s / tileSize : -1;
        if (t < 0 || t >= tiles)
            out[k] = {-1, 0};
        else
            out[k] = {static_cast<int>(t), static_cast<int>(s % tileSize)};
    }
    return out;
}

} // namespace

QString MaptechImageReader::TileFileName(const QString& basePath, int column, int row)
{
    return QStringLiteral("%1.%2%3")
        .arg(basePath)
        .arg(QChar(QLatin1Char(static_cast<char>('A' + column))))
        .arg(row + 1, 2, 10, QLatin1Char('0'));
}

DibBlock MaptechImageReader::Decode(const char* basePath, int x0, int y0, int w, int h, int n,
                                    int imageWidth, int imageHeight)
{
    if (!basePath || n < 1 || w < 1 || h < 1)
        return {};
    const int outW = w / n, outH = h / n;
    if (outW < 1 || outH < 1)
        return {};
    const int tilesX = imageWidth / TileWidth, tilesY = imageHeight / TileHeight;
    const std::vector<Sample> cols = Samples(x0, outW, n, TileWidth, tilesX);
    const std::vector<Sample> rows = Samples(y0, outH, n, TileHeight, tilesY);

    // The tiles used, in order; each output run of one tile is contiguous.
    auto spans = [](const std::vector<Sample>& s) {
        std::vector<std::pair<int, int>> out; // tile, first index
        for (int k = 0; k < static_cast<int>(s.size()); ++k)
            if (s[k].tile >= 0 && (out.empty() || out.back().first != s[k].tile))
                out.push_back({s[k].tile, k});
        return out;
    };
    const auto colSpans = spans(cols), rowSpans = spans(rows);

    const QString base = ResolvePath(QString::fromUtf8(basePath));
    DibBlock dib;
    PcxTile tile;
    for (const auto& [tc, firstK] : colSpans) {
        for (const auto& [tr, firstJ] : rowSpans) {
            if (!ReadPcxTile(ResolvePath(TileFileName(base, tc, tr)), tile))
                return {};
            if (dib.isNull()) {
                // A first tile without a palette of its own (no palette in
                // its version, or all black) shows in the standard colours
                // rather than all black.
                const QRgb* source =
                    tile.paletteUsable ? tile.colours.data() : StandardPcxColours().data();
                std::uint8_t table[16 * 3];
                for (int i = 0; i < 16; ++i) {
                    table[3 * i] = static_cast<std::uint8_t>(qBlue(source[i]));
                    table[3 * i + 1] = static_cast<std::uint8_t>(qGreen(source[i]));
                    table[3 * i + 2] = static_cast<std::uint8_t>(qRed(source[i]));
                }
                QRgb colours[16] = {};
                PrepareColours(table, 16, colours);
                dib = NewDib(outW, outH, 4, colours, 16);
                if (dib.isNull())
                    return {};
            }
            for (int j = firstJ; j < outH && rows[j].tile == tr; ++j) {
                std::uint8_t* out = DibRow(dib, j);
                for (int k = firstK; k < outW && cols[k].tile == tc; ++k) {
                    const std::uint8_t v = tile.At(cols[k].offset, rows[j].offset) & 0x0F;
                    out[k >> 1] |= (k & 1) ? v : static_cast<std::uint8_t>(v << 4);
                }
            }
        }
    }
    if (dib.isNull()) // the window lies wholly outside the tile grid
        dib = NewDib(outW, outH, 4, nullptr, 16);
    return dib;
}
