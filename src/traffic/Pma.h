#pragma once
// PMA: the mark of the closest point of approach, with the alarm circle the
// approach panel sets around it. The chart view draws it after every other
// object and asks it whether the own ship came inside the circle.
#include "geo/Geoobject.h"

class PMA : public GeoObject
{
public:
    PMA();

    void SetRadius(double nm) { alarmRadius = nm; }
    // Whether the chart windows show the marker (hidden at start).
    void SetShown(bool on) { shown = on; }
    bool IsShown() const { return shown; }
    double Radius() const { return alarmRadius; }

    int GetPointCount() const override;
    bool DrawSymbol(DeviceContext& dc, int x, int y, int left, int top, int right, int bottom, int rangePixels,
                    double rotation) override;
    // Strictly closer than the alarm radius (rhumb line); radius 0 holds nothing.
    bool ContainsPosition(double latitude, double longitude) const override;
    double GetRangeNm() const override { return alarmRadius; }
    bool IsRangeShown() const override { return alarmRadius > 0.0; }

private:
    double alarmRadius = 0.0;
    bool shown = false;
};

// The mark of the closest point of approach that the approach panel moves.
extern PMA CpaMarker;
