#pragma once
// Turning the chart layer of a course-up view. The layer shows the merged
// palette's colours; turned, each pixel shows the palette colour nearest to
// the layer colour it lands on, and the corners the turn uncovers show the
// first one. That is the picture the layer gives as an 8-bit bitmap of the
// palette (Utilities::BitmapToDib), its colour table pulled onto the palette
// (Utilities::MapPaletteToNearest), turned (Utilities::RotateDib) and drawn
// (Utilities::DibToBitmap), made here in one pass over the turned picture,
// without the full-size 8-bit copy and its conversions back and forth.
#include <QImage>

// The layer turned by angle degrees into width x height; count colours of the
// palette (an empty palette leaves the system's twenty colours). Null for a
// null layer or a size that is not positive.
QImage RotateLayer(double angle, const QImage& layer, int width, int height, const QRgb* palette, int count);
