/*
 * Finds places for tool windows by plain rectangle arithmetic. KeptClear leaves a window alone
 * while LiesClear accepts it, and otherwise asks ToolWindowPlace, which falls back on OntoArea.
 */
#include "shell/ToolWindowPlacement.h"

#include <algorithm>

QRect OntoArea(const QRect& bounds, const QRect& area)
{
    QRect r = bounds;
    // QRect's right edge is left + width - 1, hence the + 1. In an area from 0 to 799 a window 300
    // wide at 600 moves to 500; one wider than the area starts at its left edge.
    r.moveLeft(std::max(area.left(), std::min(r.left(), area.right() + 1 - r.width())));
    r.moveTop(std::max(area.top(), std::min(r.top(), area.bottom() + 1 - r.height())));
    return r;
}

bool LiesClear(const QRect& frame, const QRect& area, const std::vector<QRect>& keep)
{
    return area.contains(frame)
           && std::none_of(keep.begin(), keep.end(), [&](const QRect& k) { return k.intersects(frame); });
}

QPoint ToolWindowPlace(QSize frame, const QRect& area, const std::vector<QRect>& keep)
{
    // a free place touches the area's edge or one of the kept rectangles
    std::vector<int> lefts{area.left()}, tops{area.top()};
    // A free window can be slid left and up until it touches something, so right and bottom edges
    // suffice as candidates.
    for (const QRect& k : keep) {
        lefts.push_back(k.right() + 1);
        tops.push_back(k.bottom() + 1);
    }
    std::sort(lefts.begin(), lefts.end());
    std::sort(tops.begin(), tops.end());
    for (int top : tops)
        for (int left : lefts) {
            const QRect r(QPoint(left, top), frame);
            if (LiesClear(r, area, keep))
                return r.topLeft();
        }
    return OntoArea(QRect(area.topLeft(), frame), area).topLeft();
}

QPoint KeptClear(const QRect& frame, const QRect& area, const std::vector<QRect>& keep)
{
    return LiesClear(frame, area, keep) ? frame.topLeft() : ToolWindowPlace(frame.size(), area, keep);
}
