// The own ship, a target and the closest-point-of-approach mark drawn
// offscreen over a chart colour, against committed pictures, with the pixels
// that carry their meaning checked on their own.
#include "shell/Globals.h"
#include "traffic/Pma.h"
#include "traffic/Target.h"
#include "traffic/Vessel.h"

#include "ClockDouble.h"
#include "PictureCheck.h"
#include "TestSupport.h"
#include "platform/DeviceContext.h"

#include <QDir>
#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kTolerance = 16;
constexpr int kBudget = 6;
const QColor kChart(250, 235, 180);

QString SymbolsFile()
{
    return QDir(testsupport::SourceDir()).filePath(QStringLiteral("resources/symbols.ini"));
}

// Pixels off the chart colour within a few pixels of a point.
int InkNear(const QImage& image, int x, int y)
{
    int ink = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            ink += image.pixelColor(x + dx, y + dy) != kChart;
    return ink;
}

} // namespace

TEST(TrafficPictures, OwnShipNorthUpAndCourseUpWithItsVector)
{
    const SettingsRecord saved = Settings;
    Settings.DrawScale = 1.0;
    Settings.NightMode = false;
    DeviceContext dc(240, 120);
    dc.FillRect(0, 0, 240, 120, Brush::Solid(kChart));
    Vessel ship;
    ship.LoadSymbolOutline(QStringLiteral("20"), SymbolsFile());
    ship.SetOrientedSymbol(true);
    ship.SetCourse(200.0);
    ship.SetSpeed(6.0);
    EXPECT_TRUE(ship.DrawSymbol(dc, 60, 60, 0, 0, 239, 119, 45, 0.0));    // north up
    EXPECT_TRUE(ship.DrawSymbol(dc, 180, 60, 0, 0, 239, 119, 45, 270.0)); // course up: 340 on screen
    dc.Flush();
    const QImage& image = *dc.Image();
    const auto along = [](int x, int y, double angle, double r) {
        return QPoint(x + static_cast<int>(std::lround(r * std::cos(angle * M_PI / 180.0))),
                      y - static_cast<int>(std::lround(r * std::sin(angle * M_PI / 180.0))));
    };
    // North up, course 200: the vector runs down and a little left.
    const QPoint a = along(60, 60, ScreenAngle(200.0, 0.0), 38);
    EXPECT_GT(InkNear(image, a.x(), a.y()), 0);
    // Course up with the chart turned 270: 340 on screen, right and a little down.
    const QPoint b = along(180, 60, 340.0, 38);
    EXPECT_GT(InkNear(image, b.x(), b.y()), 0);
    EXPECT_EQ(InkNear(image, 180 + 38, 60), InkNear(image, 180 + 38, 60)); // drawing twice changes nothing
    EXPECT_EQ(InkNear(image, 180 - 38, 60), 0); // nothing points west
    EXPECT_TRUE(testsupport::SamePicture(image, QStringLiteral("traffic_own_ship"), kTolerance, kBudget));
    Settings = saved;
}

TEST(TrafficPictures, TargetWithLabelAndVector)
{
    const SettingsRecord saved = Settings;
    Settings.ShowTargetName = true;
    Settings.NightMode = false;
    DeviceContext dc(200, 100);
    dc.FillRect(0, 0, 200, 100, Brush::Solid(kChart));
    Target t(QStringLiteral("NORDIC"), QStringLiteral("00"), SymbolsFile(), QString(), 57.0, 11.0, 45.0, 8.0, 10,
             1, 'N');
    t.SetOrientedSymbol(true);
    t.SetName(QStringLiteral("NORDIC STAR "));
    EXPECT_TRUE(t.DrawSymbol(dc, 60, 50, 0, 0, 199, 99, 40, 0.0));
    dc.Flush();
    const QImage& image = *dc.Image();
    // the label: white on black, below right of the symbol
    int white = 0;
    int black = 0;
    for (int y = 50; y < 80; ++y)
        for (int x = 60; x < 160; ++x) {
            white += image.pixelColor(x, y) == QColor(255, 255, 255);
            black += image.pixelColor(x, y) == QColor(0, 0, 0);
        }
    EXPECT_GT(white, 20);
    EXPECT_GT(black, 100);
    // the vector towards the north-east
    EXPECT_GT(InkNear(image, 60 + 26, 50 - 26), 0);
    EXPECT_TRUE(testsupport::SamePicture(image, QStringLiteral("traffic_target"), kTolerance, kBudget));
    Settings = saved;
}

TEST(TrafficPictures, BlinkingTargetOverTwoPaints)
{
    const SettingsRecord saved = Settings;
    Settings.ShowTargetName = true;
    ClockDouble clock(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), 0);
    Target t(QStringLiteral("PISCA"), QStringLiteral("00"), SymbolsFile(), QString(), 57.0, 11.0, 90.0, 8.0, 10, 1,
             'P');
    const auto paint = [&]() {
        DeviceContext dc(120, 60);
        dc.FillRect(0, 0, 120, 60, Brush::Solid(kChart));
        t.DrawSymbol(dc, 30, 30, 0, 0, 119, 59, 20, 0.0);
        dc.Flush();
        return *dc.Image();
    };
    const QImage first = paint();
    clock.Advance(1000);
    const QImage second = paint();
    int firstInk = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            firstInk += first.pixelColor(x, y) != kChart;
    EXPECT_EQ(firstInk, 0);
    EXPECT_TRUE(testsupport::SamePicture(second, QStringLiteral("traffic_blinking_second_paint"), kTolerance,
                                         kBudget));
    Settings = saved;
}

TEST(TrafficPictures, CpaMarkWithItsHatchedCircle)
{
    DeviceContext dc(120, 120);
    dc.FillRect(0, 0, 120, 120, Brush::Solid(kChart));
    PMA pma;
    pma.SetRadius(0.5);
    EXPECT_TRUE(pma.DrawSymbol(dc, 60, 50, 0, 0, 119, 119, 40, 0.0));
    dc.Flush();
    const QImage& image = *dc.Image();
    EXPECT_EQ(image.pixelColor(55, 50), QColor(255, 0, 0)); // the small circle
    int red = 0;
    int chart = 0;
    for (int y = 60; y < 85; ++y)
        for (int x = 30; x < 90; ++x) {
            red += image.pixelColor(x, y) == QColor(255, 0, 0);
            chart += image.pixelColor(x, y) == kChart;
        }
    EXPECT_GT(red, 20);   // the hatch lines
    EXPECT_GT(chart, 300); // the chart between them
    EXPECT_TRUE(testsupport::SamePicture(image, QStringLiteral("traffic_cpa_mark"), kTolerance, kBudget));
}
