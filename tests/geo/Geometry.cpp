/*
 * Exercises the plane and chart geometry in Utilities with hand-worked cases, and with random
 * input where an independent check exists. Many cases fix conventions that callers can see: which
 * way angles run, how results round to whole pixels, and what degenerate input returns. Random
 * parts use fixed seeds, so a failure repeats on the next run. The last test feeds a position
 * computed by Utilities back through GeoPoint, which ties the two classes to the same formula.
 */
#include <gtest/gtest.h>

#include "geo/Geopoint.h"
#include "geo/Utilities.h"

#include <QPolygonF>
#include <QRandomGenerator>
#include <cmath>

TEST(Geometry, LineAngleAndScreenBearing)
{
    const Utilities u;
    struct Case { double x2, y2, angle; };
    // Angles run clockwise from straight up on a y-down screen: (0,-5) is 0 and (5,0) is 90.
    // Straight down is -180, not 180, and coinciding points give 90.
    for (const Case& c : {Case{0, 0, 90}, Case{0, -5, 0}, Case{0, 5, -180}, Case{5, 5, 135},
                          Case{-5, 0, -90}, Case{5, 0, 90}, Case{5, -5, 45}, Case{-5, -5, -45},
                          Case{-5, 5, -135}})
        EXPECT_NEAR(u.LineAngle(0, 0, c.x2, c.y2), c.angle, 1e-12) << c.x2 << "," << c.y2;

    struct BCase { int x2, y2, bearing; };
    // This bearing runs counter-clockwise from the right and is rounded up to a whole degree:
    // (-10,-1) lies at 174.29 and gives 175. For (1000,1) the angle 359.94 rounds up to 360, which
    // has to wrap to 0.
    for (const BCase& c : {BCase{10, 0, 0}, BCase{0, -10, 90}, BCase{0, 10, 270},
                           BCase{-10, 0, 180}, BCase{0, 0, 90}, BCase{10, -1, 6},
                           BCase{-10, -1, 175}, BCase{-10, 1, 186}, BCase{10, 1, 355},
                           BCase{1000, 1, 0}})
        EXPECT_EQ(u.ScreenBearing(0, 0, c.x2, c.y2), c.bearing) << c.x2 << "," << c.y2;
}

TEST(Geometry, OffsetPoint)
{
    const Utilities u;
    struct Case { int angle, distance, x, y; };
    // Results are rounded down, not towards zero: at 45 degrees 7.07 becomes 7 but -7.07 becomes
    // -8. Quarter turns must stay exact, since a tiny negative error from the sine or cosine would
    // otherwise round down to -1. Angles outside 0 to 360 give no offset, yet the return value is
    // still 0.
    for (const Case& c : {Case{45, 10, 7, -8}, Case{0, 10, 10, 0}, Case{360, 10, 10, 0},
                          Case{90, 10, 0, -10}, Case{180, 10, -10, 0}, Case{270, 10, 0, 10},
                          Case{135, 10, -8, -8}, Case{225, 10, -8, 7}, Case{315, 10, 7, 7},
                          Case{400, 10, 0, 0}, Case{-10, 10, 0, 0}}) {
        int x = 0, y = 0;
        EXPECT_EQ(u.OffsetPoint(c.angle, c.distance, x, y), 0);
        EXPECT_EQ(x, c.x) << c.angle;
        EXPECT_EQ(y, c.y) << c.angle;
    }
}

