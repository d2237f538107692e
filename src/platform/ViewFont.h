#pragma once
// The one typeface every text of the chart view is drawn with: DejaVu Sans (regular, bold and
// condensed), compiled into the program under a family name no installed font has, so that a
// picture has the same pixels on every machine whatever fonts it has.
#include <QString>
#include <QStringList>

#include "platform/DeviceContext.h"

// The family name of the bundled faces (registered with Qt on first use).
QString ViewFontFace();

// The resource paths of the bundled faces, one file per face.
const QStringList& ViewFontFiles();

// A font of the bundled faces.
Font ViewFont(int height, int width, int weight, int escapement = 0);
