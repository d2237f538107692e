// The symbol services of GeoObject: the outline read from symbols.ini and drawn
// at a screen point, the course vector, the marker square, the visibility test
// of a screen polyline and the base drawing of shapes and polygons.
#include "geo/Geoobject.h"
#include "geo/CourseVector.h"
#include "geo/SymbolOutlines.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geo/Utilities.h"
#include "platform/DeviceContext.h"
#include "platform/Profile.h"
#include "config/Settings.h"

// A colour component as drawn at night: dimmed by the night factor and truncated.
double ScreenAngle(double direction, double rotation)
{
    double angle = std::fmod(450.0 - (direction + rotation), 360.0);
    if (angle < 0.0)
        angle += 360.0;
    // fmod of a tiny negative can round up to exactly 360
    return angle >= 360.0 ? 0.0 : angle;
}

void DrawOpaqueLabel(DeviceContext& dc, int x, int y, const QString& text, const QColor& colour)
{
    const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Opaque);
    const QColor oldBk = dc.SetBkColor(QColor(0, 0, 0));
    const QColor oldText = dc.SetTextColor(colour);
    // an opaque label is the same picture wherever it lies: copied, not laid out anew
    dc.TextsOut({{QPoint(x, y), text}});
    dc.SetTextColor(oldText);
    dc.SetBkColor(oldBk);
    dc.SetBkMode(oldMode);
}

void DrawHatchPasses(DeviceContext& dc, HatchStyle style, const QColor& colour, const std::function<void()>& draw)
{
    const MixMode oldMix = dc.GetMixMode();
    const BackgroundMode oldMode = dc.SetBkMode(BackgroundMode::Opaque);
    const QColor oldBk = dc.SetBkColor(QColor(255, 255, 255));
    {
        dc.SetMixMode(MixMode::MaskPen);
        SelectedBrush hatch(dc, Brush::Hatch(style, QColor(0, 0, 0)));
        draw();
    }
    {
        dc.SetMixMode(MixMode::MergePen);
        dc.SetBkColor(QColor(0, 0, 0));
        SelectedBrush hatch(dc, Brush::Hatch(style, colour));
        draw();
    }
    dc.SetMixMode(oldMix);
    dc.SetBkColor(oldBk);
    dc.SetBkMode(oldMode);
}

void DrawHatchedCircle(DeviceContext& dc, int x, int y, int radius)
{
    const int r = radius;
    DrawHatchPasses(dc, HatchStyle::BDiagonal, QColor(255, 0, 0), [&] { dc.Ellipse(x - r, y - r, x + r, y + r); });
}

int NightComponent(int component)
{
    if (!Settings.NightMode)
        return component;
    return static_cast<int>(component * Settings.NightVisionCoef);
}

QColor NightColour(int red, int green, int blue)
{
    return QColor(std::clamp(NightComponent(red), 0, 255), std::clamp(NightComponent(green), 0, 255),
                  std::clamp(NightComponent(blue), 0, 255));
}

