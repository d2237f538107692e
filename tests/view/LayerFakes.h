#pragma once
// The program-wide objects of the object layer's tests, and the paint of a view.
#include <QImage>
#include <QString>

class GeoCanvas;

namespace viewfakes {

// The program-wide objects the object layer draws, brought back to a start:
// every list emptied, no navigation state, the own ship as made, with the
// outline of a symbols section (none for an empty section) and no range
// rings, vector, heading or hull; the closest-approach marker at 0, 0.
void ResetObjects(const QString& shipSection = QString());
// The project's symbols file.
QString SymbolsFile();

// The whole view painted into an image of its client rectangle (the paint expected to succeed).
QImage PaintedImage(GeoCanvas& view, bool print = false);
// The pixels whose colours differ (alpha aside); more than all when the sizes do.
int DifferingPixels(const QImage& a, const QImage& b);

} // namespace viewfakes
