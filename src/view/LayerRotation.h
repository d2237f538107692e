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
#include <QRect>
#include <array>
#include <cstdint>
#include <vector>

// The layer turned by angle degrees into width x height; count colours of the
// palette (an empty palette leaves the system's twenty colours). Null for a
// null layer or a size that is not positive.
QImage RotateLayer(double angle, const QImage& layer, int width, int height, const QRgb* palette, int count);

// A layer as the 8-bit picture's indices and the colour each index is drawn
// in: a course change turns it again without converting its pixels anew.
struct IndexedLayer {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Indices; // Width per row, top row first
    std::array<QRgb, 256> Shown{};
};

// The layer's pixels as indices of the palette (as RotateLayer takes them).
IndexedLayer IndexLayer(const QImage& layer, const QRgb* palette, int count);
// The window of the indexed layer turned by angle degrees into width x height,
// the picture RotateLayer gives of a layer holding only that window. Into is
// drawn over where it already is an unshared image of that size, else made
// anew. False when the window is not inside the layer or a size is not positive.
bool TurnIndexedLayer(double angle, const IndexedLayer& layer, const QRect& window, int width,
                      int height, QImage& into);
