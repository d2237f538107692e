/*
 * Holds a bearing mark and draws its line of position. Bearings pass through NormalBearing before
 * they are stored, and DrawSymbol gets its screen angle from LinePositionAngle, which uses the
 * same reduction.
 */
#include "objects/Mark.h"

#include "geo/Utilities.h"
#include "platform/DeviceContext.h"

#include <cmath>

bool NormalBearing(double degrees, double& normal)
{
    if (!std::isfinite(degrees))
        return false;
    double v = std::fmod(degrees, 360.0);
    if (v < 0)
        v += 360.0;
    // A tiny negative remainder plus 360 can round to exactly 360, which would break the upper
    // bound.
    if (v >= 360.0)
        v = 0.0;
    normal = v;
    return true;
}

// Bearing 90 without rotation gives 450 - 90 + 180 = 540, reduced to 180: the line runs west from
// the landmark.
bool LinePositionAngle(double bearing, double rotation, double& angle)
{
    // fmod, not repeated turns: a reading of 1e20 must not hang a paint
    return NormalBearing(450.0 - (bearing + rotation) + 180.0, angle) && std::isfinite(bearing)
           && std::isfinite(rotation);
}

PMark::PMark(const QString& name, double latitude, double longitude, double bearing, double time)
{
    Points.AddPoint(latitude, longitude);
    Name = name;
    // A bearing that is not finite is refused and leaves the mark at 0.
    SetBearing(bearing);
    SetTime(time);
}

bool PMark::SetBearing(double degrees)
{
    double normal = 0.0;
    if (!NormalBearing(degrees, normal))
        return false;
    bearing_ = normal;
    return true;
}

bool PMark::DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int, double rotation)
{
    double theta = 0.0;
    if (!LinePositionAngle(bearing_, rotation, theta))
        return true;
    // long enough to leave the clip rectangle from any start point
    const double reach = std::hypot(std::max(std::abs(x - left), std::abs(x - right)),
                                    std::max(std::abs(y - top), std::abs(y - bottom)))
                         + 2.0;
    const double a = theta * M_PI / 180.0;
    double x1 = x, y1 = y;
    double x2 = x + reach * std::cos(a);
    // Screen y grows downwards while the angle turns counter-clockwise, hence the minus.
    double y2 = y - reach * std::sin(a);
    if (!Utilities().ClipLine(x1, y1, x2, y2, left, top, right, bottom))
        return true;
    SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 1, QColor(255, 0, 255)));
    dc.MoveTo(static_cast<int>(std::trunc(x1)), static_cast<int>(std::trunc(y1)));
    dc.LineTo(static_cast<int>(std::trunc(x2)), static_cast<int>(std::trunc(y2)));
    return true;
}
