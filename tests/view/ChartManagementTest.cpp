// Opening charts and the world grid, quilting on and off, scrolling with
// clamping and edge switching, centring, zooming and the chart under a point.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "ViewFakes.h"
#include "config/SettingsTable.h"
#include "shell/Globals.h"
#include "platform/Log.h"
#include "view/Geocanvas.h"
#include "view/TileCache.h"

using namespace viewfakes;

namespace {

// Drives a view over fake charts and checks which chart it shows, where it is scrolled and how far
// it is zoomed. The tests register charts in the scene's atlas, make a view and usually open a
// chart. Scroll limits are then updated from the window before scrolling or centring is tested.
// Many results are read back by converting screen points to positions, with (320, 240) as the
// centre of the default window. The options live in the global settings, which views share, so an
// action in one view can change what another has to do.
struct Management : ::testing::Test, FakeScene {
    std::unique_ptr<GeoCanvas> View(int width = 640, int height = 480) { return MakeView(width, height); }
};

TEST_F(Management, OpensChartsByEndingAndTheGridByName)
{
    QTemporaryDir dir;
    SetLogFilePath(dir.filePath("log.txt"));
    atlas.Add(AreaChart("/c/a.kap", -22, -44, -24, -42, 2000, 2000, 50000));
    auto view = View();
    ASSERT_TRUE(view->OpenChart("/c/a.kap", false));
    EXPECT_EQ(view->CurrentChart()->GetChartId(), "a");
    EXPECT_EQ(view->BaseGrid()->GetImageWidth(), 2000);
    ASSERT_TRUE(view->OpenChart("grid", false));
    EXPECT_EQ(view->CurrentChart(), nullptr);
    EXPECT_EQ(view->BaseGrid()->GetPixelsPerRadian(), GeoCanvas::WorldGridPixelsPerRadian);
    // The ending has to match as a whole; a name that merely begins its ending with "kap" is
    // refused.
    EXPECT_FALSE(view->OpenChart("/c/a.kapx", false));
    EXPECT_FALSE(view->OpenChart("/c/missing.kap", false));
    SetLogFilePath(QString());
    QFile log(dir.filePath("log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    // Each of the four attempts is logged once, including the world grid and the two that fail.
    EXPECT_EQ(text.count("LoadChart "), 4);
    EXPECT_TRUE(text.contains("LoadChart a.kapx"));
}

TEST_F(Management, UserOpeningSwitchesTheAutomaticOptionsOff)
{
    atlas.Add(AreaChart("/c/a.kap", -22, -44, -24, -42, 2000, 2000, 50000));
    auto view = View();
    // All three options start switched on. They must survive an opening made by the program, with
    // false as the second argument, and must all be cleared by one made for the user.
    Settings.AutoChart = Settings.RelativeMove = Settings.BestChart = true;
    ASSERT_TRUE(view->OpenChart("/c/a.kap", false));
    EXPECT_TRUE(Settings.AutoChart && Settings.RelativeMove && Settings.BestChart);
    ASSERT_TRUE(view->OpenChart("/c/a.kap", true));
    EXPECT_FALSE(Settings.AutoChart || Settings.RelativeMove || Settings.BestChart);
}

TEST_F(Management, QuiltingFollowsTheChartKindAndEachViewFollowsTheSetting)
{
    ChartSpec north = AreaChart("/c/north.kap", -22, -44, -24, -42, 2000, 2000, 50000);
    ChartSpec skew = AreaChart("/c/skew.kap", -22, -44, -24, -42, 2000, 2000, 50000);
    // The two charts have the same area, size and scale, so the skew alone decides whether
    // quilting stays on.
    skew.Skew = 10;
    atlas.Add(north);
    atlas.Add(skew);
    auto a = View();
    auto b = View();
    ASSERT_TRUE(a->OpenChart(north.Path, false));
    ASSERT_TRUE(b->OpenChart(north.Path, false));
    a->CenterOn(-23, -43);
    b->CenterOn(-23, -43);
    ASSERT_TRUE(a->QuiltOn());
    ASSERT_TRUE(b->QuiltOn());
    EXPECT_TRUE(b->Quilting());
    // While quilting, the base grid takes its resolution from the current chart.
    EXPECT_NEAR(b->BaseGrid()->GetPixelsPerRadian(), b->CurrentChart()->GetPixelsPerRadian(), 1e-6);

    // a north-up Mercator chart keeps quilting on at its own resolution
    ASSERT_TRUE(a->OpenChart(north.Path, false));
    EXPECT_TRUE(Settings.ChartQuilt);
    EXPECT_TRUE(a->Quilting());
    // a skewed one switches it off, for the program
    ASSERT_TRUE(a->OpenChart(skew.Path, false));
    EXPECT_FALSE(Settings.ChartQuilt);
    EXPECT_FALSE(a->Quilting());
    EXPECT_EQ(a->BaseGrid()->GetImageWidth(), 2000);

    // the other window still has the quilt's world grid: it brings itself to
    // the setting and shows the chart under its centre in the chart's pixels
    EXPECT_TRUE(b->Quilting());
    b->FollowQuiltSetting();
    EXPECT_FALSE(b->Quilting());
    EXPECT_FALSE(Settings.ChartQuilt);
    double lat = 0, lon = 0;
    ASSERT_TRUE(b->ScreenToGeo(320, 240, lat, lon, b->ClientRect()));
    EXPECT_NEAR(lat, -23, 0.01);
    EXPECT_NEAR(lon, -43, 0.01);
}

TEST_F(Management, ScrollingClampsAndSwitchesChartsAtTheEdges)
{
    // The two charts overlap between 43.5 and 43 degrees west, so the right edge of the first lies
    // inside the second.
    atlas.Add(AreaChart("/c/west.kap", -22, -44, -24, -43, 1000, 2000, 50000));
    atlas.Add(AreaChart("/c/east.kap", -22, -43.5, -24, -42, 1500, 2000, 40000));
    auto view = View();
    ASSERT_TRUE(view->OpenChart("/c/west.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    // The limit is the grid's size less the window's: 360 across and 1520 down. The origins used
    // below are chosen from these values.
    EXPECT_EQ(view->ScrollLimitX(), 1000 - 640);
    EXPECT_EQ(view->ScrollLimitY(), 2000 - 480);
    view->SetScrollOrigin(360, 100);
    // clamped on x, free on y: true
    EXPECT_TRUE(view->ScrollBy(50, 10, false));
    EXPECT_EQ(view->ScrollOriginX(), 360);
    EXPECT_EQ(view->ScrollOriginY(), 110);
    // both clamped: false; with the flag clear the view just stops
    view->SetScrollOrigin(360, 1520);
    EXPECT_FALSE(view->ScrollBy(50, 10, false));
    EXPECT_EQ(view->CurrentChart()->GetChartId(), "west");

    // at the right edge with edge switching the chart of the edge's middle opens
    Settings.AutoChartScroll = true;
    Settings.AutoChart = true;
    view->SetScrollOrigin(360, 700);
    double lat = 0, lon = 0;
    // The position at the middle of the right edge has to be read before scrolling, because the
    // switch replaces the chart it is computed from. Afterwards the same position is expected at
    // the window's centre.
    ASSERT_TRUE(view->ScreenToGeo(640, 240, lat, lon, view->ClientRect()));
    view->ScrollBy(50, 0, true);
    EXPECT_EQ(view->CurrentChart()->GetChartId(), "east");
    EXPECT_FALSE(Settings.AutoChart);
    double clat = 0, clon = 0;
    ASSERT_TRUE(view->ScreenToGeo(320, 240, clat, clon, view->ClientRect()));
    // The second chart has 1000 pixels per degree of longitude, so the tolerance is about two
    // pixels across.
    EXPECT_NEAR(clat, lat, 0.002);
    EXPECT_NEAR(clon, lon, 0.002);
}

TEST_F(Management, ChartAtPrefersVectorCellsWhateverTheSlotOrder)
{
    auto view = View();
    Settings.ChartQuilt = true;
    ASSERT_TRUE(view->QuiltOn());
    ChartSpec raster = AreaChart("/c/r.kap", -22, -44, -24, -42, 100, 100, 50000);
    ChartSpec cell = AreaChart("CELL1", -22, -44, -24, -42, 100, 100, 1);
    cell.Kind = KindVectorCell;
    // Both orders are tried, so a search that simply returned the first or the last matching slot
    // would fail in one of them.
    for (bool cellFirst : {false, true}) {
        view->ClearQuiltSlots();
        // The bounds are given as west, north, east, south.
        const GeoBounds b{-44, -22, -42, -24};
        std::shared_ptr<ViewChart> r = std::make_shared<FakeChart>(raster, nullptr);
        std::shared_ptr<ViewChart> c = std::make_shared<FakeChart>(cell, nullptr);
        if (cellFirst) {
            ASSERT_TRUE(view->AddQuiltSlot("CELL1", c, b));
            ASSERT_TRUE(view->AddQuiltSlot("/c/r.kap", r, b));
        } else {
            ASSERT_TRUE(view->AddQuiltSlot("/c/r.kap", r, b));
            ASSERT_TRUE(view->AddQuiltSlot("CELL1", c, b));
        }
        EXPECT_EQ(view->ChartAt(-23, -43)->GetKind(), KindVectorCell);
        // on the edge of the bounds too; outside them the grid
        EXPECT_EQ(view->ChartAt(-22, -44)->GetKind(), KindVectorCell);
        EXPECT_EQ(view->ChartAt(-21, -43), view->BaseGrid());
    }
    // all 50 slots used: the next is refused and stays with the caller
    view->ClearQuiltSlots();
    for (int i = 0; i < GeoCanvas::QuiltSlotCount; ++i) {
        std::shared_ptr<ViewChart> r = std::make_shared<FakeChart>(raster, nullptr);
        // The slots accept the same name again and again, so the table fills by count and not by
        // distinct charts.
        ASSERT_TRUE(view->AddQuiltSlot("r", r, GeoBounds{}));
    }
    std::shared_ptr<ViewChart> extra = std::make_shared<FakeChart>(raster, nullptr);
    EXPECT_FALSE(view->AddQuiltSlot("r", extra, GeoBounds{}));
    // A count of 1 shows that the refused call kept no reference, so the caller is still the sole
    // owner.
    EXPECT_EQ(extra.use_count(), 1);
}

TEST_F(Management, NextChartForZoomTakesTheNearestScale)
{
    atlas.Add(AreaChart("/c/s50.kap", -22, -44, -24, -42, 2000, 2000, 50000));
    atlas.Add(AreaChart("/c/s10.kap", -22.5, -43.5, -23.5, -42.5, 2000, 2000, 10000));
    atlas.Add(AreaChart("/c/s25.kap", -22.5, -43.5, -23.5, -42.5, 2000, 2000, 25000));
    atlas.Add(AreaChart("/c/s100.kap", -20, -46, -26, -40, 2000, 2000, 100000));
    atlas.Add(AreaChart("/c/s200.kap", -20, -46, -26, -40, 2000, 2000, 200000));
    auto view = View();
    ASSERT_TRUE(view->OpenChart("/c/s50.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-23, -43);
    // The result is the chart's position in the order of adding. From 1:50000, zooming in gives
    // 1:25000 at index 2 rather than 1:10000, and zooming out gives 1:100000 at index 3 rather
    // than 1:200000. Without an atlas the result is -1.
    EXPECT_EQ(view->NextChartForZoom(320, 240, true, DatumShift::Off), 2);
    EXPECT_EQ(view->NextChartForZoom(320, 240, false, DatumShift::Off), 3);
    view->SetAtlas(nullptr);
    EXPECT_EQ(view->NextChartForZoom(320, 240, true, DatumShift::Off), -1);
}

TEST_F(Management, ZoomStopsWhereTheGridFillsTheWindow)
{
    atlas.Add(AreaChart("/c/a.kap", -22, -44, -24, -42, 960, 720, 50000));
    auto view = View();
    ASSERT_TRUE(view->OpenChart("/c/a.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-23, -43);
    Settings.Always1To1 = true;
    // the grid is 1.5 times the window: zooming out by 2 becomes 1.5
    EXPECT_EQ(view->ZoomByResampling(2, 320, 240, DatumShift::Off), 0);
    EXPECT_DOUBLE_EQ(view->Resampling(), 1.5);
    EXPECT_DOUBLE_EQ(view->BaseGrid()->GetImageWidth(), 640);
    EXPECT_FALSE(Settings.Always1To1);
    // it now fills the window exactly: the zoom limit
    EXPECT_EQ(view->ZoomByResampling(2, 320, 240, DatumShift::Off), 1);
    EXPECT_DOUBLE_EQ(view->Resampling(), 1.5);
    // zooming in about a point brings that point to the centre
    double lat = 0, lon = 0;
    ASSERT_TRUE(view->ScreenToGeo(250, 200, lat, lon, view->ClientRect()));
    // Half of 1.5 is 0.75, which makes the grid 1280 by 960. The chosen point moves to (500, 400)
    // on it, so centring needs the origin (180, 160). That is within the scroll limits of 640 and
    // 480, so clamping does not disturb the check.
    EXPECT_EQ(view->ZoomByResampling(0.5, 250, 200, DatumShift::Off), 0);
    EXPECT_DOUBLE_EQ(view->Resampling(), 0.75);
    double clat = 0, clon = 0;
    ASSERT_TRUE(view->ScreenToGeo(320, 240, clat, clon, view->ClientRect()));
    EXPECT_NEAR(clat, lat, 0.003);
    EXPECT_NEAR(clon, lon, 0.003);
    // native resolution again
    EXPECT_TRUE(view->CanZoomNative());
    ASSERT_TRUE(view->ZoomNativeAt(320, 240));
    EXPECT_EQ(view->Resampling(), 1.0);
    EXPECT_FALSE(view->CanZoomNative());
}

TEST_F(Management, AutoChartFollowsTheShipAndFallsBackToTheGrid)
{
    atlas.Add(AreaChart("/c/a.kap", -22, -44, -24, -42, 2000, 2000, 50000));
    // Declared before the view, so it is destroyed after it and the pointer in the services stays
    // valid for the view's whole life.
    Vessel vessel;
    services.Vessel = &vessel;
    auto view = View();
    Settings.AutoChart = true;
    vessel.SetPosition(-23, -43, 10);
    view->AutoChart();
    ASSERT_NE(view->CurrentChart(), nullptr);
    EXPECT_EQ(view->CurrentChart()->GetChartId(), "a");
    EXPECT_EQ(view->VesselScreenX(), 320);
    EXPECT_EQ(view->VesselScreenY(), 240);
    vessel.SetLatitude(-30);
    // The ship is now south of the only chart, which ends at 24 degrees south. The view drops to
    // the world grid, has no current chart and is still centred on the ship to within a pixel.
    view->AutoChart();
    EXPECT_EQ(view->CurrentChart(), nullptr);
    ViewPoint p;
    ASSERT_TRUE(view->GeoToScreen(-30, -43, p, view->ClientRect()));
    EXPECT_NEAR(p.X, 320, 1);
    EXPECT_NEAR(p.Y, 240, 1);
}

} // namespace