TEST(Geometry, SignOutCodeAndClipLine)
{
    const Utilities u;
    // Values this close to zero count as zero; the limit lies between 1e-20 and 1e-19.
    EXPECT_EQ(u.Sign(1e-20), 0);
    EXPECT_EQ(u.Sign(-1e-20), 0);
    EXPECT_EQ(u.Sign(-1e-19), -1);
    EXPECT_EQ(u.Sign(1e-19), 1);

    // Starts with all bits set to show that OutCode replaces the old value instead of adding bits
    // to it. A point on the edge, such as (10,0), counts as inside.
    std::uint8_t code = 0xff;
    u.OutCode(-1, 11, 0, 0, 10, 10, code);
    EXPECT_EQ(code, 1 | 4);
    u.OutCode(11, -1, 0, 0, 10, 10, code);
    EXPECT_EQ(code, 2 | 8);
    u.OutCode(10, 0, 0, 0, 10, 10, code);
    EXPECT_EQ(code, 0);

    // wholly outside on one side: refused, points untouched
    double x1 = -5, y1 = 2, x2 = -1, y2 = 8;
    EXPECT_FALSE(u.ClipLine(x1, y1, x2, y2, 0, 0, 10, 10));
    EXPECT_EQ(x1, -5);
    // crossing two sides: both ends land on the boundary
    x1 = -10, y1 = 5, x2 = 20, y2 = 5;
    EXPECT_TRUE(u.ClipLine(x1, y1, x2, y2, 0, 0, 10, 10));
    EXPECT_DOUBLE_EQ(x1, 0);
    EXPECT_DOUBLE_EQ(x2, 10);
    EXPECT_DOUBLE_EQ(y1, 5);
    // a diagonal through two corners' sides
    x1 = -5, y1 = 15, x2 = 15, y2 = -5;
    // The segment follows x + y = 10, so it enters and leaves exactly at the corners (0,10) and
    // (10,0).
    EXPECT_TRUE(u.ClipLine(x1, y1, x2, y2, 0, 0, 10, 10));
    EXPECT_DOUBLE_EQ(x1, 0);
    EXPECT_DOUBLE_EQ(y1, 10);
    EXPECT_DOUBLE_EQ(x2, 10);
    EXPECT_DOUBLE_EQ(y2, 0);
    // passes by a corner without entering
    x1 = 8, y1 = -5, x2 = 16, y2 = 3;
    // The ends lie outside different sides, so no single side rules the segment out. It crosses y
    // = 0 at x = 13 and x = 10 at y = -3, both off the rectangle.
    EXPECT_FALSE(u.ClipLine(x1, y1, x2, y2, 0, 0, 10, 10));

    // random segments: the clipped ends lie in the rectangle and on the segment
    QRandomGenerator random(7);
    for (int i = 0; i < 2000; ++i) {
        // Scaling by a negative bound gives values from -50 to 0, so the coordinates spread over
        // -25 to 25, well beyond the rectangle on each side.
        const double ax = random.bounded(-50.0) + 25, ay = random.bounded(-50.0) + 25;
        const double bx = random.bounded(-50.0) + 25, by = random.bounded(-50.0) + 25;
        double px = ax, py = ay, qx = bx, qy = by;
        if (!u.ClipLine(px, py, qx, qy, -10, -5, 10, 5))
            continue;
        for (auto [x, y] : {std::pair{px, py}, std::pair{qx, qy}}) {
            EXPECT_GE(x, -10 - 1e-9);
            EXPECT_LE(x, 10 + 1e-9);
            EXPECT_GE(y, -5 - 1e-9);
            EXPECT_LE(y, 5 + 1e-9);
            // The cross product is the distance from the line times the segment length. Scaling
            // the tolerance by that length allows the same distance, 1e-7, for short and long
            // segments.
            const double cross = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
            EXPECT_NEAR(cross, 0.0, 1e-9 * std::hypot(bx - ax, by - ay) * 100);
        }
    }
}

TEST(Geometry, LinearSolver)
{
    const Utilities u;
    // Stored row by row: the first equation is 2x + y - z = 8, and (2, 3, -1) gives 4 + 3 + 1.
    const double m[9] = {2, 1, -1, -3, -1, 2, -2, 1, 2};
    const double rhs[3] = {8, -11, -3};
    EXPECT_DOUBLE_EQ(u.Determinant3(m), -1.0);
    double x, y, z;
    ASSERT_TRUE(u.SolveLinear3(x, y, z, m, rhs));
    EXPECT_NEAR(x, 2, 1e-12);
    EXPECT_NEAR(y, 3, 1e-12);
    EXPECT_NEAR(z, -1, 1e-12);
    // three collinear calibration points: no solution, and no infinities
    const double singular[9] = {1, 2, 1, 2, 4, 1, 3, 6, 1};
    // The variables still hold the previous solution, so the zeros below show that a failed solve
    // overwrites its outputs.
    EXPECT_FALSE(u.SolveLinear3(x, y, z, singular, rhs));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 0);

    // Equal x values or equal y values are each enough to make the rectangle degenerate.
    EXPECT_TRUE(u.IsDegenerateRect(1, 2, 1, 5));
    EXPECT_TRUE(u.IsDegenerateRect(1, 2, 4, 2));
    EXPECT_FALSE(u.IsDegenerateRect(1, 2, 4, 5));
}

