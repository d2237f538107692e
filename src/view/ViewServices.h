#pragma once
// What the chart view asks of its neighbours that are not charts: the own
// vessel, the zone list, the per-chart work areas and the
// alarm ring. The program wires the real units in; tests give small fakes.
class DeviceContext;
class GeoCanvas;
class TileCache;
class ViewAtlas;
class ViewChartFactory;

// The own ship as the paint reads it.
class ViewVessel {
public:
    virtual ~ViewVessel() = default;
    // False while the ship has no position.
    virtual bool GetPosition(double& latitude, double& longitude) const = 0;
    virtual double GetSpeed() const = 0;  // knots over ground
    virtual double GetCourse() const = 0; // degrees true over ground
};

// The zones the view walks.
class ViewObjectLayer {
public:
    virtual ~ViewObjectLayer() = default;
    // Index of the first zone, other than skip, whose alarm test with the inside
    // flag holds at the position; -1 when none.
    virtual int ZoneAt(double latitude, double longitude, int skip) const = 0;
};

// The per-chart work areas (loaded when a chart comes on screen).
class ViewWorkAreas {
public:
    virtual ~ViewWorkAreas() = default;
    virtual void SyncChartWorkAreas(GeoCanvas& view) = 0;
    // Frees every entry of the program-wide list.
    virtual void FreeChartWorkAreas() = 0;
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
// modes; no object layer: no zone lookups).
struct ViewServices {
    ViewChartFactory* Charts = nullptr;
    ViewAtlas* Atlas = nullptr;
    ViewVessel* Vessel = nullptr;
    ViewObjectLayer* Objects = nullptr;
    ViewWorkAreas* WorkAreas = nullptr;
    TileCache* Tiles = nullptr;
    ViewAlarmRing* Alarms = nullptr;
};
