/*
 * Builds the segment and the pen of an object's course vector in screen coordinates.
 */
#include "geo/CourseVector.h"

#include "geo/Geoobject.h"
#include "geo/Utilities.h"
#include "platform/DeviceContext.h"

std::optional<QLine> CourseVectorLine(int x, int y, double angle, int lengthPixels)
{
    if (lengthPixels <= 0)
        return std::nullopt;
    QPoint segment[2] = {QPoint(0, 0), QPoint(lengthPixels, 0)};
    if (angle > 0.0 && angle < 360.0)
        Utilities().RotatePoints(segment, 2, angle);
    // The segment has y upward, the screen downward: from (100, 200), length 50 at 90 degrees ends
    // at (100, 150).
    for (QPoint& p : segment)
        p = QPoint(x + p.x(), y - p.y());
    return QLine(segment[0], segment[1]);
}

Pen CourseVectorPen()
{
    return Pen::Make(PenStyle::Solid, 2, NightColour(128, 128, 128));
}
