#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <cstring>
#include <string>
#include <vector>

#include "KapCharts.h"
#include "charts/Imagereader.h"
#include "charts/Kapformat.h"
#include "KapTestUtil.h"


// The whole raster of every real chart hashes to the references of two
// independent readers, as colour values and through the RGB palette.
TEST(NoaaImageReader, RealChartsDecodeToTheReferenceRaster)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const auto charts = testsupport::ListedKapCharts();
    ASSERT_FALSE(charts.empty());
    for (const auto& chart : charts) {
        SCOPED_TRACE(chart.name.toStdString());
        ASSERT_FALSE(chart.path.isEmpty());
        const RasterInfo info = ReadRasterInfo(chart.path);
        ASSERT_GT(info.width, 0);
        const size_t pixels = static_cast<size_t>(info.width) * static_cast<size_t>(info.height);
        std::vector<std::uint8_t> raster(pixels, 0);
        NoaaImageReader reader;
        ASSERT_EQ(reader.DecodeIndices(chart.path.toLocal8Bit().constData(), 0, 0, info.width,
                                       info.height, 1, info.depth, info.rowStep, info.width,
                                       info.height, raster.data(), info.width),
                  NoaaImageReader::DecodeOk);
        // Windows, also partly outside the image, at several decimations equal
        // the full raster sampled at (x0 + n k, y0 + n j), 0 outside.
        const int W = info.width, H = info.height;
        const int windows[][4] = {{-37, -23, 400, 300},     {W - 150, H - 90, 400, 300},
                                  {W / 3, H / 3, 1000, 600}, {-5, H / 2, W + 10, 50},
                                  {W + 5, 0, 20, 20}};
        for (const auto& win : windows) {
            for (const int n : {1, 2, 3, 8}) {
                SCOPED_TRACE(testing::Message() << win[0] << "," << win[1] << " n=" << n);
                const int ow = win[2] / n, oh = win[3] / n;
                std::vector<std::uint8_t> got(static_cast<size_t>(ow * oh), 0);
                ASSERT_EQ(reader.DecodeIndices(chart.path.toLocal8Bit().constData(), win[0], win[1],
                                               win[2], win[3], n, info.depth, info.rowStep, W, H,
                                               got.data(), ow),
                          NoaaImageReader::DecodeOk);
                int wrong = 0;
                for (int j = 0; j < oh; ++j)
                    for (int k = 0; k < ow; ++k) {
                        const long x = win[0] + long(n) * k, y = win[1] + long(n) * j;
                        const std::uint8_t want = x >= 0 && x < W && y >= 0 && y < H
                            ? raster[static_cast<size_t>(y * W + x)] : 0;
                        wrong += got[static_cast<size_t>(j * ow + k)] != want;
                    }
                EXPECT_EQ(wrong, 0);
            }
        }

        // The values as written: index + 1 at depths 2 to 8.
        QByteArray rgb(static_cast<qsizetype>(pixels * 3), '\0');
        for (size_t i = 0; i < pixels; ++i) {
            const std::uint8_t index = raster[i];
            rgb[static_cast<qsizetype>(3 * i)] = static_cast<char>(info.bgr[3 * index + 2]);
            rgb[static_cast<qsizetype>(3 * i + 1)] = static_cast<char>(info.bgr[3 * index + 1]);
            rgb[static_cast<qsizetype>(3 * i + 2)] = static_cast<char>(info.bgr[3 * index]);
            if (info.depth >= 2)
                raster[i] = static_cast<std::uint8_t>(index + 1);
        }
        const QByteArray values(reinterpret_cast<const char*>(raster.data()),
                                static_cast<qsizetype>(pixels));
        EXPECT_EQ(QCryptographicHash::hash(values, QCryptographicHash::Sha256).toHex(),
                  chart.indexSha256.toLatin1());
        EXPECT_EQ(rgb.size(), chart.rgbBytes);
        EXPECT_EQ(QCryptographicHash::hash(rgb, QCryptographicHash::Sha256).toHex(),
                  chart.rgbSha256.toLatin1());
    }
}
