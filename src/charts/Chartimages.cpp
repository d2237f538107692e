/*
 * Works out which window of a chart's image covers a geographic rectangle and how far it must be
 * decimated to fit a target, then has the chart decode it. The area path runs from AreaWindow,
 * which gives the window and its two ratios, through one of the decimation rules and, for tiled
 * charts, EvenTileDecimation, to GetImage. The thumbnail path takes the whole image and searches
 * for its own decimation.
 */
#include "charts/Chartimages.h"

#include <climits>
#include <cmath>

namespace {

int FlooredAtLeastOne(double v)
{
    // The negated test also sends NaN to 1, and the cap avoids converting a double that an int
    // cannot hold.
    const double f = std::floor(v);
    if (!(f >= 1))
        return 1;
    return f >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(f);
}

} // namespace

bool AreaWindow(CalibratedMap& map, double west, double north, double east, double south,
                int left, int top, int right, int bottom, int& x0, int& y0, int& width,
                int& height, double& rx, double& ry)
{
    double x1, y1, x2, y2;
    if (!map.GeoToPixel(north, west, x1, y1) || !map.GeoToPixel(south, east, x2, y2))
        return false;
    x0 = TruncatedInt(x1);
    y0 = TruncatedInt(y1);
    const int spanX = TruncatedInt(std::fabs(x2 - x1)), spanY = TruncatedInt(std::fabs(y2 - y1));
    // A span of INT_MAX is refused because the + 1 below would overflow; that 1 counts both end
    // pixels, so columns 10 to 110 make a width of 101.
    if (spanX < 1 || spanY < 1 || spanX == INT_MAX || spanY == INT_MAX)
        return false;
    width = spanX + 1;
    height = spanY + 1;
    // Subtracted in 64 bits, so that extreme int edges cannot overflow.
    const long long targetW = static_cast<long long>(right) - left;
    const long long targetH = static_cast<long long>(bottom) - top;
    if (targetW <= 0 || targetH <= 0)
        return false;
    rx = static_cast<double>(width) / static_cast<double>(targetW);
    ry = static_cast<double>(height) / static_cast<double>(targetH);
    return true;
}

int WindowDecimation(double rx, double ry)
{
    // Ratios 2.25 and 4.75 round to 2 and 5 and give 2, where AreaDecimation takes their mean,
    // 3.5, and gives 3.
    return std::min(FlooredAtLeastOne(rx + 0.5), FlooredAtLeastOne(ry + 0.5));
}

int AreaDecimation(double rx, double ry)
{
    return FlooredAtLeastOne((rx + ry) / 2);
}

int EvenTileDecimation(int d)
{
    // For d = 3, 640 / 3 is 213, which is odd, so d falls to 2, where 320 is even.
    while (d > 1 && (640 / d) % 2 != 0)
        --d;
    return d;
}

int ThumbnailDecimation(int width, int height, int maxWidth, int maxHeight)
{
    if (maxWidth <= 0 || maxHeight <= 0 || width <= 0 || height <= 0)
        return 0;
    int n = maxWidth;
    int d = (width + n - 1) / n;
    // Narrowing the target width raises d until the height fits too. A 1000 x 2000 image with
    // limits of 100 x 100 starts at d = 10, 200 rows high, and stops at n = 52 with d = 20, which
    // gives 50 x 100.
    while (height / d > maxHeight && n - 1 > 0) {
        --n;
        d = (width + n - 1) / n;
    }
    // A very flat image can have fewer rows than d: 1000 x 5 at a limit of 100 wide needs d = 10
    // and gets no thumbnail.
    if (width < d || height < d)
        return 0;
    return d;
}

bool WindowForArea(CalibratedMap& map, AreaUse use, bool tiled, double west, double north,
                   double east, double south, int left, int top, int right, int bottom, int& x0,
                   int& y0, int& width, int& height, int& decimation)
{
    double rx, ry;
    if (!AreaWindow(map, west, north, east, south, left, top, right, bottom, x0, y0, width, height,
                    rx, ry))
        return false;
    decimation = use == AreaUse::Drawing ? WindowDecimation(rx, ry) : AreaDecimation(rx, ry);
    if (tiled)
        decimation = EvenTileDecimation(decimation);
    return width >= decimation && height >= decimation;
}

DibBlock ImageForArea(CalibratedMap& map, bool tiled, double west, double north, double east,
                      double south, int left, int top, int right, int bottom)
{
    int x0, y0, width, height, d;
    if (!WindowForArea(map, AreaUse::Image, tiled, west, north, east, south, left, top, right,
                       bottom, x0, y0, width, height, d))
        return {};
    return map.GetImage(x0, y0, width, height, d);
}

DibBlock ThumbnailImage(CalibratedMap& map, int maxWidth, int maxHeight)
{
    const int w = TruncatedInt(map.ImageWidth), h = TruncatedInt(map.ImageHeight);
    const int d = ThumbnailDecimation(w, h, maxWidth, maxHeight);
    if (d < 1)
        return {};
    return map.GetImage(0, 0, w, h, d);
}
