// Charts written by the KAP writer and shown by a view: the datum shift of a
// named datum and of DTM shifts with their sign rule, and a quilt of
// adjacent and nested charts with a chart left out.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "PictureCheck.h"
#include "charts/Atlas.h"
#include "charts/Kapgen.h"
#include "config/SettingsTable.h"
#include "geo/Sailings.h"
#include "geo/Utilities.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"

namespace {

// WriteChart paints a GeneratedChart as a shaded bitmap, has KapGen turn it into a KAP file and
// returns that file's path. The Generated fixture supplies the temporary folder and the services
// from which each test builds its GeoCanvas. The datum test opens its charts one at a time and
// measures their shift with ShiftAt. The catalogue and quilt tests scan the folder into an Atlas
// and read it through an AtlasView. Settings is shared by the whole program, so the fixture resets
// it before and after each test.
struct GeneratedChart {
    QString Name;
    double North, West, South, East;
    int Width, Height;
    int Scale;
    QString Datum = QStringLiteral("WGS84");
    QString DtmSeconds; // "lat,lon" seconds, empty for none
    int Shade = 0;      // tells the charts apart in pictures
};

// The remainder keeps each channel within a byte: shade 3 with index 0 has a red of 60 + 210 =
// 270, which wraps to 14. Green does not depend on the shade and takes the values 120, 165, 210
// and 255 for the indices 0 to 3.
QRgb Shade(int shade, int i)
{
    return qRgb((60 + shade * 70 + i * 20) % 256, (120 + i * 45) % 256, (200 - shade * 50 + i * 30) % 256);
}

// Writes the chart (north-up Mercator, reference points at its corners).
QString WriteChart(const QString& folder, const GeneratedChart& c)
{
    QImage image(c.Width, c.Height, QImage::Format_RGB888);
    // Squares of 40 pixels take an index from 0 to 3 from the sum of their column and row: pixel
    // (90, 50) lies in column 2 and row 1 and gets 3.
    for (int y = 0; y < c.Height; ++y)
        for (int x = 0; x < c.Width; ++x)
            image.setPixel(x, y, Shade(c.Shade, (x / 40 + y / 40) % 4));
    const QString bmp = QDir(folder).filePath(c.Name + QStringLiteral(".bmp"));
    // An empty path reports failure, here and after WriteKap; callers assert that the result is
    // not empty before they use the chart.
    if (!image.save(bmp, "BMP"))
        return QString();
    KapGen gen;
    gen.BitmapPath = bmp.toUtf8().constData();
    gen.Title = c.Name.toUtf8().constData();
    gen.ChartNumber = c.Name.toUtf8().constData();
    gen.Scale = QByteArray::number(c.Scale).constData();
    gen.Datum = c.Datum.toUtf8().constData();
    gen.Projection = "MERCATOR";
    // The projection parameter is the middle latitude, for example -22.9 for a chart from -22.8 to
    // -23.0.
    gen.ProjectionParameter = QByteArray::number((c.North + c.South) / 2).constData();
    gen.Edition = "1";
    gen.Revision = "0";
    gen.EditionDate = "01/12/2026";
    if (!c.DtmSeconds.isEmpty()) {
        gen.LatitudeShift = c.DtmSeconds.section(',', 0, 0).toUtf8().constData();
        gen.LongitudeShift = c.DtmSeconds.section(',', 1, 1).toUtf8().constData();
    }
    // The corners run clockwise from the northwest, and the border points below follow the same
    // order. The pixel coordinates reach Width and Height, the outer edge of the last pixel, so
    // that the full picture spans the stated degrees.
    gen.RefPoints[0] = {c.North, c.West, 0, 0};
    gen.RefPoints[1] = {c.North, c.East, c.Width, 0};
    gen.RefPoints[2] = {c.South, c.East, c.Width, c.Height};
    gen.RefPoints[3] = {c.South, c.West, 0, c.Height};
    gen.RefPointCount = 4;
    gen.PlyPoints[0] = {c.North, c.West};
    gen.PlyPoints[1] = {c.North, c.East};
    gen.PlyPoints[2] = {c.South, c.East};
    gen.PlyPoints[3] = {c.South, c.West};
    gen.PlyPointCount = 4;
    const QString kap = QDir(folder).filePath(c.Name + QStringLiteral(".kap"));
    if (gen.WriteKap(kap.toUtf8().constData()) != KapGen::Ok)
        return QString();
    QFile::remove(bmp);
    return kap;
}

// Sets the modification time to noon on 1 June of the year, through an open file because QFile
// needs one for this. A failed ASSERT ends this helper but not the test that called it.
void SetWritten(const QString& path, int year)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(year, 6, 1), QTime(12, 0)), QFileDevice::FileModificationTime));
}

