#pragma once
// GridMap: a blank chart in the spherical Mercator projection over a rectangle
// of positions, with no file and no image; an exact transform between
// positions and pixels. The chart view's base pixel space (the world grid when
// no chart is open) and the inner transform of a vector cell.
#include <limits>
#include <optional>

#include "charts/Map.h"
#include "geo/Sailings.h"

// The pixels of a Mercator grid from a longitude and a Mercator ordinate: a
// position's ordinate outlives a change of the grid's size, so that callers
// converting many positions at every zoom work it out once.
struct MercatorPixels {
    double Lon0 = 0;
    double PixelsPerRadian = 0;
    double HalfHeight = 0;
    double MidOrdinate = 0;

    // inline: a zone's thousands of vertices go through it at every zoom
    void ToPixel(double longitude, double ordinate, double& x, double& y) const
    {
        x = (longitude - Lon0) * Pi / 180 * PixelsPerRadian;
        y = HalfHeight - (ordinate - MidOrdinate) * PixelsPerRadian;
    }
};

class GridMap : public CalibratedMap {
public:
    // Grid of pixelsPerRadian over the region (its points 0 and 2 are the
    // top-left and bottom-right corners).
    GridMap(const GeoRegion& region, double pixelsPerRadian);
    // Grid of width x height pixels over the region.
    GridMap(const GeoRegion& region, int projection, double width, double height);

    // New pixel size over the same outline; false beyond 9e9 pixels or without
    // the outline's corners.
    bool SetImageSize(double width, double height);

    bool GeoToPixel(double latitude, double longitude, double& x, double& y) override;
    // The grid's present pixel space; none without the outline's corners.
    std::optional<MercatorPixels> Pixels();
    bool PixelToGeo(double x, double y, double& latitude, double& longitude) override;
    DibBlock GetThumbnail(int maxWidth, int maxHeight) override;

    // Larger than this in either direction a grid gets no size.
    static constexpr double MaxPixels = 9e9;

private:
    void SetGridTexts();
    // Scale of a grid whose width spans the given nautical miles at 254 pixels
    // per inch.
    static double ScaleFor(double spanNm, double width);
    // The Mercator ordinate halfway between the outline's corner latitudes,
    // remembered for the corners it was worked out for.
    double MidOrdinate(double lat0, double lat2);
    double MidLat0_ = std::numeric_limits<double>::quiet_NaN();
    double MidLat2_ = std::numeric_limits<double>::quiet_NaN();
    double Mid_ = 0;
};
