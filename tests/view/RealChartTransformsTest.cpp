// The real charts of the data root shown in a view: their reference positions
// land on their reference pixels through every view transform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include <QImage>
#include <QTemporaryDir>

#include "KapCharts.h"
#include "PictureCheck.h"
#include "platform/DeviceContext.h"
#include "ViewFakes.h"
#include "charts/Kapformat.h"
#include "config/SettingsTable.h"
#include "geo/Bufferedfile.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/ChartSnapshots.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"

using namespace viewfakes;

namespace {

using RealChartFactory = MapChartFactory;

// The services a view of real charts needs: the chart factory, a tile cache
// and, where the test moves the ship, an own vessel.
struct RealChartServices {
    explicit RealChartServices(bool withVessel = false)
    {
        services.Charts = &factory;
        services.Tiles = &tiles;
        if (withVessel)
            services.Vessel = &vessel;
    }
    RealChartServices(const RealChartServices&) = delete;
    RealChartServices& operator=(const RealChartServices&) = delete;

    RealChartFactory factory;
    TileCache tiles;
    Vessel vessel;
    ViewServices services;
};

TEST(RealChartTransforms, ReferencePositionsLandOnTheirPixels)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const auto charts = testsupport::ListedKapCharts();
    ASSERT_FALSE(charts.empty());
    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    RealChartServices fixture;
    const ViewServices& services = fixture.services;
    for (const auto& chart : charts) {
        SCOPED_TRACE(chart.name.toStdString());
        const std::vector<testsupport::KapRef> refs = testsupport::KapRefPoints(chart.path);
        ASSERT_FALSE(refs.empty());
        GeoCanvas view(services);
        view.SetClientRect(0, 0, 800, 600);
        ASSERT_TRUE(view.OpenChart(chart.path, false));
        const bool hasErr = refs.front().err > 0 || refs.back().err > 0;
        double worst = 0;
        for (double zoom : {1.0, 2.0, 0.5}) {
            for (double rotation : {0.0, 30.0}) {
                ASSERT_TRUE(view.OpenChart(chart.path, false));
                view.UpdateScrollLimits(view.ClientRect());
                view.SetRotation(0);
                ASSERT_TRUE(view.CenterOnChart());
                if (zoom != 1.0) {
                    const int result = view.ZoomByResampling(zoom, 400, 300, DatumShift::Off);
                    ASSERT_NE(result, 2);
                    if (result == 1)
                        continue; // a chart smaller than the window does not zoom out
                }
                view.SetRotation(rotation);
                const double r = view.Resampling();
                for (const testsupport::KapRef& ref : refs) {
                    for (DatumShift shift : {DatumShift::Off, DatumShift::On}) {
                        ViewPoint screen;
                        ASSERT_TRUE(view.GeoToScreen(ref.lat, ref.lon, screen, view.ClientRect(), shift));
                        double px = 0, py = 0;
                        ASSERT_TRUE(view.CurrentChart()->GeoToPixel(ref.lat, ref.lon, px, py));
                        ViewPoint direct{px / r, py / r};
                        view.ChartPixelToScreen(direct, view.ClientRect());
                        // no real chart here has a datum shift: both agree
                        EXPECT_LE(std::hypot(screen.X - direct.X, screen.Y - direct.Y), 1.0);
                        ViewPoint published{ref.x / r, ref.y / r};
                        view.ChartPixelToScreen(published, view.ClientRect());
                        const double off = std::max(std::fabs(screen.X - published.X),
                                                    std::fabs(screen.Y - published.Y));
                        worst = std::max(worst, off * r);
                        // the chart's own error at this point, in chart pixels
                        const double own = std::max(std::fabs(px - ref.x), std::fabs(py - ref.y));
                        EXPECT_LE(off, (own + 0.5) / r + 1) << "zoom " << zoom << " rotation " << rotation;
                        // a publisher's residual holds where the position is printed finely
                        if (hasErr && !ref.coarse && zoom == 1.0 && rotation == 0.0) {
                            EXPECT_LE(own, ref.err + 0.5);
                        }
                    }
                }
                // and back: the screen point of a REF pixel is its position (a chart
                // without residuals has no inverse pair of transforms to hold to)
                if (!hasErr)
                    continue;
                const testsupport::KapRef& ref = refs.front();
                ViewPoint published{ref.x / r, ref.y / r};
                view.ChartPixelToScreen(published, view.ClientRect());
                double lat = 0, lon = 0;
                ASSERT_TRUE(view.ScreenToGeo(published.X, published.Y, lat, lon, view.ClientRect()));
                ViewPoint again;
                ASSERT_TRUE(view.GeoToScreen(lat, lon, again, view.ClientRect()));
                EXPECT_LE(std::hypot(again.X - published.X, again.Y - published.Y), 1.5);
            }
        }
        std::printf("%s: largest REF offset on screen %.2f chart pixels\n", chart.name.toUtf8().constData(),
                    worst);
    }
    FillSettingsDefaults(Settings);
}

