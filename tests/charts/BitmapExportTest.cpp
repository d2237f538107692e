/*
 * Exports charts to BMP files and reads the bytes back, so that the header, colour table, row
 * order and pixels are checked without the chart code. Real charts are compared by a hash of their
 * colour indices, generated ones pixel by pixel against the function that drew them. A Progress
 * attached between Load and SaveAsBitmap counts the events of the export. A chart that failed to
 * load must leave an existing file as it was.
 */
#include "ChartFixtures.h"
#include "BmpIndexHash.h"
#include "KapCharts.h"
#include "charts/Chartimages.h"
#include "charts/Noaamap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

struct Progress {
    int starts = 0, rows = 0, ends = 0, height = -1;
    // Static, so it can be passed as a plain function; the object comes back through user. data is
    // read as an int, the height, for the start event alone.
    static int Callback(void* user, int id, void* data)
    {
        auto* p = static_cast<Progress*>(user);
        if (id == BitmapExportStart) {
            ++p->starts;
            p->height = *static_cast<int*>(data);
        } else if (id == BitmapExportRow) {
            ++p->rows;
        } else if (id == BitmapExportEnd) {
            ++p->ends;
        }
        return 0;
    }
    // Receives the export events of the chart.
    void Attach(Map& chart)
    {
        // The chart reports to this object by address, so it has to live until the export ends.
        chart.SetProgressCallback(this, &Progress::Callback);
        for (int id : {BitmapExportStart, BitmapExportRow, BitmapExportEnd})
            chart.RegisterProgressEvent(id);
    }
};

} // namespace

// Every real chart exported: the BMP's colour values, read top row first and
// as written in the chart (index + 1 above depth 1), hash to the reference.
TEST(SaveAsBitmap, RealChartsGiveTheReferenceRaster)
{
    const auto charts = testsupport::ListedKapCharts();
    if (charts.empty())
        GTEST_SKIP() << "no listed KAP charts";
    QTemporaryDir dir;
    for (const auto& c : charts) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_FALSE(c.path.isEmpty());
        NoaaMap chart;
        ASSERT_TRUE(chart.Load(c.path.toUtf8().constData()));
        Progress progress;
        progress.Attach(chart);
        const QString out = dir.filePath(c.name + QStringLiteral(".bmp"));
        ASSERT_TRUE(chart.SaveAsBitmap(out.toUtf8().constData()));
        const int width = static_cast<int>(chart.GetImageWidth());
        const int height = static_cast<int>(chart.GetImageHeight());
        EXPECT_EQ(progress.starts, 1);
        EXPECT_EQ(progress.height, height);
        EXPECT_EQ(progress.rows, height);
        EXPECT_EQ(progress.ends, 1);

        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // 54 bytes are the 14 of the file header and the 40 of the info header: file size at 2,
        // pixel offset at 10, bits per pixel at 28.
        const QByteArray head = f.read(54);
        ASSERT_EQ(head.left(2), QByteArray("BM"));
        EXPECT_EQ(fixtures::BmpLe32(head, 2), static_cast<std::uint32_t>(f.size())); // the real size
        const int bpp = head[28];
        EXPECT_EQ(bpp, chart.ColourCount <= 16 ? 4 : 8);
        const std::uint32_t offBits = fixtures::BmpLe32(head, 10);
        // The colour table has 4 bytes an entry: 54 + 64 = 118 at 4 bits, 54 + 1024 = 1078 at 8
        // bits.
        EXPECT_EQ(offBits, 54u + 4u * (1u << bpp));
        // Rows are rounded up to whole 32-bit words. A width of 37 at 4 bits is 148 bits, so 5
        // words or 20 bytes.
        const qint64 rowBytes = ((static_cast<qint64>(width) * bpp + 31) / 32) * 4;
        ASSERT_EQ(f.size(), offBits + rowBytes * height);

        f.close();
        // The file counts colours from 0, so from depth 2 up 1 is added back before hashing, to
        // match the chart's own numbering.
        EXPECT_EQ(fixtures::BmpIndexSha256(out, width, height, chart.Depth >= 2 ? 1 : 0), c.indexSha256.toLatin1());
    }
}

TEST(SaveAsBitmap, AChartThatDidNotLoadWritesNothingAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("old.bmp"));
    {
        // The inner block closes the file, so its text is on disk before the export is tried.
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier bitmap");
    }
    NoaaMap chart;
    EXPECT_FALSE(chart.Load(dir.filePath(QStringLiteral("missing.kap")).toUtf8().constData()));
    EXPECT_FALSE(chart.SaveAsBitmap(out.toUtf8().constData()));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier bitmap"));
    // One file means that the failed export left no partial or temporary file beside the old one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// Generated charts of 12 and 17 colours, 250 rows and an odd width: 4 bits
