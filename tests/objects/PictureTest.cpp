// The objects drawn offscreen, against committed pictures, with the pixels
// that carry their meaning checked on their own.
#include "objects/GarminSymbols.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"

#include "ObjectsFixture.h"
#include "PictureCheck.h"
#include "platform/DeviceContext.h"
#include "platform/RecordingDeviceContext.h"

#include <gtest/gtest.h>

namespace {

// One pair of limits serves all three committed pictures, so a change here alters how each of them
// is compared.
constexpr int kTolerance = 16;
constexpr int kBudget = 6;
// Background of the pictures. The hatching check counts pixels exactly equal to it, so nothing
// drawn there may share this colour.
const QColor kChart(250, 235, 180);

// Allows each channel to be off by up to 8, bounds included, and ignores alpha: (127, 0, 127)
// accepts a red of 119 to 135 but a green of at most 8.
bool Near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8
           && std::abs(a.blue() - b.blue()) <= 8;
}

} // namespace

TEST(ObjectPictures, Waypoints)
{
    DefaultObjectSettings settings;
    DeviceContext dc(220, 90);
    // Filled before any symbol is drawn, since the background count below relies on it. The 219
    // and 89 passed to DrawSymbol are the last column and row of this 220 by 90 image.
    dc.FillRect(0, 0, 220, 90, Brush::Solid(kChart));
    WayPoint plain(0, 0, 2, QStringLiteral("W1"));
    plain.DrawSymbol(dc, 30, 50, 0, 0, 219, 89, 0, 0);
    WayPoint destination(0, 0, 2, QStringLiteral("D"));
    destination.SetActive();
    destination.DrawSymbol(dc, 90, 50, 0, 0, 219, 89, 0, 0);
    WayPoint garmin(0, 0, 2, QStringLiteral("G"));
    garmin.externalSymbol = GarminSymbolCode(9);
    EXPECT_TRUE(garmin.DrawSymbol(dc, 160, 50, 0, 0, 219, 89, 28, 0));
    dc.Flush();
    const QImage& image = *dc.Image();
    // discs: black, the destination red; the yellow cross leaves its centre open
    EXPECT_EQ(image.pixelColor(30, 50), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(90, 50), QColor(255, 0, 0));
    // Four pixels left of and above the centre lie on the cross, while one pixel left is still
    // disc, which shows the gap in the middle.
    EXPECT_EQ(image.pixelColor(26, 50), QColor(255, 255, 0));
    EXPECT_EQ(image.pixelColor(30, 46), QColor(255, 255, 0));
    EXPECT_EQ(image.pixelColor(29, 50), QColor(0, 0, 0));
    // the Garmin picture at its centre, then red hatching over the chart colour
    EXPECT_TRUE(Near(image.pixelColor(160, 50), QColor(30, 120, 200)));
    // Counts over 40 columns by 8 rows, 320 pixels, each comparison adding 0 or 1. Asking for both
    // colours tells hatching from a solid red fill, which would leave no background.
    int red = 0;
    int chart = 0;
    for (int x = 140; x < 180; ++x)
        for (int y = 66; y < 74; ++y) {
            red += image.pixelColor(x, y) == QColor(255, 0, 0);
            chart += image.pixelColor(x, y) == kChart;
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(chart, 100);
    EXPECT_TRUE(testsupport::SamePicture(image, QStringLiteral("objects_waypoints"), kTolerance, kBudget));
}

TEST(ObjectPictures, RouteHeads)
{
    DefaultObjectSettings settings;
    DeviceContext dc(200, 100);
    dc.FillRect(0, 0, 200, 100, Brush::Solid(kChart));
    // The route is handed the addresses of these stack objects, so it is emptied with
    // ClearWaypoints before it goes out of scope.
    WayPoint a(0, 0, 2, "A"), b(0, 0, 2, "B"), c(0, 0, 2, "C");
    b.SetSymbolHidden(true); // a hidden symbol gets the short head
    Route r;
    r.AddWaypoint(&a);
    r.AddWaypoint(&b);
    r.AddWaypoint(&c);
    const QPoint points[] = {{20, 80}, {100, 20}, {180, 80}};
    EXPECT_TRUE(r.DrawShape(dc, points, 3, 0, 0, 199, 99));
    r.ClearWaypoints();
    dc.Flush();
    // Halfway along the first leg: (20, 80) to (100, 20) has its middle at (60, 50), clear of both
    // heads.
    EXPECT_TRUE(Near(dc.Image()->pixelColor(60, 50), QColor(127, 0, 127)));
    EXPECT_TRUE(testsupport::SamePicture(*dc.Image(), QStringLiteral("objects_route"), kTolerance, kBudget));
    // A single waypoint has no leg to draw, and DrawShape must still succeed.
    Route one;
    one.AddWaypoint(&a);
    EXPECT_TRUE(one.DrawShape(dc, points, 1, 0, 0, 199, 99));
    one.ClearWaypoints();
}

TEST(ObjectPictures, TrackMarkersAndStyleChange)
{
    DefaultObjectSettings settings;
    DeviceContext dc(260, 80);
    dc.FillRect(0, 0, 260, 80, Brush::Solid(kChart));
    Track t;
    t.SetHasDepth(false);
    // Ten record kinds in one track, so each goes through the marker drawing. Records 0 and 5
    // alone carry a style suffix, and a style holds until the next record that brings one.
    const char kinds[] = {'G', 'E', 'F', 'T', 'U', 'W', 'X', 'Z', 'P', 'Q'};
    QPoint points[10];
    for (int i = 0; i < 10; ++i) {
        QString body = QStringLiteral("01022024,030405,2230500S,04310250W,5.00,045, ");
        if (i == 0)
            body += QStringLiteral(",000128000,0,1");
        if (i == 5)
            body += QStringLiteral(",200000000,1,2");
        t.AppendRecord(kinds[i], body, false);
        // Zigzag 24 pixels apart: record 0 lands on (20, 50) and record 5 on (140, 30), the two
        // markers probed below.
        points[i] = QPoint(20 + i * 24, i % 2 ? 30 : 50);
    }
    EXPECT_TRUE(t.DrawShape(dc, points, 10, 0, 0, 259, 79));
    dc.Flush();
    // the first half green and thin, the second red and wide
    EXPECT_TRUE(Near(dc.Image()->pixelColor(20, 47), QColor(0, 128, 0)));
    // A width 2 marker reaches 5 pixels from its point, so its lower edge is at 30 + 5 = 35. The
    // wide pen may colour row 34 instead, hence either row passes.
    EXPECT_TRUE(Near(dc.Image()->pixelColor(140, 35), QColor(200, 0, 0)) ||
                Near(dc.Image()->pixelColor(140, 34), QColor(200, 0, 0)));
    EXPECT_TRUE(testsupport::SamePicture(*dc.Image(), QStringLiteral("objects_track"), kTolerance, kBudget));
}

// Checks the recorded calls rather than pixels, so corners and pens can be compared exactly. The
// suffix begins with the colour as three groups of three decimal digits, 000000255 being blue, and
// ends with the width.
TEST(ObjectDrawing, TrackMarkersFollowThePenAndSkipRepeatedPixels)
{
    DefaultObjectSettings settings;
    RecordingDeviceContext dc(100, 100);
    Track t;
    t.SetHasDepth(false);
    t.AppendRecord('G', "01022024,030405,2230500S,04310250W,5.00,045, ,000000255,0,1", false);
    t.AppendRecord('G', "01022024,030405,2230500S,04310250W,5.00,045, ", false);
    t.AppendRecord('G', "01022024,030405,2230500S,04310250W,5.00,045, ,255000000,0,2", false);
    // The first two records share a pixel, leaving two markers and the one segment from (20, 20)
    // to (60, 20).
    const QPoint points[] = {{20, 20}, {20, 20}, {60, 20}};
    EXPECT_TRUE(t.DrawShape(dc, points, 3, 0, 0, 99, 99));
    std::vector<DrawCall> squares;
    int lines = 0;
    for (const DrawCall& c : dc.Calls()) {
        if (c.kind == DrawCall::Rectangle)
            squares.push_back(c);
        lines += c.kind == DrawCall::Line;
    }
    // the repeated pixel gets neither marker nor segment
    ASSERT_EQ(squares.size(), 2u);
    EXPECT_EQ(lines, 1);
    // width 1: 3 pixels about the point; width 2: 5
    EXPECT_EQ(squares[0].points, (std::vector<QPoint>{{17, 17}, {23, 23}}));
    EXPECT_EQ(squares[0].pen.colour, QColor(0, 0, 255));
    EXPECT_EQ(squares[1].points, (std::vector<QPoint>{{55, 15}, {65, 25}}));
    EXPECT_EQ(squares[1].pen.width, 2);
    // the symbol is the first shown record's marker in its style
    dc.ClearCalls();
    // With one of three records shown, the marker is that of the last record, red and 5 pixels
    // about (40, 40): shown records are counted from the end.
    t.SetShownCount(1);
    EXPECT_TRUE(t.DrawSymbol(dc, 40, 40, 0, 0, 99, 99, 0, 0));
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].points, (std::vector<QPoint>{{35, 35}, {45, 45}}));
    EXPECT_EQ(dc.Calls()[0].pen.colour, QColor(255, 0, 0));
    // outside the clip rectangle nothing
    dc.ClearCalls();
    // The whole segment lies beyond the clip rectangle. DrawShape still returns true, so its
    // result does not say that something was drawn.
    const QPoint far[] = {{500, 500}, {600, 600}};
    EXPECT_TRUE(t.DrawShape(dc, far, 2, 0, 0, 99, 99));
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(ObjectDrawing, UnknownGarminCodeDrawsTheNameOnly)
{
    DefaultObjectSettings settings;
    RecordingDeviceContext dc(100, 100);
    WayPoint w(0, 0, 2, QStringLiteral("N"));
    // A code without a picture makes DrawSymbol return false although the name is still written,
    // 10 pixels right of and 11 above the point.
    w.externalSymbol = 20;
    EXPECT_FALSE(w.DrawSymbol(dc, 40, 40, 0, 0, 99, 99, 0, 0));
    ASSERT_EQ(dc.Calls().size(), 1u);
    EXPECT_EQ(dc.Calls()[0].kind, DrawCall::Text);
    EXPECT_EQ(dc.Calls()[0].points.front(), QPoint(50, 29));
    dc.ClearCalls();
    // Hiding the symbol suppresses the name too, and counts as success. The empty call list is
    // checked once at the end and covers this case and the far one.
    w.SetSymbolHidden(true);
    EXPECT_TRUE(w.DrawSymbol(dc, 40, 40, 0, 0, 99, 99, 0, 0));
    w.SetSymbolHidden(false);
    EXPECT_TRUE(w.DrawSymbol(dc, 200, 40, 0, 0, 99, 99, 0, 0)); // beyond the 30-pixel margin
    EXPECT_TRUE(dc.Calls().empty());
}
