// Drawing helpers of Utilities.
#include "geo/Utilities.h"

#include "platform/DeviceContext.h"

#include <vector>

void Utilities::DrawArrow(DeviceContext& dc, int x1, int y1, int x2, int y2, int left, int top, int right,
                          int bottom, int headLength) const
{
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (!ClipLine(ax, ay, bx, by, left, top, right, bottom))
        return;
    dc.MoveTo(static_cast<int>(ax), static_cast<int>(ay));
    dc.LineTo(static_cast<int>(bx), static_cast<int>(by));
    if (x2 < left || x2 > right || y2 < top || y2 > bottom)
        return; // the tip is cut off: no head
    const int shaft = ScreenBearing(x1, y1, x2, y2);
    // the head's strokes take whole degrees: the same few shapes in every frame, set from their runs
    std::vector<QLine> head;
    for (int side : {30, -30}) {
        int angle = shaft + side;
        if (angle > 359)
            angle -= 360;
        else if (angle < 0)
            angle += 360;
        int ox = x2, oy = y2;
        OffsetPoint(angle, headLength, ox, oy);
        head.emplace_back(x2, y2, 2 * x2 - ox, 2 * y2 - oy);
    }
    dc.Lines(head);
    dc.MoveTo(head.back().x2(), head.back().y2());
}
