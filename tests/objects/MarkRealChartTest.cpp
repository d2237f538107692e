// Lines of position over a real chart shown a metre a pixel: a landmark
// farther off than any screen, and off the skewed chart, still draws a line
// through the ship.
#include "config/SettingsTable.h"
#include "objects/Mark.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/MapViewChart.h"
#include "RealChartView.h"

#include "KapCharts.h"
#include "ObjectsFixture.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// A magenta pixel of the line within four pixels (metres here) of a screen
// point: the chart's north angle, taken over a mile, and the whole pixels of
// the landmark leave the line of a landmark 22 km off up to 3 m aside (off
// by the chart's 45 degree skew it would miss by kilometres).
bool LineNear(const QImage& image, double x, double y)
{
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const int px = static_cast<int>(std::lround(x)) + dx, py = static_cast<int>(std::lround(y)) + dy;
            if (image.rect().contains(px, py) && image.pixel(px, py) == qRgb(255, 0, 255))
                return true;
        }
    return false;
}

} // namespace

TEST(ChartObjectsMark, LineReachesTheShipTwelveMilesFromTheLandmark)
{
    VELMORA_REQUIRE_DATA(kapDir, "kap");
    const QString path = testsupport::ListedKapChartPath(QStringLiteral("14771_1"));
    if (path.isEmpty())
        GTEST_SKIP() << "chart 14771_1 absent";
    SettingsRecord saved = Settings;
    FillSettingsDefaults(Settings);
    Settings.ChartQuilt = false;
    MapChartFactory factory;
    testsupport::ChartViewServices fixture(factory);
    const std::unique_ptr<GeoCanvas> centred = testsupport::CentredChartView(fixture.services, path);
    ASSERT_TRUE(centred);
    GeoCanvas& view = *centred;
    // the chart's 1.5 m pixels shown a metre a pixel
    ASSERT_EQ(view.ZoomByResampling(1 / 1.5, 400, 300, DatumShift::Off), 0);
    double shipLat = 0, shipLon = 0;
    ASSERT_TRUE(view.ScreenToGeo(400, 300, shipLat, shipLon, view.ClientRect()));

    // landmarks due north and due south of the ship, where the reading at the
    // ship is the reciprocal of the line's direction at the landmark
    const double off = 12.0 / 60.0;
    for (double rotation : {0.0, 30.0}) {
        view.SetRotation(rotation);
        for (const auto& [bearing, lat] : {std::pair{0.0, shipLat + off}, std::pair{180.0, shipLat - off}}) {
            SCOPED_TRACE(testing::Message() << "bearing " << bearing << " rotation " << rotation);
            ViewPoint ship, landmark;
            ASSERT_TRUE(view.GeoToScreen(shipLat, shipLon, ship, view.ClientRect()));
            ASSERT_TRUE(view.GeoToScreen(lat, shipLon, landmark, view.ClientRect()));
            const double pixels = std::hypot(landmark.X - ship.X, landmark.Y - ship.Y);
            EXPECT_NEAR(12 * 1852.0 / pixels, 1.0, 0.02) << "a metre a pixel";
            // drawn by the view's object layer, the landmark far off the chart
            QImage image(800, 600, QImage::Format_RGB32);
            image.fill(Qt::black);
            BearingMarkList.Append(new PMark(QStringLiteral("farol"), lat, shipLon, bearing, 0));
            {
                DeviceContext dc(&image);
                EXPECT_TRUE(view.DrawObjects(dc, view.ClientRect(), view.ClientRect(), false));
            }
            BearingMarkList.DeleteAll();
            EXPECT_TRUE(LineNear(image, ship.X, ship.Y)) << "the line reaches the ship";
            // and runs on past it to the view's edge
            const double ux = (ship.X - landmark.X) / pixels, uy = (ship.Y - landmark.Y) / pixels;
            double t = 0;
            while (image.rect().contains(static_cast<int>(ship.X + (t + 1) * ux), static_cast<int>(ship.Y + (t + 1) * uy)))
                t += 1;
            EXPECT_GT(t, 250);
            EXPECT_TRUE(LineNear(image, ship.X + (t - 3) * ux, ship.Y + (t - 3) * uy)) << "past the ship";
        }
    }
    Settings = saved;
}
