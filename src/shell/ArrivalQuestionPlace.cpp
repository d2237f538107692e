/*
 * Chooses where a box opens inside an area so that it covers neither the ship nor the route ahead.
 * Six fixed places are tried in order of preference and the first clear one wins; the farthest
 * from the ship is kept as fallback.
 */
#include "shell/ArrivalQuestionPlace.h"

#include "geo/Utilities.h"

#include <cmath>

namespace {

bool SegmentMeets(const QRect& box, const QPoint& a, const QPoint& b)
{
    double x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
    return Utilities().ClipLine(x1, y1, x2, y2, box.left(), box.top(), box.right(), box.bottom());
}

double DistanceTo(const QRect& box, const QPoint& p)
{
    // Zero while the point lies within the box's span: for a box from 0 to 99, x = 130 gives 31
    // and x = 50 gives 0.
    const double dx = std::max({box.left() - p.x(), 0, p.x() - box.right()});
    const double dy = std::max({box.top() - p.y(), 0, p.y() - box.bottom()});
    return std::hypot(dx, dy);
}

} // namespace

QPoint ArrivalQuestionPlace(const QRect& area, const QSize& box, const QPoint& ship,
                            const std::vector<QPoint>& routeAhead, int margin)
{
    if (box.width() > area.width() || box.height() > area.height())
        return area.topLeft();
    // QRect's right() is the last pixel inside, hence the + 1: in an area from 0 to 799 a box 200
    // wide starts at 600.
    const int left = area.left(), right = area.right() - box.width() + 1;
    const int top = area.top(), bottom = area.bottom() - box.height() + 1;
    const int middle = area.left() + (area.width() - box.width()) / 2;
    const QPoint candidates[] = {{left, top},      {right, top},   {left, bottom},
                                 {right, bottom},  {middle, top},  {middle, bottom}};
    const auto clear = [&](const QRect& place) {
        if (DistanceTo(place, ship) <= margin)
            return false;
        const QRect grown = place.adjusted(-margin, -margin, margin, margin);
        QPoint from = ship;
        for (const QPoint& to : routeAhead) {
            if (SegmentMeets(grown, from, to))
                return false;
            from = to;
        }
        return true;
    };
    QPoint farthest = candidates[0];
    // Below any distance, so the first rejected place is taken even at 0; on a tie the earlier one
    // stays.
    double best = -1;
    for (const QPoint& at : candidates) {
        const QRect place(at, box);
        if (clear(place))
            return at;
        if (const double d = DistanceTo(place, ship); d > best) {
            best = d;
            farthest = at;
        }
    }
    return farthest;
}
