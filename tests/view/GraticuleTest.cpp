// Graticule steps and lines, and the scale bar.
#include <gtest/gtest.h>

#include <cmath>

#include "ViewFakes.h"
#include "config/SettingsTable.h"
#include "geo/Sailings.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/TileCache.h"

using namespace viewfakes;

namespace {

// Records the lines and texts drawn.
class RecordingContext : public DeviceContext {
public:
    RecordingContext(int w, int h) : DeviceContext(w, h) {}
    void LineTo(int x, int y) override
    {
        // The line is recorded before the base call, because that call moves the current position
        // and From would then equal To.
        Lines.push_back({CurrentPosition(), QPoint(x, y), CurrentPen()});
        DeviceContext::LineTo(x, y);
    }
    void TextOut(int x, int y, const QString& text) override
    {
        Texts.push_back({QPoint(x, y), text, CurrentFont().escapement});
        DeviceContext::TextOut(x, y, text);
    }
    struct Line {
        QPoint From, To;
        Pen UsedPen;
    };
    struct Text {
        QPoint At;
        QString Value;
        // In tenths of a degree, so 900 is text turned by 90 degrees.
        int Escapement;
    };
    std::vector<Line> Lines;
    std::vector<Text> Texts;
};

struct Graticule : ::testing::Test, FakeScene {
    std::unique_ptr<GeoCanvas> ViewOn(double lat, double lon, int width, int height)
    {
        auto view = MakeView(width, height);
        view->CenterOn(lat, lon);
        return view;
    }
};

TEST_F(Graticule, StepsRoundDownToHalvesOfTheirDecade)
{
    // The step is cut down to a multiple of half its power of ten: 37 goes in fives to 35, 4.9 in
    // halves to 4.5, and 120 in fifties to 100.
    const double cases[][2] = {{37, 35}, {7, 7}, {4.9, 4.5}, {0.3, 0.3}, {120, 100}, {40, 40},
                               {38, 35}, {1, 1},  {0.06, 0.06}, {0.7, 0.7}, {1000, 1000}, {0, 0}};
    // The tolerance is relative to the expected value, so zero has to come back exactly.
    for (const auto& c : cases)
        EXPECT_NEAR(GeoCanvas::RoundGraticuleStep(c[0]), c[1], c[1] * 1e-12) << c[0];
}

TEST_F(Graticule, SpacingIsAThirdOfTheView)
{
    auto view = ViewOn(0, 0, 100, 100);
    // The steps are in minutes and keep the sign of the span. From latitude 1 to -1 is -120
    // minutes, a third of which is -40; 0.05 degrees of longitude is 3 minutes and gives 1. Below,
    // 1.9 degrees is 114 minutes, whose third, 38, rounds down to 35.
    ASSERT_TRUE(view->SetGraticuleSpacing(1, 0, -1, 0.05));
    EXPECT_DOUBLE_EQ(view->GraticuleStepLat(), -40);
    EXPECT_DOUBLE_EQ(view->GraticuleStepLon(), 1);
    ASSERT_TRUE(view->SetGraticuleSpacing(0.95, 0, -0.95, 1));
    EXPECT_DOUBLE_EQ(view->GraticuleStepLat(), -35);
    // A span of zero in latitude, or in longitude on the next line, gives no step and is refused.
    EXPECT_FALSE(view->SetGraticuleSpacing(1, 0, 1, 1));
    EXPECT_FALSE(view->SetGraticuleSpacing(1, 2, 0, 2));
}

TEST_F(Graticule, LinesFallOnMultiplesOfTheStepWithLabels)
{
    auto view = ViewOn(-23, -43, 600, 400);
    RecordingContext dc(600, 400);
    const ViewRect r = view->ClientRect();
    ASSERT_TRUE(view->DrawGraticule(dc, r, r, true, false, false));
    GeoBounds b;
    ASSERT_TRUE(view->ScreenRectToGeoBounds(r, b));
    const double stepLat = std::fabs(view->GraticuleStepLat());
    const double stepLon = view->GraticuleStepLon();
    ASSERT_GT(stepLat, 0);
    int parallels = 0, meridians = 0;
    for (const auto& line : dc.Lines) {
        // The view is not turned, so level lines are parallels and upright ones are meridians.
        if (line.From.y() == line.To.y()) {
            ++parallels;
            double lat = 0, lon = 0;
            ASSERT_TRUE(view->ScreenToGeo(line.From.x(), line.From.y(), lat, lon, r));
            // The latitude in minutes divided by the step must be close to a whole number. The
            // tolerance stands for 0.01 degree, 0.6 minutes, because the line was drawn at a whole
            // pixel.
            const double k = lat * 60 / stepLat;
            EXPECT_NEAR(k, std::round(k), 60.0 / stepLat * 0.01);
        } else if (line.From.x() == line.To.x()) {
            ++meridians;
        }
    }
    // about three of each, plus the ones just outside
    EXPECT_GE(parallels, 3);
    EXPECT_LE(parallels, 5);
    EXPECT_GE(meridians, 3);
    EXPECT_LE(meridians, 5);
    EXPECT_GE(dc.Texts.size(), 6u);
    for (const auto& t : dc.Texts)
        EXPECT_TRUE(t.Escapement == 0 || std::abs(t.Escapement) == 900) << t.Escapement;
    (void)stepLon;
    // with GridLabelSide the meridians have no labels
    Settings.GridLabelSide = true;
    // The turned texts are the meridians' labels, so with the setting on only level text may
    // remain.
    RecordingContext side(600, 400);
    ASSERT_TRUE(view->DrawGraticule(side, r, r, true, false, false));
    for (const auto& t : side.Texts)
        EXPECT_EQ(t.Escapement, 0);
}

TEST_F(Graticule, ScaleBarIsAPowerOfTenOfTheUnit)
{
    // a view about 10 nautical miles high
    auto view = std::make_unique<GeoCanvas>(services);
    view->SetClientRect(0, 0, 1000, 600);
    view->UpdateScrollLimits(view->ClientRect());
    view->CenterOn(-23, -43);
    ASSERT_EQ(view->ZoomByResampling(5, 500, 300, DatumShift::Off), 0);
    double half = 0;
    ASSERT_TRUE(view->ViewHalfHeightDistance(half));
    RecordingContext dc(1000, 600);
    view->DrawScaleBar(dc, view->ClientRect());
    ASSERT_EQ(dc.Lines.size(), 2u);
    const auto& bar = dc.Lines[0];
    EXPECT_EQ(bar.From, QPoint(10, 550));
    // The bar starts at x 10. The allowed lengths, 50 to 500 pixels, span a factor of ten, so some
    // power of ten fits at whatever zoom.
    const int px = bar.To.x() - 10;
    EXPECT_GE(px, 50);
    EXPECT_LE(px, 500);
    ASSERT_EQ(dc.Texts.size(), 1u);
    const QString label = dc.Texts[0].Value;
    EXPECT_TRUE(label == "1 M" || label == "0.1 M" || label == "10 M") << label.toStdString();
    // Checks the bar against its own label: the labelled length is travelled due east from the
    // bar's left end, and the point reached must fall on its right end after truncation to whole
    // pixels.
    const double len = label.section(' ', 0, 0).toDouble();
    double lat = 0, lon = 0;
    ASSERT_TRUE(view->ScreenToGeo(10, 550, lat, lon, view->ClientRect()));
    const LatLon east = GeodesicMove(lat, lon, len, 90);
    ViewPoint p;
    ASSERT_TRUE(view->GeoToScreen(east.Lat, east.Lon, p, view->ClientRect()));
    EXPECT_EQ(px, static_cast<int>(p.X - 10));
}

TEST_F(Graticule, ScaleBarWithoutDistanceDrawsNothingAndEnds)
{
    struct Case {
        int height;
        double factor;
    };
    // A window one pixel high, a factor of zero and a factor that is not a number leave no usable
    // length. NaN fails every ordered comparison, so a loop that waits for the bar to reach some
    // size could run forever on it.
    for (const Case c : {Case{1, 1.0}, Case{600, 0.0}, Case{600, std::nan("")}}) {
        auto view = ViewOn(-23, -43, 800, c.height);
        Settings.DistanceFactor = c.factor;
        RecordingContext dc(800, std::max(c.height, 1));
        view->DrawScaleBar(dc, view->ClientRect());
        EXPECT_TRUE(dc.Lines.empty());
        EXPECT_TRUE(dc.Texts.empty());
    }
}

TEST_F(Graticule, TallNarrowWindowHasNoBar)
{
    // A height of 2000 gives plenty of distance, but three pixels of width leave no room for a bar
    // that starts at x 10.
    auto view = ViewOn(-23, -43, 3, 2000);
    RecordingContext dc(3, 2000);
    view->DrawScaleBar(dc, view->ClientRect());
    EXPECT_TRUE(dc.Lines.empty());
}

} // namespace
