// Conversions between screen points, view pixels and positions, and the datum
// shift of the chart under the window centre.
#include <gtest/gtest.h>

#include <cmath>

#include "ViewFakes.h"
#include "config/SettingsTable.h"
#include "geo/Sailings.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/TileCache.h"

using namespace viewfakes;

namespace {

struct ViewFixture : ::testing::Test, FakeScene {
    // A chart the factory loads (the catalogue does not list it).
    ChartSpec Chart(const QString& path, double n, double w, double s, double e, double width,
                    double height)
    {
        const ChartSpec spec = AreaChart(path, n, w, s, e, width, height);
        factory.Files[path] = spec;
        return spec;
    }

    // A chart without a named datum whose DTM shift is (dlat, dlon) degrees.
    ChartSpec DtmChart(double dlat, double dlon)
    {
        ChartSpec spec = Chart("/c/dtm.kap", -22.8, -43.3, -23.0, -43.0, 3000, 2000);
        spec.Datum = DatumUnknown;
        spec.ShiftLat = dlat;
        spec.ShiftLon = dlon;
        factory.Files[spec.Path] = spec;
        return spec;
    }

    std::unique_ptr<GeoCanvas> View(int width = 640, int height = 480) { return MakeView(width, height); }
};

using Transforms = ViewFixture;

TEST_F(Transforms, UnrotatedScreenPointsAreViewPixelsFromTheOrigin)
{
    auto view = View();
    view->SetScrollOrigin(1000.25, 2000.5);
    const ViewRect rects[] = {{0, 0, 640, 480}, {0, 0, 17, 3}, {0, 0, 1, 1}};
    const double points[][2] = {{0, 0}, {10.4, 3.6}, {639, 479}, {-3, -7}};
    for (const ViewRect& r : rects) {
        for (const auto& s : points) {
            ViewPoint p{s[0], s[1]};
            view->ScreenToChartPixel(p, r);
            EXPECT_EQ(p.X, std::floor(s[0] + 1000.25 + 0.5));
            EXPECT_EQ(p.Y, std::floor(s[1] + 2000.5 + 0.5));
            view->ChartPixelToScreen(p, r);
            EXPECT_NEAR(p.X, std::floor(s[0] + 0.5), 1.0);
            EXPECT_NEAR(p.Y, std::floor(s[1] + 0.5), 1.0);
        }
    }
    // a half rounds upwards, also below zero
    view->SetScrollOrigin(-2.5, -2.5);
    ViewPoint p{0, 0};
    view->ScreenToChartPixel(p, ViewRect{0, 0, 0, 0});
    EXPECT_EQ(p.X, -2);
    EXPECT_EQ(p.Y, -2);
}

TEST_F(Transforms, RotationTurnsNorthClockwiseFromTheTop)
{
    auto view = View(200, 100);
    view->SetScrollOrigin(500, 500);
    const ViewRect r = view->ClientRect();
    // view centre is pixel (600, 550)
    view->SetRotation(90);
    ViewPoint right{100 + 40, 50};
    view->ScreenToChartPixel(right, r);
    EXPECT_EQ(right.X, 600);
    EXPECT_EQ(right.Y, 550 - 40); // straight above (north of) the centre
    view->SetRotation(270);
    ViewPoint top{100, 50 - 30};
    view->ScreenToChartPixel(top, r);
    EXPECT_EQ(top.X, 600 + 30); // east
    EXPECT_EQ(top.Y, 550);
    for (double rotation : {0.0, 10.0, 45.0, 90.0, 200.0, 355.0}) {
        view->SetRotation(rotation);
        for (double sx : {0.0, 37.0, 199.0}) {
            ViewPoint p{sx, 71};
            view->ScreenToChartPixel(p, r);
            view->ChartPixelToScreen(p, r);
            EXPECT_NEAR(p.X, sx, 1.0) << rotation;
            EXPECT_NEAR(p.Y, 71, 1.0) << rotation;
        }
    }
}

TEST_F(Transforms, PositionsRoundTripThroughChartsGridsRotationAndResampling)
{
    Chart("/c/a.kap", -22.8, -43.3, -23.0, -43.0, 3000, 2000);
    auto view = View();
    struct Case {
        bool chart;
        double rotation;
        double zoom;
    };
    const Case cases[] = {{false, 0, 1}, {true, 0, 1}, {true, 30, 1}, {true, 0, 0.5}, {true, 300, 2}};
    for (const Case& c : cases) {
        if (c.chart) {
            ASSERT_TRUE(view->OpenChart("/c/a.kap", true));
        } else {
            ASSERT_TRUE(view->OpenWorldGrid(true));
        }
        view->UpdateScrollLimits(view->ClientRect());
        ASSERT_TRUE(view->CenterOn(-22.9, -43.15));
        if (c.zoom != 1) {
            ASSERT_EQ(view->ZoomByResampling(c.zoom, 320, 240, DatumShift::Off), 0);
        }
        view->SetRotation(c.rotation);
        for (double sx : {0.0, 100.0, 320.0, 639.0}) {
            for (double sy : {0.0, 240.0, 479.0}) {
                double lat = 0, lon = 0;
                ASSERT_TRUE(view->ScreenToGeo(sx, sy, lat, lon, view->ClientRect()));
                ViewPoint p;
                ASSERT_TRUE(view->GeoToScreen(lat, lon, p, view->ClientRect()));
                // the view pixel is whole, so a screen point comes back within a pixel
                // and a half of a resampled pixel
                const double tol = 1.0 + 0.5 / c.zoom;
                EXPECT_NEAR(p.X, sx, tol) << c.chart << " " << c.rotation << " " << c.zoom;
                EXPECT_NEAR(p.Y, sy, tol) << c.chart << " " << c.rotation << " " << c.zoom;
            }
        }
    }
}

TEST_F(Transforms, DtmShiftIsAddedOnTheWayInAndSubtractedOnTheWayOut)
{
    const ChartSpec spec = DtmChart(0.0004, -0.0003);
    auto view = View();
    ASSERT_TRUE(view->OpenChart(spec.Path, true));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-22.9, -43.15);
    const ViewRect r = view->ClientRect();
    double lat0 = 0, lon0 = 0, lat1 = 0, lon1 = 0;
    ASSERT_TRUE(view->ScreenToGeo(100, 100, lat0, lon0, r));
    ASSERT_TRUE(view->ScreenToGeo(100, 100, lat1, lon1, r, DatumShift::On));
    // the DTM record holds WGS-84 minus the chart's datum
    EXPECT_NEAR(lat1, lat0 + 0.0004, 1e-12);
    EXPECT_NEAR(lon1, lon0 - 0.0003, 1e-12);
    ViewPoint back;
    ASSERT_TRUE(view->GeoToScreen(lat1, lon1, back, r, DatumShift::On));
    EXPECT_NEAR(back.X, 100, 1.0);
    EXPECT_NEAR(back.Y, 100, 1.0);
    // without the shift the same WGS-84 position is drawn where the chart's datum puts it
    ViewPoint unshifted;
    ASSERT_TRUE(view->GeoToScreen(lat1, lon1, unshifted, r));
    EXPECT_GT(std::hypot(unshifted.X - back.X, unshifted.Y - back.Y), 3.0);
    // the shift is no state: the next plain conversion is unshifted
    double lat2 = 0, lon2 = 0;
    ASSERT_TRUE(view->ScreenToGeo(100, 100, lat2, lon2, r));
    EXPECT_EQ(lat2, lat0);
    EXPECT_EQ(lon2, lon0);
}

