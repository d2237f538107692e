#pragma once
// The course vector drawn from an object's screen point (GeoObject's vector
// line), as a segment and a pen, for callers that draw many at once.
#include <QLine>

#include <optional>

struct Pen;

// The segment of lengthPixels from (x, y) along a screen angle (degrees
// counter-clockwise from east); none for no length.
std::optional<QLine> CourseVectorLine(int x, int y, double angle, int lengthPixels);
// The pen it is drawn with, dimmed at night.
Pen CourseVectorPen();
