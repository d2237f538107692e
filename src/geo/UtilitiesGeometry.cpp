// Plane geometry and angles of Utilities. Everything is computed in double:
// no result depends on a wider intermediate type.
#include "geo/Utilities.h"
#include "geo/Sailings.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The chart kinds fit their calibrations with this value of pi/4; keep it.
constexpr double MercatorQuarterPi = 0.7853981633974;
// Bound in degrees on both sides: the ordinate grows without limit towards the poles.
constexpr double MercatorLimit = 89.9;

// Halves go up, also below zero: 2.5 gives 3 and -2.5 gives -2.
int Nearest(double v)
{
    return static_cast<int>(std::floor(v + 0.5));
}

// The crossing-number test on any vertex type with x() and y().
template <class Vertex>
bool CrossingTest(const Vertex* vertices, int count, double x, double y)
{
    // Fewer than three vertices enclose nothing. The last vertex is joined to the first by the
    // loop, so the caller need not repeat it.
    if (!vertices || count < 3)
        return false;
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const double xi = vertices[i].x(), yi = vertices[i].y();
        const double xj = vertices[j].x(), yj = vertices[j].y();
        // the lower x excluded, the upper included: an edge with equal x never counts
        const bool iSmaller = xi < xj;
        const double xs = iSmaller ? xi : xj, ys = iSmaller ? yi : yj;
        const double xb = iSmaller ? xj : xi, yb = iSmaller ? yj : yi;
        if (!(x > xs && x <= xb))
            continue;
        // Counts the edges that pass the point on the side of larger y. Both sides are multiplied
        // by the positive width xb - xs, which avoids a division. In the square from (0, 0) to
        // (10, 10), the point (5, 5) meets only the edge at y = 10, since 0 > -50, and one
        // crossing means inside.
        if ((yb - ys) * (x - xs) > (y - ys) * (xb - xs))
            inside = !inside;
    }
    return inside;
}

// Centroid weighted by area, from the cross product of each edge. The sum s is twice the signed
// area; its sign cancels in the quotient, so either winding order works. If s is exactly zero the
// result is (0, 0), still with true: the return value tells only that there were enough vertices.
template <class Vertex>
bool AreaCentroid(const Vertex* vertices, int count, double& x, double& y)
{
    if (!vertices || count < 3)
        return false;
    double s = 0.0, sx = 0.0, sy = 0.0;
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const double xi = vertices[i].x(), yi = vertices[i].y();
        const double xj = vertices[j].x(), yj = vertices[j].y();
        const double m = xj * yi - yj * xi;
        s += m;
        sx += m * (xj + xi);
        sy += m * (yj + yi);
    }
    if (s != 0.0) {
        x = sx / (3.0 * s);
        y = sy / (3.0 * s);
    } else {
        x = 0.0;
        y = 0.0;
    }
    return true;
}

} // namespace

// Angle of the direction from the first point to the second with y growing downwards: 0 is up, 90
// right, -90 left and -180 straight down. The left half is negative, so down and left at equal
// distances gives -135, down and right 135. Two equal points give 90.
double Utilities::LineAngle(double x1, double y1, double x2, double y2) const
{
    double angle;
    if (x2 >= x1 && y2 <= y1)
        angle = y2 == y1 ? 90.0 : std::atan(std::fabs(x2 - x1) / std::fabs(y1 - y2)) * RadToDeg;
    else if (x2 <= x1 && y2 <= y1)
        angle = y2 == y1 ? -90.0 : -std::atan(std::fabs(x1 - x2) / std::fabs(y2 - y1)) * RadToDeg;
    else if (x2 <= x1 && y2 >= y1)
        angle = x1 == x2 ? -180.0
                         : -90.0 - std::atan(std::fabs(y1 - y2) / std::fabs(x1 - x2)) * RadToDeg;
    else
        angle = x1 == x2 ? 180.0
                         : 90.0 + std::atan(std::fabs(y1 - y2) / std::fabs(x2 - x1)) * RadToDeg;
    return angle;
}

