#pragma once
// A drawing surface that notes every primitive drawn on it (with the pen,
// brush and mix mode in force) and paints it as well, so that a test can check
// the exact geometry a drawing routine produces and look at the picture.
#include <QString>
#include <vector>

#include "platform/DeviceContext.h"

struct DrawCall {
    enum Kind { Line, Polyline, Polygon, Rectangle, Ellipse, FillRect, FillRegion, Pixel, Text, Blit, AlphaBlend };
    Kind kind;
    std::vector<QPoint> points; // vertices; a line's two ends; a box's corners (left-top, right-bottom exclusive)
    Pen pen;
    Brush brush;
    MixMode mix;
    QString text;
};

class RecordingDeviceContext : public DeviceContext {
public:
    using DeviceContext::DeviceContext;

    const std::vector<DrawCall>& Calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    void LineTo(int x, int y) override;
    void Polyline(const QPoint* points, int count) override;
    void Polygon(const QPoint* points, int count) override;
    void Rectangle(int left, int top, int right, int bottom) override;
    void Ellipse(int left, int top, int right, int bottom) override;
    void FillRect(int left, int top, int right, int bottom, const Brush& brush) override;
    void FillRegion(const Region& region, const Brush& brush) override;
    void SetPixel(int x, int y, const QColor& colour) override;
    void TextOut(int x, int y, const QString& text) override;
    void Lines(const std::vector<QLine>& lines) override;
    void Polygons(const std::vector<QPoint>& points, int corners) override;
    void TextsOut(const std::vector<PlacedText>& texts) override;
    void BitBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy, BlitOp op) override;
    void StretchBlt(int x, int y, int width, int height, const QImage& source, int sx, int sy, int sourceWidth,
                    int sourceHeight, BlitOp op) override;
    void AlphaBlend(int x, int y, int width, int height, const QImage& source, int sx, int sy, int sourceWidth,
                    int sourceHeight, int constantAlpha, bool perPixelAlpha) override;

private:
    void Note(DrawCall::Kind kind, std::vector<QPoint> points, const Brush& brush, const QString& text = QString());

    std::vector<DrawCall> calls_;
};
