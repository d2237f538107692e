// The overview's operations on a view: the chart's picture and its file, the
// frame of what the window shows and the centring on a point of the picture.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

#include "KapCharts.h"
#include "OverviewFolder.h"
#include "TestSupport.h"
#include "ViewFakes.h"
#include "config/Settings.h"
#include "config/SettingsTable.h"
#include "geo/Utilities.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "view/OverviewPictures.h"
#include "view/TileCache.h"

using namespace viewfakes;

namespace {

// A real chart seen through a decorator that counts what is decoded.
struct DecodeCount {
    // Counts whole-picture requests, which is how the tests below tell a picture made from the
    // chart apart from one read back from its file.
    int Thumbnails = 0;
    int Images = 0;
};

// Forwards each query unchanged to the chart it owns, so a view behaves as it would with that
// chart itself. Only GetImage and GetThumbnail do more: they count the call before passing it on,
// so a decode that fails is counted too. A forwarder added here must pass its arguments in the
// same order, or the view would work with wrong geometry.
class SpyChart : public ViewChart {
public:
    SpyChart(std::unique_ptr<ViewChart> chart, DecodeCount& count) : Chart(std::move(chart)), Count(count) {}
    int GetKind() const override { return Chart->GetKind(); }
    QString GetFilePath() const override { return Chart->GetFilePath(); }
    QString GetTitle() const override { return Chart->GetTitle(); }
    QString GetChartId() const override { return Chart->GetChartId(); }
    double GetScale() const override { return Chart->GetScale(); }
    QString GetEditionDate() const override { return Chart->GetEditionDate(); }
    int GetDatum() const override { return Chart->GetDatum(); }
    int GetProjection() const override { return Chart->GetProjection(); }
    bool GetDatumShift(double& dlat, double& dlon) const override { return Chart->GetDatumShift(dlat, dlon); }
    bool IsNorthUpMercator() const override { return Chart->IsNorthUpMercator(); }
    QString GetHeaderPath() const override { return Chart->GetHeaderPath(); }
    bool QuiltEnabled() const override { return Chart->QuiltEnabled(); }
    double GetNominalPixelsPerRadian() const override { return Chart->GetNominalPixelsPerRadian(); }
    double GetPixelsPerRadian() const override { return Chart->GetPixelsPerRadian(); }
    double GetImageWidth() const override { return Chart->GetImageWidth(); }
    double GetImageHeight() const override { return Chart->GetImageHeight(); }
    QDateTime GetModificationTime() const override { return Chart->GetModificationTime(); }
    bool GeoToPixel(double lat, double lon, double& x, double& y) const override
    {
        return Chart->GeoToPixel(lat, lon, x, y);
    }
    bool PixelToGeo(double x, double y, double& lat, double& lon) const override
    {
        return Chart->PixelToGeo(x, y, lat, lon);
    }
    bool GetOutline(std::vector<GeoPoint>& outline) const override { return Chart->GetOutline(outline); }
    bool GetOutlineBox(GeoBounds& box) const override { return Chart->GetOutlineBox(box); }
    bool OutlineBoxContains(double lat, double lon) const override { return Chart->OutlineBoxContains(lat, lon); }
    bool GetImageOutline(std::vector<GeoPoint>& corners) const override { return Chart->GetImageOutline(corners); }
    bool GetOutlineCentre(double& lat, double& lon) const override { return Chart->GetOutlineCentre(lat, lon); }
    bool ContainsPoint(const GeoPoint& point, int choice) const override { return Chart->ContainsPoint(point, choice); }
    double NorthAngleAt(double lat, double lon, double nm) const override { return Chart->NorthAngleAt(lat, lon, nm); }
    bool GetWindowForArea(const GeoBounds& area, int left, int top, int right, int bottom, int& x0, int& y0,
                          int& width, int& height, int& decimation) const override
    {
        return Chart->GetWindowForArea(area, left, top, right, bottom, x0, y0, width, height, decimation);
    }
    DibBlock GetImage(int x0, int y0, int width, int height, int decimation) override
    {
        ++Count.Images;
        return Chart->GetImage(x0, y0, width, height, decimation);
    }
    DibBlock GetThumbnail(int maxWidth, int maxHeight) override
    {
        ++Count.Thumbnails;
        return Chart->GetThumbnail(maxWidth, maxHeight);
    }
    bool SetImageSize(double width, double height) override { return Chart->SetImageSize(width, height); }

