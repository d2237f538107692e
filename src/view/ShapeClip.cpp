/*
 * Cuts pixel shapes to a rectangle in double precision and rounds the result back to whole pixels.
 * A closed outline goes through four half-plane cuts, left, right, top and bottom, the ring that
 * one cut returns being the input of the next. An open line is cut segment by segment with
 * Utilities::ClipLine instead, and the pieces that remain are joined into runs wherever one ends
 * where the next begins.
 */
#include "view/ShapeClip.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "geo/Utilities.h"

namespace {

struct P {
    double x, y;
};

QPoint Rounded(const P& p)
{
    return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
}

// One edge of the box: which side is inside and where a segment crosses it.
template <class Inside, class Cross>
std::vector<P> ClipAgainst(const std::vector<P>& in, Inside inside, Cross cross)
{
    std::vector<P> out;
    if (in.empty())
        return out;
    out.reserve(in.size() + 4);
    // Starting from the last point makes the closing edge, last to first, the first one tested, so
    // the ring needs no repeated end point.
    P prev = in.back();
    bool prevIn = inside(prev);
    for (const P& cur : in) {
        const bool curIn = inside(cur);
        // The crossing goes in before the current point to keep the ring's order: an edge coming
        // in adds crossing and point, an edge going out the crossing alone.
        if (curIn != prevIn)
            out.push_back(cross(prev, cur));
        if (curIn)
            out.push_back(cur);
        prev = cur;
        prevIn = curIn;
    }
    return out;
}

P AtX(const P& a, const P& b, double x)
{
    // Used only when a and b lie on opposite sides of x, so the divisor is not zero. From (0,0) to
    // (10,20), x = 4 gives y = 0 + 20 * 4 / 10 = 8.
    return P{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
}

P AtY(const P& a, const P& b, double y)
{
    return P{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
}

} // namespace

bool AllInside(const QPoint* points, int count, const ClipBox& box)
{
    for (int i = 0; i < count; ++i)
        if (!box.Holds(points[i]))
            return false;
    return true;
}

std::vector<QPoint> ClipOutline(const QPoint* points, int count, const ClipBox& box)
{
    std::vector<P> ring;
    // A negative count is taken as zero, since the cast would turn it into a huge size.
    ring.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i)
        ring.push_back(P{double(points[i].x()), double(points[i].y())});
    ring = ClipAgainst(ring, [&](const P& p) { return p.x >= box.Left; },
                       [&](const P& a, const P& b) { return AtX(a, b, box.Left); });
    ring = ClipAgainst(ring, [&](const P& p) { return p.x <= box.Right; },
                       [&](const P& a, const P& b) { return AtX(a, b, box.Right); });
    ring = ClipAgainst(ring, [&](const P& p) { return p.y >= box.Top; },
                       [&](const P& a, const P& b) { return AtY(a, b, box.Top); });
    ring = ClipAgainst(ring, [&](const P& p) { return p.y <= box.Bottom; },
                       [&](const P& a, const P& b) { return AtY(a, b, box.Bottom); });
    std::vector<QPoint> out;
    out.reserve(ring.size());
    for (const P& p : ring) {
        const QPoint q = Rounded(p);
        // Points that differ by a fraction can round to one pixel; only the first of such
        // neighbours is kept.
        if (out.empty() || out.back() != q)
            out.push_back(q);
    }
    if (out.size() > 1 && out.front() == out.back())
        out.pop_back();
    return out;
}

std::vector<std::vector<QPoint>> ClipPolyline(const QPoint* points, int count, const ClipBox& box)
{
    std::vector<std::vector<QPoint>> runs;
    const Utilities u;
    // the box in whole pixels for the segment clipper (a print's open right
    // edge stays at the int range's end)
    const auto whole = [](double v) {
        return static_cast<int>(std::clamp(v, double(INT_MIN), double(INT_MAX)));
    };
    // Rounding outwards keeps the pixels that a fractional edge only partly covers: 10.4 becomes
    // 10 on the left, 20.2 becomes 21 on the right.
    const int left = whole(std::floor(box.Left)), top = whole(std::floor(box.Top));
    const int right = whole(std::ceil(box.Right)), bottom = whole(std::ceil(box.Bottom));
    bool open = false;
    for (int i = 0; i + 1 < count; ++i) {
        double x1 = points[i].x(), y1 = points[i].y(), x2 = points[i + 1].x(), y2 = points[i + 1].y();
        if (!u.ClipLine(x1, y1, x2, y2, left, top, right, bottom)) {
            open = false;
            continue;
        }
        const QPoint a = Rounded(P{x1, y1}), b = Rounded(P{x2, y2});
        // When open is true a run exists already, so runs.back() is valid here. A segment cut at
        // its start begins a new run.
        if (!open || runs.back().back() != a)
            runs.push_back({a});
        runs.back().push_back(b);
        // the run goes on only when the segment ended at its own point
        open = b == points[i + 1];
    }
    return runs;
}
