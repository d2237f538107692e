/*
 * Checks how the world grid, Maptech charts and NOS charts are loaded, calibrated, catalogued and
 * decoded, together with the arithmetic that picks image windows and decimation. A test that needs
 * a chart fills in a spec, has a fixture writer turn it into files in its own temporary folder,
 * and reads them back through a chart class or a plain Map. The spec's pixel function both draws
 * the raster and gives the expected value of decoded pixels. Refusal tests either spoil the spec
 * before writing or patch the written files, and patched bytes have to reach the disk before the
 * next Load.
 */
#include "ChartFixtures.h"
#include "charts/Chartimages.h"
#include "charts/Gridmap.h"
#include "charts/Maptechmap.h"
#include "charts/Pcxtile.h"
#include "charts/Softchartmap.h"
#include "geo/Utilities.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Reads a pixel of a 4-bit image, two pixels to a byte with the even x in the high half: x = 5 is
// the low half of byte 2. It suits 4-bit images only; the NOS tests index the row by whole bytes
// instead.
std::uint8_t Nibble(const DibBlock& dib, int x, int y)
{
    const std::uint8_t* row = DibRow(dib, y);
    return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
}

// A tiled chart of 3 x 2 tiles over one degree square: corners 20N 45W and
// 19N 44W.
fixtures::MaptechSpec DegreeChart()
{
    // At 640 x 480 a tile this gives 1920 x 960 pixels, so a degree has about twice as many pixels
    // across as down. An exchange of the axes therefore shows up in the results.
    fixtures::MaptechSpec spec;
    spec.columns = 3;
    spec.rows = 2;
    spec.top = 20;
    spec.bottom = 19;
    spec.left = -45;
    spec.right = -44;
    return spec;
}

} // namespace

// ---- world grid

TEST(GridMap, WorldGridSizeScaleAndCorners)
{
    // The corners go in as north, west, south, east. The second argument of the grid is pixels per
    // radian, so 360 degrees become 2 pi x 1000000 = 6283185.3 pixels.
    GeoRegion world(89, -180, -89, 180);
    GridMap grid(world, 1000000);
    EXPECT_NEAR(grid.GetImageWidth(), 6283185.3, 0.1);
    // 21600 nm of 1852 m over 6283185.3 pixels is 6.3667 m a pixel, which is 1:63667 for a pixel
    // of 0.1 mm.
    EXPECT_NEAR(grid.GetScale(), 63667, 1);
    EXPECT_EQ(grid.GetKind(), KindGrid);
    EXPECT_STREQ(grid.GetTitle(), "Base Grid");
    EXPECT_STREQ(grid.GetChartId(), "GD");
    double x, y, lat, lon;
    ASSERT_TRUE(grid.GeoToPixel(89, -180, x, y));
    EXPECT_NEAR(x, 0, 1e-6);
    EXPECT_NEAR(y, 0, 1e-6);
    ASSERT_TRUE(grid.GeoToPixel(-89, 180, x, y));
    EXPECT_NEAR(x, grid.GetImageWidth(), 1e-6);
    EXPECT_NEAR(y, grid.GetImageHeight(), 1e-6);
    // The region is symmetric about the equator and Greenwich, so the middle pixel must be 0, 0.
    ASSERT_TRUE(grid.PixelToGeo(grid.GetImageWidth() / 2, grid.GetImageHeight() / 2, lat, lon));
    EXPECT_NEAR(lat, 0, 1e-6);
    EXPECT_NEAR(lon, 0, 1e-9);
    // A grid has a size and a calibration but no raster, so image requests return a null block
    // even though the coordinates convert.
    EXPECT_TRUE(grid.GetThumbnail(100, 100).isNull());
    EXPECT_TRUE(grid.GetImage(0, 0, 10, 10, 1).isNull());

    // a zoom keeps a positive scale: the equator from -180 to 180 is 21600 nm
    ASSERT_TRUE(grid.SetImageSize(grid.GetImageWidth() * 2, grid.GetImageHeight() * 2));
    // Twice the pixels over the same region halves the scale denominator and doubles the pixels
    // per radian.
    EXPECT_NEAR(grid.GetScale(), 63667.0 / 2, 1);
    EXPECT_NEAR(grid.GetPixelsPerRadian(), 2000000, 1e-3);
}

