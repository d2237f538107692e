#pragma once
// RadarPlot: the course-up picture of the targets around the own ship. The
// plot is a square with the own ship at its centre and one range ring at its
// edge, one scale both ways, so bearings and ranges read true. Targets are
// circles sized by their length with a short vector along their course
// relative to the own course. Picks hold the target's handle, so a pick names
// the same target while the list changes, and none once it is gone.
#include "geo/Geopoint.h"
#include "traffic/TargetHandle.h"

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QString>

class GeoCanvas;
class Target;

// The own ship as the plot reads it.
struct PlotOwnShip {
    bool Valid = false;
    GeoPoint Position;
    double Course = 0.0;
    double Speed = 0.0;
};
// From the chart view; not valid without a view or an own position.
PlotOwnShip PlotOwnShipOf(const GeoCanvas* view);

class RadarPlot
{
public:
    // Radius of the plot in tenths of a nautical mile.
    double RangeTenths = 10.0;

    // Halves the range down to 0.0625 M; false when already there.
    bool ZoomIn();
    // Doubles the range up to 512 M; false when already there.
    bool ZoomOut();
    // "1 M", "512 M", "0.5 M", "0.25 M", "0.125 M", "0.0625 M".
    QString RangeText() const;

    // The square plot in a client area of width x height with `reserved`
    // pixels kept at the bottom (status line and buttons): as large as fits,
    // centred across, at the top.
    static QRect PlotRect(int width, int height, int reserved);
    // Circle radius in pixels from the length in metres: 3 to 10.
    static int TargetRadius(double lengthMetres);
    // Vector length in pixels: 0 when stopped, else 1 to 15.
    static int VectorLength(int radius, double knots);

    // Centre of a target in a square image of side `side`.
    QPointF TargetCentre(const PlotOwnShip& own, GeoPoint target, int side) const;

    // Draws the plot into `image` (square; its side is the plot's).
    void Paint(QImage& image, const PlotOwnShip& own, TargetHandle selected) const;
    // The nearest target whose centre lies within 15 pixels of the point;
    // none when no target is that close (the earlier in the list on a tie).
    TargetHandle Pick(const PlotOwnShip& own, int side, QPointF at) const;
    // "name  distance  bearing  speed kts   PMA = d  TPMA = t"; empty when the
    // target is gone or the own ship has no position.
    QString StatusText(const PlotOwnShip& own, TargetHandle selected) const;

    static constexpr double PickPixels = 15.0;
};