    std::unique_ptr<ViewChart> Chart;
    // A reference into the factory that made the chart, so the factory must outlive its charts.
    // The tests keep to this by declaring the factory before the object that holds the view.
    DecodeCount& Count;
};

// Loads through the real factory and wraps what comes back. The charts it makes share one Count,
// so the figures are totals for the factory and not for a single chart.
class SpyFactory : public MapChartFactory {
public:
    std::unique_ptr<ViewChart> LoadChart(int kind, const QString& path) override
    {
        std::unique_ptr<ViewChart> chart = MapChartFactory::LoadChart(kind, path);
        // A failed load must stay null. Wrapped, it would look like a loaded chart to the caller
        // and crash at the first forwarded call.
        if (!chart)
            return chart;
        return std::make_unique<SpyChart>(std::move(chart), Count);
    }
    DecodeCount Count;
};

// Loads the full-size decoded image of a chart to compare pixels with. At 9513 x 7841 and four
// bytes a pixel it needs about 285 MB, more than the 256 MB Qt 6 allows an image by default, and
// beyond the limit the reader returns a null image. The limit holds for the whole process, so the
// old value is put back before returning.
QImage DecodedReference(const QString& name)
{
    const int oldLimit = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1024);
    QImage reference(QDir(testsupport::DataDir(QStringLiteral("kap/reference"))).filePath(name + ".rgb.png"));
    QImageReader::setAllocationLimit(oldLimit);
    return reference;
}

// The view's centre in the chart's own pixels.
ViewPoint CentreInChartPixels(const GeoCanvas& view)
{
    const ViewRect& c = view.ClientRect();
    ViewPoint p{c.Width() / 2.0, c.Height() / 2.0};
    view.ScreenToChartPixel(p, c);
    // ScreenToChartPixel answers in pixels of the resampled chart. Multiplying by the resampling
    // gives full-size chart pixels: at resampling 2, pixel 100 of the resampled chart is pixel 200
    // of the chart.
    p.X *= view.Resampling();
    p.Y *= view.Resampling();
    return p;
}

constexpr int kPictureWidth = 250, kPictureHeight = 258; // a 252 x 260 window less its borders

} // namespace