// Whole degrees counted counterclockwise from the right on a screen whose y grows downwards: 0
// right, 90 up, 180 left, 270 down. OffsetPoint reads its angle the same way, so the result can be
// passed straight to it. Two equal points give 90.
int Utilities::ScreenBearing(int x1, int y1, int x2, int y2) const
{
    if (x1 == x2)
        return y1 < y2 ? 270 : 90;
    if (y1 == y2)
        return x1 < x2 ? 0 : 180;
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    const double r = std::sqrt(dx * dx + dy * dy);
    // The acute angle to the horizontal; the signs of dx and dy then place it in its quadrant.
    const double alpha = std::acos(std::fabs(dx) / r) * RadToDeg;
    double angle;
    if (dx > 0 && dy < 0)
        angle = alpha;
    else if (dx < 0 && dy < 0)
        angle = 180.0 - alpha;
    else if (dx < 0)
        angle = 180.0 + alpha;
    else
        angle = 360.0 - alpha;
    // Must come before the rounding up, which would otherwise turn 359.4 into 360. Here it becomes
    // -0.6 and rounds up to 0, so the result stays within 0 to 359.
    if (angle > 359.0)
        angle -= 360.0;
    else if (angle < 0.0)
        angle += 360.0;
    return static_cast<int>(std::ceil(angle));
}

// Moves x and y by the distance along an angle as ScreenBearing counts it. An angle outside 0 to
// 360 leaves them alone, and the return value is 0 either way, so it does not tell the two cases
// apart.
int Utilities::OffsetPoint(int angle, int distance, int& x, int& y) const
{
    if (angle < 0 || angle > 360)
        return 0;
    const double d = distance;
    double dx = 0.0, dy = 0.0;
    // The four axis directions are set exactly. Through sine and cosine a tiny remainder could be
    // left, and the floor below could make a whole pixel of it.
    if (angle == 0 || angle == 360) {
        dx = d;
    } else if (angle == 90) {
        dy = -d;
    } else if (angle == 180) {
        dx = -d;
    } else if (angle == 270) {
        dy = d;
    } else {
        int reduced;
        double sx, sy;
        if (angle < 90) {
            reduced = angle, sx = 1.0, sy = -1.0;
        } else if (angle < 180) {
            reduced = 180 - angle, sx = -1.0, sy = -1.0;
        } else if (angle < 270) {
            reduced = angle - 180, sx = -1.0, sy = 1.0;
        } else {
            reduced = 360 - angle, sx = 1.0, sy = 1.0;
        }
        // the radian value is held in single precision: pixel results match
        // what the symbols and arrows were drawn with
        const float radians = static_cast<float>(reduced * DegToRad);
        dx = sx * d * std::cos(static_cast<double>(radians));
        dy = sy * d * std::sin(static_cast<double>(radians));
    }
    // The floor goes towards smaller coordinates for either direction: from 10, a step of 2.7
    // gives 12 and a step of -2.7 gives 7.
    x = static_cast<int>(std::floor(x + dx));
    y = static_cast<int>(std::floor(y + dy));
    return 0;
}

// Values closer to zero than 1e-19 count as zero, so a rounding remainder of that size has no
// sign.
int Utilities::Sign(double value) const
{
    if (value > -1e-19 && value < 1e-19)
        return 0;
    return value <= -1e-19 ? -1 : 1;
}

// One bit for each side the point lies beyond: 1 bottom, 2 top, 4 left, 8 right. A point exactly
// on a boundary counts as inside, which lets ClipLine finish once an end has been set onto it.
// ClipLine tests these same values.
void Utilities::OutCode(double x, double y, int left, int top, int right, int bottom,
                        std::uint8_t& code) const
{
    code = 0;
    if (y > bottom)
        code |= 1;
    else if (y < top)
        code |= 2;
    if (x > right)
        code |= 8;
    else if (x < left)
        code |= 4;
}

// Cohen-Sutherland clipping: true means that both ends now lie in the rectangle. On false the ends
// may already have been moved, so the caller must not go on using them as the original line.
bool Utilities::ClipLine(double& x1, double& y1, double& x2, double& y2, int left, int top,
                         int right, int bottom) const
{
    std::uint8_t c1, c2;
    OutCode(x1, y1, left, top, right, bottom, c1);
    OutCode(x2, y2, left, top, right, bottom, c2);
    // each pass puts one end onto a boundary for good; more passes than that
    // only come from coordinates that are not numbers
    for (int pass = 0; pass < 16; ++pass) {
        if ((c1 | c2) == 0)
            return true;
        // Both ends lie beyond the same side, so no part of the line can be visible. Past this
        // test the ends differ in the coordinate being clipped, which keeps the divisions below
        // from having a zero divisor.
        if ((c1 & c2) != 0)
            return false;
        const bool first = c1 != 0;
        const std::uint8_t c = first ? c1 : c2;
        double x, y;
        if (c & 1) {
            y = bottom;
            x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
        } else if (c & 2) {
            y = top;
            x = x1 + (x2 - x1) * (y - y1) / (y2 - y1);
        } else if (c & 8) {
            // For a line from (0, 0) to (20, 10) and a right side of 10, y becomes 0 + 10 * 10 /
            // 20 = 5, so the second end moves to (10, 5).
            x = right;
            y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
        } else {
            x = left;
            y = y1 + (y2 - y1) * (x - x1) / (x2 - x1);
        }
        if (first) {
            x1 = x, y1 = y;
            OutCode(x1, y1, left, top, right, bottom, c1);
        } else {
            x2 = x, y2 = y;
            OutCode(x2, y2, left, top, right, bottom, c2);
        }
    }
    return false;
}