// The graticule of a skewed chart's view spans the whole window.
TEST(RealChartTransforms, SkewedChartBoundsHoldTheWindow)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    RealChartServices fixture;
    const ViewServices& services = fixture.services;
    for (const auto& chart : testsupport::ListedKapCharts()) {
        SCOPED_TRACE(chart.name.toStdString());
        GeoCanvas view(services);
        view.SetClientRect(0, 0, 800, 600);
        ASSERT_TRUE(view.OpenChart(chart.path, false));
        view.UpdateScrollLimits(view.ClientRect());
        ASSERT_TRUE(view.CenterOnChart());
        GeoBounds b;
        ASSERT_TRUE(view.ScreenRectToGeoBounds(view.ClientRect(), b));
        for (int sx : {0, 800}) {
            for (int sy : {0, 600}) {
                double lat = 0, lon = 0;
                ASSERT_TRUE(view.ScreenToGeo(sx, sy, lat, lon, view.ClientRect()));
                EXPECT_GE(lat, b.South);
                EXPECT_LE(lat, b.North);
                EXPECT_GE(lon, b.West);
                EXPECT_LE(lon, b.East);
            }
        }
        EXPECT_TRUE(view.SetGraticuleSpacing(b.North, b.West, b.South, b.East));
    }
    FillSettingsDefaults(Settings);
}

} // namespace

