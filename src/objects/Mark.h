#pragma once
// PMark: a bearing read to a named landmark; the chart shows the line of
// position from the landmark along the reciprocal of the bearing. Marks have
// no file and no properties dialog.
#include "geo/Geoobject.h"

class PMark : public GeoObject
{
public:
    PMark(const QString& name, double latitude, double longitude, double bearing, double time);

    double GetBearing() const { return bearing_; }
    // Kept within 0..360; a value that is not finite is refused (false).
    bool SetBearing(double degrees);

    // The line of position from the landmark's screen point, turned with the
    // chart; drawn to the far side of the clip rectangle however far off the
    // landmark lies.
    bool DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int rangePixels,
                    double rotation) override;

private:
    double bearing_ = 0.0;
};

// A bearing reduced into 0 <= value < 360 by fmod; false when not finite.
bool NormalBearing(double degrees, double& normal);

// The screen angle (degrees counter-clockwise from east, 0..360) of the line
// of position: the reciprocal of the bearing, turned by the chart rotation.
// False when either is not finite.
bool LinePositionAngle(double bearing, double rotation, double& angle);