namespace {

QColor PlainColour(int red, int green, int blue)
{
    return QColor(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

// An outline coordinate times the symbol zoom, truncated; a zoom out of all
// reason keeps the point within the pixel range the drawing takes.
int ZoomedPixel(int value, double zoom)
{
    constexpr double kLimit = 1 << 24;
    const double v = value * zoom;
    if (std::isnan(v))
        return 0;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// The polyline and its closing segment from the last point to the first.
void DrawClosedPolyline(DeviceContext& dc, const QPoint* points, int count)
{
    dc.Polyline(points, count);
    dc.MoveTo(points[count - 1].x(), points[count - 1].y());
    dc.LineTo(points[0].x(), points[0].y());
}

} // namespace

bool GeoObject::ParseColor(const QString& text)
{
    static const QRegularExpression nineDigits(QStringLiteral("^[0-9]{9}"));
    if (!nineDigits.match(text).hasMatch())
        return false;
    ColourRed = static_cast<int16_t>(text.mid(0, 3).toInt());
    ColourGreen = static_cast<int16_t>(text.mid(3, 3).toInt());
    ColourBlue = static_cast<int16_t>(text.mid(6, 3).toInt());
    return true;
}

void GeoObject::LoadSymbolOutline(const QString& section, const QString& fileName)
{
    SymbolSection = section.left(3);
    std::optional<std::vector<QPoint>>& outline = MadeShape().Outline;
    outline.emplace();
    Fill = false;
    if (fileName.isEmpty()) {
        SymbolWidth = SymbolHeight = 0;
        return;
    }
    SymbolOutline symbol = SymbolOutlineOf(section, fileName);
    Fill = symbol.fill;
    ParseColor(symbol.colour);
    *outline = std::move(symbol.points);
    SymbolWidth = symbol.width;
    SymbolHeight = symbol.height;
}

bool GeoObject::DrawSymbolOutline(DeviceContext& dc, int x, int y, double angle, int left, int top, int right,
                                  int bottom)
{
    const std::vector<QPoint>& outline = OutlinePoints();
    if (outline.empty())
        return true;
    constexpr int margin = 30;
    if (x < left - margin || x > right + margin || y < top - margin || y > bottom + margin)
        return true;

    if (ProtectedSymbol) {
        const int radius = static_cast<int>(std::sqrt(double(SymbolWidth) * SymbolWidth
                                                      + double(SymbolHeight) * SymbolHeight) / 2.0) + 2;
        SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 1, Qt::black));
        SelectedBrush brush(dc, Brush::Solid(Qt::black));
        const QColor oldBackground = dc.SetBkColor(Qt::black);
        dc.Ellipse(x - radius, y - radius, x + radius, y + radius);
        dc.SetBkColor(oldBackground);
    }

    std::vector<QPoint> points(outline.size());
    for (size_t i = 0; i < outline.size(); ++i)
        points[i] = QPoint(ZoomedPixel(outline[i].x(), SymbolZoom), ZoomedPixel(outline[i].y(), SymbolZoom));
    // an angle that is not a number (a heading not yet known upstream) leaves
    // the outline as it stands
    if (OrientedSymbol && std::isfinite(angle)) {
        // the outline's bow is up (90); turn it onto the screen angle
        double turn = std::trunc(angle - 90.0);
        if (turn < 0.0)
            turn += 360.0;
        Utilities().RotatePoints(points.data(), static_cast<int>(points.size()), turn);
    }
    for (QPoint& p : points)
        p = QPoint(x + p.x(), y - p.y()); // outline y is upward

    const int count = static_cast<int>(points.size());
    if (Fill) {
        SelectedBrush brush(dc, Brush::Solid(NightColour(ColourRed, ColourGreen, ColourBlue)));
        dc.Polygon(points.data(), count);
    } else {
        SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 2, PlainColour(ColourRed, ColourGreen, ColourBlue)));
        dc.Polyline(points.data(), count);
    }
    return true;
}

bool GeoObject::DrawVectorLine(DeviceContext& dc, int x, int y, double angle, int lengthPixels)
{
    const std::optional<QLine> line = CourseVectorLine(x, y, angle, lengthPixels);
    if (!line)
        return true;
    SelectedPen pen(dc, CourseVectorPen());
    dc.MoveTo(line->x1(), line->y1());
    dc.LineTo(line->x2(), line->y2());
    return true;
}

void GeoObject::DrawMarkerSquare(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom)
{
    if (x < left || x > right || y < top || y > bottom)
        return;
    const QPoint square[5] = {{x - 1, y - 1}, {x + 1, y - 1}, {x + 1, y + 1}, {x - 1, y + 1}, {x - 1, y - 1}};
    SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 1, QColor(255, 0, 0)));
    dc.Polyline(square, 5);
}

bool GeoObject::IsPolylineOutside(const QPoint* points, int count, int left, int top, int right, int bottom,
                                  bool closed) const
{
    if (!points || count <= 0)
        return false;
    const Utilities u;
    auto visible = [&](const QPoint& a, const QPoint& b) {
        double x1 = a.x(), y1 = a.y(), x2 = b.x(), y2 = b.y();
        return u.ClipLine(x1, y1, x2, y2, left, top, right, bottom);
    };
    for (int i = 0; i + 1 < count; ++i)
        if (visible(points[i], points[i + 1]))
            return false;
    if (!closed)
        return true;
    if (visible(points[count - 1], points[0]))
        return false;
    // an outline around the whole view shows no edge but covers it
    return !u.PointInPolygonInt(points, count, 0, 0);
}

bool GeoObject::DrawShape(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right,
                          int bottom)
{
    if (!points || count <= 0 || IsPolylineOutside(points, count, left, top, right, bottom, true))
        return true;
    SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 2, QColor(127, 0, 127)));
    if (Fill)
        dc.Polygon(points, count);
    else
        DrawClosedPolyline(dc, points, count);
    return true;
}

bool GeoObject::DrawPolygon(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right,
                            int bottom, bool fill, const QColor& colour)
{
    if (!points || count <= 0 || IsPolylineOutside(points, count, left, top, right, bottom, true))
        return true;
    SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 1, Qt::black));
    if (fill) {
        SelectedBrush brush(dc, Brush::Solid(colour));
        dc.Polygon(points, count);
    } else {
        DrawClosedPolyline(dc, points, count);
    }
    return true;
}