// with a 16-entry table up to 16 colours, else 8 bits with 256 entries; rows
// bottom-up, padded to 4 bytes; every row reported once.
TEST(SaveAsBitmap, ColourCountChoosesTheDepthAndEveryPixelIsWritten)
{
    struct Case {
        int colours, depth, bpp;
        std::uint32_t offBits;
        qint64 rowBytes;
    };
    const Case cases[] = {{12, 4, 4, 118, 20}, {17, 5, 8, 1078, 40}};
    QTemporaryDir dir;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.colours);
        fixtures::KapHeaderSpec spec;
        spec.name = QStringLiteral("CORES%1").arg(k.colours);
        // An odd width leaves the last byte of a 4-bit row half used, and 37 also makes both
        // depths need padding bytes.
        spec.width = 37;
        spec.height = 250;
        spec.colours = k.colours;
        spec.depth = k.depth;
        const int colours = k.colours;
        // Values run from 1 to colours, and the x * y term keeps rows from being mere shifts of
        // each other, so misplaced rows or columns show. With 12 colours, x = 2 and y = 3 give 1 +
        // 27 % 12 = 4, stored as index 3.
        spec.pixel = [colours](int x, int y) {
            return static_cast<std::uint8_t>(1 + (x * 3 + y * 5 + x * y) % colours);
        };
        NoaaMap chart;
        ASSERT_TRUE(chart.Load(fixtures::WriteKapHeader(dir.path(), spec).toUtf8().constData()));
        ASSERT_EQ(chart.ColourCount, k.colours);
        Progress progress;
        progress.Attach(chart);
        const QString out = dir.filePath(spec.name + QStringLiteral(".bmp"));
        ASSERT_TRUE(chart.SaveAsBitmap(out.toUtf8().constData()));
        EXPECT_EQ(progress.height, 250);
        EXPECT_EQ(progress.rows, 250);
        EXPECT_EQ(progress.ends, 1);

        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        ASSERT_EQ(b.size(), k.offBits + k.rowBytes * 250);
        EXPECT_EQ(fixtures::BmpLe32(b, 2), static_cast<std::uint32_t>(b.size()));
        EXPECT_EQ(fixtures::BmpLe32(b, 10), k.offBits);
        EXPECT_EQ(fixtures::BmpLe32(b, 14), 40u);
        EXPECT_EQ(static_cast<std::int32_t>(fixtures::BmpLe32(b, 18)), 37);
        EXPECT_EQ(static_cast<std::int32_t>(fixtures::BmpLe32(b, 22)), 250); // positive: bottom-up
        EXPECT_EQ(b[28], k.bpp);
        for (int i = 0; i < (1 << k.bpp); ++i) {
            // Entries past the chart's colours must be 0; the file stores an entry as blue, green,
            // red and a zero byte.
            const QRgb c = i < k.colours ? fixtures::NosColour(i) : 0;
            const int at = 54 + 4 * i;
            ASSERT_EQ(static_cast<std::uint8_t>(b[at]), qBlue(c)) << i;
            ASSERT_EQ(static_cast<std::uint8_t>(b[at + 1]), qGreen(c)) << i;
            ASSERT_EQ(static_cast<std::uint8_t>(b[at + 2]), qRed(c)) << i;
            ASSERT_EQ(b[at + 3], 0) << i;
        }
        for (int y = 0; y < 250; ++y) {
            // The bottom row is stored first, so chart row 0 is the last one, 249 rows into the
            // pixel data.
            const char* row = b.constData() + k.offBits + k.rowBytes * (249 - y);
            for (int x = 0; x < 37; ++x) {
                const std::uint8_t v = static_cast<std::uint8_t>(row[k.bpp == 8 ? x : x >> 1]);
                // At 4 bits a byte holds two pixels, the even x in its high half: x = 5 is the low
                // half of byte 2.
                const int index = k.bpp == 8 ? v : (x & 1) ? (v & 0x0F) : (v >> 4);
                ASSERT_EQ(index, spec.pixel(x, y) - 1) << x << "," << y;
            }
            if (k.bpp == 4) { // the pad nibble stays 0
                // The last pixel, x = 36, takes the high half of byte 18.
                ASSERT_EQ(static_cast<std::uint8_t>(row[18]) & 0x0F, 0) << y;
            }
        }
    }
}
