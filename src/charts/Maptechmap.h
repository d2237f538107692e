#pragma once
// MaptechMap: an opened tiled chart. Its 256-byte header file (in the folder
// CHARTHDR of a chart root) gives the tile grid and four calibration corners;
// its image is a grid of 640 x 480 PCX tiles in the folder named after the
// chart id. The chart's path is the tiles' base path (root/ID/ID).
#include "charts/Map.h"
#include "charts/Maptechreader.h"

struct MaptechHeader;

// What a chart record takes from a Maptech header: title, id, scale, skew 0,
// edition, revision 1, image size, datum, the longitude offset of a chart
// across the 180th meridian and the outline rectangle (closed). False when the
// outline cannot be stored (it is left empty).
bool FillFromMaptechHeader(Map& map, const MaptechHeader& header);

class MaptechMap : public CalibratedMap {
public:
    MaptechMap() = default;

    // Reads the header and fits the calibration to its four corners; false
    // when the header cannot be read whole, its corners cannot calibrate (top
    // equal to bottom, left to right, or an image under 2 x 2), the outline
    // cannot be stored or the path holds fewer than two separators.
    bool Load(const char* path) override;
    bool GeoToPixel(double latitude, double longitude, double& x, double& y) override;
    bool PixelToGeo(double x, double y, double& latitude, double& longitude) override;

    DibBlock GetImageForArea(double west, double north, double east, double south, int left,
                             int top, int right, int bottom) override;
    DibBlock GetImage(int x0, int y0, int width, int height, int decimation) override;
    bool GetWindowForArea(double west, double north, double east, double south, int left,
                          int top, int right, int bottom, int& x0, int& y0, int& width,
                          int& height, int& decimation) override;
    const Palette* GetPalette() override;
    DibBlock GetThumbnail(int maxWidth, int maxHeight) override;

    // M = a0 + a1 x + a2 y, L = b0 + b1 x + b2 y.
    double PixelToPositionFit[6] = {};
    // x = c0 + c1 M + c2 L, y = d0 + d1 M + d2 L.
    double PositionToPixelFit[6] = {};
    MaptechImageReader ImageReader;
};