namespace {

TEST(ChartSnapshots, RealChartAtThreeZooms)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const auto charts = testsupport::ListedKapCharts();
    ASSERT_FALSE(charts.empty());
    FillSettingsDefaults(Settings);
    RealChartFactory factory;
    QTemporaryDir dir;
    QString error;
    const QStringList files =
        RenderChartSnapshots(factory, charts.front().path, dir.path(), 640, 480, error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(files.size(), 3);
    QImage previous;
    for (const QString& f : files) {
        const QImage image(f);
        ASSERT_EQ(image.size(), QSize(640, 480)) << f.toStdString();
        EXPECT_NE(image, previous);
        previous = image;
        // the chart is drawn, not the black background of the world grid
        int black = 0;
        for (int y = 0; y < 480; y += 4)
            for (int x = 0; x < 640; x += 4)
                black += (image.pixel(x, y) & 0xFFFFFF) == 0 ? 1 : 0;
        EXPECT_LT(black, 160 * 120 / 4) << f.toStdString();
    }
    // whatever the view options were (the defaults quilt), they are as before
    EXPECT_TRUE(Settings.ChartQuilt);
    EXPECT_TRUE(RenderChartSnapshots(factory, dir.filePath("none.kap"), dir.path(), 64, 48, error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace

namespace {

// A real chart as the view paints it: three zooms north up, and course up.
TEST(RealChartPictures, NorthUpAtThreeZoomsAndCourseUp)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const QString path = testsupport::ListedKapChartPath(QStringLiteral("11361_3"));
    if (path.isEmpty())
        GTEST_SKIP() << "11361_3 is not in the data set";
    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    Settings.GridVisible = true;
    Settings.PaintScale = true;
    RealChartServices fixture(true);
    Vessel& vessel = fixture.vessel;
    const ViewServices& services = fixture.services;
    GeoCanvas view(services);
    view.SetClientRect(0, 0, 480, 360);
    ASSERT_TRUE(view.OpenChart(path, false));
    view.UpdateScrollLimits(view.ClientRect());
    ASSERT_TRUE(view.CenterOnChart());
    const ViewRect r = view.ClientRect();
    auto paint = [&] {
        DeviceContext dc(480, 360);
        EXPECT_TRUE(view.Paint(dc, r, r, false, false));
        dc.Flush();
        return dc.Image()->copy();
    };
    EXPECT_TRUE(testsupport::SamePicture(paint(), "view_real_native", 8, 400));
    ASSERT_EQ(view.ZoomByResampling(0.5, 240, 180, DatumShift::Off), 0);
    EXPECT_TRUE(testsupport::SamePicture(paint(), "view_real_zoom_in", 8, 400));
    ASSERT_EQ(view.ZoomByResampling(4, 240, 180, DatumShift::Off), 0);
    EXPECT_TRUE(testsupport::SamePicture(paint(), "view_real_zoom_out", 8, 400));
    ASSERT_TRUE(view.ZoomNativeAt(240, 180));
    Settings.CourseUp = true;
    Settings.CutSpeed = 0.5;
    double shipLat = 0;
    double shipLon = 0;
    ASSERT_TRUE(view.ScreenToGeo(240, 180, shipLat, shipLon, r));
    vessel.SetPosition(shipLat, shipLon, 10);
    vessel.SetSpeed(6);
    vessel.SetCourse(30);
    const QImage turned = paint();
    EXPECT_DOUBLE_EQ(view.Rotation(), 330);
    EXPECT_TRUE(testsupport::SamePicture(turned, "view_real_course_up", 8, 400));
    FillSettingsDefaults(Settings);
}

} // namespace

namespace {

int ChannelGap(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

// Screen pixels of a view at resampling d whose colour is far from every
// reference pixel of the chart block they show (and from the block's mean),
// with the screen shifted by (dx, dy) pixels against the chart.
int PixelsOffTheirBlock(const GeoCanvas& view, const QImage& shown, const QImage& reference, int d,
                        int dx, int dy, int& compared)
{
    const ViewRect r = view.ClientRect();
    int off = 0;
    compared = 0;
    for (int sy = 0; sy < r.Height(); ++sy) {
        for (int sx = 0; sx < r.Width(); ++sx) {
            ViewPoint p{double(sx + dx), double(sy + dy)};
            view.ScreenToChartPixel(p, r);
            const int x = int(p.X) * d, y = int(p.Y) * d;
            if (x < 1 || y < 1 || x + d + 1 >= reference.width() || y + d + 1 >= reference.height())
                continue;
            ++compared;
            const QRgb colour = shown.pixel(sx, sy);
            int best = 255;
            int sum[3] = {0, 0, 0};
            for (int by = -1; by <= d; ++by) {
                for (int bx = -1; bx <= d; ++bx) {
                    const QRgb c = reference.pixel(x + bx, y + by);
                    best = std::min(best, ChannelGap(colour, c));
                    if (bx >= 0 && bx < d && by >= 0 && by < d) {
                        sum[0] += qRed(c);
                        sum[1] += qGreen(c);
                        sum[2] += qBlue(c);
                    }
                }
            }
            const int n = d * d;
            best = std::min(best, ChannelGap(colour, qRgb(sum[0] / n, sum[1] / n, sum[2] / n)));
            off += best > 48 ? 1 : 0;
        }
    }
    return off;
}

// The view shows the chart's own pixels: at native resolution every screen
// pixel is the reference decode's pixel under it, on skewed charts too; at
// resampling 3 (tiles of 800 chart pixels, 266.67 layer pixels each) each
// screen pixel shows its own chart block, with no seam or drift, while a
// picture moved by two pixels would not.
TEST(RealChartPictures, PaintedPixelsAreTheReferenceDecode)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const auto charts = testsupport::ListedKapCharts();
    ASSERT_FALSE(charts.empty());
    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    Settings.GridVisible = false;
    Settings.PaintScale = false;
    RealChartServices fixture(true);
    Vessel& vessel = fixture.vessel;
    const ViewServices& services = fixture.services;
    int checked = 0;
    for (const auto& chart : charts) {
        SCOPED_TRACE(chart.name.toStdString());
        // the reference of a 75-megapixel chart alone takes 300 MB as an image
        if (chart.rgbBytes > 40'000'000) {
            std::printf("%s: reference decode too large to hold here, left out\n",
                        chart.name.toUtf8().constData());
            continue;
        }
        const QImage reference =
            QImage(QDir(chart.referenceDir).filePath(chart.name + QStringLiteral(".rgb.png")))
                .convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(reference.isNull());
        GeoCanvas view(services);
        view.SetClientRect(0, 0, 400, 300);
        ASSERT_TRUE(view.OpenChart(chart.path, false));
        view.UpdateScrollLimits(view.ClientRect());
        ASSERT_TRUE(view.CenterOnChart());
        const ViewRect r = view.ClientRect();
        // A chart whose own two conversions do not undo each other cannot
        // give back its pixel window exactly.
        bool inverse = true;
        for (const auto& [x, y] : {std::pair{0.0, 0.0}, std::pair{600.0, 420.0}}) {
            double lat = 0, lon = 0, bx = 0, by = 0;
            inverse = inverse && view.CurrentChart()->PixelToGeo(x, y, lat, lon)
                      && view.CurrentChart()->GeoToPixel(lat, lon, bx, by) && bx == x && by == y;
        }
        if (!inverse) {
            std::printf("%s: pixel to position and back does not return the pixel, left out\n",
                        chart.name.toUtf8().constData());
            continue;
        }
        ++checked;
        auto paint = [&] {
            DeviceContext dc(r.Width(), r.Height());
            EXPECT_TRUE(view.Paint(dc, r, r, false, false));
            dc.Flush();
            return dc.Image()->convertToFormat(QImage::Format_RGB32);
        };

        const QImage native = paint();
        int compared = 0, wrong = 0;
        for (int sy = 0; sy < r.Height(); ++sy) {
            for (int sx = 0; sx < r.Width(); ++sx) {
                ViewPoint p{double(sx), double(sy)};
                view.ScreenToChartPixel(p, r);
                const int x = int(p.X), y = int(p.Y);
                if (x < 0 || y < 0 || x >= reference.width() || y >= reference.height())
                    continue;
                ++compared;
                wrong += (native.pixel(sx, sy) & 0xFFFFFF) != (reference.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
            }
        }
        EXPECT_GT(compared, r.Width() * r.Height() / 4);
        EXPECT_EQ(wrong, 0) << "of " << compared << " pixels at native resolution";

        // course up: the layer is drawn unturned around the window and turned
        // by nearest pixel, so each screen pixel shows a chart pixel next to
        // the one under it
        Settings.CourseUp = true;
        Settings.CutSpeed = 0.5;
        double shipLat = 0;
        double shipLon = 0;
        ASSERT_TRUE(view.ScreenToGeo(r.Width() / 2.0, r.Height() / 2.0, shipLat, shipLon, r));
        vessel.SetPosition(shipLat, shipLon, 10);
        vessel.SetSpeed(6);
        vessel.SetCourse(30);
        const QImage turned = paint();
        ASSERT_NE(view.Rotation(), 0);
        compared = wrong = 0;
        for (int sy = 0; sy < r.Height(); ++sy) {
            for (int sx = 0; sx < r.Width(); ++sx) {
                ViewPoint p{double(sx), double(sy)};
                view.ScreenToChartPixel(p, r);
                const int x = int(p.X), y = int(p.Y);
                if (x < 1 || y < 1 || x + 1 >= reference.width() || y + 1 >= reference.height())
                    continue;
                ++compared;
                bool near = false;
                for (int by = -1; by <= 1 && !near; ++by)
                    for (int bx = -1; bx <= 1 && !near; ++bx)
                        near = (turned.pixel(sx, sy) & 0xFFFFFF) == (reference.pixel(x + bx, y + by) & 0xFFFFFF);
                wrong += near ? 0 : 1;
            }
        }
        std::printf("%s: course up, %d of %d pixels not beside their chart pixel\n",
                    chart.name.toUtf8().constData(), wrong, compared);
        EXPECT_GT(compared, r.Width() * r.Height() / 4);
        EXPECT_LE(wrong, compared / 75);
        Settings.CourseUp = false;

        if (reference.width() < 3 * r.Width() || reference.height() < 3 * r.Height())
            continue; // too small to be shown at a third of its size
        ASSERT_EQ(view.ZoomByResampling(3, r.Width() / 2.0, r.Height() / 2.0, DatumShift::Off), 0);
        ASSERT_DOUBLE_EQ(view.Resampling(), 3.0);
        const QImage shrunk = paint();
        const int off = PixelsOffTheirBlock(view, shrunk, reference, 3, 0, 0, compared);
        int moved = 0;
        const int offMoved = PixelsOffTheirBlock(view, shrunk, reference, 3, 2, 2, moved);
        std::printf("%s: resampling 3, %d of %d pixels off their chart block (%d when moved by two)\n",
                    chart.name.toUtf8().constData(), off, compared, offMoved);
        EXPECT_GT(compared, r.Width() * r.Height() / 2);
        EXPECT_LE(off, compared / 25);
        EXPECT_GT(offMoved, 2 * off);
    }
    EXPECT_GT(checked, 0);
    FillSettingsDefaults(Settings);
}

} // namespace
