#pragma once
// What the image operations of every chart kind share: the window of image
// pixels that covers a geographic rectangle and the decimation that fits it
// into a screen rectangle, the thumbnail decimation, and the export of a
// BSB/KAP chart to a BMP file.
#include "charts/Map.h"

// Window (x0, y0, width, height) of the rectangle (north-west and south-east
// corners converted by the chart) and the ratios of its size to the target
// rectangle's. False when a corner cannot be converted, the window has no
// extent, or the target rectangle is empty.
bool AreaWindow(CalibratedMap& map, double west, double north, double east, double south,
                int left, int top, int right, int bottom, int& x0, int& y0, int& width,
                int& height, double& rx, double& ry);
// Decimation of a window for drawing (GetWindowForArea): the smaller of the two
// rounded ratios, at least 1.
int WindowDecimation(double rx, double ry);
// Decimation of an image cut for an area (GetImageForArea): the mean of the
// ratios, floored, at least 1.
int AreaDecimation(double rx, double ry);
// Tiles of 640 pixels must split into whole pixel pairs: lowered while 640 / d
// is odd.
int EvenTileDecimation(int d);
// The window of a geographic rectangle and its decimation, for drawing
// (GetWindowForArea: the smaller rounded ratio) or for the image cut
// (GetImageForArea: the mean ratio floored), kept even per tile for tiled
// charts; true when the window holds at least one sample.
enum class AreaUse { Drawing, Image };
bool WindowForArea(CalibratedMap& map, AreaUse use, bool tiled, double west, double north,
                   double east, double south, int left, int top, int right, int bottom, int& x0,
                   int& y0, int& width, int& height, int& decimation);
// Decimation of a thumbnail of at most maxWidth x maxHeight of a width x
// height image; 0 when none fits (or the limits are not positive).
int ThumbnailDecimation(int width, int height, int maxWidth, int maxHeight);
// The image cut of a geographic rectangle (the window and decimation of
// WindowForArea for AreaUse::Image) and the whole image at the thumbnail
// decimation, both decoded through the chart's GetImage; empty when the window
// holds no sample or no thumbnail fits.
DibBlock ImageForArea(CalibratedMap& map, bool tiled, double west, double north, double east,
                      double south, int left, int top, int right, int bottom);
DibBlock ThumbnailImage(CalibratedMap& map, int maxWidth, int maxHeight);

// Progress event ids of the bitmap export.
enum : int {
    BitmapExportStart = 41000, // data: pointer to the image height (int)
    BitmapExportRow = 41001,
    BitmapExportEnd = 41002,
};