TEST(Geometry, MercatorRoundTrip)
{
    const Utilities u;
    // Latitudes too near a pole give 0 instead of a huge ordinate.
    EXPECT_EQ(u.MercatorOrdinate(89.95), 0.0);
    EXPECT_EQ(u.MercatorOrdinate(-90), 0.0);
    EXPECT_NE(u.MercatorOrdinate(89.9), 0.0);
    // The tolerance is zero, so the shortened quarter of pi must match digit for digit. The
    // equator therefore comes out at about -1e-13 and not at 0.
    EXPECT_NEAR(u.MercatorOrdinate(0), std::log(std::tan(0.7853981633974)), 0);
    for (double lat = -89.9; lat <= 89.9; lat += 0.7)
        EXPECT_NEAR(u.InverseMercator(u.MercatorOrdinate(lat)), lat, 1e-7) << lat;
    // Steps of 0.7 from -89.9 end near 89.3, so the upper limit needs a check of its own.
    for (double lat : {-89.9, 89.9, 0.0, 45.0, -23.5})
        EXPECT_NEAR(u.InverseMercator(u.MercatorOrdinate(lat)), lat, 1e-7) << lat;
    // beyond the bracket: the nearer end
    EXPECT_NEAR(u.InverseMercator(50.0), 89.9, 1e-6);
    EXPECT_NEAR(u.InverseMercator(u.MercatorOrdinate(-89.9) - 1e-9), -89.9, 1e-6);
    EXPECT_NEAR(u.InverseMercator(-50.0), -89.9, 1e-6);
}

TEST(Geometry, RectOverlapParts)
{
    const Utilities u;
    const OverlapRect chart{-45, -20, -40, -25};
    std::vector<OverlapRect> parts;
    auto same = [](const OverlapRect& a, const OverlapRect& b) {
        return a.West == b.West && a.North == b.North && a.East == b.East && a.South == b.South;
    };

    // Returns 2 when the second rectangle lies inside the chart, 1 when it covers the chart, 3
    // when they partly overlap and 0 when they share no area. The same vector is passed each time,
    // so old parts must be cleared by the call.
    EXPECT_EQ(u.RectOverlapParts(chart, {-44, -21, -41, -24}, parts), 2);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(same(parts[0], {-44, -21, -41, -24}));

    EXPECT_EQ(u.RectOverlapParts(chart, {-50, -15, -35, -30}, parts), 1);
    // The common area comes first, then the strips that stick out. West and east strips are only
    // as high as the common area, so nothing is covered twice: 25 + 75 + 25 + 25 + 75 equals the
    // full 15 x 15 = 225.
    ASSERT_EQ(parts.size(), 5u);
    EXPECT_TRUE(same(parts[0], chart));
    EXPECT_TRUE(same(parts[1], {-50, -15, -35, -20})); // north, full width
    EXPECT_TRUE(same(parts[2], {-50, -20, -45, -25})); // west
    EXPECT_TRUE(same(parts[3], {-40, -20, -35, -25})); // east
    EXPECT_TRUE(same(parts[4], {-50, -25, -35, -30})); // south, full width

    // sticking out on the east and the south only
    EXPECT_EQ(u.RectOverlapParts(chart, {-42, -22, -38, -27}, parts), 3);
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_TRUE(same(parts[0], {-42, -22, -40, -25}));
    EXPECT_TRUE(same(parts[1], {-40, -22, -38, -25}));
    EXPECT_TRUE(same(parts[2], {-42, -25, -38, -27}));

    // rectangles that only touch
    EXPECT_EQ(u.RectOverlapParts(chart, {-40, -20, -35, -25}, parts), 0);
    EXPECT_TRUE(parts.empty());
    EXPECT_EQ(u.RectOverlapParts(chart, {-45, -25, -40, -30}, parts), 0);
}

TEST(Geometry, Rotations)
{
    const Utilities u;
    QPoint points[3] = {QPoint(10, 0), QPoint(0, 10), QPoint(3, 4)};
    // The points are turned in place about the origin, (x, y) becoming (-y, x), so (3,4) goes to
    // (-4,3). Turning back by -90 must restore them without rounding drift.
    u.RotatePoints(points, 3, 90);
    EXPECT_EQ(points[0], QPoint(0, 10)); // clockwise on a y-down screen
    EXPECT_EQ(points[1], QPoint(-10, 0));
    EXPECT_EQ(points[2], QPoint(-4, 3));
    u.RotatePoints(points, 3, -90);
    EXPECT_EQ(points[0], QPoint(10, 0));
    EXPECT_EQ(points[2], QPoint(3, 4));

    QPoint corners[4];
    u.RotatedCorners(0, 0, 0, 100, 50, corners);
    EXPECT_EQ(corners[0], QPoint(0, 0));
    EXPECT_EQ(corners[1], QPoint(100, 0));
    EXPECT_EQ(corners[2], QPoint(100, 50));
    EXPECT_EQ(corners[3], QPoint(0, 50));
    // The box turns about its centre (50,25), opposite in direction to RotatePoints. The corner
    // (0,0) lies at (-50,-25) from the centre, turns to (-25,50) and lands at (25,75). The array
    // keeps the order of the unturned corners.
    u.RotatedCorners(90, 0, 0, 100, 50, corners);
    // counter-clockwise: the top-left corner goes to the bottom-left of the turned box
    EXPECT_EQ(corners[0], QPoint(25, 75));
    EXPECT_EQ(corners[1], QPoint(25, -25));
    EXPECT_EQ(corners[2], QPoint(75, -25));
    EXPECT_EQ(corners[3], QPoint(75, 75));

    int width = 100, height = 50;
    // The new height is returned and the new width replaces the argument. At 45 degrees a square
    // of 100 measures 141.42 across, which becomes 141.
    EXPECT_EQ(u.RotatedExtent(90, width, height), 100);
    EXPECT_EQ(width, 50);
    width = 100, height = 100;
    EXPECT_EQ(u.RotatedExtent(45, width, height), 141);
    EXPECT_EQ(width, 141);
}

