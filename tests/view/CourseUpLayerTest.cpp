// A course-up view turns a north-up layer it keeps across paints: after each
// change (course, scroll, zoom, night colours, chart) its chart layer is, pixel
// for pixel, the one a render from the tiles gives in the same state (a
// print's render, which never takes the kept layer).
#include <gtest/gtest.h>

#include <functional>

#include "LayerFakes.h"
#include "RealChartView.h"
#include "TestSupport.h"
#include "ViewFakes.h"
#include "config/SettingsTable.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"

using namespace viewfakes;

namespace {

// The chart layer of a paint, and that of a render from the tiles right after.
struct Layers {
    QImage Kept, Fresh;
};

Layers PaintBothWays(GeoCanvas& view)
{
    Layers layers;
    PaintedImage(view, false);
    layers.Kept = view.CachedBitmap().copy();
    PaintedImage(view, true);
    layers.Fresh = view.CachedBitmap().copy();
    return layers;
}

struct Step {
    const char* name;
    std::function<void(GeoCanvas&, Vessel&)> change;
    bool reused;  // the paint turns the kept layer again, drawing no tile
    bool changed; // the picture differs from the one before
};

// Runs the steps on the view, each compared with a fresh render.
void RunSteps(GeoCanvas& view, Vessel& vessel, const std::vector<Step>& steps)
{
    QImage before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(view, vessel);
        const int reused = view.ReusedTurnCount();
        const Layers layers = PaintBothWays(view);
        ASSERT_FALSE(layers.Kept.isNull());
        EXPECT_EQ(DifferingPixels(layers.Kept, layers.Fresh), 0);
        EXPECT_EQ(view.ReusedTurnCount() > reused, step.reused);
        if (!before.isNull()) {
            EXPECT_EQ(DifferingPixels(layers.Kept, before) > 0, step.changed);
        }
        before = layers.Kept;
    }
}

struct CourseUpTurn : ::testing::Test, FakeScene {
    void SetUp() override
    {
        Settings.PaintScale = false;
        Settings.GridVisible = false;
        Settings.NightMode = false;
        Settings.CourseUp = true;
        Settings.CutSpeed = 0.5;
        services.Vessel = &vessel;
        vessel.SetPosition(-23, -43, 10);
        vessel.SetSpeed(6);
        vessel.SetCourse(10);
    }
    void TearDown() override
    {
        Settings.CourseUp = false;
        Settings.NightMode = false;
    }
    Vessel vessel;
};

auto Course(double degrees)
{
    return [degrees](GeoCanvas&, Vessel& v) { v.SetCourse(degrees); };
}

