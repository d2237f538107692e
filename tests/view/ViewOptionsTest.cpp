// The program-wide view options through the view's setters: one window's
// change is every window's, and each option changes what the view does at its
// next use (automatic chart, best chart, edge switching, the native fit and
// the scale bar of the paint).
#include <gtest/gtest.h>

#include <functional>

#include "LayerFakes.h"
#include "ViewFakes.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"

using namespace viewfakes;

namespace {

// gtest builds a new fixture for each test, so FakeScene resets the global Settings each time and
// a switch set in one test does not reach the next.
struct ViewOptions : ::testing::Test, FakeScene {
    QImage Paint(GeoCanvas& view, bool print = false) { return PaintedImage(view, print); }
    // The tests call this before MakeView, so the view is built from services that already hold
    // the ship.
    void ShipAt(double lat, double lon)
    {
        vessel.SetPosition(lat, lon, 10);
        services.Vessel = &vessel;
    }
    // A 320 x 240 view of one chart, centred in it.
    std::unique_ptr<GeoCanvas> ChartView()
    {
        atlas.Add(AreaChart("/c/a.kap", -22, -44, -24, -42, 2000, 2000, 50000));
        auto view = MakeView(320, 240);
        // EXPECT rather than ASSERT, whose plain return does not compile in a function that
        // returns a value; callers check CurrentChart themselves.
        EXPECT_TRUE(view->OpenChart("/c/a.kap", false));
        // MakeView set the limits before this chart was open, so they are computed again before
        // CenterOn moves the view.
        view->UpdateScrollLimits(view->ClientRect());
        view->CenterOn(-23, -43);
        return view;
    }