// Quilting on and off and the native fit take the window centre with the
// shift they are given: a handler that converts with the shift on centres the
// new grid on the centre's WGS-84 position, which lies the shift away.
TEST_F(Transforms, QuiltSwitchAndNativeFitCarryTheDatumShiftTheyAreGiven)
{
    const ChartSpec spec = DtmChart(0.004, -0.003);
    const struct {
        DatumShift shift;
        double dlat, dlon; // where the centre goes
    } cases[] = {{DatumShift::Off, 0, 0}, {DatumShift::On, 0.004, -0.003}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shift == DatumShift::On ? "shift on" : "shift off");
        Settings.ChartQuilt = false;
        auto view = View();
        ASSERT_TRUE(view->OpenChart(spec.Path, false));
        view->UpdateScrollLimits(view->ClientRect());
        ASSERT_TRUE(view->CenterOn(-22.9, -43.15));
        const ViewRect r = view->ClientRect();
        double lat = 0, lon = 0;
        const double tolerance = 0.0002; // a pixel or two of this chart
        ASSERT_TRUE(view->SetQuilt(true, c.shift));
        ASSERT_TRUE(view->ScreenToGeo(320, 240, lat, lon, r));
        EXPECT_NEAR(lat, -22.9 + c.dlat, tolerance);
        EXPECT_NEAR(lon, -43.15 + c.dlon, tolerance);
        // zoomed out and back to the chart's resolution at the centre
        ASSERT_EQ(view->ZoomByResampling(2, 320, 240, DatumShift::Off), 0);
        ASSERT_TRUE(view->ScreenToGeo(320, 240, lat, lon, r));
        const double zoomedLat = lat, zoomedLon = lon;
        view->AddQuiltSlot(spec.Path, factory.LoadChart(KindNoaa, spec.Path),
                           GeoBounds{spec.West, spec.North, spec.East, spec.South});
        ASSERT_TRUE(view->ZoomNativeAt(320, 240, c.shift));
        ASSERT_TRUE(view->ScreenToGeo(320, 240, lat, lon, r));
        EXPECT_NEAR(lat, zoomedLat + c.dlat, 2 * tolerance);
        EXPECT_NEAR(lon, zoomedLon + c.dlon, 2 * tolerance);
        // and quilting off opens the chart there, centred the same way
        const double nativeLat = lat, nativeLon = lon;
        ASSERT_TRUE(view->SetQuilt(false, c.shift));
        ASSERT_FALSE(view->Quilting());
        ASSERT_TRUE(view->ScreenToGeo(320, 240, lat, lon, r));
        EXPECT_NEAR(lat, nativeLat + c.dlat, 2 * tolerance);
        EXPECT_NEAR(lon, nativeLon + c.dlon, 2 * tolerance);
    }
}