struct Generated : ::testing::Test {
    void SetUp() override
    {
        FillSettingsDefaults(Settings);
        Settings.ChartQuilt = false;
        Settings.PaintScale = false;
        Settings.GridVisible = false;
        // The services hold pointers to members of the fixture, which outlives the views the tests
        // create as locals. They are set before a test builds its view from services.
        services.Charts = &charts;
        services.Tiles = &tiles;
    }
    void TearDown() override { FillSettingsDefaults(Settings); }

    // The position shift the view applies at a screen point (On minus Off), in degrees.
    static void ShiftAt(GeoCanvas& view, double& dlat, double& dlon)
    {
        // One pixel, the middle of the 400 by 300 window, is converted without and with the datum
        // shift; the difference of the two positions is the shift itself. The way back with the
        // shift on must then land on the same pixel, within one pixel.
        double lat0 = 0, lon0 = 0, lat1 = 0, lon1 = 0;
        ASSERT_TRUE(view.ScreenToGeo(200, 150, lat0, lon0, view.ClientRect()));
        ASSERT_TRUE(view.ScreenToGeo(200, 150, lat1, lon1, view.ClientRect(), DatumShift::On));
        dlat = lat1 - lat0;
        dlon = lon1 - lon0;
        ViewPoint back;
        ASSERT_TRUE(view.GeoToScreen(lat1, lon1, back, view.ClientRect(), DatumShift::On));
        EXPECT_NEAR(back.X, 200, 1);
        EXPECT_NEAR(back.Y, 150, 1);
    }

    // Each test gets a new fixture and so an empty folder, which the exact chart counts expected
    // from ScanDirectory rely on. The folder goes with its files when the fixture ends.
    QTemporaryDir dir;
    MapChartFactory charts;
    TileCache tiles;
    ViewServices services;
};

TEST_F(Generated, NamedDatumAndDtmShiftsWithTheirSignRule)
{
    // The empty braces in the place of Datum replace its WGS84 default with an empty string, so
    // the datum has to be assigned afterwards.
    GeneratedChart ca{QStringLiteral("CA"), -22.8, -43.3, -23.0, -43.0, 600, 400, 50000, {}, {}, 0};
    ca.Datum = QStringLiteral("CORREGO ALEGRE");
    const QString caPath = WriteChart(dir.path(), ca);
    ASSERT_FALSE(caPath.isEmpty());
    GeoCanvas view(services);
    view.SetClientRect(0, 0, 400, 300);
    ASSERT_TRUE(view.OpenChart(caPath, false));
    ASSERT_EQ(view.CurrentChart()->GetDatum(), DatumCorregoAlegre);
    view.UpdateScrollLimits(view.ClientRect());
    ASSERT_TRUE(view.CenterOnChart());
    double dlat = 0, dlon = 0;
    ShiftAt(view, dlat, dlon);
    // The shift is measured from the chart's centre; RhumbLength gives nautical miles, hence the
    // factor 1852 to metres.
    const double metres = RhumbLength(-22.9, -43.15, -22.9 + dlat, -43.15 + dlon) * 1852;
    EXPECT_NEAR(metres, 47, 10) << "Corrego Alegre lies about 47 m from WGS-84 here";

    // DTM shifts of 1.8" and -1.44" (WGS-84 minus the chart's datum) keep their
    // sign whenever the file was written and wherever the chart lies
    GeneratedChart dtm{QStringLiteral("DT"), -22.8, -43.3, -23.0, -43.0, 600, 400, 50000, {}, {}, 0};
    dtm.Datum = QStringLiteral("UNKNOWN");
    dtm.DtmSeconds = QStringLiteral("1.8,-1.44");
    const QString dtmPath = WriteChart(dir.path(), dtm);
    ASSERT_FALSE(dtmPath.isEmpty());
    for (int year : {2004, 2020}) {
        SCOPED_TRACE(year);
        SetWritten(dtmPath, year);
        ASSERT_TRUE(view.OpenChart(dtmPath, false));
        ASSERT_EQ(view.CurrentChart()->GetDatum(), DatumUnknown);
        view.UpdateScrollLimits(view.ClientRect());
        ASSERT_TRUE(view.CenterOnChart());
        ShiftAt(view, dlat, dlon);
        // chart datum to WGS-84 adds the chart's shift
        EXPECT_NEAR(dlat, 1.8 / 3600, 1e-9);
        // In degrees the shifts are 0.0005 north and 0.0004 west; a swapped sign would miss by
        // twice that, far beyond the tolerance.
        EXPECT_NEAR(dlon, -1.44 / 3600, 1e-9);
    }
}

