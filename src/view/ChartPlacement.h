#pragma once
// Where a chart's pixels fall on the chart layer: one mapping per chart and
// view, taken from the chart's whole outline, so that a pixel of the layer
// shows the same blend of chart pixels whatever area a render draws.
#include <QImage>
#include <QRect>
#include <QRegion>

struct ChartPlacement {
    // layer = Offset + Scale * chart, chart and layer pixels counted from
    // their corners (pixel k spans k .. k + 1)
    double OffsetX = 0, OffsetY = 0;
    double ScaleX = 1, ScaleY = 1;
    // the chart's decimation at this scale
    int Decimation = 1;
};

// The decimated chart pixels that the layer pixels of target blend: those
// beside the target's edges too, limited to the chart's decimated extent.
QRect PlacedWindow(const ChartPlacement& placement, const QRect& target, const QSize& decimatedExtent);

// The target's pixels of the layer, each a bilinear blend of the decimated
// chart pixels of source (its first pixel the decimated pixel origin) found
// from the pixel's own position, never stepped from its neighbour's.
QImage PlacedStretch(const QImage& source, const QPoint& origin, const ChartPlacement& placement,
                     const QRect& target);

// The same pixels written straight into an RGB32 or ARGB32 image, those of
// area alone (a clip), the image's first pixel lying at intoOrigin of the
// layer. False, with nothing written, for another format or a target beyond
// the image.
bool PlacedStretchInto(const QImage& source, const QPoint& origin, const ChartPlacement& placement,
                       const QRect& target, QImage& into, const QRegion& area, const QPoint& intoOrigin);
