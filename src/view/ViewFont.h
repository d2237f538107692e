#pragma once
// The one typeface every text of the chart view is drawn with: DejaVu Sans,
// compiled into the program, so that pictures are the same on every machine
// whatever fonts it has installed.
#include <QString>

#include "platform/DeviceContext.h"

// The family name of the bundled face (registered with Qt on first use).
QString ViewFontFace();

// A font of the bundled face.
Font ViewFont(int height, int width, int weight, int escapement = 0);
