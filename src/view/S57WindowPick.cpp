/*
 * Finds the vector features near a window point by turning the pick square into a geographic box
 * and handing it, with the window's cells and its projection, to S57PickFeatures.
 */
#include "view/S57WindowPick.h"

#include <algorithm>
#include <cmath>

#include "vector/S57kernel.h"
#include "vector/VectorKernel.h"
#include "view/Geocanvas.h"

std::vector<std::shared_ptr<const S57Cell>> S57WindowCells(const GeoCanvas& view)
{
    std::vector<std::shared_ptr<const S57Cell>> cells;
    if (!S57KernelActive)
        return cells;
    for (const QuiltSlot& slot : view.QuiltSlots()) {
        if (!slot.Chart || slot.Chart->GetKind() != KindVectorCell)
            continue;
        std::shared_ptr<const S57Cell> cell = S57Kernel.Cell(slot.Chart->GetFilePath().toStdString());
        // A cell shown in several slots is listed once, at its first place; one the kernel does
        // not give is skipped.
        if (cell && std::find(cells.begin(), cells.end(), cell) == cells.end())
            cells.push_back(std::move(cell));
    }
    return cells;
}

std::vector<S57PickedFeature> S57PickInWindow(const GeoCanvas& view, int x, int y, double radius)
{
    const ViewRect& rect = view.ClientRect();
    // Starts inside out so that the first corner sets all four bounds.
    double south = INFINITY, west = INFINITY, north = -INFINITY, east = -INFINITY;
    // All four corners count, since in a turned view the extremes may lie at any of them. One
    // corner without a position ends the pick empty.
    for (const double dx : {-radius, radius})
        for (const double dy : {-radius, radius}) {
            double lat = 0, lon = 0;
            if (!view.ScreenToGeo(x + dx, y + dy, lat, lon, rect))
                return {};
            south = std::min(south, lat);
            north = std::max(north, lat);
            west = std::min(west, lon);
            east = std::max(east, lon);
        }
    const S57ScreenMap toScreen = [&view, &rect](double lat, double lon, QPointF& at) {
        ViewPoint p;
        if (!view.GeoToScreen(lat, lon, p, rect))
            return false;
        at = QPointF(p.X, p.Y);
        return true;
    };
    return S57PickFeatures(S57WindowCells(view), toScreen, south, west, north, east, x, y, radius);
}
