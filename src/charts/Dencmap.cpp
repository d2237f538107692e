/*
 * Makes a chart object of a vector cell by copying its catalogue entry into the chart's fields and
 * building an inner grid over its bounds. Position and pixel conversions go to that grid, so they
 * fail until a load has built it. Load finds the entry by path and leaves the rest to
 * LoadFromCellEntry.
 */
#include "charts/Dencmap.h"

#include <cmath>

#include "charts/Gridmap.h"
#include "geo/Sailings.h"
#include "geo/Utilities.h"

bool DENCMap::GeoToPixel(double latitude, double longitude, double& x, double& y)
{
    return Grid && Grid->GeoToPixel(latitude, longitude, x, y);
}

bool DENCMap::PixelToGeo(double x, double y, double& latitude, double& longitude)
{
    return Grid && Grid->PixelToGeo(x, y, latitude, longitude);
}

bool DENCMap::Load(const char* path)
{
    if (!S57KernelActive || !path)
        return false;
    const S57CellEntry* entry = S57FindCell(path);
    return entry && LoadFromCellEntry(*entry);
}

bool DENCMap::LoadFromCellEntry(const S57CellEntry& entry)
{
    // Kept by address, so the entry must outlive the uses of CellEntry.
    CellEntry = &entry;
    Path = entry.Path.c_str();
    Bounds[0] = entry.South;
    Bounds[1] = entry.West;
    Bounds[2] = entry.North;
    Bounds[3] = entry.East;
    Title = entry.Title.c_str();
    ChartId = entry.Name.c_str();
    EditionDate = entry.Edition.c_str();
    Scale = entry.Scale;
    Kind = KindVectorCell;
    Datum = DatumWgs84;
    Projection = ProjectionMercator;
    SkewAngle = 0;
    LongitudeOffset = 0;
    // Dropped before the checks, so that a failed load cannot go on converting with the previous
    // cell's grid.
    Grid.reset();
    if (entry.North == entry.South || entry.East == entry.West)
        return false;
    if (!SetRectangleRegion(Outline, entry.North, entry.West, entry.South, entry.East))
        return false;
    const Utilities u;
    // Both sizes use 300000 pixels per radian; one degree of longitude is about 5236 pixels.
    ImageWidth = std::fabs(entry.East - entry.West) * Pi / 180 * 300000;
    ImageHeight = std::fabs(u.MercatorOrdinate(entry.North) - u.MercatorOrdinate(entry.South)) * 300000;
    Grid = std::make_unique<GridMap>(Outline, ProjectionMercator, ImageWidth, ImageHeight);
    return ComputePixelsPerRadian(PixelsPerRadian);
}