TEST(Geometry, PointInPolygonAgreesWithQt)
{
    const Utilities u;
    // a concave outline with a notch
    const QPointF shape[] = {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {0, 10}};
    const int n = 8;
    EXPECT_TRUE(u.PointInPolygon(shape, n, 2, 8));
    EXPECT_FALSE(u.PointInPolygon(shape, n, 5, 8)); // in the notch
    EXPECT_TRUE(u.PointInPolygon(shape, n, 5, 2));
    EXPECT_FALSE(u.PointInPolygon(shape, n, 11, 5));
    // Fewer than three points enclose nothing, so the answer is false even for a point between the
    // two. With a count of zero the null pointer is accepted.
    EXPECT_FALSE(u.PointInPolygon(shape, 2, 5, 0));
    EXPECT_FALSE(u.PointInPolygon(nullptr, 0, 5, 0));

    const QPoint shapeInt[] = {{0, 0}, {10, 0}, {10, 10}, {6, 10}, {6, 4}, {4, 4}, {4, 10}, {0, 10}};
    EXPECT_TRUE(u.PointInPolygonInt(shapeInt, n, 2, 8));
    EXPECT_FALSE(u.PointInPolygonInt(shapeInt, n, 5, 8));

    // a random star polygon against Qt's even-odd test, off the boundary
    QRandomGenerator random(11);
    std::vector<QPointF> star;
    for (int i = 0; i < 60; ++i) {
        // The angle grows steadily while the radius varies from 20 to 50, so the outline is jagged
        // but never crosses itself. Test points reach out to 60 and so fall on both sides of it.
        const double a = i * 2 * M_PI / 60, r = 20 + random.bounded(30.0);
        star.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    const QPolygonF polygon(QList<QPointF>(star.begin(), star.end()));
    for (int i = 0; i < 5000; ++i) {
        const double x = random.bounded(120.0) - 60, y = random.bounded(120.0) - 60;
        EXPECT_EQ(u.PointInPolygon(star.data(), int(star.size()), x, y),
                  polygon.containsPoint(QPointF(x, y), Qt::OddEvenFill))
            << x << "," << y;
    }
}

TEST(Geometry, Centroids)
{
    const Utilities u;
    const QPointF square[] = {{0, 0}, {0, 2}, {2, 2}, {2, 0}};
    double x = -1, y = -1;
    EXPECT_TRUE(u.PolygonCentroid(square, 4, x, y));
    EXPECT_DOUBLE_EQ(x, 1);
    EXPECT_DOUBLE_EQ(y, 1);
    const QPointF line[] = {{0, 0}, {1, 1}, {2, 2}};
    // Collinear points have no area to divide by; the call still succeeds and sets the centroid to
    // (0,0).
    EXPECT_TRUE(u.PolygonCentroid(line, 3, x, y));
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    x = 7;
    // Two points are refused, and the outputs keep their old values, unlike in the collinear case.
    EXPECT_FALSE(u.PolygonCentroid(square, 2, x, y));
    EXPECT_EQ(x, 7);
    // an L shape: the area centroid, not the mean of the vertices
    const QPoint ell[] = {{0, 0}, {30, 0}, {30, 10}, {10, 10}, {10, 30}, {0, 30}};
    int ix = 0, iy = 0;
    // Split into a 30 x 10 bar and a 10 x 20 column, x is (300 * 15 + 200 * 5) / 500 = 11. The
    // mean of the vertices would be 13.3.
    EXPECT_TRUE(u.PolygonCentroidInt(ell, 6, ix, iy));
    EXPECT_EQ(ix, 11);
    EXPECT_EQ(iy, 11);
}

TEST(Geometry, BearingsAndTurns)
{
    const Utilities u;
    EXPECT_EQ(u.CompassToMathAngle(90), 0);
    EXPECT_EQ(u.CompassToMathAngle(0), 90);
    EXPECT_EQ(u.CompassToMathAngle(180), 270);
    // The result is 90 minus the bearing, brought into 0 to 359: 450 gives -360 and then 0.
    EXPECT_EQ(u.CompassToMathAngle(450), 0);
    EXPECT_EQ(u.CompassToMathAngle(359), 91);

    EXPECT_EQ(u.BearingDifference(350, 10), 20);
    EXPECT_EQ(u.BearingDifference(10, 190), 180);
    EXPECT_EQ(u.BearingDifference(100, 40), 60);

    struct Case { double from, to; int side; double difference; };
    // Side 1 is clockwise, 2 counter-clockwise and 0 no turn. Going from 350 to 10 crosses north,
    // so the turn is 20 and not 340. At exactly 180 both ways are equally short and the side
    // depends on the order: 0 to 180 gives 2, 180 to 0 gives 1.
    for (const Case& c : {Case{350, 10, 1, 20}, Case{10, 350, 2, 20}, Case{0, 180, 2, 180},
                          Case{180, 0, 1, 180}, Case{40, 100, 1, 60}, Case{100, 40, 2, 60},
                          Case{33, 33, 0, 0}}) {
        double difference = -1;
        EXPECT_EQ(u.TurnSide(c.from, c.to, difference), c.side) << c.from << "->" << c.to;
        EXPECT_EQ(difference, c.difference) << c.from << "->" << c.to;
    }

    EXPECT_NEAR(u.Cotangent(M_PI / 4), 1.0, 1e-15);
    EXPECT_NEAR(u.ArcCotangent(1.0), M_PI / 4, 1e-15);
    // Zero has no reciprocal, yet the result must be exactly a quarter turn.
    EXPECT_NEAR(u.ArcCotangent(0.0), M_PI / 2, 0);
}

TEST(Geometry, QuadrantOffset)
{
    const Utilities u;
    struct Case { const char* quadrant; double latMinutes, lonMinutes; };
    // Q1 to Q4 run clockwise from north-east, and the letter may be lower case. An empty or
    // unknown quadrant is treated as Q1.
    for (const Case& c : {Case{"Q1", 30, 60}, Case{"Q2", -30, 60}, Case{"Q3", -30, -60},
                          Case{"q3", -30, -60}, Case{"Q4", 30, -60}, Case{"", 30, 60},
                          Case{"Q9", 30, 60}}) {
        double lat = 0, lon = 0;
        u.QuadrantOffsetToLatLon(60, 30, c.quadrant, 0, 10, lat, lon);
        EXPECT_DOUBLE_EQ(lat, c.latMinutes / 60) << c.quadrant;
        // the departure is scaled by the cosine of the mean latitude
        const double cosMean = std::cos(c.latMinutes / 2 * M_PI / 10800);
        EXPECT_NEAR(lon, 10 + c.lonMinutes / cosMean / 60, 1e-12) << c.quadrant;
    }
}

// A position typed as an XY offset from the reference point reads back as
// that offset on the chart's XY readout, in every quadrant and far north.
TEST(Geometry, QuadrantOffsetReadsBackOnTheReadout)
{
    const Utilities u;
    struct Offset { double x, y; };
    for (double referenceLat : {-23.0, 0.0, 58.0, 60.0}) {
        // Neither offset is zero, so the quadrant is well defined each time.
        for (const Offset& o : {Offset{10, 10}, Offset{10, 60}, Offset{60, 10}, Offset{0.01, 25}}) {
            for (char q : {'1', '2', '3', '4'}) {
                SCOPED_TRACE(testing::Message() << referenceLat << " Q" << q << " " << o.x << " x " << o.y);
                const char text[3] = {'Q', q, 0};
                double lat = 0, lon = 0;
                u.QuadrantOffsetToLatLon(o.x, o.y, text, referenceLat, -43.2, lat, lon);
                const GeoPoint reference(referenceLat, -43.2);
                double eastWest = 0, northSouth = 0;
                char quadrant = 0;
                reference.QuadrantOffset(GeoPoint(lat, lon), eastWest, northSouth, quadrant);
                // Both directions must scale by the same latitude. From 60 degrees north, 60
                // minutes further north puts the mean at 60.5; an offset of 10 scaled by the
                // cosine of 60 instead would read back as about 9.85.
                EXPECT_NEAR(eastWest, o.x, 1e-9);
                EXPECT_NEAR(northSouth, o.y, 1e-9);
                EXPECT_EQ(quadrant, q);
            }
        }
    }
}
