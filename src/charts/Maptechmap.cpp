/*
 * Opens a tiled chart and answers position, pixel and image requests for it. Load reads the
 * header, fits a linear transform in each direction to the four corners and stores the tile base
 * path. The conversions then use the fits, and GetImage uses the path and image size, so Load must
 * succeed first. After a false return the fields may be partly filled.
 */
#include "charts/Maptechmap.h"

#include "charts/Chartimages.h"
#include "charts/Maptechheader.h"
#include "charts/Noaamap.h"
#include "platform/Files.h"

#include <cmath>

// Shared by Load and the catalogue reader, which set Projection, Path, Kind and the pixel scale
// themselves.
bool FillFromMaptechHeader(Map& map, const MaptechHeader& h)
{
    map.Title = h.title.toUtf8().constData();
    map.ChartId = h.chartId.toUtf8().constData();
    map.Scale = h.scale;
    map.SkewAngle = 0;
    map.EditionDate = h.editionDate.toUtf8().constData();
    map.Edition = h.edition;
    map.Revision = 1;
    map.ImageWidth = h.ImageWidth();
    map.ImageHeight = h.ImageHeight();
    map.Datum = h.datumCode;
    if (h.CrossesAntimeridian())
        map.LongitudeOffset = 1; // not north-up for the catalogue; the conversions ignore it
    // outlineA and outlineB serve as north and south, outlineC and outlineD as west and east.
    return SetRectangleRegion(map.Outline, h.outlineA, h.outlineC, h.outlineB, h.outlineD);
}

bool MaptechMap::Load(const char* path)
{
    if (!path)
        return false;
    // The header path may be one the program built (root/charthdr/ID.hdr)
    // for a folder spelled otherwise on disk.
    const QString headerPath = ResolvePath(QString::fromUtf8(path));
    MaptechHeader h;
    if (!ReadMaptechHeader(headerPath, h))
        return false;
    Projection = h.projection;
    if (!FillFromMaptechHeader(*this, h))
        return false;
    // Corners that cannot calibrate would leave the fits to rounding noise.
    if (!h.HasUsableCalibration())
        return false;

    const double w1 = ImageWidth - 1, h1 = ImageHeight - 1;
    const std::vector<ReferencePoint> corners = {
        ReferencePointAt(0, 0, h.top, h.left),
        ReferencePointAt(w1, 0, h.top, h.right),
        ReferencePointAt(w1, h1, h.bottom, h.right),
        ReferencePointAt(0, h1, h.bottom, h.left),
    };
    if (!FitReferenceTransforms(corners, PixelToPositionFit, PositionToPixelFit))
        return false;

    const QByteArray base = MaptechTileBasePath(headerPath, h.chartId).toUtf8();
    // The path must fit its field uncut, because the image reader builds tile names from it:
    // root/12/12 gives root/12/12.A01 for the first tile.
    if (base.isEmpty() || base.size() > static_cast<qsizetype>(FixedText<255>::MaxChars))
        return false;
    Path = base.constData();
    Kind = KindMaptech;
    return ComputePixelsPerRadian(PixelsPerRadian);
}

// Gives the nearest whole pixel, halves going up (10.5 to 11, -10.5 to -10), so converting back
// can miss the position by half a pixel on each axis. A position off the chart also returns true,
// with coordinates outside the image.
bool MaptechMap::GeoToPixel(double latitude, double longitude, double& x, double& y)
{
    FittedPositionToPixel(PositionToPixelFit, latitude, longitude, x, y);
    x = std::floor(x + 0.5);
    y = std::floor(y + 0.5);
    return true;
}

bool MaptechMap::PixelToGeo(double x, double y, double& latitude, double& longitude)
{
    FittedPixelToPosition(PixelToPositionFit, x, y, latitude, longitude);
    return true;
}

// The image size tells the reader how many tiles there are: 2560 / 640 gives 4 across. A window
// narrower or lower than the decimation yields a null image.
DibBlock MaptechMap::GetImage(int x0, int y0, int width, int height, int decimation)
{
    return ImageReader.Decode(GetFilePath(), x0, y0, width, height, decimation,
                              static_cast<int>(ImageWidth), static_cast<int>(ImageHeight));
}

bool MaptechMap::GetWindowForArea(double west, double north, double east, double south, int left,
                                  int top, int right, int bottom, int& x0, int& y0, int& width,
                                  int& height, int& decimation)
{
    return WindowForArea(*this, AreaUse::Drawing, true, west, north, east, south, left, top, right,
                         bottom, x0, y0, width, height, decimation);
}

DibBlock MaptechMap::GetImageForArea(double west, double north, double east, double south,
                                     int left, int top, int right, int bottom)
{
    return ImageForArea(*this, true, west, north, east, south, left, top, right, bottom);
}

const Palette* MaptechMap::GetPalette()
{
    return ImageReader.GetPalette();
}

DibBlock MaptechMap::GetThumbnail(int maxWidth, int maxHeight)
{
    return ThumbnailImage(*this, maxWidth, maxHeight);
}
