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
#include "view/KeptQuiltLayer.h"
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

// Runs the steps on the view, each compared with a fresh render (differing
// in at most allowed pixels).
void RunSteps(GeoCanvas& view, Vessel& vessel, const std::vector<Step>& steps, int allowed = 0)
{
    QImage before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(view, vessel);
        const int reused = view.ReusedTurnCount();
        const Layers layers = PaintBothWays(view);
        ASSERT_FALSE(layers.Kept.isNull());
        EXPECT_LE(DifferingPixels(layers.Kept, layers.Fresh), allowed);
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
        Settings.ChartQuilt = false;
        Settings.CourseUp = false;
        Settings.NightMode = false;
    }
    Vessel vessel;
};

auto Course(double degrees)
{
    return [degrees](GeoCanvas&, Vessel& v) { v.SetCourse(degrees); };
}

auto Scroll(int dx, int dy)
{
    return [dx, dy](GeoCanvas& v, Vessel&) { v.ScrollBy(dx, dy, false); };
}

auto Night(float factor)
{
    return [factor](GeoCanvas&, Vessel&) {
        Settings.NightMode = true;
        Settings.NightVisionCoef = factor;
    };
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
        {"scroll a little", Scroll(7, -5), true, true},
        {"scroll beyond the kept layer", Scroll(900, 300), false, true},
        {"course after the scroll", Course(200), true, true},
        // the stand-in's colours do not darken: only the kept layer goes
        {"night", Night(0.5f), false, false},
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

TEST_F(CourseUpTurn, CoarserDecimationsRenderFromTheTiles)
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
}

// A quilt of charts stretched and shrunk keeps its north-up square as a
// single chart does at its own resolution, at any zoom.
TEST_F(CourseUpTurn, QuiltTurnsItsKeptSquare)
{
    ChartSpec west = AreaChart("/c/w.kap", -22, -44, -24, -43, 1000, 2000, 50000);
    west.Colours = 16;
    ChartSpec east = AreaChart("/c/e.kap", -22, -43, -24, -42, 1000, 2000, 50000);
    east.Colours = 16;
    east.ColourBase = 4;
    ChartSpec nested = AreaChart("/c/n.kap", -22.8, -43.4, -23.2, -42.8, 1200, 800, 12500);
    nested.Colours = 16;
    nested.ColourBase = 8;
    atlas.Add(west);
    atlas.Add(east);
    atlas.Add(nested);
    Settings.ChartQuilt = true;
    auto view = MakeView(320, 240);
    ASSERT_TRUE(view->OpenChart("/c/w.kap", false));
    ASSERT_TRUE(view->QuiltOn());
    view->CenterOn(-23.0, -43.0);
    ASSERT_EQ(view->ZoomByResampling(1.7, 160, 120, DatumShift::Off), 0);
    const auto zoom = [](double factor) {
        return [factor](GeoCanvas& v, Vessel&) { v.ZoomByResampling(factor, 160, 120, DatumShift::Off); };
    };
    const std::vector<Step> steps = {
        {"first course", Course(10), false, true},
        {"new course", Course(17), true, true},
        {"across north", Course(352.5), true, true},
        {"scroll a little", Scroll(7, -5), true, true},
        {"scroll beyond the kept square", Scroll(200, 90), false, true},
        {"course after the scroll", Course(200), true, true},
        {"night", Night(0.5f), false, false},
        {"day", [](GeoCanvas&, Vessel&) { Settings.NightMode = false; }, false, false},
        {"zoom in", zoom(0.3), false, true},
        {"zoomed course", Course(250), true, true},
        {"zoom out", zoom(6), false, true},
        {"course zoomed out", Course(120), true, true},
    };
    RunSteps(*view, vessel, steps);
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
              {"scroll", Scroll(-11, 13), true, true},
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

// A square drawn while the palette was full shows colours pulled onto the
// charts drawn before, which a render of a part alone would not: it is not
// kept, and its key is not drawn for again until the view changes.
TEST(KeptQuilt, SquareWithColoursPulledOntoAFullPaletteIsRefused)
{
    KeptQuiltLayer kept;
    QImage square(100, 100, QImage::Format_RGB32);
    square.fill(qRgb(1, 2, 3));
    KeptQuiltLayer::Key key;
    key.PixelsPerRadian = 1000;
    KeptQuiltLayer::DrawLog log;
    log.Charts.push_back({QRect(0, 0, 60, 100), {qRgb(1, 2, 3)}});
    log.Charts.push_back({QRect(60, 0, 40, 100), {qRgb(4, 5, 6)}});
    kept.Keep(key, QPoint(-50, -50), square, log);
    QRect part;
    ASSERT_TRUE(kept.Part(key, QRect(-40, -40, 20, 20), part));
    EXPECT_EQ(part, QRect(10, 10, 20, 20));
    EXPECT_EQ(kept.ColoursOver(part).size(), 1u);
    EXPECT_EQ(kept.ColoursOver(QRect(50, 0, 20, 10)).size(), 2u);
    EXPECT_FALSE(kept.Part(key, QRect(-60, -40, 20, 20), part)); // beyond the square

    log.Mapped = true;
    kept.Keep(key, QPoint(-50, -50), square, log);
    EXPECT_FALSE(kept.Part(key, QRect(-40, -40, 20, 20), part));
    EXPECT_TRUE(kept.Refused(key));
    KeptQuiltLayer::Key other = key;
    other.PixelsPerRadian = 2000;
    EXPECT_FALSE(kept.Refused(other));
}