// The catalogue as the view reads it gives, after the catalogue is rebuilt
// from other charts, the records the catalogue holds now, never adapters of
// the freed ones.
TEST_F(Generated, CatalogueViewFollowsARebuiltCatalogue)
{
    // The second chart set needs its own folder, or the rescan would find the first two charts
    // again.
    QTemporaryDir other;
    const GeneratedChart first[] = {
        {QStringLiteral("A50"), -22.0, -44.0, -24.0, -43.0, 50, 100, 50000, QStringLiteral("WGS84"), {}, 0},
        {QStringLiteral("B25"), -22.0, -43.0, -24.0, -42.0, 50, 100, 25000, QStringLiteral("WGS84"), {}, 1},
    };
    for (const GeneratedChart& c : first)
        ASSERT_FALSE(WriteChart(dir.path(), c).isEmpty()) << c.Name.toStdString();
    const GeneratedChart second{QStringLiteral("C10"), -23.0, -43.5, -23.5, -43.0, 50, 100, 10000,
                                QStringLiteral("WGS84"), {}, 2};
    ASSERT_FALSE(WriteChart(other.path(), second).isEmpty());
    Atlas atlas;
    ASSERT_EQ(atlas.ScanDirectory(dir.path(), KindNoaa), 2);
    AtlasView atlasView(atlas);
    // Reads through the adapter anew on each call, with a dash for a missing chart. Sorting makes
    // the result independent of the order in which the scan found the files.
    auto names = [&] {
        QStringList list;
        for (int i = 0; i < atlasView.ChartCount(); ++i) {
            const ViewChart* chart = atlasView.GetChart(i);
            list << (chart ? QFileInfo(chart->GetFilePath()).completeBaseName() : QStringLiteral("-"));
        }
        list.sort();
        return list.join(',');
    };
    EXPECT_EQ(names(), "A50,B25");
    EXPECT_EQ(atlasView.GetChart(1), atlasView.GetChart(1));
    // The same Atlas is emptied and filled again while atlasView stays in place, so the adapter
    // has to notice the change by itself.
    ASSERT_TRUE(atlas.Clear());
    ASSERT_EQ(atlas.ScanDirectory(other.path(), KindNoaa), 1);
    EXPECT_EQ(names(), "C10");
    // Index 0 was already read for the first set, so an adapter kept from then would give 50000 or
    // 25000 here.
    EXPECT_EQ(atlasView.GetChart(0)->GetScale(), 10000);
}

