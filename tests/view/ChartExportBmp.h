/*
 * Checks a 24-bit bitmap on disk: the constructor reads the header fields, and rows are then
 * fetched one at a time by seeking, so a large picture can be compared in strips. Valid tells
 * whether the header was accepted, and row reads fail when it was not. A separate function counts
 * the pixels in which two images differ.
 */
#pragma once
// Reading back the pictures an export wrote: header fields and rows, without
// holding the whole picture.
#include <QFile>
#include <QImage>
#include <QString>
#include <QtEndian>
#include <cstdint>

namespace exportcheck {

struct BmpHeader {
    uint32_t FileSizeField = 0; // offset 2
    uint32_t OffBits = 0;
    int32_t Width = 0;
    int32_t Height = 0;         // offset 22
    uint16_t BitCount = 0;
    uint32_t ImageSizeField = 0; // offset 34
    // The real size on disk, kept beside the size the header claims so that the two can be
    // compared.
    qint64 FileBytes = 0;
};

class BmpReader {
public:
    explicit BmpReader(const QString& path) : File_(path)
    {
        if (!File_.open(QIODevice::ReadOnly))
            return;
        // 14 bytes of file header and 40 of info header; a shorter file leaves Valid_ false.
        const QByteArray head = File_.read(54);
        if (head.size() < 54 || head[0] != 'B' || head[1] != 'M')
            return;
        const auto* p = reinterpret_cast<const uchar*>(head.constData());
        H.FileSizeField = qFromLittleEndian<uint32_t>(p + 2);
        H.OffBits = qFromLittleEndian<uint32_t>(p + 10);
        H.Width = qFromLittleEndian<int32_t>(p + 18);
        H.Height = qFromLittleEndian<int32_t>(p + 22);
        H.BitCount = qFromLittleEndian<uint16_t>(p + 28);
        H.ImageSizeField = qFromLittleEndian<uint32_t>(p + 34);
        H.FileBytes = File_.size();
        // A negative height, which marks a top-down bitmap, is refused because Row assumes
        // bottom-up storage.
        Valid_ = H.BitCount == 24 && H.Width > 0 && H.Height > 0;
    }
    bool Valid() const { return Valid_; }
    // Rows are padded to a multiple of 4 bytes: a width of 5 needs 15 bytes and occupies 16.
    qint64 RowBytes() const { return ((qint64(H.Width) * 24 + 31) / 32) * 4; }
    // Row y of the picture counted from the top, as RGB colours (alpha set).
    bool Row(int y, std::vector<QRgb>& out)
    {
        if (!Valid_ || y < 0 || y >= H.Height)
            return false;
        // The bottom row is stored first, so in a picture 300 high row 0 is stored row 299.
        const qint64 stored = H.Height - 1 - y;
        if (!File_.seek(H.OffBits + stored * RowBytes()))
            return false;
        const QByteArray bytes = File_.read(RowBytes());
        if (bytes.size() != RowBytes())
            return false;
        out.resize(H.Width);
        const auto* p = reinterpret_cast<const uchar*>(bytes.constData());
        // Each pixel is stored as blue, green, red.
        for (int x = 0; x < H.Width; ++x)
            out[x] = qRgb(p[3 * x + 2], p[3 * x + 1], p[3 * x]);
        return true;
    }
    // Rows top .. top+height-1 as one image.
    QImage Rows(int top, int height)
    {
        QImage image(H.Width, height, QImage::Format_RGB32);
        std::vector<QRgb> row;
        for (int y = 0; y < height; ++y) {
            // One unreadable row gives a null image, not a partly filled one.
            if (!Row(top + y, row))
                return {};
            std::copy(row.begin(), row.end(), reinterpret_cast<QRgb*>(image.scanLine(y)));
        }
        return image;
    }
    QImage Whole() { return Rows(0, H.Height); }

    BmpHeader H;

private:
    QFile File_;
    bool Valid_ = false;
};

// Pixels of a that differ from b in colour (sizes must match; -1 when not).
inline long long DifferentPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    long long n = 0;
    for (int r = 0; r < x.height(); ++r) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
        // The mask drops the alpha byte, so only colour counts as a difference.
        for (int c = 0; c < x.width(); ++c)
            n += (p[c] & 0xFFFFFF) != (q[c] & 0xFFFFFF);
    }
    return n;
}

} // namespace exportcheck
