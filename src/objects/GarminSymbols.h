#pragma once
// The Garmin waypoint symbol codes a waypoint may carry, in the order of their
// pictures in the main window's image list.
#include <QImage>

int GarminSymbolCount();
// Position of the first equal code; -1 when the code is not in the table.
int GarminSymbolIndex(int code);
// The code at a position; -1 outside 0..count-1.
int GarminSymbolCode(int index);

// Picture i of the image list (the symbol with code GarminSymbolCode(i)); a
// null image outside the table.
const QImage& GarminSymbolPicture(int index);
