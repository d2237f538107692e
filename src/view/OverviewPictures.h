#pragma once
// The overview pictures on disk: one file per chart and colour scheme in the
// overview folder, made the first time a chart is shown and read afterwards.
// Every night dimming factor has a picture of its own (each dims the chart
// differently), and a picture older than its chart file is made again.
#include <QDateTime>
#include <QImage>
#include <QString>

#include "platform/DibBlock.h"

class ViewChart;

// [Directories] Omni of the working settings file, read at each use; the
// program folder when the key is missing or empty.
QString OverviewFolder();

// "<folder>/<chart id>.bmp" by day, "<folder>/<chart id>_night<percent>.bmp"
// at night, the percent being the dimming factor's (0.5 gives "_night50").
QString OverviewPicturePath(const QString& folder, const QString& chartId, bool night, float nightFactor);
// The picture of the chart in the colour scheme of the settings now.
QString OverviewPicturePathOf(const ViewChart& chart);

// True when the picture file exists and is not older than the chart file (a
// chart without a file time takes any picture).
bool OverviewPictureCurrent(const QString& picture, const QDateTime& chartModified);

// Reads a raster picture; null when the file is missing, stale or unreadable.
DibBlock ReadOverviewPicture(const QString& picture, const QDateTime& chartModified);
// Writes a raster picture through a temporary file renamed into place.
bool SaveOverviewPicture(const QString& picture, const DibBlock& dib);

// The size of a vector cell's picture: the longer side of its pixel extent
// becomes 200 pixels. False for an extent without width.
bool VectorCellPictureSize(double pixelWidth, double pixelHeight, int& width, int& height);

// Draws a vector cell into a picture of its bounds.
class CellPainter {
public:
    virtual ~CellPainter() = default;
    // False when the cell cannot be drawn (kernel inactive, cell unknown).
    virtual bool DrawCell(const ViewChart& cell, QImage& picture) = 0;
};

// The vector cell's picture: from its file when that is current, else drawn
// by the painter and saved. A picture whose drawing failed is shown but not
// kept, so that it is drawn again once the cell can be drawn. Null when the
// cell has no pixel extent.
QImage VectorCellPicture(const ViewChart& cell, CellPainter& painter);

// The painter of the program: the vector kernel's drawing of the cell found by its path.
class KernelCellPainter : public CellPainter {
public:
    bool DrawCell(const ViewChart& cell, QImage& picture) override;
};