TEST_F(Transforms, CentreChartIsLookedUpOncePerViewState)
{
    ChartSpec spec = Chart("/c/dtm.kap", -22.8, -43.3, -23.0, -43.0, 3000, 2000);
    spec.Datum = DatumUnknown;
    spec.ShiftLat = 0.0004;
    factory.Files[spec.Path] = spec;
    auto view = View();
    ASSERT_TRUE(view->OpenChart(spec.Path, true));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-22.9, -43.15);
    const int before = factory.Count.ContainsCalls;
    ViewPoint p;
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(view->GeoToScreen(-22.9 + i * 1e-5, -43.15, p, view->ClientRect(), DatumShift::On));
    EXPECT_EQ(factory.Count.ContainsCalls - before, 1);
    // a scroll moves the centre: the chart under it is looked up again
    view->ScrollBy(5, 0, false);
    ASSERT_TRUE(view->GeoToScreen(-22.9, -43.15, p, view->ClientRect(), DatumShift::On));
    EXPECT_EQ(factory.Count.ContainsCalls - before, 2);
    // so does a centre outside the chart, where the grid (WGS-84) rules
    view->SetClientRect(0, 0, 20000, 20000);
    view->SetScrollOrigin(-15000, -15000);
    double lat = 0, lon = 0, latShift = 0, lonShift = 0;
    ASSERT_TRUE(view->ScreenToGeo(15000, 15000, lat, lon, view->ClientRect()));
    ASSERT_TRUE(view->ScreenToGeo(15000, 15000, latShift, lonShift, view->ClientRect(), DatumShift::On));
    EXPECT_EQ(lat, latShift);
}

TEST_F(Transforms, BoundsEncloseEveryCornerOfSkewedAndRotatedViews)
{
    ChartSpec spec = Chart("/c/skew.kap", -22.8, -43.3, -23.0, -43.0, 3000, 2000);
    spec.Skew = 45;
    factory.Files[spec.Path] = spec;
    auto view = View();
    ASSERT_TRUE(view->OpenChart(spec.Path, true));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-22.9, -43.15);
    const ViewRect r = view->ClientRect();
    GeoBounds b;
    ASSERT_TRUE(view->ScreenRectToGeoBounds(r, b));
    for (double sx : {0, 640}) {
        for (double sy : {0, 480}) {
            double lat = 0, lon = 0;
            ASSERT_TRUE(view->ScreenToGeo(sx, sy, lat, lon, r));
            EXPECT_LE(lat, b.North);
            EXPECT_GE(lat, b.South);
            EXPECT_GE(lon, b.West);
            EXPECT_LE(lon, b.East);
        }
    }
    EXPECT_GT(b.North - b.South, 0.01);

    ASSERT_TRUE(view->OpenWorldGrid(true));
    view->UpdateScrollLimits(r);
    view->CenterOn(-22.9, -43.15);
    GeoBounds straight, turned;
    ASSERT_TRUE(view->ScreenRectToGeoBounds(r, straight));
    view->SetRotation(45);
    ASSERT_TRUE(view->ScreenRectToGeoBounds(r, turned));
    EXPECT_GT(turned.North - turned.South, straight.North - straight.South);
    EXPECT_GT(turned.East - turned.West, straight.East - straight.West);
}

} // namespace

namespace {

TEST_F(Transforms, NamedDatumShiftsAboutFortySevenMetresForCorregoAlegre)
{
    ChartSpec spec = Chart("/c/ca.kap", -22.8, -43.3, -23.0, -43.0, 3000, 2000);
    spec.Datum = DatumCorregoAlegre;
    factory.Files[spec.Path] = spec;
    auto view = View();
    ASSERT_TRUE(view->OpenChart(spec.Path, true));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-22.9, -43.15);
    const ViewRect r = view->ClientRect();
    double lat0 = 0, lon0 = 0, lat1 = 0, lon1 = 0;
    ASSERT_TRUE(view->ScreenToGeo(200, 300, lat0, lon0, r));
    ASSERT_TRUE(view->ScreenToGeo(200, 300, lat1, lon1, r, DatumShift::On));
    const double metres = RhumbLength(lat0, lon0, lat1, lon1) * 1852;
    EXPECT_GT(metres, 30);
    EXPECT_LT(metres, 70);
    ViewPoint back;
    ASSERT_TRUE(view->GeoToScreen(lat1, lon1, back, r, DatumShift::On));
    EXPECT_NEAR(back.X, 200, 1.0);
    EXPECT_NEAR(back.Y, 300, 1.0);
}

} // namespace
