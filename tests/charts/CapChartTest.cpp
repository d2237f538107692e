/*
 * Writes small charts with the fixtures and checks how the chart classes read them, first as a
 * catalogue entry and then as a loaded image. A chart here is up to three files sharing one name:
 * the .cap, the received header in .cah and the received row index in .cai. Each test has its own
 * temporary folder, so a part that was not written is truly absent.
 */
#include "ChartFixtures.h"
#include "charts/Noaacapmap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(NoaaCapMap, CatalogueReadsThePlainAndTheReceivedHeader)
{
    QTemporaryDir dir;
    fixtures::CapSpec spec;
    Map record;
    // REF records only in the received header give the resolution
    ASSERT_TRUE(record.ReadCatalogueInfo(fixtures::WriteCapChart(dir.path(), spec).toUtf8().constData()));
    EXPECT_EQ(record.GetKind(), KindNoaaCap);
    EXPECT_STREQ(record.GetChartId(), "CAP0001");
    EXPECT_GT(record.GetNominalPixelsPerRadian(), 0);

    spec.name = QStringLiteral("CAP0002");
    spec.cph = QStringLiteral("180");
    Map shifted;
    EXPECT_FALSE(shifted.ReadCatalogueInfo(fixtures::WriteCapChart(dir.path(), spec).toUtf8().constData()));

    // A fresh name matters here, because the .cah and .cai written for an earlier name stay in the
    // folder. The CPH value goes back to 0.00, so the lack of received parts is the one difference
    // from the first chart.
    spec.name = QStringLiteral("CAP0003");
    spec.cph = QStringLiteral("0.00");
    spec.received = false;
    Map bare;
    EXPECT_FALSE(bare.ReadCatalogueInfo(fixtures::WriteCapChart(dir.path(), spec).toUtf8().constData()));
}

TEST(NoaaCapMap, LoadsFitsAndDecodesFromTheReceivedRowHeads)
{
    QTemporaryDir dir;
    fixtures::CapSpec spec;
    NoaaCapMap chart;
    ASSERT_TRUE(chart.Load(fixtures::WriteCapChart(dir.path(), spec).toUtf8().constData()));
    EXPECT_EQ(chart.GetKind(), KindNoaaCap);
    ASSERT_EQ(chart.Outline.Count(), 4);
    double lat, lon;
    chart.Outline.GetPoint(1, lat, lon); // PLY 3 read second stays second
    EXPECT_DOUBLE_EQ(lat, spec.south);
    EXPECT_DOUBLE_EQ(lon, spec.east);
    double x, y;
    ASSERT_TRUE(chart.GeoToPixel(spec.south, spec.east, x, y));
    EXPECT_EQ(x, spec.width - 1);
    EXPECT_EQ(y, spec.height - 1);

    for (int n : {1, 3}) {
        // The window starts five pixels left of the chart. At n = 3 the sampled columns are -5,
        // -2, 1, so the first two give 0 and the third gives pixel(1, sy) - 1, as image values
        // count from zero.
        const DibBlock img = chart.GetImage(-5, 2, spec.width, spec.height - 2, n);
        ASSERT_FALSE(img.isNull());
        for (int j = 0; j < (spec.height - 2) / n; ++j)
            for (int k = 0; k < spec.width / n; ++k) {
                const int sx = -5 + k * n, sy = 2 + j * n;
                ASSERT_EQ(DibRow(img, j)[k], sx < 0 ? 0 : spec.pixel(sx, sy) - 1) << k << "," << j;
            }
    }
    EXPECT_NE(chart.GetPalette(), nullptr);
}

TEST(NoaaCapMap, WithoutReceivedPartsItFitsThePlainHeaderOrFails)
{
    QTemporaryDir dir;
    fixtures::CapSpec spec;
    spec.received = false;
    spec.refsInPlain = true;
    NoaaCapMap plain;
    ASSERT_TRUE(plain.Load(fixtures::WriteCapChart(dir.path(), spec).toUtf8().constData()));
    double x, y;
    ASSERT_TRUE(plain.GeoToPixel(spec.north, spec.west, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_TRUE(plain.GetImage(0, 0, 10, 10, 1).isNull()); // nothing to decode

    spec.name = QStringLiteral("CAP0009");
    spec.refsInPlain = false;
    NoaaCapMap none;
    EXPECT_FALSE(none.Load(fixtures::WriteCapChart(dir.path(), spec).toUtf8().constData()));
}

TEST(NoaaCapMap, DamagedRowIndexFilesAreRefused)
{
    QTemporaryDir dir;
    fixtures::CapSpec spec;
    const QString cap = fixtures::WriteCapChart(dir.path(), spec);
    QFile f(QDir(dir.path()).filePath(spec.name + QStringLiteral(".cai")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();
    CapRowIndex index;
    ASSERT_TRUE(CapFileProvider::ParseRowIndex(good, index));
    EXPECT_EQ(index.offsets.size(), static_cast<size_t>(spec.height) + 1);
    QByteArray huge = good;
    huge[4] = char(0xFF), huge[5] = char(0xFF);
    for (const QByteArray& bad : {good.left(good.size() - 1), good + "x", QByteArray("CAPX") + good.mid(4), huge}) {
        // Each damaged copy is tried twice, straight through the parser and then as the .cai on
        // disk. The .cap and .cah stay as written, so a failed load comes from the index alone.
        EXPECT_FALSE(CapFileProvider::ParseRowIndex(bad, index));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bad);
        f.close();
        NoaaCapMap chart;
        EXPECT_FALSE(chart.Load(cap.toUtf8().constData()));
    }
}
