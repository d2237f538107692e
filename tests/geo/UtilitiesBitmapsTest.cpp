/*
 * Exercises the bitmap side of Utilities: reading and writing BMP data, converting between
 * DibBlock and QImage, fitting palettes and rotating 8-bit blocks. The file tests build or load a
 * block, pass it through a save, a read or a conversion, and hand the result to ExpectSamePicture
 * beside a picture decoded by Qt or stored as a fixture. Small byte builders make files with
 * chosen header fields, so that refused input is tried next to accepted input. Rotation is judged
 * against a mapping computed in the test, from a source whose indexes code their own position.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <string_view>

#include "KapCharts.h"
#include "TestSupport.h"
#include "geo/Utilities.h"
#include "platform/Log.h"

namespace {

// A short write returns a smaller count and so gives false. The QFile closes on return, which
// flushes the bytes before a caller reads the same path.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Every pixel of our decode against an independent decoder's image.
void ExpectSamePicture(const QImage& ours, const QImage& reference, const QString& what)
{
    // A failed ASSERT leaves this helper but not the test that called it, so callers looping over
    // files go on to the next one.
    ASSERT_FALSE(ours.isNull()) << what.toStdString();
    ASSERT_FALSE(reference.isNull()) << what.toStdString();
    ASSERT_EQ(ours.size(), reference.size()) << what.toStdString();
    // Differences are counted and reported once per picture, because an expectation per pixel
    // could print millions of lines. The increment sits behind the && and so runs for differing
    // pixels alone; the first of them fills the message. The mask drops alpha, which the two
    // decoders may set differently.
    int wrong = 0;
    QString first;
    for (int y = 0; y < ours.height(); ++y)
        for (int x = 0; x < ours.width(); ++x)
            if ((ours.pixel(x, y) & 0xFFFFFF) != (reference.pixel(x, y) & 0xFFFFFF) && wrong++ == 0)
                first = QStringLiteral("first at %1,%2: %3, reference %4")
                            .arg(x)
                            .arg(y)
                            .arg(ours.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                            .arg(reference.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    EXPECT_EQ(wrong, 0) << what.toStdString() << " " << first.toStdString();
}

// A small 40-byte-header BMP file, built byte by byte.
QByteArray BmpBytes(uint32_t headerSize, int32_t width, int32_t height, uint16_t bits, uint32_t compression,
                    const QByteArray& table, const QByteArray& pixels, uint32_t sizeImage = 0,
                    uint32_t clrUsed = 0)
{
    // The zero fill covers what lies beyond the 40 bytes copied below, as in the 108 and 124 byte
    // headers. The copy needs headerSize to be at least 40.
    QByteArray header(headerSize, '\0');
    BitmapInfoHeader h;
    h.size = headerSize;
    h.width = width;
    h.height = height;
    h.bitCount = bits;
    h.compression = compression;
    h.sizeImage = sizeImage;
    h.clrUsed = clrUsed;
    std::memcpy(header.data(), &h, 40);
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    // For a 3 x 2 picture at 8 bits with a full table, the pixel offset is 14 + 40 + 1024 = 1078
    // and the file size 1086. The two numbers go to bytes 10 and 2 of the file header by memcpy,
    // as offset 2 is not aligned for a 32-bit store.
    const uint32_t size = 14 + header.size() + table.size() + pixels.size();
    const uint32_t off = 14 + header.size() + table.size();
    std::memcpy(file.data() + 2, &size, 4);
    std::memcpy(file.data() + 10, &off, 4);
    return file + header + table + pixels;
}

// Builds an even ramp from black to white in four-byte entries; 16 entries step by 17, and 256
// give v = i. The max keeps a single entry from dividing by zero.
QByteArray GreyTable(int entries)
{
    QByteArray t;
    for (int i = 0; i < entries; ++i) {
        const char v = static_cast<char>(i * 255 / std::max(entries - 1, 1));
        t.append(v).append(v).append(v).append('\0');
    }
    return t;
}

} // namespace

TEST(UtilitiesBitmaps, SaveAndReadGiveBackTheBlockAtEveryDepth)
{
    QTemporaryDir dir;
    const Utilities u;
    const QRgb colours[16] = {qRgb(0, 0, 0),     qRgb(255, 255, 255), qRgb(200, 10, 10), qRgb(10, 200, 10),
                              qRgb(10, 10, 200), qRgb(1, 2, 3),       qRgb(90, 80, 70),  qRgb(7, 77, 177),
                              qRgb(30, 0, 0),    qRgb(0, 30, 0),      qRgb(0, 0, 30),    qRgb(60, 60, 0),
                              qRgb(0, 60, 60),   qRgb(60, 0, 60),     qRgb(99, 99, 99),  qRgb(250, 240, 5)};
    for (int bits : {1, 4, 8, 24}) {
        SCOPED_TRACE(bits);
        const int width = 37, height = 23; // odd width: every row is padded
        DibBlock dib = NewDib(width, height, bits, colours, 16);
        ASSERT_FALSE(dib.isNull());
        // At width 37 this gives 5, 19, 37 and 111 bytes for 1, 4, 8 and 24 bits, while the stored
        // rows take 8, 20, 40 and 112.
        const int used = (width * bits + 7) / 8; // bytes of real pixels in a row
        for (int y = 0; y < height; ++y) {
            uint8_t* row = DibRow(dib, y);
            // At 8 bits the pattern stays below 16, because the table has 16 entries and a larger
            // index would name no colour. At the other depths any byte is valid, so the full range
            // is used.
            for (int i = 0; i < used; ++i)
                row[i] = static_cast<uint8_t>(bits == 8 ? (i * 7 + y) % 16 : (i * 37 + y * 11) & 0xFF);
            // Width 37 leaves 5 pixels in the last byte, so the mask is 0xFF << 3, cut to F8.
            if (bits == 1 && width % 8) // bits past the last pixel stay clear
                row[used - 1] &= static_cast<uint8_t>(0xFF << (8 - width % 8));
            // With an odd width the last byte holds one pixel, in its high half.
            if (bits == 4 && width % 2)
                row[used - 1] &= 0xF0;
        }
        // Sixteen colours are offered, but the table keeps 2 at 1 bit, 16 at 4 and 8 bits and none
        // at 24. The 8-bit file is therefore 14 + 40 + 64 + 40 * 23 = 1038 bytes.
        const int entries = bits <= 8 ? std::min(16, 1 << bits) : 0;
        const int64_t expectedFile = 14 + 40 + 4 * entries + DibRowBytes(width, bits) * height;

        const QString path = dir.filePath(QStringLiteral("d%1.bmp").arg(bits));
        ASSERT_TRUE(u.SaveDib(path, dib));
        EXPECT_EQ(QFileInfo(path).size(), expectedFile);
        const DibBlock back = u.ReadDibFile(path);
        EXPECT_EQ(back, dib);
        // and Qt's own reader sees the same picture in the file
        ExpectSamePicture(u.DibToBitmap(back, nullptr), QImage(path), path);
    }
}

// The real charts' pictures (GDAL's decode) written as BMP files at the
// smallest depth that holds their colours and read back, in bands of rows: the
// raster read back hashes to the reference value of each chart, and Qt's
// reader sees the same pixels in our files.
TEST(UtilitiesBitmaps, RealChartPicturesRoundTripThroughBmpFiles)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const auto charts = testsupport::ListedKapCharts();
    // With an empty list the loop below would pass without checking a single chart.
    ASSERT_FALSE(charts.empty());
    QTemporaryDir dir;
    const Utilities u;
    constexpr int kBand = 509; // rows per file; odd, so the last band is short
    for (const auto& chart : charts) {
        SCOPED_TRACE(chart.name.toStdString());
        // the largest charts are past Qt's default allocation limit of 256 MB
        const int oldLimit = QImageReader::allocationLimit();
        QImageReader::setAllocationLimit(1024);
        QImageReader reader(QDir(chart.referenceDir).filePath(chart.name + QStringLiteral(".rgb.png")));
        // RGB32 stores a QRgb per pixel, which is what lets the colour scan below read whole scan
        // lines through a QRgb pointer.
        const QImage reference = reader.read().convertToFormat(QImage::Format_RGB32);
        // The limit is static and shared by all readers, so it is put back before an assertion can
        // leave the test.
        QImageReader::setAllocationLimit(oldLimit);
        ASSERT_FALSE(reference.isNull()) << reader.errorString().toStdString();
        ASSERT_EQ(int64_t(reference.width()) * reference.height() * 3, chart.rgbBytes);

        // the chart's own colours, in the order met
        Palette colours;
        // Used as a set; the stored value is never read.
        QHash<QRgb, int> seen;
        QRgb last = 0; // not opaque: no pixel is it
        for (int y = 0; y < reference.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(reference.constScanLine(y));
            for (int x = 0; x < reference.width(); ++x) {
                const QRgb c = line[x] | 0xFF000000u;
                // Comparing with the previous pixel first spares a hash lookup along runs of one
                // colour, which matters on pictures of this size. A new colour joins the palette
                // once, and its place there is its index.
                if (c != last && !seen.contains(c)) {
                    seen.insert(c, 0);
                    colours.append(c);
                }
                last = c;
            }
        }
        ASSERT_LE(colours.size(), 256);
        // Two colours fit 1 bit, 3 to 16 need 4 bits, and 17 to 256 need 8.
        const int bits = colours.size() <= 2 ? 1 : colours.size() <= 16 ? 4 : 8;

        // One digest runs across all bands of a chart, so they must be added from top to bottom
        // without gap or overlap to match the hash of the whole raster.
        QCryptographicHash raster(QCryptographicHash::Sha256);
        const QString path = dir.filePath(chart.name + QStringLiteral(".bmp"));
        for (int top = 0; top < reference.height(); top += kBand) {
            // A height of 1200 gives bands of 509, 509 and 182 rows. They share one path, so each
            // band replaces the file of the band before, and the size check below would show bytes
            // left over from a longer one.
            const QImage band = reference.copy(0, top, reference.width(), std::min(kBand, reference.height() - top));
            const DibBlock dib = u.BitmapToDib(band, DibRgb, bits, &colours);
            ASSERT_FALSE(dib.isNull());
            ASSERT_TRUE(u.SaveDib(path, dib));
            // The table is expected at its full 2^bits entries even when the chart has fewer
            // colours: 12 colours at 4 bits still take 64 bytes.
            EXPECT_EQ(QFileInfo(path).size(),
                      14 + 40 + 4 * (int64_t(1) << bits) + DibRowBytes(band.width(), bits) * band.height());
            const DibBlock back = u.ReadDibFile(path);
            ASSERT_EQ(back, dib);
            const QImage ours = u.DibToBitmap(back, nullptr).convertToFormat(QImage::Format_RGB888);
            ASSERT_EQ(ours.size(), band.size());
            // RGB888 scan lines are padded to four bytes, so rows are hashed one at a time and cut
            // to width * 3. At width 5 that is 15 of the 16 bytes stored.
            for (int y = 0; y < ours.height(); ++y)
                raster.addData(QByteArrayView(reinterpret_cast<const char*>(ours.constScanLine(y)), ours.width() * 3));
            if (top == 0) // the independent reader on one band of each chart
                ExpectSamePicture(QImage(path), band, chart.name);
        }
        EXPECT_EQ(QString::fromLatin1(raster.result().toHex()), chart.rgbSha256);
    }
}

TEST(UtilitiesBitmaps, FixturesAgreeWithAnIndependentDecoder)
{
    const Utilities u;
    const QDir fixtures(testsupport::FixturePath(QStringLiteral("bmp")));
    const QImage crop(fixtures.filePath(QStringLiteral("crop.ppm")));
    ASSERT_FALSE(crop.isNull());
    const QStringList files = fixtures.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.dib")}, QDir::Files);
    // Guards against a fixture folder without pictures, which would make the loop pass with
    // nothing compared.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const QString path = fixtures.filePath(name);
        const DibBlock dib = u.ReadDibFile(path);
        ASSERT_FALSE(dib.isNull()) << name.toStdString();
        BitmapInfoHeader h;
        ASSERT_TRUE(DibHeaderOf(dib, h));
        EXPECT_EQ(h.size, 40u) << name.toStdString(); // core headers become 40-byte headers
        EXPECT_GT(h.height, 0) << name.toStdString();
        // a bare DIB has no reference reader: it is the crop itself
        const bool bare = name.endsWith(QStringLiteral(".dib"));
        const QImage reference = bare ? crop : QImage(path);
        ExpectSamePicture(u.DibToBitmap(dib, nullptr), reference, name);
        // Bare files were compared with the crop just above, so they are not compared twice. Files
        // whose names begin with core1 are held to Qt's decode alone.
        if (!bare && !name.startsWith(QStringLiteral("core1")))
            ExpectSamePicture(u.DibToBitmap(dib, nullptr), crop, name + QStringLiteral(" vs crop"));
    }
}

TEST(UtilitiesBitmaps, SmallCoreHeaderFileIsRead)
{
    // 1 x 1 pixel, 1 bit: 14 + 12 + 6 + 4 = 36 bytes, shorter than a 40-byte header
    QByteArray f = QByteArray::fromHex("424d" "24000000" "00000000" "20000000" // file header
                                       "0c000000" "0100" "0100" "0100" "0100"       // core header
                                       "000000" "ffffff" "80000000");               // table, row
    ASSERT_EQ(f.size(), 36);
    QBuffer buffer(&f);
    buffer.open(QIODevice::ReadOnly);
    const Utilities u;
    // Reads from an open device rather than a path, here a buffer that ends right after the one
    // padded row.
    const DibBlock dib = u.ReadDib(buffer);
    ASSERT_FALSE(dib.isNull());
    const QImage image = u.DibToBitmap(dib, nullptr);
    ASSERT_EQ(image.size(), QSize(1, 1));
    // The row byte 80 has its top bit set, so the pixel takes entry 1 of the table, ffffff. Core
    // tables have three bytes per entry, which puts the pixels at 14 + 12 + 6 = 32, the offset 20
    // (hex) in the file header.
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));
}

TEST(UtilitiesBitmaps, HeaderFaultsAreReadSoundlyOrRefused)
{
    QTemporaryDir dir;
    // The log goes to the temporary directory so that the loop can read back what each case adds
    // to it; the old path is kept for the end of the test.
    const QString oldLog = LogFilePath();
    SetLogFilePath(dir.filePath(QStringLiteral("log.txt")));
    const Utilities u;
    const QByteArray table = GreyTable(256);
    QByteArray pixels; // 3 x 2 at 8 bits: rows of 4 bytes
    pixels.append(QByteArray::fromHex("01020300"));
    pixels.append(QByteArray::fromHex("0a0b0c00"));

    struct Case {
        const char* name;
        QByteArray bytes;
        bool readable;
        const char* sameAs = nullptr; // the file Qt's reader sees the same picture in (it refuses this one)
    };
    QByteArray rle8 = QByteArray::fromHex("0305" "0000" "0109" "0200" "0001" "0001"); // run, eol, pixel, delta, end
    // Rows come bottom up: the run gives a 5 a, as its two halves alternate, and the absolute part
    // gives 7 c 4 above it.
    QByteArray rle4 = QByteArray::fromHex("03a5" "0000" "0003" "7c400000" "0001"); // run, eol, absolute of 3, end
    // 2 x 2 at 16 bits: red, green / blue, white in 5-6-5 with masks, 5-5-5 without
    const QByteArray masks565 = QByteArray::fromHex("00f80000" "e0070000" "1f000000");
    // Values are little-endian, so 00f8 is F800. With the masks that is pure red at 31 of 31; read
    // as 5-5-5 it is red at 30 of 31, so a reader that mixes up the layouts gives another picture.
    const QByteArray pixels16 = QByteArray::fromHex("00f8e007" "1f00ffff");
    // Accepted cases carry fields that can be corrected or ignored, such as an image size that
    // does not match the 8 bytes of pixels. Refused ones have a layout that is not taken or pixels
    // that cannot be there: the truncated file has 6 of its 8 bytes, and 70000 x 70000 at 24 bits
    // needs 210000 bytes a row, 14.7 thousand million in all, far past what 32 bits can count.
    const Case cases[] = {
        {"plain", BmpBytes(40, 3, 2, 8, 0, table, pixels), true},
        {"16-bit fields", BmpBytes(40, 2, 2, 16, 3, masks565, pixels16), true},
        {"16-bit", BmpBytes(40, 2, 2, 16, 0, QByteArray(), pixels16), true},
        {"image size lies", BmpBytes(40, 3, 2, 8, 0, table, pixels, 0x7FFFFFF0u), true},
        {"top-down", BmpBytes(40, 3, -2, 8, 0, table, pixels), true},
        {"colours used beyond 2^bits", BmpBytes(40, 3, 2, 8, 0, table, pixels, 0, 100000), true, "plain"},
        {"rle8", BmpBytes(40, 3, 2, 8, 1, table, rle8, rle8.size()), true},
        {"rle4", BmpBytes(40, 3, 2, 4, 2, GreyTable(16), rle4, rle4.size()), true},
        {"rle8 top-down", BmpBytes(40, 3, -2, 8, 1, table, rle8), false},
        {"rle8 at 24 bits", BmpBytes(40, 3, 2, 24, 1, QByteArray(), rle8), false},
        {"jpeg", BmpBytes(40, 3, 2, 24, 4, QByteArray(), rle8), false},
        {"truncated pixels", BmpBytes(40, 3, 2, 8, 0, table, pixels.left(6)), false},
        {"size beyond 32 bits", BmpBytes(40, 70000, 70000, 24, 0, QByteArray(), pixels), false},
        {"v4 header", BmpBytes(108, 3, 2, 8, 0, table, pixels), false},
        {"v5 header", BmpBytes(124, 3, 2, 8, 0, table, pixels), false},
        {"zero width", BmpBytes(40, 0, 2, 8, 0, table, pixels), false},
        {"bit count 7", BmpBytes(40, 3, 2, 7, 0, table, pixels), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name becomes the file name, and sameAs finds its partner by it. The plain case
        // must therefore come before the case that refers to it, or its file would not be there
        // yet.
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".bmp"));
        ASSERT_TRUE(WriteAll(path, c.bytes));
        // The log length before the read marks where this case's lines begin, so messages from
        // earlier cases are not counted again. A log that does not exist yet has size 0.
        const qint64 logBefore = QFileInfo(dir.filePath(QStringLiteral("log.txt"))).size();
        const DibBlock dib = u.ReadDibFile(path);
        EXPECT_EQ(!dib.isNull(), c.readable);
        // a refusal is logged with the file's name, an accepted file is not
        QFile log(dir.filePath(QStringLiteral("log.txt")));
        const QByteArray added = log.open(QIODevice::ReadOnly) ? log.readAll().mid(logBefore) : QByteArray();
        EXPECT_EQ(added.contains(QFileInfo(path).fileName().toLatin1()), !c.readable) << added.toStdString();
        if (dib.isNull())
            continue;
        BitmapInfoHeader h;
        ASSERT_TRUE(DibHeaderOf(dib, h));
        EXPECT_GT(h.height, 0);
        // Run-length files come back unpacked, with compression 0; the file with colour masks
        // alone keeps its 3.
        EXPECT_EQ(h.compression, std::string_view(c.name) == "16-bit fields" ? 3u : 0u);
        // The size is recomputed from the dimensions, so the false 7FFFFFF0 of one case becomes 8,
        // two rows of 4 bytes.
        EXPECT_EQ(h.sizeImage, uint32_t(DibImageBytes(h)));
        EXPECT_EQ(dib.size(), DibBitsOffset(h) + DibImageBytes(h));
        // Qt reads the accepted cases too: the pictures agree
        const QString reference = c.sameAs ? dir.filePath(QString::fromLatin1(c.sameAs) + QStringLiteral(".bmp")) : path;
        ExpectSamePicture(u.DibToBitmap(dib, nullptr), QImage(reference), QString::fromLatin1(c.name));
    }
    SetLogFilePath(oldLog);
}

TEST(UtilitiesBitmaps, BitmapToDibMapsOntoThePalette)
{
    const Utilities u;
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(qRgb(250, 5, 5));
    image.setPixel(1, 1, qRgb(0, 0, 250));
    // Neither picture colour is in the palette exactly. 250,5,5 lies nearest to entry 1 and
    // 0,0,250 to entry 2, so the block holds those indexes, and converting back gives the
    // palette's colours rather than the original ones.
    const Palette palette = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255)};
    const DibBlock dib = u.BitmapToDib(image, 0, 8, &palette);
    ASSERT_FALSE(dib.isNull());
    EXPECT_EQ(DibRow(dib, 1)[1], 2);
    EXPECT_EQ(DibRow(dib, 0)[0], 1);
    const QImage back = u.DibToBitmap(dib, nullptr);
    EXPECT_EQ(back.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(back.pixel(4, 2), qRgb(255, 0, 0));
    EXPECT_TRUE(u.BitmapToDib(image, 1, 8, &palette).isNull()); // compressed output is not made
}

TEST(UtilitiesBitmaps, CreatePaletteBitmapTakesTheFirstColour)
{
    const Utilities u;
    const QImage black = u.CreatePaletteBitmap(7, 9, nullptr);
    // The first argument is the height and the second the width, the reverse of QSize.
    ASSERT_EQ(black.size(), QSize(9, 7));
    EXPECT_EQ(black.pixel(8, 6), qRgb(0, 0, 0));
    QRgb table[256] = {};
    table[0] = qRgb(12, 34, 56);
    const QImage first = u.CreatePaletteBitmap(7, 9, table);
    EXPECT_EQ(first.pixel(0, 0), qRgb(12, 34, 56));
    EXPECT_EQ(first.format(), QImage::Format_RGB32); // a DeviceContext draws on it
}

TEST(UtilitiesBitmaps, MapPaletteToNearestWalksOnlyTheTable)
{
    const Utilities u;
    const QRgb colours[4] = {qRgb(10, 10, 10), qRgb(240, 240, 240), qRgb(100, 100, 100), qRgb(200, 0, 0)};
    const QRgb blackWhite[2] = {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    struct Case {
        uint32_t important;
        int mapped; // entries expected changed
    };
    // A count of 0 stands for the whole table, 2 limits the change to the first two entries, and
    // 1000 is cut to the 4 entries present, so the walk cannot run on into the pixels.
    for (const Case c : {Case{0, 4}, Case{2, 2}, Case{1000, 4}}) {
        SCOPED_TRACE(c.important);
        DibBlock dib = NewDib(2, 2, 8, colours, 4);
        BitmapInfoHeader h;
        DibHeaderOf(dib, h);
        h.clrImportant = c.important;
        // h is a copy, so the changed count reaches the block only through this call.
        SetDibHeader(dib, h);
        EXPECT_TRUE(u.MapPaletteToNearest(dib, blackWhite, 2));
        const Palette p = DibColours(dib);
        ASSERT_EQ(p.size(), 4);
        // 100,100,100 is nearer to black than to white, and so is 200,0,0: its squared distance is
        // 40000 to black and 133075 to white.
        const QRgb expected[4] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0, 0, 0)};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p[i], i < c.mapped ? expected[i] : colours[i]) << i;
    }
    // An empty block has no table to map, and that counts as success.
    DibBlock none;
    EXPECT_TRUE(u.MapPaletteToNearest(none, blackWhite, 2));
}

// ---- rotation

namespace {

// An 8-bit source whose index codes its own coordinates modulo 16.
DibBlock CoordinateSource(int width, int height)
{
    DibBlock dib = NewDib(width, height, 8);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = DibRow(dib, y);
        // The low half of the index holds x and the high half y: pixel 20,35 gets 4 and 3, index
        // 34 (hex). A shift by a multiple of 16 would not show.
        for (int x = 0; x < width; ++x)
            row[x] = static_cast<uint8_t>((x & 15) | ((y & 15) << 4));
    }
    return dib;
}

int ModDistance(int a, int b)
{
    // Distance goes round the circle of 16, so 15 and 1 are 2 apart, not 14. Without this a
    // one-pixel slip across a multiple of 16 would look like a gross error.
    const int d = std::abs(a - b) % 16;
    return std::min(d, 16 - d);
}

} // namespace

TEST(UtilitiesBitmaps, RotateDibFollowsTheExactMapping)
{
    const Utilities u;
    const int sw = 151, sh = 97;
    const DibBlock source = CoordinateSource(sw, sh);
    struct Case {
        double angle;
        int w, h;
        int tolerance;
    };
    // Turns by 0 and 90 degrees land on whole pixels and must be exact; the slanted ones may be
    // off by 2 in each axis.
    for (const Case c : {Case{0, 120, 80, 0}, Case{45, 101, 77, 2}, Case{90, 90, 140, 0}, Case{350, 130, 90, 2}}) {
        SCOPED_TRACE(c.angle);
        const DibBlock out = u.RotateDib(c.angle, source, c.w, c.h);
        ASSERT_FALSE(out.isNull());
        BitmapInfoHeader h;
        ASSERT_TRUE(DibHeaderOf(out, h));
        EXPECT_EQ(h.width, c.w);
        EXPECT_EQ(h.height, c.h);
        EXPECT_EQ(out.size(), 40 + 1024 + DibRowBytes(c.w, 8) * c.h);

        const double r = c.angle * 3.141592653589793 / 180.0;
        const float cf = static_cast<float>(std::cos(r)), sf = static_cast<float>(std::sin(r));
        // The source point under output pixel 0,0, found by stepping back from the source's centre
        // by half the output size, turned. At 0 degrees it is 75 - 60 = 15 and 48 - 40 = 8; at 90
        // degrees it is 75 - 70 = 5 and 48 + 45 = 93. The float casts and the cut to int are part
        // of the expected result, since one pixel of difference here moves the whole picture.
        const int x0 = static_cast<int>(sw / 2 - static_cast<float>((c.w / 2) * cf) - static_cast<float>((c.h / 2) * sf));
        const int y0 = static_cast<int>(sh / 2 - static_cast<float>((c.h / 2) * cf) + static_cast<float>((c.w / 2) * sf));
        int checked = 0, zeroOutside = 0, outside = 0, exact = 0, wrongExact = 0;
        for (int j = 0; j < c.h; ++j) {
            const uint8_t* row = DibRow(out, j);
            for (int i = 0; i < c.w; ++i) {
                const double ex = x0 + i * std::cos(r) + j * std::sin(r);
                const double ey = y0 - i * std::sin(r) + j * std::cos(r);
                // Floor after adding a half rounds to nearest on both sides of zero; a plain cast
                // would pull negative positions towards the edge.
                const int nx = static_cast<int>(std::floor(ex + 0.5)), ny = static_cast<int>(std::floor(ey + 0.5));
                if (c.tolerance == 0) {
                    // a whole-pixel mapping: every pixel exact, the edge rule included
                    // (the source's first column and top row count as outside)
                    const bool out = nx <= 0 || nx >= sw || ny <= 0 || ny >= sh;
                    const int expected = out ? 0 : ((nx & 15) | ((ny & 15) << 4));
                    ++exact;
                    wrongExact += row[i] != expected;
                }
                // More than 3 pixels outside the source, the output must be index 0. These pixels
                // are tallied and compared once after the loops.
                if (nx < -3 || nx > sw + 3 || ny < -3 || ny > sh + 3) {
                    ++outside;
                    zeroOutside += row[i] == 0;
                    continue;
                }
                if (nx < 3 || nx >= sw - 3 || ny < 3 || ny >= sh - 3)
                    continue; // near the edge the walk may fall either side
                ++checked;
                EXPECT_LE(ModDistance(row[i] & 15, nx & 15), c.tolerance) << i << "," << j;
                EXPECT_LE(ModDistance(row[i] >> 4, ny & 15), c.tolerance) << i << "," << j;
            }
        }
        // Makes sure that enough pixels fell well inside the source; otherwise the tolerance
        // checks could pass on almost nothing. At 45 degrees this asks for more than 2592.
        EXPECT_GT(checked, c.w * c.h / 3);
        EXPECT_EQ(zeroOutside, outside);
        EXPECT_EQ(wrongExact, 0);
        EXPECT_EQ(exact, c.tolerance == 0 ? c.w * c.h : 0);
    }
}

TEST(UtilitiesBitmaps, RotateDibByNinetyPutsTheTopEdgeOnTheRight)
{
    const Utilities u;
    const QRgb colours[3] = {qRgb(0, 0, 0), qRgb(200, 0, 0), qRgb(0, 0, 200)};
    DibBlock source = NewDib(40, 40, 8, colours, 3); // a table shorter than 256
    for (int y = 0; y < 40; ++y)
        std::memset(DibRow(source, y), y < 20 ? 1 : 2, 40);
    const DibBlock out = u.RotateDib(90, source, 40, 40);
    ASSERT_FALSE(out.isNull());
    // The walk starts at source 0,40 and moves up the source as the output column grows: column 30
    // of row 20 reads source 20,10, in the top half, and column 10 reads 20,30, in the bottom
    // half.
    EXPECT_EQ(DibRow(out, 20)[30], 1); // top half of the source: right half
    EXPECT_EQ(DibRow(out, 20)[10], 2);
    const Palette p = DibColours(out);
    ASSERT_EQ(p.size(), 256);
    EXPECT_EQ(p[1], qRgb(200, 0, 0));
    EXPECT_EQ(p[3], qRgb(0, 0, 0)); // entries past the source's table are black
    // the source's first column and top row count as outside
    const DibBlock same = u.RotateDib(0, source, 40, 40);
    // At angle 0 the start is 0,0 and each output pixel reads the source pixel at its own place,
    // so these zeros come from the edge rule and not from the source, which holds 1 there.
    EXPECT_EQ(DibRow(same, 0)[5], 0);
    EXPECT_EQ(DibRow(same, 5)[0], 0);
    EXPECT_EQ(DibRow(same, 1)[1], 1);
    // An output without width is refused, and so is a source of 24 bits, which has no indexes to
    // copy.
    EXPECT_TRUE(u.RotateDib(10, source, 0, 40).isNull());
    EXPECT_TRUE(u.RotateDib(10, NewDib(4, 4, 24), 4, 4).isNull());
}
