#pragma once
// Screen shapes cut to a rectangle before they are drawn: an outline far
// beyond the window (a zone seen at a large zoom) would otherwise reach the
// drawing surface with coordinates of millions of pixels, which fills and
// regions scan line by line.
#include <QPoint>
#include <vector>

struct ClipBox {
    double Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Holds(const QPoint& p) const
    {
        return p.x() >= Left && p.x() <= Right && p.y() >= Top && p.y() <= Bottom;
    }
};

// True when every point lies in the box.
bool AllInside(const QPoint* points, int count, const ClipBox& box);

// The closed outline cut to the box (Sutherland-Hodgman): the parts outside
// follow the box's edges. Empty when nothing of it lies in the box.
std::vector<QPoint> ClipOutline(const QPoint* points, int count, const ClipBox& box);

// The runs of an open line that lie in the box, each end cut at the edge.
std::vector<std::vector<QPoint>> ClipPolyline(const QPoint* points, int count, const ClipBox& box);
