#pragma once
// What the chart view asks of its neighbours that are not charts: the own
// vessel, the object layer, the zone list, the per-chart work areas and the
// alarm ring. The program wires the real units in; tests give small fakes.
class DeviceContext;
class GeoCanvas;
class TileCache;
class ViewAtlas;
class ViewChartFactory;
class ChartWorkAreas;

// The own ship as the paint reads it.
class ViewVessel {
public:
    virtual ~ViewVessel() = default;
    // False while the ship has no position.
    virtual bool GetPosition(double& latitude, double& longitude) const = 0;
    virtual double GetSpeed() const = 0;  // knots over ground
    virtual double GetCourse() const = 0; // degrees true over ground
};

// The objects drawn over the chart layer and the zones the view walks.
class ViewObjectLayer {
public:
    virtual ~ViewObjectLayer() = default;
    // Draws the object layer of the view onto dc; objects convert their
    // positions with the view's datum shift on.
    virtual void DrawObjects(GeoCanvas& view, DeviceContext& dc, int clientRight, int clientBottom,
                             int objectRight, int objectBottom, bool print) = 0;
    // Forgets every zone's cached screen points (the view's pixel space changed).
    virtual void DropZoneScreenCaches() = 0;
    // Index of the first zone, other than skip, whose alarm test with the inside
    // flag holds at the position; -1 when none.
    virtual int ZoneAt(double latitude, double longitude, int skip) const = 0;
};

// The program-wide ring of recently raised alarm texts of the alarm monitor.
class ViewAlarmRing {
public:
    virtual ~ViewAlarmRing() = default;
    // Empties the time of every entry, so no alarm counts as recently raised.
    virtual void ClearTimes() = 0;
};

// Everything a view is wired to. Null members are absent services: the view
// then does without (no catalogue: no automatic chart; no vessel: no motion
// modes; no object layer: no objects).
struct ViewServices {
    ViewChartFactory* Charts = nullptr;
    ViewAtlas* Atlas = nullptr;
    ViewVessel* Vessel = nullptr;
    ViewObjectLayer* Objects = nullptr;
    ChartWorkAreas* WorkAreas = nullptr; // the per-chart work areas (view/ChartWorkAreas.h)
    TileCache* Tiles = nullptr;
    ViewAlarmRing* Alarms = nullptr;
};