TEST(GridMap, TooLargeGridGetsNothing)
{
    GeoRegion world(89, -180, -89, 180);
    // 2 pi x 2000000000 is about 1.26e10 pixels, more than a 32-bit int holds. The constructor has
    // no return value to report this, so the refusal shows as zero width, no outline and an empty
    // title.
    GridMap grid(world, 2000000000);
    EXPECT_EQ(grid.GetImageWidth(), 0);
    EXPECT_EQ(grid.Outline.Count(), 0);
    EXPECT_STREQ(grid.GetTitle(), "");
    GridMap sized(world, ProjectionMercator, 1000, 800);
    EXPECT_FALSE(sized.SetImageSize(1e10, 10));
}

// ---- Maptech

TEST(MaptechMap, LoadsCalibratesAndNamesItsTiles)
{
    // Declared before the chart and so destroyed after it: the chart is gone by the time the
    // folder is deleted.
    QTemporaryDir dir;
    fixtures::MaptechSpec spec = DegreeChart();
    const QString header = fixtures::WriteMaptechChart(dir.path(), spec);
    MaptechMap chart;
    ASSERT_TRUE(chart.Load(header.toUtf8().constData()));
    EXPECT_EQ(chart.GetKind(), KindMaptech);
    EXPECT_EQ(chart.GetImageWidth(), 1920);
    EXPECT_EQ(chart.GetImageHeight(), 960);
    // After Load the file path is the common stem of the tiles, root/ID/ID without an extension,
    // and no longer the header that was passed in.
    EXPECT_EQ(QString::fromUtf8(chart.GetFilePath()),
              QDir(dir.path()).filePath(QStringLiteral("MT000001/MT000001")));
    EXPECT_TRUE(chart.IsNorthUpMercator());
    double x, y;
    ASSERT_TRUE(chart.GeoToPixel(20, -45, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    ASSERT_TRUE(chart.GeoToPixel(19, -44, x, y));
    // The corners are calibrated to the centres of the end pixels, so the far corner is width - 1
    // and height - 1, not 1920 and 960.
    EXPECT_EQ(x, 1919);
    EXPECT_EQ(y, 959);
    double lat, lon;
    ASSERT_TRUE(chart.PixelToGeo(1919, 959, lat, lon));
    EXPECT_NEAR(lat, 19, 1e-6);
    EXPECT_NEAR(lon, -44, 1e-9);
    EXPECT_GT(chart.GetPixelsPerRadian(), 0);

    // the header path the chart names (root/charthdr/ID.hdr) opens it again
    // from the folder CHARTHDR
    const std::string again = chart.GetHeaderPath();
    EXPECT_EQ(QString::fromStdString(again),
              QDir(dir.path()).filePath(QStringLiteral("charthdr/MT000001.hdr")));
    // The fixture wrote the folder in capitals while this path has it in lower case, so on a
    // case-sensitive file system Load has to find it regardless of case.
    MaptechMap reopened;
    ASSERT_TRUE(reopened.Load(again.c_str()));
    EXPECT_STREQ(reopened.GetFilePath(), chart.GetFilePath());
}

TEST(MaptechMap, RefusesCornersThatCannotCalibrate)
{
    QTemporaryDir dir;
    // The edits are lambdas without captures, which convert to a plain function pointer.
    struct Case {
        const char* name;
        void (*edit)(fixtures::MaptechSpec&);
    };
    const Case cases[] = {
        {"top equals bottom", [](fixtures::MaptechSpec& s) { s.bottom = s.top; }},
        {"left equals right", [](fixtures::MaptechSpec& s) { s.right = s.left; }},
    };
    int n = 0;
    for (const Case& c : cases) {
        fixtures::MaptechSpec spec;
        // A new id for each case keeps its files apart from those of the case before; a single
        // digit completes the 8 characters an id has.
        spec.id = QStringLiteral("MTBAD00%1").arg(n++);
        c.edit(spec);
        spec.columns = 1;
        spec.rows = 1;
        const QString header = fixtures::WriteMaptechChart(dir.path(), spec);
        // The loader and the catalogue reader are both tried on the same header, as each has to
        // refuse it.
        MaptechMap chart;
        EXPECT_FALSE(chart.Load(header.toUtf8().constData())) << c.name;
        Map record;
        EXPECT_FALSE(record.ReadCatalogueInfo(header.toUtf8().constData())) << c.name;
    }
    // a header path without two separators
    MaptechMap chart;
    EXPECT_FALSE(chart.Load("MT.hdr"));
}

// The catalogue record of a header: the closed outline rectangle of its four
// corners, the nominal resolution of its corners over the image, and the
// refusal of any projection but Mercator (which the loader itself keeps).
TEST(MaptechMap, CatalogueRecordOfTheHeader)
{
    QTemporaryDir dir;
    fixtures::MaptechSpec spec = DegreeChart();
    const QString header = fixtures::WriteMaptechChart(dir.path(), spec);
    Map record;
    ASSERT_TRUE(record.ReadCatalogueInfo(header.toUtf8().constData()));
    EXPECT_EQ(record.GetKind(), KindMaptech);
    EXPECT_STREQ(record.GetChartId(), "MT000001");
    // A catalogue record keeps the path of the header itself, unlike a loaded MaptechMap, which
    // holds the tile stem.
    EXPECT_EQ(QString::fromUtf8(record.GetFilePath()), header);
    EXPECT_EQ(record.GetScale(), 50000);
    EXPECT_EQ(record.GetDatum(), DatumWgs84);
    EXPECT_EQ(record.GetImageWidth(), 1920);
    EXPECT_EQ(record.GetImageHeight(), 960);
    EXPECT_TRUE(record.IsNorthUpMercator());
    // Clockwise from the north-west corner. The closed outline has 4 points: the first is not
    // repeated at the end.
    const double corners[4][2] = {{20, -45}, {20, -44}, {19, -44}, {19, -45}};
    ASSERT_EQ(record.Outline.Count(), 4);
    EXPECT_TRUE(record.Outline.IsClosed());
    for (int i = 0; i < 4; ++i) {
        double lat, lon;
        ASSERT_TRUE(record.Outline.GetPoint(i, lat, lon));
        EXPECT_NEAR(lat, corners[i][0], 1e-4) << i; // minutes stored as 32-bit floats
        EXPECT_NEAR(lon, corners[i][1], 1e-4) << i;
    }
    const Utilities u;
    // Mean of the vertical and horizontal resolutions: 959 pixel steps over the difference in
    // Mercator ordinate, and 1919 steps over one degree in radians, about 109951 pixels per
    // radian. They differ because the pixels are not square on the ground.
    const double ppr = (959 / (u.MercatorOrdinate(20) - u.MercatorOrdinate(19))
                        + 1919 / (M_PI / 180))
        / 2;
    EXPECT_NEAR(record.GetNominalPixelsPerRadian(), ppr, ppr * 1e-6);

    // right of left in minutes (west positive): the chart spans the 180th meridian
    spec.id = QStringLiteral("MT000002");
    spec.left = 179.5;
    spec.right = -179.5;
    Map across;
    ASSERT_TRUE(across.ReadCatalogueInfo(fixtures::WriteMaptechChart(dir.path(), spec).toUtf8().constData()));
    // The chart is still one degree wide, but its longitudes jump from 179.5 to -179.5. The record
    // then carries an offset of 1 and does not count as north-up Mercator, although its projection
    // is unchanged.
    EXPECT_EQ(across.GetLongitudeOffset(), 1);
    EXPECT_FALSE(across.IsNorthUpMercator());

    spec.id = QStringLiteral("MT000003");
    // The spec is reused, so the longitudes go back to the accepted ones and the projection alone
    // can cause the refusal.
    spec.left = -45;
    spec.right = -44;
    spec.projection = 2;
    const QString lambert = fixtures::WriteMaptechChart(dir.path(), spec);
    Map refused;
    EXPECT_FALSE(refused.ReadCatalogueInfo(lambert.toUtf8().constData()));
    MaptechMap opened;
    ASSERT_TRUE(opened.Load(lambert.toUtf8().constData()));
    EXPECT_EQ(opened.GetProjection(), 2);
}

// The image takes its first tile's header colours; a tile whose version
// carries no palette gives the standard 16 colours instead of all black.
TEST(MaptechMap, ImageColoursFromTheFirstTileOrTheStandardOnes)
{
    QTemporaryDir dir;
    fixtures::MaptechSpec spec;
    spec.columns = 1;
    spec.rows = 1;
    const QString header = fixtures::WriteMaptechChart(dir.path(), spec);
    const QString tilePath = QDir(dir.path()).filePath(QStringLiteral("MT000001/MT000001.A01"));
    QFile tile(tilePath);
    ASSERT_TRUE(tile.open(QIODevice::ReadWrite));
    // Read before any patch, so the expected colours come from the tile as written: 16 entries of
    // red, green and blue starting at byte 16.
    const QByteArray bytes = tile.readAll();
    for (int version : {2, 3}) {
        SCOPED_TRACE(version);
        // Byte 1 of a PCX header is the version; 2 has a palette and 3 has none. The seek is
        // needed on each pass, because the write moves the position on.
        tile.seek(1);
        tile.putChar(static_cast<char>(version));
        // The chart opens the tile through a handle of its own and would miss a byte still in this
        // file's buffer.
        tile.flush();
        MaptechMap chart;
        ASSERT_TRUE(chart.Load(header.toUtf8().constData()));
        const DibBlock img = chart.GetImage(0, 0, 640, 480, 2);
        ASSERT_FALSE(img.isNull());
        const Palette colours = DibColours(img);
        // Must stop the test here, since the loop below indexes 16 entries.
        ASSERT_GE(colours.size(), 16);
        for (int i = 0; i < 16; ++i) {
            const QRgb expected = version == 3
                ? StandardPcxColours()[i]
                : qRgb(static_cast<std::uint8_t>(bytes[16 + 3 * i]),
                       static_cast<std::uint8_t>(bytes[17 + 3 * i]),
                       static_cast<std::uint8_t>(bytes[18 + 3 * i]));
            // The mask drops the alpha byte, which qRgb sets to 255, so that only red, green and
            // blue are compared.
            EXPECT_EQ(colours[i] & 0xFFFFFF, expected & 0xFFFFFF) << i;
        }
        // At decimation 2 image pixel (5, 7) is chart pixel (10, 14), whose value is 0 + 14 / 12 =
        // 1 with the default pattern.
        EXPECT_EQ(Nibble(img, 5, 7), spec.pixel(10, 14)); // the pixels stay
    }
}

TEST(MaptechMap, DecimatedWindowsSampleTheWholeImageWithoutSeams)
{
    QTemporaryDir dir;
    fixtures::MaptechSpec spec;
    spec.columns = 3;
    spec.rows = 2;
    // One step in x changes the value by 7 and one in y by 3, modulo 16, so a sample one pixel off
    // is caught; the default pattern has flat blocks of 16 x 12 that would hide it.
    spec.pixel = [](int x, int y) { return static_cast<std::uint8_t>((x * 7 + y * 3) % 16); };
    MaptechMap chart;
    ASSERT_TRUE(chart.Load(fixtures::WriteMaptechChart(dir.path(), spec).toUtf8().constData()));
    struct Window {
        int x0, y0, w, h, n;
    };
    // Steps 3 and 7 do not divide the tile width of 640, so sampling enters each tile at a
    // different offset: with 3 the samples go 639, 642, the latter being column 2 of the second
    // tile. The window at 637, 477 straddles the corner where four tiles meet, and the last two
    // reach outside the chart.
    for (const Window& win : {Window{0, 0, 1920, 960, 3}, Window{100, 50, 1500, 900, 7},
                              Window{637, 477, 20, 10, 1}, Window{1, 1, 1919, 959, 2},
                              Window{-30, -20, 200, 100, 3}, Window{1900, 940, 100, 60, 1}}) {
        const DibBlock img = chart.GetImage(win.x0, win.y0, win.w, win.h, win.n);
        ASSERT_FALSE(img.isNull());
        BitmapInfoHeader h;
        ASSERT_TRUE(DibHeaderOf(img, h));
        // Integer division drops a partial last sample: 200 / 3 gives 66 columns.
        ASSERT_EQ(h.width, win.w / win.n);
        ASSERT_EQ(h.height, win.h / win.n);
        EXPECT_EQ(h.bitCount, 4);
        for (int j = 0; j < h.height; ++j)
            for (int k = 0; k < h.width; ++k) {
                const int sx = win.x0 + k * win.n, sy = win.y0 + j * win.n;
                // Samples off the chart are 0 and do not shift the rest: from x0 = -30 with step
                // 3, columns 0 to 9 are blank and column 10 is chart column 0.
                const bool inside = sx >= 0 && sy >= 0 && sx < 1920 && sy < 960;
                ASSERT_EQ(Nibble(img, k, j), inside ? spec.pixel(sx, sy) : 0)
                    << win.x0 << "," << win.y0 << " n=" << win.n << " at " << k << "," << j;
            }
    }
    ASSERT_NE(chart.GetPalette(), nullptr);
    EXPECT_EQ(chart.GetPalette()->size(), 16);
}

TEST(MaptechMap, WindowOfSecondAndThirdColumnsReadsOnlyThoseTiles)
{
    QTemporaryDir dir;
    fixtures::MaptechSpec spec;
    spec.columns = 3;
    spec.rows = 1;
    MaptechMap chart;
    // Loaded while every tile exists, so that GetImage is what meets the missing one.
    ASSERT_TRUE(chart.Load(fixtures::WriteMaptechChart(dir.path(), spec).toUtf8().constData()));
    // without the first column's tile the window still decodes
    ASSERT_TRUE(QFile::remove(QDir(dir.path()).filePath(QStringLiteral("MT000001/MT000001.A01"))));
    // Columns 700 to 1899 lie in the second and third tiles. The next window starts at 600 and
    // needs the removed tile, and then the whole image is null, not just the part it covers.
    EXPECT_FALSE(chart.GetImage(700, 0, 1200, 480, 1).isNull());
    EXPECT_TRUE(chart.GetImage(600, 0, 100, 480, 1).isNull());
}

TEST(ChartImages, DecimationRules)
{
    // 1000 x 1000 window for a 400 x 300 target
    EXPECT_EQ(WindowDecimation(2.5, 1000.0 / 300), 3);
    // The window rule rounds each ratio and takes the smaller, min(3, 3) = 3. The area rule takes
    // the floor of their mean, 5.83 / 2 = 2.
    EXPECT_EQ(AreaDecimation(2.5, 1000.0 / 300), 2);
    // 3 and 7 do not divide 640 and drop to the even number below. 5 divides both 640 and 480 (128
    // and 96) and stays, as does 6, which is already even.
    EXPECT_EQ(EvenTileDecimation(3), 2);
    EXPECT_EQ(EvenTileDecimation(7), 6);
    EXPECT_EQ(EvenTileDecimation(5), 5);
    EXPECT_EQ(EvenTileDecimation(6), 6);
    // The larger of 10000 / 200 = 50 and 8000 / 200 = 40 is used, so both sides fit: 200 x 160. An
    // empty target gives 0, which callers must not divide by.
    EXPECT_EQ(ThumbnailDecimation(10000, 8000, 200, 200), 50);
    EXPECT_EQ(ThumbnailDecimation(10000, 8000, 0, 200), 0);
}

// ---- NOS

TEST(SoftChartMap, LoadsFromItsCalibrationFileAndDecodes)
{
    QTemporaryDir dir;
    fixtures::NosSpec spec;
    const QString nos = fixtures::WriteNosChart(dir.path(), spec);

    Map record;
    ASSERT_TRUE(record.ReadCatalogueInfo(nos.toUtf8().constData()));
    EXPECT_EQ(record.GetKind(), KindSoftChart);
    EXPECT_STREQ(record.GetChartId(), "NOS00001"); // the .geo Id, not the file name
    EXPECT_EQ(record.GetScale(), 25000);
    EXPECT_EQ(record.Outline.Count(), 4);
    EXPECT_TRUE(record.IsNorthUpMercator());
    EXPECT_GT(record.GetNominalPixelsPerRadian(), 0);

    SoftChartMap chart;
    ASSERT_TRUE(chart.Load(nos.toUtf8().constData()));
    EXPECT_EQ(chart.GetImageWidth(), 300);
    EXPECT_EQ(chart.GetImageHeight(), 200);
    EXPECT_EQ(chart.Depth, 4);
    EXPECT_EQ(chart.ColourCount, 16);
    double x, y;
    ASSERT_TRUE(chart.GeoToPixel(spec.south, spec.east, x, y));
    EXPECT_EQ(x, 299);
    EXPECT_EQ(y, 199);
    const DibBlock img = chart.GetImage(0, 0, 300, 200, 1);
    ASSERT_FALSE(img.isNull());
    // NOS images have one byte a pixel, and the file's values count from 1 while the image's count
    // from 0. The pattern has blocks of 10 x 7, so steps of 5 and 7 still touch every block.
    for (int j = 0; j < 200; j += 7)
        for (int k = 0; k < 300; k += 5)
            ASSERT_EQ(DibRow(img, j)[k], spec.pixel(k, j) - 1);
}

TEST(SoftChartMap, RasterRecordsAndBadFiles)
{
    QTemporaryDir dir;
    struct Case {
        const char* record;
        double width, height;
    };
    // A number counts only when a comma ends it, so the second record keeps its width but gets no
    // height. The third does not begin with RA=1,1 and sets neither.
    const Case records[] = {{"NOS/RA=1,1,5000,7000,", 5000, 7000},
                            {"NOS/RA=1,1,5000,7000", 5000, 0},
                            {"NOS/RA=2,1,5000,7000,", 0, 0}};
    for (const Case& c : records) {
        SoftChartMap chart;
        chart.ParseRasterSize(c.record);
        EXPECT_EQ(chart.GetImageWidth(), c.width) << c.record;
        EXPECT_EQ(chart.GetImageHeight(), c.height) << c.record;
    }
    SoftChartMap lower;
    // Record names are matched in capitals only, so the depth keeps its initial 0.
    lower.ParseHeaderRecord("ifm/5");
    EXPECT_EQ(lower.Depth, 0);

    // a skew of 1.5 or reference points on one line do not load
    fixtures::NosSpec skewed;
    skewed.fileName = QStringLiteral("skew.nos");
    skewed.skew = QStringLiteral("1.5");
    SoftChartMap chart;
    EXPECT_FALSE(chart.Load(fixtures::WriteNosChart(dir.path(), skewed).toUtf8().constData()));

    // the last 4 bytes point outside the file, or the header end past the index
    fixtures::NosSpec spec;
    spec.fileName = QStringLiteral("broken.nos");
    const QString nos = fixtures::WriteNosChart(dir.path(), spec);
    QFile f(nos);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray good = f.readAll();
    // Overwrites 4 bytes in big-endian order, as the index stores its offsets, and flushes so that
    // the next Load sees them.
    const auto put = [&](qint64 at, std::uint32_t v) {
        const char be[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        f.seek(at);
        f.write(be, 4);
        f.flush();
    };
    const std::uint32_t index = KapBigEndian32(reinterpret_cast<const std::uint8_t*>(good.constData()) + good.size() - 4);
    // The first value points just past the last byte; the second would be negative as a signed
    // 32-bit number.
    for (std::uint32_t bad : {std::uint32_t(good.size()), 0xFFFFFFF0u}) {
        put(good.size() - 4, bad);
        SoftChartMap c;
        EXPECT_FALSE(c.Load(nos.toUtf8().constData())) << bad;
    }
    // The trailer is put right again so that the next loop tests the header end alone, the first
    // entry of the row index.
    put(good.size() - 4, index);
    // No header at all, an end one byte past the index start, and the largest signed 32-bit value.
    for (std::uint32_t badEnd : {0u, index + 1, 0x7FFFFFFFu}) {
        put(index, badEnd);
        SoftChartMap c;
        EXPECT_FALSE(c.Load(nos.toUtf8().constData())) << badEnd;
    }
}

TEST(SoftChartMap, ReferencePointsNearlyOnOneLineAreRefused)
{
    QTemporaryDir dir;
    fixtures::NosSpec spec;
    const QString nos = fixtures::WriteNosChart(dir.path(), spec);
    const QString geo = QDir(dir.path()).filePath(QStringLiteral("carta.GEO"));
    QFile f(geo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray text = f.readAll();
    f.close();
    // pixel points on one line but for 0.003 pixel: 1 - r² is 7.5e-11, below 1e-9
    const qsizetype from = text.indexOf("Point1="), to = text.indexOf("Name=");
    // Replaces everything from the first point up to the Name key. The three geographic positions
    // are not on one line, so only the pixel side is degenerate.
    text.replace(from, to - from,
                 "Point1=-43.3 -22.8 0 0\r\nPoint2=-43.2 -22.9 100 100\r\n"
                 "Point3=-43.0 -23.0 200.003 200\r\n");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
    f.close();
    SoftChartMap chart;
    EXPECT_FALSE(chart.Load(nos.toUtf8().constData()));
    // A refused load must not leave a partly built outline behind.
    EXPECT_EQ(chart.Outline.Count(), 0);
}

TEST(ChartImages, WindowsOfGeographicRectangles)
{
    QTemporaryDir dir;
    fixtures::NosSpec spec;
    SoftChartMap chart;
    ASSERT_TRUE(chart.Load(fixtures::WriteNosChart(dir.path(), spec).toUtf8().constData()));
    int x0, y0, w, h, d;
    // the whole chart (300 x 200) for a 100 x 40 target
    ASSERT_TRUE(chart.GetWindowForArea(spec.west, spec.north, spec.east, spec.south, 0, 0, 100, 40,
                                       x0, y0, w, h, d));
    EXPECT_EQ(x0, 0);
    EXPECT_EQ(y0, 0);
    // Both corner pixels count, so columns 0 to 299 make 300.
    EXPECT_EQ(w, 300);
    EXPECT_EQ(h, 200);
    EXPECT_EQ(d, 3); // floor(3 + 0.5) against floor(5 + 0.5)
    // The image goes by the mean of the two ratios where the window goes by the smaller, so its
    // decimation is 4 and not the 3 in d.
    const DibBlock img = chart.GetImageForArea(spec.west, spec.north, spec.east, spec.south, 0, 0,
                                               100, 40);
    BitmapInfoHeader hdr;
    ASSERT_TRUE(DibHeaderOf(img, hdr));
    EXPECT_EQ(hdr.width, 300 / 4); // floor((3 + 5) / 2) = 4
    // corners on one pixel column, or an empty target: nothing
    EXPECT_FALSE(chart.GetWindowForArea(spec.west, spec.north, spec.west, spec.south, 0, 0, 100,
                                        40, x0, y0, w, h, d));
    EXPECT_TRUE(chart.GetImageForArea(spec.west, spec.north, spec.west, spec.south, 0, 0, 100, 40)
                    .isNull());
    EXPECT_FALSE(chart.GetWindowForArea(spec.west, spec.north, spec.east, spec.south, 0, 0, 0, 40,
                                        x0, y0, w, h, d));
    // a thumbnail of at most 50 x 50
    ASSERT_TRUE(DibHeaderOf(chart.GetThumbnail(50, 50), hdr));
    // The larger of 300 / 50 = 6 and 200 / 50 = 4 applies: 300 / 6 = 50 and 200 / 6 = 33.
    EXPECT_EQ(hdr.width, 50);
    EXPECT_EQ(hdr.height, 33);
}

TEST(CatalogueReaders, VectorCellNeedsTheKernelAndOtherEndingsAreNoCharts)
{
    QTemporaryDir dir;
    const QString cell = dir.filePath(QStringLiteral("BR123456.7cb"));
    QFile f(cell);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The content is a filler; the file is there so that the refusal is not merely that of a
    // missing file.
    f.write("cell");
    f.close();
    Map record;
    EXPECT_FALSE(record.ReadCatalogueInfo(cell.toUtf8().constData())); // no kernel here
    EXPECT_FALSE(record.ReadCatalogueInfo(dir.filePath(QStringLiteral("x.bsb")).toUtf8().constData()));
}