// The nine values are read row by row: m[row * 3 + column]. SolveLinear3 relies on the same
// layout.
double Utilities::Determinant3(const double m[9]) const
{
    return m[0] * m[4] * m[8] + m[1] * m[5] * m[6] + m[2] * m[3] * m[7] - m[6] * m[4] * m[2] -
           m[7] * m[5] * m[0] - m[8] * m[3] * m[1];
}

// Cramer's rule: each unknown is the determinant with its column replaced by the right-hand side,
// divided by the determinant of the matrix. Only a determinant that is exactly zero or not finite
// is refused, and the unknowns are then set to zero.
bool Utilities::SolveLinear3(double& x, double& y, double& z, const double m[9],
                             const double rhs[3]) const
{
    const double d = Determinant3(m);
    if (d == 0.0 || !std::isfinite(d)) {
        x = y = z = 0.0;
        return false;
    }
    double out[3];
    for (int column = 0; column < 3; ++column) {
        double replaced[9];
        std::copy(m, m + 9, replaced);
        for (int row = 0; row < 3; ++row)
            replaced[row * 3 + column] = rhs[row];
        out[column] = Determinant3(replaced) / d;
    }
    x = out[0];
    y = out[1];
    z = out[2];
    return true;
}

bool Utilities::IsDegenerateRect(double x1, double y1, double x2, double y2) const
{
    return x2 - x1 == 0.0 || y2 - y1 == 0.0;
}

// Beyond the limit the result is 0, which is also what the equator gives up to rounding. A caller
// that must tell the two apart has to check the latitude first.
double Utilities::MercatorOrdinate(double latitude) const
{
    if (std::fabs(latitude) > MercatorLimit)
        return 0.0;
    const double radians = latitude * Pi * (1.0 / 180.0);
    return std::log(std::tan(radians / 2.0 + MercatorQuarterPi));
}

// The bracket ends lie exactly on the limit, which MercatorOrdinate still computes, so ordinates
// past either end come back as -89.9 or 89.9.
double Utilities::InverseMercator(double ordinate) const
{
    return BisectMercatorLatitude(ordinate, -MercatorLimit, MercatorLimit);
}

// Needs low below high and both within the Mercator limit: an end beyond it would have the
// ordinate 0 and spoil the comparisons. The ordinate grows with latitude, so a change of sign
// between two ends encloses the answer.
double Utilities::BisectMercatorLatitude(double ordinate, double low, double high) const
{
    // An ordinate outside the bracket takes the nearer end. Bisecting it would
    // walk towards the upper end whichever side it lies on, so a far southern
    // ordinate would come back as the northern limit.
    double fl = MercatorOrdinate(low) - ordinate;
    if (fl > 0.0)
        return low;
    if (MercatorOrdinate(high) - ordinate < 0.0)
        return high;
    for (int step = 0; step < 10000; ++step) {
        const double mid = (low + high) * 0.5;
        const double fm = MercatorOrdinate(mid) - ordinate;
        const double p = fl * fm;
        if (p == 0.0)
            return fl == 0.0 ? low : mid;
        // The same sign at low and mid puts the root in the upper half. Only fl is carried along,
        // since the sign at the upper end is never needed.
        if (p > 0.0) {
            low = mid;
            fl = fm;
        } else if (p < 0.0) {
            high = mid;
        }
        // Halving the full bracket of 179.8 degrees gets below 1e-7 after about 31 steps, far
        // under the loop's bound.
        if (std::fabs(low - high) < 1e-7)
            return mid;
    }
    // Reached when the ordinate is not a number: none of the comparisons above holds then, and the
    // bracket does not shrink.
    return 0.0;
}

