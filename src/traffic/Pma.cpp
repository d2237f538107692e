/*
 * Draws the marker as a small red cross in a circle with a label and a hatched alarm circle, and
 * tests whether a position lies inside that circle. The radius in miles serves the test, while the
 * drawing takes its radius in pixels from the caller.
 */
#include "traffic/Pma.h"

#include "platform/DeviceContext.h"
#include "platform/ViewFont.h"

PMA::PMA()
{
    Points.AddPoint(0.0, 0.0);
}

int PMA::GetPointCount() const
{
    return 1;
}

bool PMA::ContainsPosition(double latitude, double longitude) const
{
    GeoPoint here;
    // Without a position of its own the marker contains nothing.
    if (!GetPosition(here))
        return false;
    return GeoPoint(latitude, longitude).RhumbDistance(here) < alarmRadius;
}

bool PMA::DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int rangePixels,
                     double)
{
    if (x < left - 30 || x > right + 30 || y < top - 30 || y > bottom + 30)
        return true;
    {
        // The inner blocks end the pen, brush and font selections before the next drawing step.
        SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 1, QColor(255, 0, 0)));
        SelectedBrush brush(dc, Brush::Hollow());
        dc.Ellipse(x - 5, y - 5, x + 5, y + 5);
        dc.MoveTo(x - 2, y);
        dc.LineTo(x + 2, y);
        dc.MoveTo(x, y - 2);
        dc.LineTo(x, y + 2);
    }
    {
        SelectedFont font(dc, ViewFont(12, 0, 800));
        const QString label = QStringLiteral("PMA");
        DrawOpaqueLabel(dc, x - dc.TextExtent(label).width() / 2, y + 7, label, QColor(255, 255, 255));
    }
    if (rangePixels <= 0)
        return false;
    DrawHatchedCircle(dc, x, y, rangePixels);
    return true;
}

PMA CpaMarker;