TEST_F(Generated, QuiltOfAdjacentAndNestedChartsWithAChartLeftOut)
{
    // W50 and E50 meet at longitude -43, N12 lies across that seam, and X25 lies inside W50. The
    // picture sizes agree with the scales: W50 has 500 pixels per degree of longitude, X25 1000
    // and N12 2000.
    const GeneratedChart specs[] = {
        {QStringLiteral("W50"), -22.0, -44.0, -24.0, -43.0, 500, 1000, 50000, QStringLiteral("WGS84"), {}, 0},
        {QStringLiteral("E50"), -22.0, -43.0, -24.0, -42.0, 500, 1000, 50000, QStringLiteral("WGS84"), {}, 1},
        {QStringLiteral("N12"), -22.8, -43.4, -23.2, -42.8, 1200, 800, 12500, QStringLiteral("WGS84"), {}, 2},
        {QStringLiteral("X25"), -23.3, -43.6, -23.5, -43.3, 300, 200, 25000, QStringLiteral("WGS84"), {}, 3},
    };
    for (const GeneratedChart& c : specs)
        ASSERT_FALSE(WriteChart(dir.path(), c).isEmpty()) << c.Name.toStdString();
    Atlas atlas;
    ASSERT_EQ(atlas.ScanDirectory(dir.path(), KindNoaa), 4);
    const int left = atlas.FindChart("X25");
    ASSERT_GE(left, 0);
    // X25 stays in the catalogue with its flag cleared, so it may not appear among the quilt's
    // slots.
    atlas.GetChart(left)->QuiltFlag = 0;
    AtlasView atlasView(atlas);
    services.Atlas = &atlasView;

    GeoCanvas view(services);
    view.SetClientRect(0, 0, 400, 300);
    ASSERT_TRUE(view.OpenChart(QDir(dir.path()).filePath("W50.kap"), false));
    ASSERT_TRUE(view.QuiltOn());
    view.UpdateScrollLimits(view.ClientRect());
    const ViewRect r = view.ClientRect();
    // The picture is copied because the context that owns it ends with the lambda, and flushed
    // first so that pending drawing is in it. EXPECT is used since ASSERT cannot stand in a
    // function that returns a value.
    auto paint = [&] {
        DeviceContext dc(r.Width(), r.Height());
        EXPECT_TRUE(view.Paint(dc, r, r, false, false));
        dc.Flush();
        return dc.Image()->copy();
    };
    auto shown = [&] {
        QStringList names;
        for (const QuiltSlot& slot : view.QuiltSlots())
            if (slot.InUse())
                names << QFileInfo(slot.Name).completeBaseName();
        names.sort();
        return names.join(',');
    };
    // coarse: the two adjacent charts, the nested one too coarse to win
    ASSERT_EQ(view.ZoomByResampling(2, 200, 150, DatumShift::Off), 0);
    view.CenterOn(-23.1, -43.1);
    const QImage coarse = paint();
    EXPECT_EQ(shown(), QStringLiteral("E50,W50"));
    // No chart shade is pure red, as green never falls below 120, so these pixels come from the
    // box. The mask drops the alpha byte before comparing.
    int red = 0;
    for (int y = 0; y < coarse.height(); ++y)
        for (int x = 0; x < coarse.width(); ++x)
            red += (coarse.pixel(x, y) & 0xFFFFFF) == 0xFF0000 ? 1 : 0;
    EXPECT_GT(red, 100) << "the box of the chart left out shows";
    EXPECT_TRUE(testsupport::SamePicture(coarse, "view_quilt_generated_coarse", 8, 200));
    // fine: the nested chart where it covers, the adjacent ones around it
    ASSERT_EQ(view.ZoomByResampling(0.125, 200, 150, DatumShift::Off), 0);
    // This centre lies on the south edge of N12 and on the seam of W50 and E50, so the three
    // charts meet in the middle of the window.
    view.CenterOn(-23.2, -43.0);
    const QImage fine = paint();
    EXPECT_EQ(shown(), QStringLiteral("E50,N12,W50"));
    EXPECT_TRUE(testsupport::SamePicture(fine, "view_quilt_generated_fine", 8, 200));
}

} // namespace
