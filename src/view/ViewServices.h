#pragma once
// What the chart view asks of its neighbours that are not charts: the own
// vessel, the per-chart work areas and the chart dialogs. The program wires
// the real units in; tests give small fakes.
#include "traffic/ViewVessel.h"

class DeviceContext;
class GeoCanvas;
class TileCache;
class ViewAtlas;
class ViewChart;
class ViewChartFactory;
class ChartWorkAreas;

// The chart dialogs that editing at a point without an object opens, shown
// modally and freed before the call returns.
class ViewChartDialogs {
public:
    virtual ~ViewChartDialogs() = default;
    // The vector cell's settings at the mouse point and its position.
    virtual void ShowVectorCellDialog(GeoCanvas& view, int x, int y, double latitude, double longitude,
                                      ViewChart& cell) = 0;
    // The properties of a raster chart.
    virtual void ShowChartProperties(ViewChart& chart) = 0;
};

// Everything a view is wired to. Null members are absent services: the view
// then does without (no catalogue: no automatic chart; no vessel: no motion
// modes; no chart dialogs: nothing to edit at a bare point).
struct ViewServices {
    ViewChartFactory* Charts = nullptr;
    ViewAtlas* Atlas = nullptr;
    ViewVessel* Vessel = nullptr;
    ChartWorkAreas* WorkAreas = nullptr; // the per-chart work areas (view/ChartWorkAreas.h)
    TileCache* Tiles = nullptr;
    ViewChartDialogs* ChartDialogs = nullptr;
};
