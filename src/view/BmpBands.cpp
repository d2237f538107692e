/*
 * Reads a 24-bit BMP in horizontal strips. Open checks the header against the file size and stores
 * the geometry; Band then seeks to one run of stored rows and turns it into a top-down image. Open
 * must succeed first, because a width of zero makes Band return a null image.
 */
#include "view/BmpBands.h"

#include <QtEndian>
#include <cstdint>

#include "platform/DibBlock.h"
#include "platform/UserFiles.h"

bool BmpBandReader::Open(const QString& path)
{
    File_.close();
    Width_ = Height_ = 0;
    if (OpenUserFile(path, FileBounds::kChart, File_) != FileCheck::Ok)
        return false;
    const QByteArray head = File_.read(54);
    if (head.size() != 54 || head[0] != 'B' || head[1] != 'M')
        return false;
    const auto* p = reinterpret_cast<const uchar*>(head.constData());
    const uint32_t bits = qFromLittleEndian<uint32_t>(p + 10);
    const uint32_t headerSize = qFromLittleEndian<uint32_t>(p + 14);
    const int32_t width = qFromLittleEndian<int32_t>(p + 18);
    const int32_t height = qFromLittleEndian<int32_t>(p + 22);
    const uint16_t bitCount = qFromLittleEndian<uint16_t>(p + 28);
    const uint32_t compression = qFromLittleEndian<uint32_t>(p + 30);
    if (headerSize < 40 || bitCount != 24 || compression != DibRgb || width <= 0 || height == 0
        || height == INT32_MIN || bits < 54)
        return false;
    // Widened before the sign is turned; INT32_MIN was refused above because its magnitude would
    // not fit the int of Height_.
    const int64_t rows = height < 0 ? -int64_t(height) : height;
    const int64_t rowBytes = DibRowBytes(width, 24);
    if (int64_t(bits) + rowBytes * rows > File_.size())
        return false;
    Width_ = width;
    Height_ = static_cast<int>(rows);
    TopDown_ = height < 0;
    Bits_ = bits;
    RowBytes_ = rowBytes;
    return true;
}

QImage BmpBandReader::Band(int top, int rows)
{
    // Compared with Height_ - top, as the sum top + rows could overflow.
    if (Width_ <= 0 || top < 0 || rows <= 0 || rows > Height_ - top)
        return {};
    QImage band(Width_, rows, QImage::Format_RGB32);
    if (band.isNull())
        return {};
    // bottom-up files hold the band's rows as one run, last row first
    const int64_t firstStored = TopDown_ ? top : int64_t(Height_) - top - rows;
    if (!File_.seek(Bits_ + firstStored * RowBytes_))
        return {};
    const QByteArray bytes = File_.read(RowBytes_ * rows);
    if (bytes.size() != RowBytes_ * rows)
        return {};
    for (int r = 0; r < rows; ++r) {
        // With 100 rows stored bottom-up, top 10 and rows 20 start at stored row 70. Picture row
        // 10 is stored row 89, so r = 0 takes index 19 of the run.
        const int stored = TopDown_ ? r : rows - 1 - r;
        const auto* s = reinterpret_cast<const uchar*>(bytes.constData()) + stored * RowBytes_;
        auto* d = reinterpret_cast<QRgb*>(band.scanLine(r));
        for (int x = 0; x < Width_; ++x)
            d[x] = qRgb(s[3 * x + 2], s[3 * x + 1], s[3 * x]);
    }
    return band;
}
