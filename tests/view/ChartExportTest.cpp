// Exporting the view into chart.bmp in bands: areas, band alignment, band
// files, the scale bar, refusals, and the view left exactly as it was.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ChartExportBmp.h"
#include "ChartExportScene.h"
#include "LayerFakes.h"
#include "ViewFakes.h"
#include "geo/Utilities.h"
#include "shell/Globals.h"
#include "view/BandedBmpFile.h"
#include "view/ChartExport.h"
#include "view/Geocanvas.h"

using namespace viewfakes;
using exportcheck::BmpReader;
using exportcheck::DifferentPixels;

namespace {

// What must come back after an export.
struct ViewFacts {
    // The doubles are compared for exact equality, so an export has to put back the very values it
    // found; recomputing them with a rounding error would fail.
    double Resampling, OriginX, OriginY, Rotation, GridWidth, GridHeight;
    bool Quilting, QuiltSetting, Always1To1, CourseUp, RelativeMove, AutoChart, PaintScale, GridVisible;
    QString Chart;
    ViewRect Client;

    // Copies the state of the view together with the global settings at this moment. Later changes
    // to either do not reach the snapshot, so one taken before an export can be compared with one
    // taken after it. A view without a current chart is recorded with a null path.
    explicit ViewFacts(const GeoCanvas& v)
        : Resampling(v.Resampling()), OriginX(v.ScrollOriginX()), OriginY(v.ScrollOriginY()),
          Rotation(v.Rotation()), GridWidth(v.BaseGrid()->GetImageWidth()),
          GridHeight(v.BaseGrid()->GetImageHeight()), Quilting(v.Quilting()), QuiltSetting(Settings.ChartQuilt),
          Always1To1(Settings.Always1To1), CourseUp(Settings.CourseUp), RelativeMove(Settings.RelativeMove),
          AutoChart(Settings.AutoChart), PaintScale(Settings.PaintScale), GridVisible(Settings.GridVisible),
          Chart(v.CurrentChart() ? v.CurrentChart()->GetFilePath() : QString()), Client(v.ClientRect())
    {
    }
    // Uses EXPECT rather than ASSERT, so one run reports each value that was not restored instead
    // of stopping at the first.
    void ExpectSame(const ViewFacts& o) const
    {
        EXPECT_EQ(Resampling, o.Resampling);
        EXPECT_EQ(OriginX, o.OriginX);
        EXPECT_EQ(OriginY, o.OriginY);
        EXPECT_EQ(Rotation, o.Rotation);
        EXPECT_EQ(GridWidth, o.GridWidth);
        EXPECT_EQ(GridHeight, o.GridHeight);
        EXPECT_EQ(Quilting, o.Quilting);
        EXPECT_EQ(QuiltSetting, o.QuiltSetting);
        EXPECT_EQ(Always1To1, o.Always1To1);
        EXPECT_EQ(CourseUp, o.CourseUp);
        EXPECT_EQ(RelativeMove, o.RelativeMove);
        EXPECT_EQ(AutoChart, o.AutoChart);
        EXPECT_EQ(PaintScale, o.PaintScale);
        EXPECT_EQ(GridVisible, o.GridVisible);
        EXPECT_EQ(Chart, o.Chart);
        EXPECT_EQ(Client, o.Client);
    }
};

// Sets up one fake chart in the atlas and a temporary folder for each test. The test framework
// builds a new fixture for each test, so checks that a file does not exist cannot be upset by the
// output of another test. The scene is a base class, so it can be passed directly to the shared
// helpers that add the chart and open the view.
struct ChartExportFixture : ::testing::Test, FakeScene {
    void SetUp() override
    {
        // These settings are global and draw over the chart. They are cleared here so that
        // pictures compared pixel by pixel hold no scale bar or graticule unless a test asks for
        // them.
        Settings.PaintScale = false;
        Settings.GridVisible = false;
        ResetObjects();
        services.Vessel = &OwnVessel;
        ASSERT_TRUE(dir.isValid());
        exportcheck::AddExportChart(*this);
    }
    void TearDown() override { ResetObjects(); }

    std::unique_ptr<GeoCanvas> ChartView(int width, int height)
    {
        return exportcheck::ExportChartView(*this, width, height);
    }
    QString Image() const { return ExportImagePath(dir.path()); }

