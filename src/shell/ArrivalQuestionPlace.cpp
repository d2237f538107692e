#include "shell/ArrivalQuestionPlace.h"

#include <QLineF>

#include <cmath>

namespace {

bool SegmentMeets(const QRectF& box, const QPointF& a, const QPointF& b)
{
    if (box.contains(a) || box.contains(b))
        return true;
    const QLineF leg(a, b);
    const QLineF sides[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    for (const QLineF& side : sides)
        if (leg.intersects(side, nullptr) == QLineF::BoundedIntersection)
            return true;
    return false;
}

double DistanceTo(const QRect& box, const QPoint& p)
{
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
    const int left = area.left(), right = area.right() - box.width() + 1;
    const int top = area.top(), bottom = area.bottom() - box.height() + 1;
    const int middle = area.left() + (area.width() - box.width()) / 2;
    const QPoint candidates[] = {{left, top},      {right, top},   {left, bottom},
                                 {right, bottom},  {middle, top},  {middle, bottom}};
    const auto clear = [&](const QRect& place) {
        if (DistanceTo(place, ship) <= margin)
            return false;
        const QRectF grown = QRectF(place).adjusted(-margin, -margin, margin, margin);
        QPointF from = ship;
        for (const QPoint& to : routeAhead) {
            if (SegmentMeets(grown, from, to))
                return false;
            from = to;
        }
        return true;
    };
    QPoint farthest = candidates[0];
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
