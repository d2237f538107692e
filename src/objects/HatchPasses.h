#pragma once
// The transparent hatch of the object drawings: a first pass clears the
// hatch lines to black (destination AND black), a second paints them in the
// colour (destination OR colour); the chart shows through between the lines.
#include <QColor>

#include <functional>

#include "platform/DeviceContext.h"

// Runs draw twice with the pass's mix mode, background and hatch brush
// selected; the device context's settings are restored afterwards.
void DrawHatchPasses(DeviceContext& dc, HatchStyle style, const QColor& colour, const std::function<void()>& draw);
