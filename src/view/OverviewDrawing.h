#pragma once
// What the overview window shows, without the window: the picture of the
// chart under the view's centre (raster picture, vector cell picture, or a
// black area with a red cross when there is none) with the view's frame on
// it, and the cached pictures it keeps until told to drop them.
#include <QImage>
#include <QRect>
#include <QString>

#include "platform/DibBlock.h"
#include "view/OverviewPictures.h"

class GeoCanvas;

// The nominal window rectangle of [OmniWindowFixedCoordinates] of the working
// file: Left (0), Top (326), Width (252), Height (260); a key missing or
// empty takes its default, a value is read as its leading integer.
QRect OverviewWindowRect(const QString& workingFile);

// The leading integer of a text (blanks, a sign, digits), 0 when there is none.
long LeadingInteger(const QString& text);

class OverviewDrawing {
public:
    explicit OverviewDrawing(CellPainter& painter) : Painter_(painter) {}

    // The picture to show for the view within maxWidth x maxHeight, with the
    // view's frame drawn on it; null without a view. Fills the caches.
    QImage Draw(GeoCanvas* view, int maxWidth, int maxHeight);
    // Frees both cached pictures.
    void Drop();

    const DibBlock& CachedPicture() const { return Picture_; }
    const QImage& CachedCellPicture() const { return CellPicture_; }

private:
    void DrawFrame(GeoCanvas& view, const ViewChart* chart, QImage& image) const;

    CellPainter& Painter_;
    DibBlock Picture_;
    QImage CellPicture_;
};
