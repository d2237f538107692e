#pragma once
// The decoder of tiled (Maptech) charts: assembles a window of the chart's
// image from its 640 x 480 PCX tiles, named "<base>.<column letter><row
// number>" (.A01, .B01, ... for the first row).
#include "charts/Imagereader.h"

class MaptechImageReader : public ImageReader {
public:
    static constexpr int TileWidth = 640;
    static constexpr int TileHeight = 480;

    // Image of w / n by h / n pixels of the window (x0, y0, w, h) at
    // decimation n, 4 bits per pixel with the first tile's colours. Output
    // column k is source column x0 + k n across the whole image (and rows
    // alike), so tiles meet without seams whatever n is; pixels outside the
    // tile grid are 0. Empty when the window is empty or a tile it needs
    // cannot be read.
    DibBlock Decode(const char* basePath, int x0, int y0, int w, int h, int n, int imageWidth,
                    int imageHeight);

    // The file of the tile in column c and row r (from 0).
    static QString TileFileName(const QString& basePath, int column, int row);
};