// Splits area into its overlap with chart, put first, and the strips that stick out. Returns 0
// with no parts if they are apart or only touch, 1 if area sticks out on all four sides, 2 if it
// lies wholly within chart, 3 otherwise, and -1 if memory ran out.
int Utilities::RectOverlapParts(const OverlapRect& chart, const OverlapRect& area,
                                std::vector<OverlapRect>& parts) const
{
    parts.clear();
    const OverlapRect& c = chart;
    const OverlapRect& a = area;
    if (a.West >= c.East || a.East <= c.West || a.North <= c.South || a.South >= c.North)
        return 0;
    const bool westOut = a.West < c.West, eastOut = a.East > c.East;
    const bool northOut = a.North > c.North, southOut = a.South < c.South;

    const OverlapRect overlap{std::max(a.West, c.West), std::min(a.North, c.North),
                              std::min(a.East, c.East), std::max(a.South, c.South)};
    try {
        // Room for the overlap and four strips at once, so the insertions below cannot run out of
        // memory outside this try block.
        parts.reserve(5);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    parts.push_back(overlap);
    // The north and south strips take the full width of area, the side strips only the height of
    // the overlap, so no corner is covered twice. With chart 0 to 10 both ways and area from -5 to
    // 5 in longitude and 5 to 15 in latitude, the parts measure 25, 50 and 25, together the 100 of
    // area.
    if (northOut)
        parts.push_back({a.West, a.North, a.East, c.North});
    if (westOut)
        parts.push_back({a.West, overlap.North, c.West, overlap.South});
    if (eastOut)
        parts.push_back({c.East, overlap.North, a.East, overlap.South});
    if (southOut)
        parts.push_back({a.West, c.South, a.East, a.South});

    if (westOut && eastOut && northOut && southOut)
        return 1;
    if (!westOut && !eastOut && !northOut && !southOut)
        return 2;
    return 3;
}

// Turns the points in place about the origin, not about their centre. With y downwards a positive
// angle looks clockwise: 90 degrees takes (10, 0) to (0, 10).
void Utilities::RotatePoints(QPoint* points, int count, double angle) const
{
    if (!points)
        return;
    if (angle >= 360.0)
        angle -= 360.0;
    else if (angle < 0.0)
        angle += 360.0;
    const double theta = angle * DegToRad;
    const double c = std::cos(theta), s = std::sin(theta);
    for (int i = 0; i < count; ++i) {
        const double x = points[i].x(), y = points[i].y();
        points[i] = QPoint(Nearest(x * c - y * s), Nearest(x * s + y * c));
    }
}

// Turns the rectangle about its centre, cut to a whole pixel. The corners come in the order top
// left, top right, bottom right, bottom left of the unturned rectangle. Since dy is measured
// upwards, a positive angle looks counterclockwise on the screen, the opposite of RotatePoints.
void Utilities::RotatedCorners(double angle, int left, int top, int right, int bottom,
                               QPoint corners[4]) const
{
    const double cx = std::trunc(left + (static_cast<double>(right) - left) * 0.5);
    const double cy = std::trunc(top + (static_cast<double>(bottom) - top) * 0.5);
    const double theta = angle * DegToRad;
    const double c = std::cos(theta), s = std::sin(theta);
    const int xs[4] = {left, right, right, left};
    const int ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
        const double dx = xs[i] - cx, dy = cy - ys[i];
        corners[i] = QPoint(static_cast<int>(std::trunc(cx + dx * c - dy * s)),
                            static_cast<int>(std::trunc(cy - (dx * s + dy * c))));
    }
}

