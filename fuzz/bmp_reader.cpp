// Fuzz target of the BMP reader: any bytes as a BMP file or a bare DIB, and
// what the program then does with a block it accepted (draw it, rotate it,
// map its colours, write it).
#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdlib>
#include <cstdint>

#include "geo/Utilities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const Utilities u;

    QBuffer header(&bytes);
    header.open(QIODevice::ReadOnly);
    DibBlock start = u.ReadDibHeader(header);
    u.DibPalette(start);

    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    DibBlock dib = u.ReadDib(file);
    if (dib.isNull())
        return 0;
    BitmapInfoHeader h;
    u.DibInfo(dib, h);
    // a few bytes of run-length code may stand for a large picture: read it,
    // but draw only what a quick run can afford
    if (int64_t(h.width) * std::abs(int64_t(h.height)) > (1 << 22))
        return 0;
    Palette palette;
    const QImage image = u.DibToBitmap(dib, &palette);
    const DibBlock turned = u.RotateDib(33.0, dib, 64, 48);
    const QRgb list[3] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 0, 0)};
    u.MapPaletteToNearest(dib, list, 3);
    if (!image.isNull() && image.width() * static_cast<qint64>(image.height()) <= 1 << 20)
        u.BitmapToDib(image, 0, 8, &palette);
    (void)turned;
    return 0;
}
