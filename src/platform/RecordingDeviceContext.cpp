/*
 * Each drawing call is first written down as a DrawCall in calls_ and then passed to the
 * DeviceContext base, which does the painting. The record is made through Note, which adds the pen
 * and mix mode to the points, brush and text the caller hands it. Noting comes before painting, so
 * a record shows the state the call started from. Calls that take a list of lines, polygons or
 * texts leave one record per figure but reach the base as a single call.
 */
#include "platform/RecordingDeviceContext.h"

#include <algorithm>

namespace {

// The vertices handed to a drawing call (none for a null array).
std::vector<QPoint> Vertices(const QPoint* points, int count)
{
    // A null array or a count below one gives an empty list, so the call is still noted, only
    // without points.
    if (!points || count <= 0)
        return {};
    return std::vector<QPoint>(points, points + count);
}

} // namespace

void RecordingDeviceContext::Note(DrawCall::Kind kind, std::vector<QPoint> points, const Brush& brush,
                                  const QString& text)
{
    // The brush comes from the caller because FillRect, FillRegion and SetPixel do not paint with
    // the selected one.
    calls_.push_back(DrawCall{kind, std::move(points), CurrentPen(), brush, GetMixMode(), text});
}

void RecordingDeviceContext::LineTo(int x, int y)
{
    // The start is read before the base call runs: with the position at (2, 3), LineTo(10, 3)
    // notes (2, 3) and (10, 3).
    Note(DrawCall::Line, {CurrentPosition(), QPoint(x, y)}, CurrentBrush());
    DeviceContext::LineTo(x, y);
}

void RecordingDeviceContext::Polyline(const QPoint* points, int count)
{
    Note(DrawCall::Polyline, Vertices(points, count), CurrentBrush());
    DeviceContext::Polyline(points, count);
}

void RecordingDeviceContext::Polygon(const QPoint* points, int count)
{
    Note(DrawCall::Polygon, Vertices(points, count), CurrentBrush());
    DeviceContext::Polygon(points, count);
}

void RecordingDeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    // The corners are noted as given, without sorting, so a left greater than right stays visible
    // in the record.
    Note(DrawCall::Rectangle, {QPoint(left, top), QPoint(right, bottom)}, CurrentBrush());
    DeviceContext::Rectangle(left, top, right, bottom);
}

void RecordingDeviceContext::Ellipse(int left, int top, int right, int bottom)
{
    Note(DrawCall::Ellipse, {QPoint(left, top), QPoint(right, bottom)}, CurrentBrush());
    DeviceContext::Ellipse(left, top, right, bottom);
}

void RecordingDeviceContext::FillRect(int left, int top, int right, int bottom, const Brush& brush)
{
    Note(DrawCall::FillRect, {QPoint(left, top), QPoint(right, bottom)}, brush);
    // drawn directly, so that it is not noted again as a region fill
    DeviceContext::FillRegion(Region::Rect(left, top, right, bottom), brush);
}

void RecordingDeviceContext::FillRegion(const Region& region, const Brush& brush)
{
    const QRect box = region.Box();
    // QRect counts its bottom right as the last point inside, hence the added one: a box at (0,
    // 0), 10 wide and 5 high, ends at (9, 4) and is noted to (10, 5). Only this bounding box is
    // kept, not the region's shape.
    Note(DrawCall::FillRegion, {box.topLeft(), box.bottomRight() + QPoint(1, 1)}, brush);
    DeviceContext::FillRegion(region, brush);
}

void RecordingDeviceContext::SetPixel(int x, int y, const QColor& colour)
{
    // A record has no colour field, so the pixel's colour travels as a solid brush.
    Note(DrawCall::Pixel, {QPoint(x, y)}, Brush::Solid(colour));
    DeviceContext::SetPixel(x, y, colour);
}

void RecordingDeviceContext::TextOut(int x, int y, const QString& text)
{
    Note(DrawCall::Text, {QPoint(x, y)}, CurrentBrush(), text);
    DeviceContext::TextOut(x, y, text);
}

// The figures of a layer noted one by one, as the single calls note them.
void RecordingDeviceContext::Lines(const std::vector<QLine>& lines)
{
    for (const QLine& line : lines)
        Note(DrawCall::Line, {line.p1(), line.p2()}, CurrentBrush());
    DeviceContext::Lines(lines);
}

void RecordingDeviceContext::Polygons(const std::vector<QPoint>& points, int corners)
{
    // The polygons lie back to back, each of the given number of corners. With 10 points and 4
    // corners, those at 0 and 4 are noted, and the last two points make no record. Testing corners
    // first matters: zero would never advance i.
    for (std::size_t i = 0; corners > 0 && i + static_cast<std::size_t>(corners) <= points.size();
         i += static_cast<std::size_t>(corners))
        Note(DrawCall::Polygon, Vertices(points.data() + i, corners), CurrentBrush());
    DeviceContext::Polygons(points, corners);
}

void RecordingDeviceContext::TextsOut(const std::vector<PlacedText>& texts)
{
    for (const PlacedText& t : texts)
        Note(DrawCall::Text, {t.at}, CurrentBrush(), t.text);
    DeviceContext::TextsOut(texts);
}

void RecordingDeviceContext::BitBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                                    BlitOp op)
{
    // Only the destination box is noted; the source image, its offset and op are not.
    Note(DrawCall::Blit, {QPoint(x, y), QPoint(x + width, y + height)}, CurrentBrush());
    DeviceContext::BitBlt(x, y, width, height, source, sx, sy, op);
}

void RecordingDeviceContext::StretchBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                                        int sourceWidth, int sourceHeight, BlitOp op)
{
    // Shares the Blit kind with BitBlt, so the records do not tell a stretched copy from a plain
    // one.
    Note(DrawCall::Blit, {QPoint(x, y), QPoint(x + width, y + height)}, CurrentBrush());
    DeviceContext::StretchBlt(x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, op);
}

void RecordingDeviceContext::AlphaBlend(int x, int y, int width, int height, const QImage& source, int sx, int sy,
                                        int sourceWidth, int sourceHeight, int constantAlpha, bool perPixelAlpha)
{
    Note(DrawCall::AlphaBlend, {QPoint(x, y), QPoint(x + width, y + height)}, CurrentBrush());
    DeviceContext::AlphaBlend(x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, constantAlpha,
                              perPixelAlpha);
}