// Takes one picture through its life: decoded, written, read back, dimmed for the night and made
// again once out of date. The steps build on each other, since the files and the running decode
// count carry over from one to the next.
TEST(OverviewPicture, LargeChartIsSampledEvery39thPixelAndKeptInItsFile)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    SpyFactory factory;
    testsupport::CentredOverviewChart large(factory);
    ASSERT_TRUE(large.view);
    GeoCanvas& view = *large.view;
    const QString& path = large.path;
    const testsupport::OverviewFolder& folder = large.folder;

    ViewChart* chart = nullptr;
    const DibBlock picture = view.OverviewBitmap(kPictureWidth, kPictureHeight, DibBlock(), chart);
    ASSERT_FALSE(picture.isNull());
    ASSERT_EQ(chart, view.CurrentChart());
    EXPECT_EQ(factory.Count.Thumbnails, 1);
    BitmapInfoHeader header;
    ASSERT_TRUE(DibHeaderOf(picture, header));
    // The step follows from the tighter side: 9513 / 250 is 38.05, so a step of 38 would come out
    // just too wide and 39 is used. That gives 9513 / 39 = 243 columns and 7841 / 39 = 201 rows,
    // both rounded down.
    EXPECT_EQ(header.width, 243);
    EXPECT_EQ(DibRows(header), 201);

    const QImage reference = DecodedReference(QStringLiteral("14771_1"));
    ASSERT_FALSE(reference.isNull());
    const QImage shown = Utilities().DibToBitmap(picture, nullptr);
    ASSERT_EQ(shown.size(), QSize(243, 201));
    // Picture pixel (x, y) must equal chart pixel (39x, 39y) exactly, so averaging neighbours
    // would fail here. The last one read is (242 * 39, 200 * 39) = (9438, 7800), still inside the
    // reference. Mismatches are summed up to give one failure instead of thousands.
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qRgb(qRed(shown.pixel(x, y)), qGreen(shown.pixel(x, y)), qBlue(shown.pixel(x, y)))
                != qRgb(qRed(reference.pixel(x * 39, y * 39)), qGreen(reference.pixel(x * 39, y * 39)),
                        qBlue(reference.pixel(x * 39, y * 39))))
                ++wrong;
    EXPECT_EQ(wrong, 0);

    const QString day = folder.omni + QStringLiteral("/14771_1.bmp");
    ASSERT_TRUE(QFileInfo::exists(day));
    const QDateTime written = QFileInfo(day).lastModified();

    // the next showing reads the file: nothing is decoded, nothing written
    const int images = factory.Count.Images;
    const DibBlock again = view.OverviewBitmap(kPictureWidth, kPictureHeight, DibBlock(), chart);
    EXPECT_EQ(again, picture);
    EXPECT_EQ(factory.Count.Thumbnails, 1);
    EXPECT_EQ(factory.Count.Images, images);
    EXPECT_EQ(QFileInfo(day).lastModified(), written);

    // a cached picture is handed back as it is
    const DibBlock cached = NewDib(2, 2, 8);
    // The block is 2 x 2 while 250 x 258 is asked for: a block passed in comes back without being
    // measured against the window.
    EXPECT_EQ(view.OverviewBitmap(kPictureWidth, kPictureHeight, cached, chart), cached);
    EXPECT_EQ(factory.Count.Thumbnails, 1);

    // every night factor dims differently: one picture each, made once
    Settings.NightMode = true;
    struct Night {
        float factor;
        const char* file;
    };
    const Night nights[] = {{0.5f, "14771_1_night50.bmp"}, {0.3f, "14771_1_night30.bmp"}, {0.1f, "14771_1_night10.bmp"}};
    // Starts at the one decode already spent on the day picture, then goes up by one for each
    // night factor, reaching 4.
    int made = 1;
    DibBlock previous = picture;
    for (const Night& night : nights) {
        SCOPED_TRACE(night.file);
        Settings.NightVisionCoef = night.factor;
        const DibBlock dimmed = view.OverviewBitmap(kPictureWidth, kPictureHeight, DibBlock(), chart);
        EXPECT_EQ(factory.Count.Thumbnails, ++made);
        EXPECT_TRUE(QFileInfo::exists(folder.omni + QLatin1Char('/') + QLatin1String(night.file)));
        EXPECT_NE(dimmed, previous);
        previous = dimmed;
        // Asking again under the same factor must bring no further decode.
        EXPECT_EQ(view.OverviewBitmap(kPictureWidth, kPictureHeight, DibBlock(), chart), dimmed);
        EXPECT_EQ(factory.Count.Thumbnails, made);
    }
    Settings.NightMode = false;
    // The day picture is still valid after the night ones, because each has a file of its own and
    // switching modes discards none of them.
    EXPECT_EQ(view.OverviewBitmap(kPictureWidth, kPictureHeight, DibBlock(), chart), picture);
    EXPECT_EQ(factory.Count.Thumbnails, made);

    // a picture older than its chart file is made again
    QFile stale(day);
    // Qt changes a file's time only while it is open, and ReadWrite leaves the contents in place.
    // The picture therefore stays readable and only its age can cause the new decode.
    ASSERT_TRUE(stale.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stale.setFileTime(QFileInfo(path).lastModified().addSecs(-60), QFileDevice::FileModificationTime));
    stale.close();
    EXPECT_EQ(view.OverviewBitmap(kPictureWidth, kPictureHeight, DibBlock(), chart), picture);
    EXPECT_EQ(factory.Count.Thumbnails, made + 1);
    // Had the old file merely been read, it would still be 60 seconds older than the chart. Equal
    // times are accepted as up to date.
    EXPECT_GE(QFileInfo(day).lastModified(), QFileInfo(path).lastModified());
}