TEST_F(CourseUpTurn, SamePixelsAsAFreshRenderAfterEachChange)
{
    ChartSpec a = AreaChart("/c/a.kap", -22, -44, -24, -42, 4000, 4000, 50000);
    a.Colours = 16;
    a.WholeWindow = true;
    ChartSpec b = a;
    b.Path = "/c/b.kap";
    b.ChartId = "b";
    b.ColourBase = 5;
    atlas.Add(a);
    atlas.Add(b);
    auto view = MakeView(320, 240);
    ASSERT_TRUE(view->OpenChart("/c/a.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-23, -43);
    const std::vector<Step> steps = {
        {"first course", Course(10), false, true},
        {"new course", Course(17), true, true},
        {"across north", Course(352.5), true, true},
        {"right angle", Course(90), true, true},
        {"south", Course(180), true, true},
        {"scroll a little", [](GeoCanvas& v, Vessel&) { v.ScrollBy(7, -5, false); }, true, true},
        {"scroll beyond the kept layer", [](GeoCanvas& v, Vessel&) { v.ScrollBy(900, 300, false); }, false, true},
        {"course after the scroll", Course(200), true, true},
        // the stand-in's colours do not darken: only the kept layer goes
        {"night",
         [](GeoCanvas&, Vessel&) {
             Settings.NightMode = true;
             Settings.NightVisionCoef = 0.5f;
         },
         false, false},
        {"night course", Course(233), true, true},
        {"darker night", [](GeoCanvas&, Vessel&) { Settings.NightVisionCoef = 0.3f; }, false, false},
        {"day", [](GeoCanvas&, Vessel&) { Settings.NightMode = false; }, false, false},
        {"zoom in", [](GeoCanvas& v, Vessel&) { v.ZoomByResampling(0.5, 160, 120, DatumShift::Off); }, false, true},
        {"zoomed course", Course(250), false, true},
        // the layer kept at the chart's own resolution serves again
        {"zoom back", [](GeoCanvas& v, Vessel&) { v.ZoomByResampling(2, 160, 120, DatumShift::Off); }, true, true},
        {"course at native", Course(260), true, true},
        {"other chart",
         [](GeoCanvas& v, Vessel&) {
             v.OpenChart("/c/b.kap", false);
             v.UpdateScrollLimits(v.ClientRect());
             v.CenterOn(-23, -43);
         },
         false, true},
        {"other chart's course", Course(300), true, true},
        {"same course again", [](GeoCanvas& v, Vessel&) { v.SetForceRender(); }, true, false},
    };
    RunSteps(*view, vessel, steps);
}

TEST_F(CourseUpTurn, CoarserDecimationsAndQuiltsRenderFromTheTiles)
{
    ChartSpec a = AreaChart("/c/a.kap", -22, -44, -24, -42, 8000, 8000, 50000);
    a.Colours = 16;
    a.ForceDecimation = 3;
    atlas.Add(a);
    auto view = MakeView(320, 240);
    ASSERT_TRUE(view->OpenChart("/c/a.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-23, -43);
    ASSERT_EQ(view->ZoomByResampling(3, 160, 120, DatumShift::Off), 0);
    RunSteps(*view, vessel, {{"first course", Course(10), false, true}, {"new course", Course(40), false, true}});
    Settings.ChartQuilt = true;
    RunSteps(*view, vessel, {{"quilt", Course(50), false, true}, {"quilt course", Course(80), false, true}});
    Settings.ChartQuilt = false;
}

TEST_F(CourseUpTurn, ReusedTurnsDecodeNoTile)
{
    ChartSpec a = AreaChart("/c/a.kap", -22, -44, -24, -42, 4000, 4000, 50000);
    a.Colours = 16;
    a.WholeWindow = true;
    atlas.Add(a);
    auto view = MakeView(320, 240);
    ASSERT_TRUE(view->OpenChart("/c/a.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-23, -43);
    PaintedImage(*view, false);
    const int decoded = factory.Count.ImagesDecoded;
    const std::size_t held = tiles.TileCount();
    for (double course : {20.0, 45.0, 135.0, 300.0}) {
        vessel.SetCourse(course);
        PaintedImage(*view, false);
    }
    EXPECT_EQ(view->ReusedTurnCount(), 4);
    EXPECT_EQ(factory.Count.ImagesDecoded, decoded);
    // the tiles stay for the next render from them
    EXPECT_EQ(tiles.TileCount(), held);
    // turned north up, the view renders from the tiles and lets the kept layer go
    Settings.CourseUp = false;
    PaintedImage(*view, false);
    Settings.CourseUp = true;
    vessel.SetCourse(30);
    const int reused = view->ReusedTurnCount();
    PaintedImage(*view, false);
    EXPECT_EQ(view->ReusedTurnCount(), reused);
}

// The demo chart (a real KAP) turned to several courses and scrolled.
TEST_F(CourseUpTurn, RealChartSamePixelsAsAFreshRender)
{
    MapChartFactory charts;
    testsupport::ChartViewServices real(charts);
    real.services.Vessel = &vessel;
    auto view = testsupport::CentredChartView(real.services, testsupport::SourceDir() + "/demo/11361_3.KAP");
    ASSERT_NE(view, nullptr);
    view->SetClientRect(0, 0, 480, 360);
    view->UpdateScrollLimits(view->ClientRect());
    ASSERT_TRUE(view->CenterOnChart());
    double lat = 0, lon = 0;
    ASSERT_TRUE(view->ScreenToGeo(240, 180, lat, lon, view->ClientRect()));
    vessel.SetPosition(lat, lon, 10);
    RunSteps(*view, vessel,
             {{"first course", Course(30), false, true},
              {"new course", Course(31), true, true},
              {"another", Course(147.25), true, true},
              {"scroll", [](GeoCanvas& v, Vessel&) { v.ScrollBy(-11, 13, false); }, true, true},
              {"night",
               [](GeoCanvas& v, Vessel&) {
                   Settings.NightMode = true;
                   Settings.NightVisionCoef = 0.5f;
                   v.FreeTileCache();
               },
               false, true},
              {"night course", Course(280), true, true}});
}

} // namespace