// Replaces width and height by those of the upright box around the turned rectangle, fractions cut
// off: 100 by 100 at 45 degrees gives 141 by 141. The new height is also returned.
int Utilities::RotatedExtent(double angle, int& width, int& height) const
{
    const double theta = angle * DegToRad;
    const double c = std::cos(theta), s = std::sin(theta);
    const double hw = width / 2.0, hh = height / 2.0;
    const double cornerX[4] = {-hw, hw, hw, -hw};
    const double cornerY[4] = {-hh, -hh, hh, hh};
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int i = 0; i < 4; ++i) {
        const double x = cornerX[i] * c - cornerY[i] * s;
        const double y = cornerX[i] * s + cornerY[i] * c;
        if (i == 0) {
            minX = maxX = x;
            minY = maxY = y;
            continue;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    width = static_cast<int>(std::trunc(maxX - minX));
    height = static_cast<int>(std::trunc(maxY - minY));
    return height;
}

bool Utilities::PointInPolygon(const QPointF* vertices, int count, double x, double y) const
{
    return CrossingTest(vertices, count, x, y);
}

bool Utilities::PointInPolygonInt(const QPoint* vertices, int count, int x, int y) const
{
    return CrossingTest(vertices, count, x, y);
}

bool Utilities::PolygonCentroid(const QPointF* vertices, int count, double& x, double& y) const
{
    return AreaCentroid(vertices, count, x, y);
}

// The fractions are cut towards zero, not rounded. On false x and y keep their values.
bool Utilities::PolygonCentroidInt(const QPoint* vertices, int count, int& x, int& y) const
{
    double cx, cy;
    if (!AreaCentroid(vertices, count, cx, cy))
        return false;
    x = static_cast<int>(std::trunc(cx));
    y = static_cast<int>(std::trunc(cy));
    return true;
}

// From clockwise from north to counterclockwise from east: 0 gives 90, 180 gives 270 and 360 gives
// 90 again. The test for 360 catches a bearing just above 90 whose difference rounds up to a full
// turn.
double Utilities::CompassToMathAngle(double bearing) const
{
    const double angle = (bearing >= 0.0 && bearing <= 90.0) ? 90.0 - bearing : 450.0 - bearing;
    return angle == 360.0 ? 0.0 : angle;
}

// Expects both bearings within one turn of 0 to 360: 350 and 10 differ by 340, which becomes 20.
double Utilities::BearingDifference(double a, double b) const
{
    const double d = std::fabs(a - b);
    return d > 180.0 ? 360.0 - d : d;
}

// Returns 1 if the shorter way runs clockwise, 2 if counterclockwise and 0 for equal bearings.
// From 350 to 10, d is 340, so the difference is 20 and the side 1. At exactly 180 the larger
// starting bearing gives 1, the smaller 2.
int Utilities::TurnSide(double from, double to, double& difference) const
{
    const double d = from - to;
    const double magnitude = std::fabs(d);
    if (d == 0.0) {
        difference = 0.0;
        return 0;
    }
    if (magnitude >= 180.0) {
        difference = 360.0 - magnitude;
        return d < 0.0 ? 2 : 1;
    }
    difference = magnitude;
    return d < 0.0 ? 1 : 2;
}

// The quadrant gives the signs of the offsets: Q1 north-east, Q2 south-east, Q3 south-west, Q4
// north-west; other text counts as Q1. One nautical mile is one minute of latitude, so the sums
// run in minutes. At 60 N, 30 NM due east is 30 / 0.5 = 60 minutes, one degree of longitude.
void Utilities::QuadrantOffsetToLatLon(double xNm, double yNm, std::string_view quadrant,
                                       double referenceLatitude, double referenceLongitude,
                                       double& latitude, double& longitude) const
{
    const bool named = quadrant.size() == 2 && (quadrant[0] == 'Q' || quadrant[0] == 'q');
    const char which = named ? quadrant[1] : '1';
    if (which == '2') {
        yNm = -yNm;
    } else if (which == '3') {
        xNm = -xNm;
        yNm = -yNm;
    } else if (which == '4') {
        xNm = -xNm;
    }
    const double minutes = yNm + referenceLatitude * 60.0;
    latitude = minutes / 60.0;
    // The departure is taken at the mean latitude, as the XY readout measures
    // it: an offset typed from a reading then lands where the reading was taken
    // (at the new latitude alone a 10 x 60 NM offset at 60 N lands 291 m off).
    const double meanMinutes = (minutes + referenceLatitude * 60.0) / 2.0;
    // Past the antimeridian the position goes on round, as the readout measures
    // the short way round.
    longitude = WrapLongitude((xNm / std::cos(meanMinutes * Pi / 10800.0) + referenceLongitude * 60.0) / 60.0);
}

double Utilities::Cotangent(double radians) const
{
    return std::cos(radians) / std::sin(radians);
}

// Gives values between 0 and pi without a jump at zero: for -1 it is three quarters of pi, not
// minus a quarter.
double Utilities::ArcCotangent(double value) const
{
    return 1.5707963267948966 - std::atan(value);
}
