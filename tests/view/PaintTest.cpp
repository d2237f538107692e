// The paint: render cache reuse and its forced renders seen through a decoder
// spy, motion modes, quilting, and picture checks of the scenes.
#include <gtest/gtest.h>

#include "PictureCheck.h"
#include "LayerFakes.h"
#include "ViewFakes.h"
#include "config/SettingsTable.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/TileCache.h"

using namespace viewfakes;

namespace {

struct Painting : ::testing::Test, FakeScene {
    void SetUp() override
    {
        Settings.PaintScale = false;
        Settings.GridVisible = false;
        ResetObjects(QStringLiteral("20"));
        services.Vessel = &vessel;
    }
    void TearDown() override { ResetObjects(); }

    std::unique_ptr<GeoCanvas> View(int width = 320, int height = 240) { return MakeView(width, height); }

    QImage Paint(GeoCanvas& view, bool print = false) { return PaintedImage(view, print); }

    // Two adjacent charts at one scale and a nested detailed one.
    void AddQuiltCharts()
    {
        ChartSpec west = AreaChart("/c/w.kap", -22, -44, -24, -43, 1000, 2000, 50000);
        ChartSpec east = AreaChart("/c/e.kap", -22, -43, -24, -42, 1000, 2000, 50000);
        east.ColourBase = 4;
        ChartSpec nested = AreaChart("/c/n.kap", -22.8, -43.4, -23.2, -42.8, 1200, 800, 12500);
        nested.ColourBase = 8;
        atlas.Add(west);
        atlas.Add(east);
        atlas.Add(nested);
    }

