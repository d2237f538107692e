// A CAP chart opened, placed and painted by the chart view.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "ChartFixtures.h"
#include "config/SettingsTable.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"

// Writes a small chart file, opens it in a 320 by 240 view and checks two things against the spec
// that made it: where latitude and longitude land on the screen, and which painted pixels carry
// colour. Opening, scroll limits and centring come first, because both checks depend on the
// placement they set up.
TEST(CapChartView, OpensPlacesItsReferencePointsAndPaints)
{
    QTemporaryDir dir;
    fixtures::CapSpec spec;
    const QString path = fixtures::WriteCapChart(dir.path(), spec);
    FillSettingsDefaults(Settings);
    // With quilting off the view works on this one chart, so the corners and colours measured
    // below belong to it.
    Settings.ChartQuilt = false;
    MapChartFactory charts;
    TileCache tiles;
    ViewServices services;
    services.Charts = &charts;
    services.Tiles = &tiles;
    GeoCanvas view(services);
    view.SetClientRect(0, 0, 320, 240);
    ASSERT_TRUE(view.OpenChart(path, true));
    ASSERT_NE(view.CurrentChart(), nullptr);
    EXPECT_EQ(view.CurrentChart()->GetKind(), KindNoaaCap);
    view.UpdateScrollLimits(view.ClientRect());
    ASSERT_TRUE(view.CenterOnChart());

    // the fixture's reference points sit on the image corners
    struct Ref {
        double lat, lon, x, y;
    };
    for (const Ref& ref : {Ref{spec.north, spec.west, 0, 0},
                           Ref{spec.south, spec.east, spec.width - 1.0, spec.height - 1.0}}) {
        ViewPoint screen;
        ASSERT_TRUE(view.GeoToScreen(ref.lat, ref.lon, screen, view.ClientRect(), DatumShift::On));
        // Image pixels are divided by the resampling before ChartPixelToScreen, which overwrites
        // its argument with the screen position. The geographic route and the pixel route must
        // then meet within one screen pixel.
        ViewPoint pixel{ref.x / view.Resampling(), ref.y / view.Resampling()};
        view.ChartPixelToScreen(pixel, view.ClientRect());
        EXPECT_LE(std::hypot(screen.X - pixel.X, screen.Y - pixel.Y), 1.0) << ref.x << "," << ref.y;
    }

    DeviceContext dc(320, 240);
    ASSERT_TRUE(view.Paint(dc, view.ClientRect(), view.ClientRect(), false, false));
    dc.Flush();
    // the chart's bands of colour show where it lies, black outside it
    ViewPoint topLeft{0, 0}, bottomRight{spec.width - 1.0, spec.height - 1.0};
    view.ChartPixelToScreen(topLeft, view.ClientRect());
    view.ChartPixelToScreen(bottomRight, view.ClientRect());
    int coloured = 0, outside = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool on = (dc.Image()->pixel(x, y) & 0xFFFFFF) != 0;
            // Pixels within one of the chart's left edge fall in neither count, so rounding there
            // cannot fail the test.
            const bool inside = x >= topLeft.X + 1 && x <= bottomRight.X - 1 && y >= topLeft.Y + 1 &&
                                y <= bottomRight.Y - 1;
            coloured += inside && on ? 1 : 0;
            outside += !inside && x < topLeft.X - 1 && on ? 1 : 0;
        }
    EXPECT_GT(coloured, (spec.width - 4) * (spec.height - 4) * 9 / 10);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(tiles.TileCount(), 0u);
    // Settings is global, so the quilting change is undone for the tests that follow.
    FillSettingsDefaults(Settings);
}