    // services.Vessel points here. Views are locals of the test bodies, so they are gone before
    // this member is.
    Vessel vessel;
};

// Sets each option through window a and reads it back from the global record and from window b,
// then goes the other way round. Another switch needs only another row in the table.
TEST_F(ViewOptions, EachSwitchIsSharedByEveryView)
{
    struct Option {
        const char* name;
        bool SettingsRecord::*field;
        std::function<bool(GeoCanvas&, bool)> set; // false when the setter reports failure
        std::function<bool(const GeoCanvas&)> get;
    };
    const Option options[] = {
        {"AutoChart", &SettingsRecord::AutoChart,
         [](GeoCanvas& v, bool on) { v.SetAutoChart(on); return true; },
         [](const GeoCanvas& v) { return v.GetAutoChart(); }},
        {"AutoChartScroll", &SettingsRecord::AutoChartScroll,
         [](GeoCanvas& v, bool on) { v.SetAutoChartScroll(on); return true; },
         [](const GeoCanvas& v) { return v.GetAutoChartScroll(); }},
        {"BestChart", &SettingsRecord::BestChart,
         [](GeoCanvas& v, bool on) { v.SetBestChart(on); return true; },
         [](const GeoCanvas& v) { return v.GetBestChart(); }},
        {"Always1To1", &SettingsRecord::Always1To1,
         [](GeoCanvas& v, bool on) { return v.SetAlways1To1(on); },
         [](const GeoCanvas& v) { return v.GetAlways1To1(); }},
        {"PickObjects", &SettingsRecord::PickObjects,
         [](GeoCanvas& v, bool on) { return v.SetPickObjects(on); },
         [](const GeoCanvas& v) { return v.GetPickObjects(); }},
        {"PaintScale", &SettingsRecord::PaintScale,
         [](GeoCanvas& v, bool on) { return v.SetPaintScale(on); },
         [](const GeoCanvas& v) { return v.GetPaintScale(); }},
    };
    auto a = MakeView(320, 240);
    auto b = MakeView(320, 240);
    for (const Option& o : options) {
        // Both changes get made whatever the default was, and ending on true makes the later false
        // from b a real change for a to see.
        for (bool on : {true, false, true}) {
            EXPECT_TRUE(o.set(*a, on)) << o.name;
            EXPECT_EQ(Settings.*o.field, on) << o.name;
            EXPECT_EQ(o.get(*b), on) << o.name;
        }
        // the other window's change is seen by the first
        EXPECT_TRUE(o.set(*b, false)) << o.name;
        EXPECT_FALSE(o.get(*a)) << o.name;
    }
    // each setter wrote only its own switch
    EXPECT_FALSE(Settings.RelativeMove || Settings.CourseUp || Settings.ChartQuilt);
}

// The ship lies inside the only chart, so the first AutoChart call has a chart to offer and just
// the switch holds it back.
TEST_F(ViewOptions, AutomaticChartFollowsTheShipOnlyWhileSwitchedOn)
{
    atlas.Add(AreaChart("/c/a.kap", -22, -44, -24, -42, 2000, 2000, 50000));
    ShipAt(-23, -43);
    auto view = MakeView(640, 480);
    view->SetAutoChart(false);
    view->AutoChart();
    EXPECT_EQ(view->CurrentChart(), nullptr);
    view->SetAutoChart(true);
    view->AutoChart();
    ASSERT_NE(view->CurrentChart(), nullptr);
    EXPECT_EQ(view->CurrentChart()->GetChartId(), "a");
    // a chart the user opens switches it off again
    ASSERT_TRUE(view->OpenWorldGrid(true));
    EXPECT_FALSE(view->GetAutoChart());
}

TEST_F(ViewOptions, BestChartReplacesAChartThatStillHoldsTheShip)
{
    atlas.Add(AreaChart("/c/coast.kap", -20, -46, -26, -40, 2000, 2000, 250000));
    atlas.Add(AreaChart("/c/harbour.kap", -22.5, -43.5, -23.5, -42.5, 2000, 2000, 20000));
    ShipAt(-23, -43);
    auto view = MakeView(640, 480);
    ASSERT_TRUE(view->OpenChart("/c/coast.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    // automatic chart alone keeps a chart while it holds the ship
    view->SetAutoChart(true);
    view->AutoChart();
    EXPECT_EQ(view->CurrentChart()->GetChartId(), "coast");
    // With automatic chart off, the move to harbour comes from BestChart alone. Both boxes hold
    // the ship, and the catalogue prefers 20000 to 250000.
    view->SetAutoChart(false);
    view->SetBestChart(true);
    view->AutoChart();
    EXPECT_EQ(view->CurrentChart()->GetChartId(), "harbour");
}

// Both charts have 1000 pixels to a degree of longitude and overlap from -43.5 to -43. The origin
// 360 plus the window's 640 is 1000, the full width of west, so scrolling right runs past its
// edge. The same scroll is made twice with only the switch changed.
TEST_F(ViewOptions, EdgeSwitchingWhileScrollingFollowsItsSwitch)
{
    atlas.Add(AreaChart("/c/west.kap", -22, -44, -24, -43, 1000, 2000, 50000));
    atlas.Add(AreaChart("/c/east.kap", -22, -43.5, -24, -42, 1500, 2000, 40000));
    auto view = MakeView(640, 480);
    ASSERT_TRUE(view->OpenChart("/c/west.kap", false));
    view->UpdateScrollLimits(view->ClientRect());
    view->SetAutoChartScroll(false);
    view->SetScrollOrigin(360, 700);
    view->ScrollBy(50, 0, true);
    EXPECT_EQ(view->CurrentChart()->GetChartId(), "west");
    view->SetAutoChartScroll(true);
    view->ScrollBy(50, 0, true);
    EXPECT_EQ(view->CurrentChart()->GetChartId(), "east");
}

TEST_F(ViewOptions, AlwaysOneToOneFitsTheChartAtTheNextPaint)
{
    Settings.PaintScale = false;
    auto view = ChartView();
    ASSERT_NE(view->CurrentChart(), nullptr);
    ASSERT_EQ(view->ZoomByResampling(2, 160, 120, DatumShift::Off), 0);
    ASSERT_EQ(view->Resampling(), 2.0);
    // This paint with the switch off shows that painting by itself keeps the factor 2, so the
    // later drop to 1 is the option's doing.
    Paint(*view);
    EXPECT_EQ(view->Resampling(), 2.0);
    ASSERT_TRUE(view->SetAlways1To1(true));
    Paint(*view);
    EXPECT_EQ(view->Resampling(), 1.0);
    // the position under the centre stays there
    double lat = 0, lon = 0;
    ASSERT_TRUE(view->ScreenToGeo(160, 120, lat, lon, view->ClientRect()));
    EXPECT_NEAR(lat, -23, 0.01);
    EXPECT_NEAR(lon, -43, 0.01);
}

TEST_F(ViewOptions, ScaleBarComesAndGoesWithoutANewChartLayer)
{
    Settings.GridVisible = false;
    auto view = ChartView();
    ASSERT_NE(view->CurrentChart(), nullptr);
    ASSERT_TRUE(view->SetPaintScale(false));
    const QImage plain = Paint(*view);
    // Taken after the first paint has rendered the chart, so the two later paints must reuse that
    // layer for the count to stay equal.
    const int renders = view->RenderCount();
    ASSERT_TRUE(view->SetPaintScale(true));
    const QImage scaled = Paint(*view);
    // Without this check, a bar that was never drawn would pass the rest of the test.
    EXPECT_NE(plain, scaled);
    ASSERT_TRUE(view->SetPaintScale(false));
    EXPECT_EQ(Paint(*view), plain);
    EXPECT_EQ(view->RenderCount(), renders);
}

} // namespace
