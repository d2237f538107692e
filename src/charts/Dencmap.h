#pragma once
// A vector chart cell as a chart object (kind 3). Its pixel space is an inner
// Mercator grid over the cell's bounds; drawing is the kernel's.
#include <memory>

#include "charts/Map.h"
#include "vector/S57kernel.h"

class DENCMap : public CalibratedMap {
public:
    DENCMap() = default;
    ~DENCMap() override = default;

    bool GeoToPixel(double latitude, double longitude, double& x, double& y) override;
    bool PixelToGeo(double x, double y, double& latitude, double& longitude) override;
    // The cell of that path in the kernel's catalogue; false without a kernel.
    bool Load(const char* path) override;
    bool LoadFromCellEntry(const S57CellEntry& entry);

    // South latitude, west longitude, north latitude, east longitude.
    double Bounds[4] = {};
    const S57CellEntry* CellEntry = nullptr;
    // The grid that gives the cell its pixel space; conversions forward to it.
    std::unique_ptr<CalibratedMap> Grid;
};
