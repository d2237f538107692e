// A calibrated image larger than the form library's image classes take in
// (9000 x 8000, 216 MB of pixels) decodes through libjpeg, is reduced and
// written as a 24-bit BMP.
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "charts/MedianCut.h"
#include "charts/RgbImage.h"

namespace {

constexpr int Width = 9000, Height = 8000;

// Smooth colour fields with a sharp diagonal band: thousands of colours.
void PixelAt(int x, int y, JSAMPLE* p)
{
    p[0] = JSAMPLE(x * 255 / (Width - 1));
    p[1] = JSAMPLE(y * 255 / (Height - 1));
    p[2] = JSAMPLE(((x + y) / 40) % 2 ? 200 : 30);
}

bool WriteJpeg(const QString& path)
{
    std::FILE* file = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!file)
        return false;
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = Width;
    info.image_height = Height;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 80, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(size_t(Width) * 3);
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < Width; ++x)
            PixelAt(x, int(info.next_scanline), row.data() + 3 * x);
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(file);
    return true;
}

TEST(OziLargeImage, DecodesReducesAndWritesPast128MB)
{
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("large.jpg");
    ASSERT_TRUE(WriteJpeg(jpeg));
    // What the image classes do with it.
    QImageReader qt(jpeg);
    EXPECT_TRUE(qt.read().isNull());

    RgbImage image;
    ASSERT_TRUE(ReadJpegFile(jpeg, image));
    ASSERT_EQ(image.Width, Width);
    ASSERT_EQ(image.Height, Height);
    ASSERT_EQ(image.Pixels.size(), size_t(Width) * Height * 3);
    // JPEG keeps the smooth fields within a few levels.
    JSAMPLE want[3];
    PixelAt(4500, 1234, want);
    const uint8_t* got = image.Pixels.data() + (size_t(1234) * Width + 4500) * 3;
    EXPECT_NEAR(got[0], want[0], 6);
    EXPECT_NEAR(got[1], want[1], 6);

    EXPECT_LE(ReduceColoursMedianCut(image, 256), 256);
    const QString bmp = dir.filePath("large.bmp");
    ASSERT_TRUE(WriteBmp24File(bmp, image));
    QFile f(bmp);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const qint64 rowBytes = (qint64(Width) * 3 + 3) / 4 * 4;
    EXPECT_EQ(f.size(), 54 + rowBytes * Height);
    const QByteArray header = f.read(54);
    EXPECT_EQ(header.left(2), "BM");
    EXPECT_EQ(uint8_t(header[28]), 24);
    // The top image row is stored last.
    f.seek(54 + rowBytes * (Height - 1));
    const QByteArray top = f.read(3);
    EXPECT_EQ(uint8_t(top[2]), image.Pixels[0]);
    EXPECT_EQ(uint8_t(top[0]), image.Pixels[2]);

    EXPECT_FALSE(ReadJpegFile(bmp, image)); // not a JPEG
    EXPECT_TRUE(image.Pixels.empty());
}

TEST(OziLargeImage, DeclaredSizesTheFileCannotHoldAreRefused)
{
    struct Case {
        std::uint64_t width, height, bytes;
        bool arithmetic, plausible;
    };
    const Case cases[] = {
        {9000, 8000, 2'000'000, false, true},
        {30000, 30000, 2313, false, false},   // the 2.76 GB case
        {30000, 30000, 50'000'000, false, false}, // over the bound whatever the file
        {12000, 12500, 100'000, false, true},
        {12000, 12501, 100'000, false, false},
        {4000, 4000, 2313, false, true},      // 15,625 units in 18,504 bits
        {8000, 8000, 2313, false, false},
        {8000, 8000, 2313, true, true},       // arithmetic: only the bound
        {0, 100, 1000, false, false},
        {100, 0, 1000, false, false},
        {1ull << 40, 1ull << 40, ~0ull >> 4, true, false}, // no overflow
    };
    for (const Case& c : cases)
        EXPECT_EQ(JpegSizePlausible(c.width, c.height, c.bytes, c.arithmetic), c.plausible)
            << c.width << "x" << c.height << " in " << c.bytes;
}

} // namespace
