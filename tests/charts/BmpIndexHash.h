#pragma once
// The colour values of a 4- or 8-bit BMP written from a chart, read top row
// first and numbered as the chart writes them (plus one above depth 1),
// hashed with SHA-256 as the reference lists hash a chart's index raster.
#include <QCryptographicHash>
#include <QFile>
#include <cstdint>
#include <cstring>

namespace fixtures {

inline std::uint32_t BmpLe32(const QByteArray& b, int at)
{
    std::uint32_t v;
    std::memcpy(&v, b.constData() + at, 4);
    return v;
}

// Empty when the file is not such a BMP of that size.
inline QByteArray BmpIndexSha256(const QString& path, int width, int height, int plus)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(54);
    if (head.size() < 54 || head.left(2) != QByteArray("BM"))
        return {};
    const int bpp = head[28];
    if (bpp != 4 && bpp != 8)
        return {};
    const std::uint32_t offBits = BmpLe32(head, 10);
    const qint64 rowBytes = ((static_cast<qint64>(width) * bpp + 31) / 32) * 4;
    if (f.size() != offBits + rowBytes * height)
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray values(width, '\0');
    for (int y = 0; y < height; ++y) {
        if (!f.seek(offBits + rowBytes * (height - 1 - y)))
            return {};
        const QByteArray row = f.read(rowBytes);
        if (row.size() != rowBytes)
            return {};
        for (int x = 0; x < width; ++x) {
            const std::uint8_t b = static_cast<std::uint8_t>(row[bpp == 8 ? x : x >> 1]);
            const int v = bpp == 8 ? b : (x & 1) ? (b & 0x0F) : (b >> 4);
            values[x] = static_cast<char>(v + plus);
        }
        hash.addData(values);
    }
    return hash.result().toHex();
}

} // namespace fixtures