    Vessel& vessel = OwnVessel;
};

TEST_F(Painting, RenderCacheIsReusedUntilSomethingChanges)
{
    atlas.Add(AreaChart("/c/a.kap", -22, -44, -24, -42, 2000, 2000, 50000));
    auto view = View();
    ASSERT_TRUE(view->OpenChart("/c/a.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-23, -43);
    Paint(*view);
    const int decoded = factory.Count.ImagesDecoded;
    EXPECT_EQ(view->RenderCount(), 1);
    EXPECT_GT(decoded, 0);
    // nothing changed: the layer is reused; the objects are drawn again
    vessel.SetPosition(-23, -43, 10);
    const QImage shipHere = Paint(*view);
    EXPECT_EQ(view->RenderCount(), 1);
    vessel.SetPosition(-23.02, -43.02, 10);
    EXPECT_NE(Paint(*view), shipHere);
    EXPECT_EQ(view->RenderCount(), 1);
    // a forced render draws again from the cached tiles
    view->SetForceRender();
    Paint(*view);
    EXPECT_EQ(view->RenderCount(), 2);
    EXPECT_EQ(factory.Count.ImagesDecoded, decoded);
    // the closest-approach marker renders at every paint, and so does printing
    view->ShowPma();
    Paint(*view);
    Paint(*view);
    EXPECT_EQ(view->RenderCount(), 4);
    // hiding it renders once more, then the cache serves again
    view->HidePma();
    Paint(*view);
    Paint(*view);
    EXPECT_EQ(view->RenderCount(), 5);
    Paint(*view, true);
    EXPECT_EQ(view->RenderCount(), 6);
    // a scroll decodes what came into view and frees what left it
    const std::size_t before = tiles.TileCount();
    view->ScrollBy(600, 0, false);
    Paint(*view);
    EXPECT_EQ(view->RenderCount(), 7);
    EXPECT_GT(factory.Count.ImagesDecoded, decoded);
    EXPECT_LE(tiles.TileCount(), before + 2);
    // night colours renew the render and the tiles
    const int dayDecoded = factory.Count.ImagesDecoded;
    Settings.NightMode = true;
    Settings.NightVisionCoef = 0.5f;
    Paint(*view);
    EXPECT_EQ(view->RenderCount(), 8);
    EXPECT_GT(factory.Count.ImagesDecoded, dayDecoded);
    const int nightDecoded = factory.Count.ImagesDecoded;
    Settings.NightVisionCoef = 0.3f;
    Paint(*view);
    EXPECT_EQ(view->RenderCount(), 9);
    EXPECT_GT(factory.Count.ImagesDecoded, nightDecoded);
    // only the tiles of the last render stay
    const std::size_t nightTiles = tiles.TileCount();
    Paint(*view);
    EXPECT_EQ(tiles.TileCount(), nightTiles);
}

TEST_F(Painting, CourseUpTurnsTheViewOnlyAboveTheCutSpeed)
{
    atlas.Add(AreaChart("/c/a.kap", -22, -44, -24, -42, 2000, 2000, 50000));
    auto view = View();
    ASSERT_TRUE(view->OpenChart("/c/a.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-23, -43);
    vessel.SetPosition(-23, -43, 10);
    vessel.SetCourse(350);
    Settings.CourseUp = true;
    Settings.CutSpeed = 0.5;
    vessel.SetSpeed(0.2);
    Paint(*view);
    EXPECT_EQ(view->Rotation(), 0);
    vessel.SetSpeed(6);
    const QImage turned = Paint(*view);
    EXPECT_DOUBLE_EQ(view->Rotation(), 10);
    EXPECT_TRUE(testsupport::SamePicture(turned, "view_course_up", 8, 60));
}

TEST_F(Painting, RelativeMotionKeepsTheShipWhereItWas)
{
    atlas.Add(AreaChart("/c/a.kap", -22, -44, -24, -42, 2000, 2000, 50000));
    auto view = View();
    ASSERT_TRUE(view->OpenChart("/c/a.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-23, -43);
    Settings.RelativeMove = true;
    double lat = -23.01;
    double lon = -43.01;
    vessel.SetPosition(lat, lon, 10);
    Paint(*view);
    ViewPoint first;
    ASSERT_TRUE(view->GeoToScreen(lat, lon, first, view->ClientRect()));
    lat += 0.02;
    lon += 0.03;
    vessel.SetPosition(lat, lon, 10);
    const QImage moved = Paint(*view);
    ViewPoint second;
    ASSERT_TRUE(view->GeoToScreen(lat, lon, second, view->ClientRect()));
    EXPECT_NEAR(second.X, first.X, 1);
    EXPECT_NEAR(second.Y, first.Y, 1);
    EXPECT_TRUE(testsupport::SamePicture(moved, "view_relative_motion", 8, 40));
    // always 1:1 with nothing to fit keeps the remembered point
    Settings.Always1To1 = true;
    lat += 0.01;
    vessel.SetPosition(lat, lon, 10);
    Paint(*view);
    ASSERT_TRUE(view->GeoToScreen(lat, lon, second, view->ClientRect()));
    EXPECT_NEAR(second.X, first.X, 1);
    EXPECT_NEAR(second.Y, first.Y, 1);
    // outside the chart nothing moves and the point is forgotten
    vessel.SetPosition(-30, lon, 10);
    Paint(*view);
    EXPECT_EQ(view->VesselScreenX(), -1);
}

TEST_F(Painting, WorldGridGraticuleAndScaleBar)
{
    auto view = View(400, 300);
    view->CenterOn(-23, -43);
    ASSERT_EQ(view->ZoomByResampling(50, 200, 150, DatumShift::Off), 0);
    Settings.PaintScale = true;
    EXPECT_TRUE(testsupport::SamePicture(Paint(*view), "view_world_grid", 8, 80));
    // print mode without a chart: white, no grid
    const QImage printed = Paint(*view, true);
    EXPECT_EQ(printed.pixel(5, 5) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_TRUE(testsupport::SamePicture(printed, "view_print", 8, 40));
}

TEST_F(Painting, ChartWithGraticuleOverlay)
{
    atlas.Add(AreaChart("/c/a.kap", -22, -44, -24, -42, 2000, 2000, 50000));
    auto view = View();
    ASSERT_TRUE(view->OpenChart("/c/a.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-23, -43);
    Settings.GridVisible = true;
    Settings.PaintScale = true;
    EXPECT_TRUE(testsupport::SamePicture(Paint(*view), "view_chart_graticule", 8, 80));
}

TEST_F(Painting, QuiltOfAdjacentAndNestedChartsWithExcludedBoxes)
{
    // and one left out
    AddQuiltCharts();
    ChartSpec left = AreaChart("/c/x.kap", -23.3, -43.6, -23.5, -43.3, 600, 400, 25000);
    left.Quilt = false;
    atlas.Add(left);
    auto view = View(400, 300);
    ASSERT_TRUE(view->OpenChart("/c/w.kap", false));
    ASSERT_TRUE(view->QuiltOn());
    view->CenterOn(-23, -43);
    ASSERT_EQ(view->ZoomByResampling(4, 200, 150, DatumShift::Off), 0);
    view->CenterOn(-23.1, -43.1);
    const QImage coarse = Paint(*view);
    int used = 0;
    for (const QuiltSlot& slot : view->QuiltSlots())
        used += slot.InUse() ? 1 : 0;
    EXPECT_EQ(used, 2); // the two adjacent charts fit this resolution best
    EXPECT_TRUE(testsupport::SamePicture(coarse, "view_quilt_coarse", 8, 120));
    // the excluded chart's red box shows over the charts
    EXPECT_EQ(factory.Count.Loads, 3); // w opened, then w and e for the quilt
    // nearer the nested chart's scale it is drawn, loaded once for all renders
    ASSERT_EQ(view->ZoomByResampling(0.125, 200, 150, DatumShift::Off), 0);
    view->CenterOn(-23.2, -43);
    const QImage fine = Paint(*view);
    bool nestedShown = false;
    for (const QuiltSlot& slot : view->QuiltSlots())
        nestedShown = nestedShown || slot.Name == "/c/n.kap";
    EXPECT_TRUE(nestedShown);
    EXPECT_TRUE(testsupport::SamePicture(fine, "view_quilt_fine", 8, 120));
    const int loads = factory.Count.Loads;
    view->ScrollBy(30, 0, false);
    Paint(*view);
    EXPECT_EQ(factory.Count.Loads, loads);
    double lat = 0, lon = 0;
    ASSERT_TRUE(view->ScreenToGeo(200, 150, lat, lon, view->ClientRect()));
    ASSERT_NE(view->ChartAt(lat, lon), nullptr);
}

// A quilt scrolled a few dozen pixels shows, where the two windows overlap,
// the pixels it showed before: each chart is placed by the same mapping from
// its pixels to the view's whatever area a render draws.
TEST_F(Painting, ScrolledQuiltKeepsThePixelsOfTheOverlap)
{
    AddQuiltCharts();
    auto view = View(320, 240);
    ASSERT_TRUE(view->OpenChart("/c/w.kap", false));
    ASSERT_TRUE(view->QuiltOn());
    view->CenterOn(-23, -43);
    struct Case {
        const char* name;
        double zoom; // resampling factor from the view before
        double lat, lon;
        int dx, dy;
    };
    const Case cases[] = {
        {"adjacent charts shrunk", 4, -23.1, -43.05, 37, -23},
        {"nested chart enlarged", 0.125, -23.0, -43.0, -29, 41},
        {"odd scale across the seam", 1.7, -23.3, -43.0, 53, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(view->ZoomByResampling(c.zoom, 160, 120, DatumShift::Off), 0);
        view->CenterOn(c.lat, c.lon);
        Paint(*view);
        const QImage before = view->CachedBitmap().copy();
        view->ScrollBy(c.dx, c.dy, false);
        // a render of the whole window, not the last layer moved
        view->SetForceRender();
        Paint(*view);
        const QImage after = view->CachedBitmap().copy();
        ASSERT_EQ(before.size(), after.size());
        // the pixel at p after the scroll showed at p + (dx, dy) before it
        const QRect shared = after.rect() & after.rect().translated(-c.dx, -c.dy);
        ASSERT_FALSE(shared.isEmpty());
        EXPECT_EQ(DifferingPixels(after.copy(shared), before.copy(shared.translated(c.dx, c.dy))), 0);
    }
}

// Following the ship scrolls the north-up quilt's layer by whole pixels and
// draws only what it uncovers: each layer is the one a render of the whole
// window gives, with the same charts in the quilt slots. Where the charts no
// longer cover a band, or the window moved beyond the layer, it renders anew.
TEST_F(Painting, ScrolledQuiltLayerIsTheWholeWindowsRender)
{
    AddQuiltCharts();
    auto view = View(320, 240);
    ASSERT_TRUE(view->OpenChart("/c/w.kap", false));
    ASSERT_TRUE(view->QuiltOn());
    struct Case {
        const char* name;
        double zoom; // resampling factor from the view before
        double lat, lon;
        std::vector<QPoint> steps;
        bool scrolls;
    };
    const std::vector<Case> cases = {
        {"adjacent charts shrunk", 4, -23.1, -43.05, {{3, 1}, {-2, 5}, {37, -23}, {0, -1}}, true},
        {"nested chart enlarged", 0.125, -23.0, -43.0, {{1, 0}, {-29, 41}, {4, 4}}, true},
        {"odd scale across the seam", 1.7, -23.3, -43.0, {{2, -1}, {53, 17}, {-5, 0}}, true},
        {"beyond the window", 1, -23.3, -43.0, {{400, 0}, {0, -300}}, false},
        {"towards the quilt's edge", 1, -23.97, -43.0, {{0, 30}, {0, 30}}, false},
    };
    const auto shownCharts = [](const GeoCanvas& v) {
        std::vector<QString> names;
        for (const QuiltSlot& slot : v.QuiltSlots())
            if (slot.Chart)
                names.push_back(slot.Name);
        return names;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(view->ZoomByResampling(c.zoom, 160, 120, DatumShift::Off), 0);
        view->CenterOn(c.lat, c.lon);
        Paint(*view);
        for (const QPoint& step : c.steps) {
            SCOPED_TRACE(step.x());
            view->ScrollBy(step.x(), step.y(), false);
            const int scrolled = view->ScrolledLayerCount();
            Paint(*view);
            EXPECT_EQ(view->ScrolledLayerCount() > scrolled, c.scrolls);
            const QImage moved = view->CachedBitmap().copy();
            const std::vector<QString> movedSlots = shownCharts(*view);
            view->SetForceRender();
            Paint(*view);
            EXPECT_EQ(DifferingPixels(moved, view->CachedBitmap()), 0);
            EXPECT_EQ(movedSlots, shownCharts(*view));
        }
    }
}

// Zoomed in so far that the box of a chart left out of the quilt, on the
// other side of the world, lies billions of pixels beyond the window: its
// corners are held within screen range before they become ints, and the box
// does not show.
TEST_F(Painting, FarZoomKeepsTheBoxesOfLeftOutChartsInRange)
{
    atlas.Add(AreaChart("/c/w.kap", -22, -44, -24, -42, 2000, 2000, 50000));
    ChartSpec left = AreaChart("/c/x.kap", -20, 150, -21, 151, 1000, 1000, 25000);
    left.Quilt = false;
    atlas.Add(left);
    auto view = View(400, 300);
    ASSERT_TRUE(view->OpenChart("/c/w.kap", false));
    ASSERT_TRUE(view->QuiltOn());
    view->CenterOn(-23, -43);
    // the world grid as large as a grid can be made
    ASSERT_EQ(view->ZoomByResampling(view->BaseGrid()->GetImageWidth() / 5e9, 200, 150, DatumShift::Off), 0);
    ViewPoint corner;
    ASSERT_TRUE(view->GeoToScreen(-20, 150, corner, view->ClientRect()));
    ASSERT_GT(corner.X, 2.2e9);
    Settings.GridVisible = true;
    const QImage image = Paint(*view);
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += (image.pixel(x, y) & 0xFFFFFF) == 0xFF0000u ? 1 : 0;
    EXPECT_EQ(red, 0);
}

// Always 1:1 while quilting fits the grid only when it is not at the chart's
// resolution: otherwise the grid stays, and relative motion keeps the ship.
TEST_F(Painting, AlwaysOneToOneWhileQuiltingFitsOnlyWhenNeeded)
{
    atlas.Add(AreaChart("/c/a.kap", -22, -44, -24, -42, 2000, 2000, 50000));
    auto view = View();
    ASSERT_TRUE(view->OpenChart("/c/a.kap", false));
    ASSERT_TRUE(view->QuiltOn());
    view->CenterOn(-23, -43);
    Settings.RelativeMove = true;
    Settings.Always1To1 = true;
    double lat = -23.01;
    double lon = -43.01;
    vessel.SetPosition(lat, lon, 10);
    const ViewChart* grid = view->BaseGrid();
    Paint(*view);
    ViewPoint first;
    ASSERT_TRUE(view->GeoToScreen(lat, lon, first, view->ClientRect()));
    for (int i = 0; i < 3; ++i) {
        lat += 0.01;
        lon += 0.015;
        vessel.SetPosition(lat, lon, 10);
        Paint(*view);
        ViewPoint now;
        ASSERT_TRUE(view->GeoToScreen(lat, lon, now, view->ClientRect()));
        EXPECT_NEAR(now.X, first.X, 1) << i;
        EXPECT_NEAR(now.Y, first.Y, 1) << i;
    }
    EXPECT_EQ(view->BaseGrid(), grid);
    EXPECT_NE(view->VesselScreenX(), -1);

    // zoomed out, the next paint brings the grid back to the chart's resolution
    ASSERT_EQ(view->ZoomByResampling(2, 160, 120, DatumShift::Off), 0);
    Settings.Always1To1 = true;
    EXPECT_TRUE(view->CanZoomNative());
    Paint(*view);
    EXPECT_FALSE(view->CanZoomNative());
    EXPECT_DOUBLE_EQ(view->BaseGrid()->GetPixelsPerRadian(), view->CurrentChart()->GetPixelsPerRadian());
}

} // namespace