TEST(OverviewPicture, ClickAtTheMiddleCentresTheChartAndStopsTheAutomaticOptions)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    MapChartFactory factory;
    testsupport::CentredOverviewChart large(factory);
    ASSERT_TRUE(large.view);
    GeoCanvas& view = *large.view;
    // Moves the view away from the centre it was set up with, so that the position checked below
    // can only come from ScrollToFraction.
    view.SetScrollOrigin(0, 0);
    Settings.RelativeMove = true;
    Settings.AutoChart = true;
    Settings.BestChart = true;

    view.ScrollToFraction(0.5, 0.5);
    const ViewPoint centre = CentreInChartPixels(view);
    // The middle is chart pixel (4756.5, 3920.5). The tolerance of one pixel leaves room for the
    // half pixel and for rounding of the scroll position.
    EXPECT_NEAR(centre.X, 9513 / 2.0, 1.0);
    EXPECT_NEAR(centre.Y, 7841 / 2.0, 1.0);
    EXPECT_FALSE(view.GetRelativeMove());
    EXPECT_FALSE(view.GetAutoChart());
    EXPECT_FALSE(view.GetBestChart());
}

// The frame and the click map the same fraction of the chart, whatever the
// zoom: a click in the picture makes the frame's centre lie under it, and
// the view's centre on the chart pixel of that fraction.
TEST(OverviewPicture, FrameAndClickAgreeAtEveryResampling)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const QString path = testsupport::ListedKapChartPath(QStringLiteral("14771_1"));
    ASSERT_FALSE(path.isEmpty());
    testsupport::OverviewFolder folder;
    MapChartFactory factory;
    testsupport::ChartViewServices fixture(factory);
    const double W = 9513, H = 7841;
    // The size the picture of this chart really has, not the 250 x 258 of the window. Fractions
    // are taken of the picture itself.
    const int pw = 243, ph = 201;
    for (double zoom : {1.0, 2.0, 0.5, 4.0}) {
        // A new view for each zoom, so that one resampling is not applied on top of the last.
        const std::unique_ptr<GeoCanvas> centred = testsupport::CentredChartView(fixture.services, path);
        ASSERT_TRUE(centred);
        GeoCanvas& view = *centred;
        if (zoom != 1.0) {
            ASSERT_EQ(view.ZoomByResampling(zoom, 400, 300, DatumShift::Off), 0);
        }
        // The points are chosen so that the window stays inside the chart even at zoom 4, where it
        // covers 3200 x 2400 chart pixels. At 0.35 of the height its top is at 2744 - 1200 = 1544,
        // and at 0.6 of the width its right edge is at 5708 + 1600 = 7308, short of 9513.
        for (const auto& [fx, fy] : {std::pair{0.5, 0.5}, {0.4, 0.6}, {0.6, 0.35}}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << " at " << fx << ", " << fy);
            view.ScrollToFraction(fx, fy);
            const ViewPoint centre = CentreInChartPixels(view);
            // One screen pixel spans zoom chart pixels, so the error allowed grows with the zoom:
            // 5 chart pixels at zoom 4, 1.5 at zoom 0.5.
            EXPECT_NEAR(centre.X, fx * W, zoom + 1);
            EXPECT_NEAR(centre.Y, fy * H, zoom + 1);
            int left = 0, top = 0, right = 0, bottom = 0;
            // Starts at a value the frame must overwrite, so the 0 expected below shows that
            // rotation was really set.
            double rotation = -1;
            ASSERT_TRUE(view.OverviewFrame(*view.CurrentChart(), pw, ph, left, top, right, bottom, rotation));
            EXPECT_EQ(rotation, 0);
            // At fraction 0.4 the frame's middle belongs at 97.2 of 243 columns. The edges are
            // whole pixels, hence the tolerance.
            EXPECT_NEAR((left + right) / 2.0, fx * pw, 1.5);
            EXPECT_NEAR((top + bottom) / 2.0, fy * ph, 1.5);
            // the frame is the window's share of the chart
            EXPECT_NEAR(right - left, 800 * zoom / W * pw, 1.0);
            // At zoom 2 the 600 rows of the window cover 1200 chart pixels, which is 1200 / 7841 *
            // 201 = 30.8 picture rows.
            EXPECT_NEAR(bottom - top, 600 * zoom / H * ph, 1.0);
        }
    }
}