    QTemporaryDir dir;
};

using ChartExportAreas = ChartExportFixture;

TEST_F(ChartExportAreas, TheScreenIsOneBandEqualToThePaint)
{
    auto view = ChartView(1000, 700);
    // The reference paint is taken before the snapshot and the export, so neither the export nor
    // its restoring of the view can influence it.
    const QImage painted = PaintedImage(*view, true);
    const ViewFacts before(*view);
    ExportRequest request;
    ASSERT_TRUE(ExportChartImage(*view, request, dir.path()));
    ViewFacts(*view).ExpectSame(before);
    BmpReader bmp(Image());
    ASSERT_TRUE(bmp.Valid());
    EXPECT_EQ(bmp.H.Width, 1000);
    EXPECT_EQ(bmp.H.Height, 700);
    EXPECT_EQ(bmp.H.FileSizeField, bmp.H.FileBytes);
    EXPECT_EQ(DifferentPixels(bmp.Whole(), painted), 0);
}

// Bands are aligned on the area's bottom edge: a height that is not a
// multiple of the band height leaves a short band at the top, and the picture
// is the one a single paint gives.
TEST_F(ChartExportAreas, BandsAlignOnTheBottomEdgeAndJoinWithoutSeams)
{
    auto view = ChartView(640, 450);
    const QImage painted = PaintedImage(*view, true);
    ExportRequest request;
    // The enlargement keeps its default, and the picture has the view's own 640 by 450 pixels. In
    // bands of 100 rows that makes four full bands and one of 50.
    request.Area = ExportArea::EnlargedScreen;
    request.BandFiles = true;
    ASSERT_TRUE(ExportChartImage(*view, request, dir.path()));
    BmpReader bmp(Image());
    ASSERT_TRUE(bmp.Valid());
    EXPECT_EQ(bmp.H.Height, 450);
    EXPECT_EQ(bmp.H.FileBytes, 54 + bmp.RowBytes() * 450);
    EXPECT_EQ(bmp.H.FileSizeField, bmp.H.FileBytes);
    EXPECT_EQ(bmp.H.ImageSizeField, 0u);
    // A band draws the chart window of its own extent, whose resampling
    // phase may move a colour edge by one row; rows elsewhere are the paint's.
    const QImage whole = bmp.Whole();
    int rowsOff = 0;
    // Counts rows rather than pixels: a colour edge that moves by one row may change a whole row
    // of 640 pixels but counts once here.
    for (int y = 0; y < 450; ++y)
        rowsOff += DifferentPixels(whole.copy(0, y, 640, 1), painted.copy(0, y, 640, 1)) != 0;
    // This allows 9 of the 450 rows to differ, which leaves room for shifted colour edges but not
    // for a misplaced band, which would put many more rows off.
    EXPECT_LE(rowsOff, 450 / 50);
    // five bands: the top one keeps its 50 rows inside the area
    EXPECT_TRUE(QFile::exists(ExportBandPath(dir.path(), 4)));
    // Band files are numbered from 0 at the bottom, so five bands end at number 4.
    EXPECT_FALSE(QFile::exists(ExportBandPath(dir.path(), 5)));
    BmpReader top(ExportBandPath(dir.path(), 4));
    ASSERT_TRUE(top.Valid());
    EXPECT_EQ(top.H.Height, 50);
    EXPECT_EQ(DifferentPixels(top.Whole(), whole.copy(0, 0, 640, 50)), 0);
}

// The view of 1000 by 700 becomes 3000 by 2100 pixels, which is 21 bands of exactly 100 rows,
// numbered 0 to 20. The same picture is exported without and with the scale bar, so that the
// difference between the two files shows where the bar was drawn.
TEST_F(ChartExportAreas, ThreeToOneGivesTwentyOneBandsWithTheScaleBarInTheBottomOne)
{
    auto view = ChartView(1000, 700);
    // Zooming a view can clear this setting, so starting with it set lets the snapshot show
    // whether the export gives it back.
    Settings.Always1To1 = true;
    const ViewFacts before(*view);
    ExportRequest request;
    request.Area = ExportArea::EnlargedScreen;
    request.Enlargement = 3;
    request.BandFiles = true;
    Settings.PaintScale = false;
    ASSERT_TRUE(ExportChartImage(*view, request, dir.path()));
    const QString plain = dir.filePath("plain.bmp");
    // Both exports write to the same image path, so the first picture has to be moved away before
    // the second export replaces it.
    ASSERT_TRUE(QFile::rename(Image(), plain));
    Settings.PaintScale = true;
    // PaintScale is itself part of the snapshot, so the second export needs its own reference; the
    // one taken earlier fits again only after the setting is cleared below.
    const ViewFacts withScale(*view);
    ASSERT_TRUE(ExportChartImage(*view, request, dir.path()));
    ViewFacts(*view).ExpectSame(withScale);
    Settings.PaintScale = false;
    ViewFacts(*view).ExpectSame(before);

    BmpReader scaled(Image()), bare(plain);
    ASSERT_TRUE(scaled.Valid() && bare.Valid());
    EXPECT_EQ(scaled.H.Width, 3000);
    EXPECT_EQ(scaled.H.Height, 2100);
    EXPECT_EQ(scaled.H.FileSizeField, scaled.H.FileBytes);
    // Rows 0 to 1999 are the upper twenty bands and must not change at all. The bar may only touch
    // rows 2000 to 2099, where more than 50 pixels have to differ.
    EXPECT_EQ(DifferentPixels(scaled.Rows(0, 2000), bare.Rows(0, 2000)), 0);
    EXPECT_GT(DifferentPixels(scaled.Rows(2000, 100), bare.Rows(2000, 100)), 50);
    for (int i = 0; i <= 20; ++i) {
        BmpReader band(ExportBandPath(dir.path(), i));
        ASSERT_TRUE(band.Valid()) << i;
        EXPECT_EQ(band.H.Width, 3000);
        EXPECT_EQ(band.H.Height, 100);
        // chart0.bmp holds the bottom band
        EXPECT_EQ(DifferentPixels(band.Whole(), scaled.Rows(2000 - 100 * i, 100)), 0) << i;
    }
    EXPECT_FALSE(QFile::exists(ExportBandPath(dir.path(), 21)));
}

TEST_F(ChartExportAreas, TwentyToOneIsRefusedAndTheViewStays)
{
    auto view = ChartView(1200, 900);
    Settings.Always1To1 = true;
    // A small picture already stands at the target path. Its width of 4 is checked after the
    // refusal, which shows that the export did not replace or truncate it.
    ASSERT_TRUE(Utilities().SaveDib(Image(), NewDib(4, 4, 24)));
    const ViewFacts before(*view);
    ExportRequest request;
    request.Area = ExportArea::EnlargedScreen;
    // The picture would be 24000 by 18000 pixels, or about 1.3 GB at three bytes per pixel.
    request.Enlargement = 20;
    EXPECT_FALSE(ExportChartImage(*view, request, dir.path()));
    ViewFacts(*view).ExpectSame(before);
    BmpReader former(Image());
    ASSERT_TRUE(former.Valid());
    EXPECT_EQ(former.H.Width, 4);
}

TEST_F(ChartExportAreas, EnlargementsOutsideTheListAreRefused)
{
    auto view = ChartView(300, 200);
    // Covers zero, a negative value, two values in the gap between 10 and 20, and one just above
    // 20.
    for (int k : {0, -3, 11, 15, 21}) {
        ExportRequest request;
        request.Area = ExportArea::EnlargedScreen;
        request.Enlargement = k;
        EXPECT_FALSE(ExportChartImage(*view, request, dir.path())) << k;
    }
    EXPECT_FALSE(QFile::exists(Image()));
}

TEST_F(ChartExportAreas, AFolderThatCannotBeWrittenFailsAndLeavesTheView)
{
    auto view = ChartView(300, 200);
    const ViewFacts before(*view);
    ExportRequest request;
    request.Area = ExportArea::EnlargedScreen;
    request.Enlargement = 2;
    // The parent folder does not exist either, so the file cannot be created. The snapshot
    // comparison then checks that the failing path restores the view just as a successful export
    // does.
    EXPECT_FALSE(ExportChartImage(*view, request, dir.filePath("missing/folder")));
    ViewFacts(*view).ExpectSame(before);
}

// Course up turns the window, but a picture is north up: the export equals
// the north-up one, and the view turns again afterwards.
TEST_F(ChartExportAreas, CourseUpExportsNorthUpAndTurnsBack)
{
    auto view = ChartView(600, 400);
    ExportRequest request;
    request.Area = ExportArea::EnlargedScreen;
    request.Enlargement = 2;
    // This export runs before course up is switched on and serves as the north-up reference. The
    // same request is used again later, so only the state of the view differs between the two
    // pictures.
    ASSERT_TRUE(ExportChartImage(*view, request, dir.path()));
    const QString northUp = dir.filePath("north.bmp");
    ASSERT_TRUE(QFile::rename(Image(), northUp));

    // The ship is placed on the point the view is centred on. Its speed of 6 is above the cut
    // speed of 0.5, and a course of 30 degrees gives a rotation of 360 - 30 = 330.
    OwnVessel.SetPosition(-23, -43, 10);
    OwnVessel.SetCourse(30);
    OwnVessel.SetSpeed(6);
    Settings.CutSpeed = 0.5;
    Settings.CourseUp = true;
    Settings.RelativeMove = true;
    // The view is painted before its rotation is checked and recorded, so the export starts from a
    // window that has already turned.
    PaintedImage(*view);
    ASSERT_DOUBLE_EQ(view->Rotation(), 330);
    const ViewFacts before(*view);
    ASSERT_TRUE(ExportChartImage(*view, request, dir.path()));
    ViewFacts(*view).ExpectSame(before);
    BmpReader turned(Image()), straight(northUp);
    ASSERT_TRUE(turned.Valid() && straight.Valid());
    // the ship is drawn in both; the chart around it must match
    EXPECT_LT(DifferentPixels(turned.Whole(), straight.Whole()), 1500);
}

// The chart under a point away from the centre, with its border, while
// quilting: that chart alone, and the quilt's grid, origin and zoom come back.
TEST_F(ChartExportAreas, ChartWithBorderWhileQuiltingTakesTheChartUnderThePoint)
{
    // This chart overlaps the north-east corner of the other one. The view centre chosen below
    // lies on both charts, while the export point is the middle of this one.
    ChartSpec b = AreaChart("/c/b.kap", -21.5, -42.6, -22.5, -41.4, 900, 600, 20000);
    // The different colour base keeps the two charts apart by colour, which the search for foreign
    // pixels at the end depends on.
    b.ColourBase = 7;
    atlas.Add(b);
    auto view = MakeView(800, 600);
    ASSERT_TRUE(view->OpenChart("/c/a.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    ASSERT_TRUE(view->QuiltOn());
    view->CenterOn(-22.2, -42.3);
    // Zooming by 2 about the window's centre leaves a resampling other than 1, so the snapshot
    // also shows whether the zoom comes back. A result of 0 means that the zoom was carried out.
    ASSERT_EQ(view->ZoomByResampling(2.0, 400, 300, DatumShift::Off), 0);
    PaintedImage(*view);
    ViewPoint onB;
    ASSERT_TRUE(view->GeoToScreen(-22.0, -42.0, onB, view->ClientRect()));
    ASSERT_GT(onB.X, 450); // off centre, on the screen
    ASSERT_LT(onB.X, 800);
    const ViewFacts before(*view);
    ExportRequest request;
    request.Area = ExportArea::Chart;
    request.WithBorder = true;
    request.PointX = static_cast<int>(onB.X);
    request.PointY = static_cast<int>(onB.Y);
    ASSERT_TRUE(ExportChartImage(*view, request, dir.path()));
    ViewFacts(*view).ExpectSame(before);
    EXPECT_TRUE(view->Quilting());

    BmpReader bmp(Image());
    ASSERT_TRUE(bmp.Valid());
    // the fake's outline and pixels agree to a pixel or two at the edges
    EXPECT_NEAR(bmp.H.Width, 900, 3);
    EXPECT_NEAR(bmp.H.Height, 600, 3);
    const QImage picture = bmp.Whole();
    FakeChart chart(b, nullptr);
    // A negative value means that no offset has been tried yet, so the first count is always
    // taken.
    long long best = -1;
    // Tries the 25 offsets of up to two pixels each way and keeps the one with the fewest wrong
    // samples. Sampling starts 3 pixels inside the picture, so the blended rim is left out. The
    // mask drops the alpha byte, which carries no chart colour.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            long long wrong = 0;
            for (int y = 3; y < picture.height() - 3; y += 7)
                for (int x = 3; x < picture.width() - 3; x += 7)
                    wrong += (picture.pixel(x, y) & 0xFFFFFF) != (chart.ColourAt(x + dx, y + dy) & 0xFFFFFF);
            if (best < 0 || wrong < best)
                best = wrong;
        }
    // the fake's pixels are not square on its grid and its tiles are drawn
    // smoothly: cell edges blend and may move by a pixel, but nearly every
    // pixel is the chart's own, in place
    const long long samples = ((picture.height() - 7) / 7 + 1) * ((picture.width() - 7) / 7 + 1);
    // For a picture of exactly 900 by 600 the loops visit 128 columns and 85 rows, or 10880
    // samples, so fewer than 1088 may be wrong.
    EXPECT_LT(best, samples / 10);
    // and none is the quilt's other chart
    FakeChart other(AreaChart("/c/a.kap", -22, -44, -24, -42, 4000, 4000, 50000), nullptr);
    // Collects the other chart's colours from four points 50 pixels apart in its top row.
    QSet<QRgb> others;
    for (int c = 0; c < 4; ++c)
        others.insert(other.ColourAt(50 * c, 0) & 0xFFFFFF);
    long long foreign = 0;
    for (int y = 0; y < picture.height(); y += 5)
        for (int x = 0; x < picture.width(); x += 5)
            foreign += others.contains(picture.pixel(x, y) & 0xFFFFFF);
    // No tolerance is given here: a single sampled pixel in one of those colours means that the
    // quilt's other chart was drawn into the picture.
    EXPECT_EQ(foreign, 0);
}

TEST_F(ChartExportAreas, NoChartUnderThePointIsRefused)
{
    // The atlas does hold a chart, but none is opened in this view, so there is nothing under the
    // point to export.
    auto view = MakeView(400, 300);
    ExportRequest request;
    request.Area = ExportArea::Chart;
    request.PointX = 200;
    request.PointY = 150;
    EXPECT_FALSE(ExportChartImage(*view, request, dir.path()));
    EXPECT_FALSE(QFile::exists(Image()));
}

TEST(ChartExportDrawScale, WideLinesFollowTheEnlargement)
{
    const struct {
        int k;
        bool wide;
        double scale;
    } cases[] = {{1, true, 1}, {3, true, 1}, {4, true, 2}, {5, true, 2}, {6, true, 2}, {7, true, 3},
                 {10, true, 3}, {20, true, 1}, {5, false, 1}, {10, false, 1}};
    // The expected scale rises in steps: 1 up to an enlargement of 3, 2 from 4 to 6, and 3 at 7
    // and 10. At 20, or without wide lines, it is 1 again.
    for (const auto& c : cases)
        EXPECT_EQ(ExportDrawScale(c.k, c.wide), c.scale) << c.k << c.wide;
}

// The graticule of a banded picture: a parallel (GridNoLonLines clear)
// through every (2k)-th band from the bottom one, meridian labels (GridLabelSide
// clear) in the bottom band only; without the graticule nothing is touched.
TEST(ChartExportGraticule, OneParallelEveryTwoKBandsAndLabelsInTheBottomBand)
{
    // GridVisible is global, so its value is kept and put back at the end for the tests that
    // follow.
    const bool savedVisible = Settings.GridVisible;
    const struct {
        int k;
        const char* parallels; // per band from the bottom: 'p' parallel, '.' none
    } cases[] = {{2, "p...p...p."}, {1, "p.p.p.p.p."}, {3, "p.....p..."}, {20, "p........."}};
    // The distance between parallels is twice the enlargement. With 2 they fall in bands 0, 4 and
    // 8, with 3 in bands 0 and 6, and with 20 only band 0 has one, since the next would be band
    // 40.
    for (const auto& c : cases) {
        Settings.GridVisible = true;
        // The caller owns the counter, which carries the spacing from band to band, so it starts
        // from zero for each picture and the bands have to be passed in order.
        int counter = 0;
        QString seen;
        for (int band = 0; band < 10; ++band) {
            // The flags start as true in even bands and false in odd ones. Band 0 therefore has to
            // clear the label flag and band 1 has to set it, so a call that leaves an old value
            // standing is noticed.
            Settings.GridNoLonLines = Settings.GridLabelSide = band % 2 == 0; // stale values
            ExportBandGraticule(band, c.k, counter);
            seen += Settings.GridNoLonLines ? QLatin1Char('.') : QLatin1Char('p');
            EXPECT_EQ(Settings.GridLabelSide, band != 0) << c.k << " band " << band;
        }
        EXPECT_EQ(seen, QLatin1String(c.parallels)) << c.k;
    }
    Settings.GridVisible = false;
    // With the graticule hidden, both starting values must survive and the counter must not
    // advance.
    for (bool flags : {false, true}) {
        int counter = 0;
        Settings.GridNoLonLines = Settings.GridLabelSide = flags;
        ExportBandGraticule(0, 2, counter);
        EXPECT_EQ(Settings.GridNoLonLines, flags);
        EXPECT_EQ(Settings.GridLabelSide, flags);
        EXPECT_EQ(counter, 0);
    }
    Settings.GridNoLonLines = Settings.GridLabelSide = false;
    Settings.GridVisible = savedVisible;
}

// ---- the banded file

DibBlock Band(int width, int rows, uint8_t shade)
{
    // Builds a 24-bit block with the same byte in all three channels, so that reading red alone
    // identifies the band. The fill starts at the pixel offset taken from the header, because
    // writing from the beginning would destroy the header itself.
    DibBlock dib = NewDib(width, rows, 24);
    BitmapInfoHeader h;
    DibHeaderOf(dib, h);
    std::fill(dib.begin() + DibBitsOffset(h), dib.end(), char(shade));
    return dib;
}

TEST(ChartExportBmpFile, BandsFollowEachOtherAndTheHeadersAreCompleted)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.bmp");
    {
        BandedBmpFile file(path);
        // The second argument is the height of the finished picture, here 4 + 4 + 1 = 9 rows. It
        // is stated before the other bands arrive, and Finish succeeds only once that many rows
        // are there.
        ASSERT_TRUE(file.Begin(Band(5, 4, 10), 9));
        ASSERT_TRUE(file.Append(Band(5, 4, 20)));
        // Keeps just one of the block's four rows, as for a short band at the top of a picture.
        ASSERT_TRUE(file.Append(BandedBmpFile::BottomRows(Band(5, 4, 30), 1)));
        ASSERT_TRUE(file.Finish());
    }
    BmpReader bmp(path);
    ASSERT_TRUE(bmp.Valid());
    EXPECT_EQ(bmp.H.Height, 9);
    // Five pixels take 15 bytes, which BMP pads to 16 per row, so the file has 54 + 144 = 198
    // bytes.
    EXPECT_EQ(bmp.H.FileBytes, 54 + 16 * 9);
    EXPECT_EQ(bmp.H.FileSizeField, bmp.H.FileBytes);
    EXPECT_EQ(bmp.H.ImageSizeField, 0u);
    const QImage image = QImage(path);
    ASSERT_FALSE(image.isNull());
    // The first band ends up lowest: shade 30 fills row 0, shade 20 rows 1 to 4 and shade 10 rows
    // 5 to 8.
    EXPECT_EQ(qRed(image.pixel(0, 0)), 30);
    EXPECT_EQ(qRed(image.pixel(4, 1)), 20);
    EXPECT_EQ(qRed(image.pixel(4, 8)), 10);
}

TEST(ChartExportBmpFile, MissingOrExtraRowsLeaveTheFormerFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.bmp");
    ASSERT_TRUE(Utilities().SaveDib(path, NewDib(3, 3, 24)));
    // The bytes of a valid earlier file are kept, because each block below must leave exactly
    // these at the path. Every writer has its own scope, so its destructor has run before the file
    // is compared.
    const QByteArray former = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    {
        BandedBmpFile file(path);
        ASSERT_TRUE(file.Begin(Band(5, 4, 10), 9));
        EXPECT_FALSE(file.Finish()); // 5 rows missing
    }
    {
        BandedBmpFile file(path);
        ASSERT_TRUE(file.Begin(Band(5, 4, 10), 6));
        // Four rows are already written and four more would make 8, above the 6 announced. The
        // refused band adds nothing usable, so Finish fails as well.
        EXPECT_FALSE(file.Append(Band(5, 4, 10))); // beyond the stated height
        EXPECT_FALSE(file.Finish());
    }
    {
        BandedBmpFile file(path);
        ASSERT_TRUE(file.Begin(Band(5, 4, 10), 8));
        EXPECT_FALSE(file.Append(Band(6, 4, 10))); // another width
    }
    {
        BandedBmpFile file(path);
        ASSERT_TRUE(file.Begin(Band(5, 4, 10), 8)); // dropped unfinished
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), former);
    // Only the former picture may be left, so an abandoned writer must not leave a partial file
    // beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

} // namespace
