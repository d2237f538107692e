/*
 * Decodes KAP charts with NoaaImageReader and checks the pixels, colours, memory use and error
 * messages that come out. The listed real charts are decoded whole, and that raster serves twice:
 * as the yardstick for decimated windows, then as the input to the SHA-256 comparison with the
 * references. The other tests either load one large chart through NoaaMap or write a small chart
 * with KapGen, so that its palette and single bytes can be checked or damaged. Header values such
 * as depth and row step mostly come from ReadRasterInfo, because DecodeIndices and Decode take
 * them as arguments. Night vision is switched through the global Settings, so a test that turns it
 * on must turn it off again.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "KapCharts.h"
#include "charts/Imagereader.h"
#include "charts/Kapformat.h"
#include "charts/Kapgen.h"
#include "charts/Noaamap.h"
#include "MessagesDouble.h"
#include "platform/StringTable.h"
#include "shell/Globals.h"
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
        // The width stays 0 when the file cannot be opened or has no readable RA field, which the
        // next assertion catches before any buffer is sized.
        const RasterInfo info = ReadRasterInfo(chart.path);
        ASSERT_GT(info.width, 0);
        const size_t pixels = static_cast<size_t>(info.width) * static_cast<size_t>(info.height);
        // One byte per pixel, holding the palette index counted from 0. The window checks below
        // compare against this buffer, so it must keep the plain indices until they are done.
        std::vector<std::uint8_t> raster(pixels, 0);
        NoaaImageReader reader;
        ASSERT_EQ(reader.DecodeIndices(chart.path.toLocal8Bit().constData(), 0, 0, info.width,
                                       info.height, 1, info.depth, info.rowStep, info.width,
                                       info.height, raster.data(), info.width),
                  NoaaImageReader::DecodeOk);
        // Windows, also partly outside the image, at several decimations equal
        // the full raster sampled at (x0 + n k, y0 + n j), 0 outside.
        const int W = info.width, H = info.height;
        // The windows cover a corner overlapping the top left, one running off the bottom right,
        // one in the middle, a strip wider than the chart, and one wholly to the right of it. The
        // last must still return DecodeOk, with only zeros.
        const int windows[][4] = {{-37, -23, 400, 300},     {W - 150, H - 90, 400, 300},
                                  {W / 3, H / 3, 1000, 600}, {-5, H / 2, W + 10, 50},
                                  {W + 5, 0, 20, 20}};
        for (const auto& win : windows) {
            for (const int n : {1, 2, 3, 8}) {
                SCOPED_TRACE(testing::Message() << win[0] << "," << win[1] << " n=" << n);
                // Output sizes round down: 400 pixels at n = 3 give 133 columns, and the pixel
                // left over is not sampled.
                const int ow = win[2] / n, oh = win[3] / n;
                std::vector<std::uint8_t> got(static_cast<size_t>(ow * oh), 0);
                ASSERT_EQ(reader.DecodeIndices(chart.path.toLocal8Bit().constData(), win[0], win[1],
                                               win[2], win[3], n, info.depth, info.rowStep, W, H,
                                               got.data(), ow),
                          NoaaImageReader::DecodeOk);
                // Mismatches are counted and checked once per window, so a bad decode gives one
                // failure line and not one for each pixel.
                int wrong = 0;
                for (int j = 0; j < oh; ++j)
                    for (int k = 0; k < ow; ++k) {
                        // For the window at x0 = -37 with n = 8, column 4 is x = -5, outside and
                        // so 0, while column 5 is x = 3, the first one inside the chart.
                        const long x = win[0] + long(n) * k, y = win[1] + long(n) * j;
                        const std::uint8_t want = x >= 0 && x < W && y >= 0 && y < H
                            ? raster[static_cast<size_t>(y * W + x)] : 0;
                        wrong += got[static_cast<size_t>(j * ow + k)] != want;
                    }
                EXPECT_EQ(wrong, 0);
            }
        }
        // Several samples of every n pixels each way in one pass: output
        // (b count + m, a count + l) is the pixel (x0 + n b + m, y0 + n a + l).
        for (const auto& win : windows) {
            // With n = 2 and count = 2 no pixel is skipped, so the output is the window at full
            // size. With n = 8 and count = 3 the first three pixels of every eight are kept, in
            // both directions.
            for (const auto& [n, count] : {std::pair{2, 2}, {3, 2}, {4, 2}, {8, 3}}) {
                SCOPED_TRACE(testing::Message() << win[0] << "," << win[1] << " n=" << n << " count=" << count);
                // The division comes first because only whole blocks of n pixels are output: 300
                // rows at n = 8 and count = 3 make 37 blocks and 111 rows, where multiplying first
                // would give 112.
                const int ow = win[2] / n * count, oh = win[3] / n * count;
                // The fill differs from 0 so that pixels outside the chart must really be written:
                // one left alone would read 0xEE where 0 is wanted.
                std::vector<std::uint8_t> got(static_cast<size_t>(ow * oh), 0xEE);
                ASSERT_EQ(reader.DecodeIndices(chart.path.toLocal8Bit().constData(), win[0], win[1],
                                               win[2], win[3], n, info.depth, info.rowStep, W, H,
                                               got.data(), ow, count),
                          NoaaImageReader::DecodeOk);
                int wrong = 0;
                for (int j = 0; j < oh; ++j)
                    for (int k = 0; k < ow; ++k) {
                        // k / count picks the block and k % count the pixel in it. At x0 = -37, n
                        // = 8 and count = 3, column 16 is block 5, pixel 1, so x = -37 + 40 + 1 =
                        // 4.
                        const long x = win[0] + long(n) * (k / count) + k % count;
                        const long y = win[1] + long(n) * (j / count) + j % count;
                        const std::uint8_t want = x >= 0 && x < W && y >= 0 && y < H
                            ? raster[static_cast<size_t>(y * W + x)] : 0;
                        wrong += got[static_cast<size_t>(j * ow + k)] != want;
                    }
                EXPECT_EQ(wrong, 0);
            }
        }

        // The values as written: index + 1 at depths 2 to 8.
        QByteArray rgb(static_cast<qsizetype>(pixels * 3), '\0');
        // This loop overwrites raster, so it has to follow the window checks. The index is copied
        // first because the colour lookup needs it before 1 is added; at depth 1 the hashed value
        // is the index itself.
        for (size_t i = 0; i < pixels; ++i) {
            const std::uint8_t index = raster[i];
            // The palette is stored blue, green, red, while the reference hash is over red, green,
            // blue, so the three bytes are taken in reverse.
            rgb[static_cast<qsizetype>(3 * i)] = static_cast<char>(info.bgr[3 * index + 2]);
            rgb[static_cast<qsizetype>(3 * i + 1)] = static_cast<char>(info.bgr[3 * index + 1]);
            rgb[static_cast<qsizetype>(3 * i + 2)] = static_cast<char>(info.bgr[3 * index]);
            if (info.depth >= 2)
                raster[i] = static_cast<std::uint8_t>(index + 1);
        }
        const QByteArray values(reinterpret_cast<const char*>(raster.data()),
                                static_cast<qsizetype>(pixels));
        // Two hashes tell two faults apart: a wrong palette alone fails only the colour hash
        // below, while wrongly decoded runs already fail this one.
        EXPECT_EQ(QCryptographicHash::hash(values, QCryptographicHash::Sha256).toHex(),
                  chart.indexSha256.toLatin1());
        EXPECT_EQ(rgb.size(), chart.rgbBytes);
        EXPECT_EQ(QCryptographicHash::hash(rgb, QCryptographicHash::Sha256).toHex(),
                  chart.rgbSha256.toLatin1());
    }
}

namespace {

// Reads one figure in kB from the process status, with key including its colon. Gives -1 when the
// file cannot be opened or no line starts with key.
long StatusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // After the key a line holds blanks, the number and its unit, so trimming and splitting at the
    // first space leaves the digits.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(static_cast<qsizetype>(std::strlen(key))).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

// A 400 x 400 window of the largest chart reads only the rows it spans: the
// peak resident size grows by far less than the 74.6-Mpx raster.
TEST(NoaaImageReader, WindowOfALargeChartDoesNotHoldItsRaster)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const QString path = QDir(kapDir).filePath(QStringLiteral("14771_1.KAP"));
    if (!QFileInfo(path).isFile())
        GTEST_SKIP() << "14771_1.KAP absent";
    // Reset the peak to the present size, then open the chart and decode.
    {
        // QFile buffers the byte, and it reaches the kernel when the file closes at the end of
        // this block. The block must therefore end before the sizes are read.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            GTEST_SKIP() << "peak resident size cannot be reset here";
    }
    // Taken before the chart is loaded, so the growth measured below includes the header and row
    // index as well as the window.
    const long before = StatusKb("VmRSS:");
    NoaaMap chart;
    ASSERT_TRUE(chart.Load(path.toLocal8Bit().constData()));
    // Fixes the chart's size at 74,591,433 pixels. The memory limit below means something only for
    // a raster this large, and the same size is passed to Decode.
    ASSERT_EQ(static_cast<long long>(chart.ImageWidth * chart.ImageHeight), 9513LL * 7841);
    DibBlock dib = chart.ImageReader.Decode(chart.GetFilePath(), 4000, 3000, 400, 400, 1, chart.Depth,
                                            chart.RowStep, chart.ColourCount, chart.ColourTable,
                                            9513, 7841);
    ASSERT_FALSE(dib.isNull());
    // VmHWM is the highest resident size since the reset, so a raster that was allocated, filled
    // and freed again during the decode would still show.
    const long peak = StatusKb("VmHWM:");
    RecordProperty("peak_resident_kb", static_cast<int>(peak));
    RecordProperty("growth_kb", static_cast<int>(peak - before));
    std::printf("peak resident %ld kB (%ld kB before the decode)\n", peak, before);
    // The limit is 8,192 kB, while the whole raster at one byte per pixel would take about 72,843
    // kB.
    EXPECT_LT(peak - before, 8 * 1024) << "more than 8 MB for a 400 x 400 window";
}

namespace {

// A small chart written by KapGen, 3 colours, 60 x 20.
QString WriteSmallChart(const QTemporaryDir& dir)
{
    // The colour changes every 7 pixels and the pattern shifts by one colour from row to row, so a
    // decode that is off by a row gives other pixels.
    QImage img(60, 20, QImage::Format_RGB888);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x)
            img.setPixel(x, y, (x / 7 + y) % 3 == 0 ? qRgb(200, 10, 10)
                               : (x / 7 + y) % 3 == 1 ? qRgb(10, 200, 10) : qRgb(10, 10, 200));
    const QString kap = dir.filePath(QStringLiteral("small.kap"));
    // WritePictureKap also leaves small.bmp beside the chart, which the colour check reads back.
    // An empty string tells the caller that writing failed.
    return WritePictureKap(img, kap, {{1, 1, 0, 0}}, {{1, 1}}) ? kap : QString();
}

} // namespace

// Decodes a decimated window into a bitmap block, compares its pixels with a full index decode of
// the same chart, and then repeats the decode with night vision on.
TEST(NoaaImageReader, ImageIsABottomUpBlockWithTheChartColours)
{
    QTemporaryDir dir;
    const QString kap = WriteSmallChart(dir);
    ASSERT_FALSE(kap.isEmpty());
    const RasterInfo info = ReadRasterInfo(kap);
    NoaaImageReader reader;
    reader.RunLayout = KapLayoutA;
    // Settings is shared by the whole program, so the daylight colours expected below need this
    // set explicitly.
    Settings.NightMode = false;
    // Decimation 3 of a 20 x 10 window at (5, 4): 6 x 3 pixels.
    DibBlock dib = reader.Decode(kap.toLocal8Bit().constData(), 5, 4, 20, 10, 3, info.depth,
                                 info.rowStep, info.colours, info.bgr, info.width, info.height);
    ASSERT_FALSE(dib.isNull());
    BitmapInfoHeader h;
    ASSERT_TRUE(DibHeaderOf(dib, h));
    EXPECT_EQ(h.width, 6);
    // A positive height in a bitmap header means that the rows are stored from the bottom up.
    EXPECT_EQ(h.height, 3);
    EXPECT_EQ(h.bitCount, 8);
    // The colour table has all 256 entries although the chart defines 3 colours; clrImportant
    // carries the chart's own count, as does the size of the palette from GetPalette.
    EXPECT_EQ(h.clrUsed, 256u);
    EXPECT_EQ(h.clrImportant, 3u);
    const Palette colours = DibColours(dib);
    ASSERT_EQ(colours.size(), 256);
    std::vector<std::uint8_t> full(60 * 20, 0);
    ASSERT_EQ(reader.DecodeIndices(kap.toLocal8Bit().constData(), 0, 0, 60, 20, 1, info.depth, 1, 60,
                                   20, full.data(), 60),
              NoaaImageReader::DecodeOk);
    // Sample (k, j) is chart pixel (5 + 3k, 4 + 3j), so row 2, column 5 is pixel (20, 10), at 10 *
    // 60 + 20 = 620 in the full raster.
    for (int j = 0; j < 3; ++j)
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(DibRow(dib, j)[k], full[static_cast<size_t>((4 + 3 * j) * 60 + 5 + 3 * k)]);
    // The mask drops the alpha byte, which the two sources need not fill alike.
    EXPECT_EQ(colours[DibRow(dib, 0)[0]] & 0xFFFFFF,
              QImage(dir.filePath(QStringLiteral("small.bmp"))).pixel(5, 4) & 0xFFFFFF);
    ASSERT_NE(reader.GetPalette(), nullptr);
    EXPECT_EQ(reader.GetPalette()->size(), 3);

    // Night vision scales the colours of the next image and palette.
    Settings.NightMode = true;
    Settings.NightVisionCoef = 0.5f;
    dib = reader.Decode(kap.toLocal8Bit().constData(), 0, 0, 60, 20, 1, info.depth, info.rowStep,
                        info.colours, info.bgr, info.width, info.height);
    // Put back before the assertions, since a failing ASSERT leaves the test at once and night
    // colours would carry over into later tests.
    Settings.NightMode = false;
    ASSERT_FALSE(dib.isNull());
    EXPECT_EQ(qRed(DibColours(dib)[0]), info.bgr[2] / 2);
    EXPECT_EQ(qRed(reader.GetPalette()->at(0)), info.bgr[2] / 2);
}

// Damaged rows fail with message 1051 and drop the cached row index; nothing
// is read outside the chart's bytes.
TEST(NoaaImageReader, DamagedRowsFailWithTheirMessage)
{
    QTemporaryDir dir;
    const QString kap = WriteSmallChart(dir);
    ASSERT_FALSE(kap.isEmpty());
    const RasterInfo info = ReadRasterInfo(kap);
    QFile f(kap);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    const auto* b = reinterpret_cast<const std::uint8_t*>(good.constData());
    // The last four bytes of the file give the offset of the row index, a table of four-byte
    // big-endian offsets. Row 5's entry therefore stands 20 bytes into it.
    const std::uint32_t indexStart = KapBigEndian32(b + good.size() - 4);
    const std::uint32_t row5 = KapBigEndian32(b + indexStart + 4 * 5);

    // Each case changes a fresh copy of the good file. The lambdas read offsets through b, which
    // points into the untouched original, so a change already made to d cannot move them.
    struct Damage {
        const char* what;
        std::function<void(QByteArray&)> apply;
        int message; // 0: the file cannot be read as a chart at all
    } damages[] = {
        {"row number", [&](QByteArray& d) { d[row5] = 9; }, 1051},
        {"runs past the row", // one-pixel runs that end before the row's width
         [&](QByteArray& d) {
             // The row number at row5 is kept and everything after it up to the start of row 6 is
             // cleared, so the failure comes from the runs and not from the number.
             for (std::uint32_t i = row5 + 1; i < KapBigEndian32(b + indexStart + 4 * 6); ++i)
                 d[i] = 0;
         },
         1051},
        {"offset past the raster",
         [&](QByteArray& d) { d[indexStart + 4 * 5] = static_cast<char>(0x7F); }, 1051},
        {"short index", [&](QByteArray& d) { d.remove(indexStart, 8); }, 1011},
        {"index start past the end",
         [&](QByteArray& d) { d[d.size() - 4] = static_cast<char>(0x7F); }, 1010},
        {"three bytes", [&](QByteArray& d) { d = d.left(3); }, 1007},
    };
    for (const Damage& dmg : damages) {
        SCOPED_TRACE(dmg.what);
        QByteArray bytes = good;
        dmg.apply(bytes);
        const QString path = dir.filePath(QStringLiteral("bad.kap"));
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
        out.close();
        MessagesDouble messages;
        NoaaImageReader reader;
        reader.RunLayout = KapLayoutA;
        EXPECT_TRUE(reader.Decode(path.toLocal8Bit().constData(), 0, 0, 60, 20, 1, info.depth, 1,
                                  info.colours, info.bgr, 60, 20)
                        .isNull());
        // Exactly one message per failed decode: a damaged row must not be reported again by the
        // rows after it or by the caller.
        ASSERT_EQ(messages.Questions().size(), 1);
        EXPECT_EQ(messages.Questions()[0].caption, QStringLiteral("ERRO IMAGEREADER"));
        EXPECT_EQ(messages.Questions()[0].text, LoadStr(dmg.message));
        EXPECT_FALSE(reader.HasRowIndex());
    }
    // A missing file, and a window with no pixel at its decimation, give no
    // image and no message.
    MessagesDouble messages;
    // A new MessagesDouble and reader are used here, so the closing check for no messages sees
    // these two decodes alone.
    NoaaImageReader reader;
    reader.RunLayout = KapLayoutA;
    EXPECT_TRUE(reader.Decode(dir.filePath(QStringLiteral("none.kap")).toLocal8Bit().constData(), 0,
                              0, 10, 10, 1, 2, 1, 3, info.bgr, 60, 20)
                    .isNull());
    // 7 pixels at decimation 8 give 7 / 8 = 0 columns, so there is nothing to decode even though
    // the chart is good.
    EXPECT_TRUE(reader.Decode(kap.toLocal8Bit().constData(), 0, 0, 7, 40, 8, info.depth, 1,
                              info.colours, info.bgr, 60, 20)
                    .isNull());
    EXPECT_TRUE(messages.Questions().isEmpty());
}