TEST(OverviewPicture, NothingToShowWithoutAChartUnderTheCentre)
{
    testsupport::OverviewFolder folder;
    FakeScene scene;
    std::unique_ptr<GeoCanvas> view = scene.MakeView(400, 300);
    ViewChart* chart = nullptr;
    EXPECT_TRUE(view->OverviewBitmap(kPictureWidth, kPictureHeight, DibBlock(), chart).isNull());
    // No file may be left behind either, since a later showing would read it as the chart's
    // picture.
    EXPECT_EQ(QDir(folder.omni).entryList(QDir::Files), QStringList());
    // the click has no chart to centre on
    Settings.RelativeMove = true;
    // An origin other than zero makes a stray move visible. Without a chart the click must change
    // nothing, so relative move stays on as well.
    view->SetScrollOrigin(10, 20);
    view->ScrollToFraction(0.5, 0.5);
    EXPECT_EQ(view->ScrollOriginX(), 10);
    EXPECT_EQ(view->ScrollOriginY(), 20);
    EXPECT_TRUE(view->GetRelativeMove());
}

// The chart spans 20 degrees each way but the picture is 200 x 100, so a degree is 10 pixels
// across and 5 down. The view's centre at latitude 2, longitude -3 thus falls on column (-3 + 10)
// * 10 = 70 and row (10 - 2) * 5 = 40.
TEST(OverviewPicture, QuiltedFrameIsLinearInLatitudeAndLongitude)
{
    testsupport::OverviewFolder folder;
    FakeScene scene;
    const ChartSpec spec = AreaChart(QStringLiteral("/charts/A.KAP"), 10, -10, -10, 10, 2000, 2000);
    scene.factory.Files[spec.Path] = spec;
    scene.atlas.Add(spec);
    std::unique_ptr<GeoCanvas> view = scene.MakeView(400, 300);
    ASSERT_TRUE(view->OpenChart(spec.Path, false));
    view->UpdateScrollLimits(view->ClientRect());
    ASSERT_TRUE(view->CenterOn(2, -3));
    ASSERT_TRUE(view->QuiltOn());
    view->SetRotation(30);
    GeoBounds bounds;
    // Taken after the rotation is set, because the box around a turned window is larger than that
    // of an upright one.
    ASSERT_TRUE(view->ScreenRectToGeoBounds(view->ClientRect(), bounds));
    int left = 0, top = 0, right = 0, bottom = 0;
    double rotation = 0;
    ASSERT_TRUE(view->OverviewFrame(*view->CurrentChart(), 200, 100, left, top, right, bottom, rotation));
    EXPECT_EQ(rotation, 30);
    EXPECT_EQ(left, static_cast<int>((bounds.West + 10) / 20 * 200));
    EXPECT_EQ(right, static_cast<int>((bounds.East + 10) / 20 * 200));
    // Rows count down from the chart's north edge, so latitude is subtracted from 10 where
    // longitude has 10 added. The casts drop the fraction, as the frame's whole-pixel edges do.
    EXPECT_EQ(top, static_cast<int>(100 * (10 - bounds.North) / 20));
    EXPECT_EQ(bottom, static_cast<int>(100 * (10 - bounds.South) / 20));
}

// The night factor enters the name as a percentage, 0.3 giving _night30. By day the factor is
// ignored, as the first case shows.
TEST(OverviewPictureFiles, NamesByDayAndByNightFactor)
{
    struct Case {
        bool night;
        float factor;
        const char* name;
    };
    for (const Case& c : {Case{false, 0.5f, "/o/X1.bmp"}, Case{true, 0.5f, "/o/X1_night50.bmp"},
                          Case{true, 0.3f, "/o/X1_night30.bmp"}, Case{true, 0.1f, "/o/X1_night10.bmp"}})
        EXPECT_EQ(OverviewPicturePath(QStringLiteral("/o"), QStringLiteral("X1"), c.night, c.factor),
                  QLatin1String(c.name));
}

TEST(OverviewPictureFiles, FolderComesFromTheWorkingFileOrIsTheProgramFolder)
{
    testsupport::OverviewFolder folder;
    EXPECT_EQ(OverviewFolder(), folder.omni);
    WritePrivateProfileString(QStringLiteral("Directories"), QStringLiteral("Omni"), folder.omni + QLatin1Char('/'),
                              folder.dir.path() + QStringLiteral("/redov.ini"));
    // The trailing slash is dropped, so file names can be joined to the folder with a single
    // separator. The changed entry takes effect at the next call.
    EXPECT_EQ(OverviewFolder(), folder.omni);
    WritePrivateProfileString(QStringLiteral("Directories"), QStringLiteral("Omni"), QString(),
                              folder.dir.path() + QStringLiteral("/redov.ini"));
    EXPECT_EQ(OverviewFolder(), QDir::cleanPath(folder.dir.path()));
}

// The longer side becomes 200 and the other follows in proportion: 100 x 400 is halved to 50 x
// 200. Signs are ignored, a zero side is refused, and a side that would shrink to nothing, as 1 *
// 200 / 1e6 does, is held at one pixel.
TEST(OverviewPictureFiles, VectorCellPictureKeepsItsShapeIn200Pixels)
{
    struct Case {
        double w, h;
        bool ok;
        int width, height;
    };
    for (const Case& c : {Case{400, 200, true, 200, 100}, Case{100, 400, true, 50, 200}, Case{300, 300, true, 200, 200},
                          Case{-400, -200, true, 200, 100}, Case{0, 100, false, 0, 0}, Case{1e6, 1, true, 200, 1}}) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        int width = 0, height = 0;
        EXPECT_EQ(VectorCellPictureSize(c.w, c.h, width, height), c.ok);
        if (c.ok) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
    }
}

namespace {

// Stands in for the kernel that draws vector cells. On failure it leaves the picture untouched,
// and the call is counted either way.
class PainterDouble : public CellPainter {
public:
    bool DrawCell(const ViewChart&, QImage& picture) override
    {
        ++Calls;
        if (Succeeds)
            picture.fill(QColor(10, 20, 30));
        return Succeeds;
    }
    bool Succeeds = false;
    int Calls = 0;
};

} // namespace

TEST(OverviewPictureFiles, VectorCellPictureIsKeptOnlyOnceDrawn)
{
    testsupport::OverviewFolder folder;
    // 4000 x 2000 scales down to the 200 x 100 expected below.
    ChartSpec spec = AreaChart(QStringLiteral("/cells/US5CELL.000"), 10, -20, -10, 20, 4000, 2000);
    spec.Kind = KindVectorCell;
    spec.ChartId = QStringLiteral("US5CELL");
    FakeChart cell(spec, nullptr);
    PainterDouble painter;
    const QString file = folder.omni + QStringLiteral("/US5CELL.bmp");

    // the kernel cannot draw it: shown blank, not kept
    QImage picture = VectorCellPicture(cell, painter);
    EXPECT_EQ(picture.size(), QSize(200, 100));
    // A blank written here would be read back at the next showing, and the cell would never get
    // drawn.
    EXPECT_FALSE(QFileInfo::exists(file));
    // drawn later: kept, and read from then on
    painter.Succeeds = true;
    picture = VectorCellPicture(cell, painter);
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(10, 20, 30));
    ASSERT_TRUE(QFileInfo::exists(file));
    {
        // a 24-bit BMP: the bit count of its information header
        QFile bmp(file);
        ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
        // In a BMP the file header takes 14 bytes and the bit count lies 14 bytes into the
        // information header, so it is at bytes 28 and 29, low byte first. Thirty bytes are just
        // enough.
        const QByteArray head = bmp.read(30);
        ASSERT_EQ(head.size(), 30);
        EXPECT_EQ(static_cast<uchar>(head[28]) | (static_cast<uchar>(head[29]) << 8), 24);
    }
    const int calls = painter.Calls;
    picture = VectorCellPicture(cell, painter);
    // The painter would still succeed, so only an unchanged count proves that the picture came
    // from the file.
    EXPECT_EQ(painter.Calls, calls);
    EXPECT_EQ(picture.size(), QSize(200, 100));
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(10, 20, 30));
}
