/*
 * Logs the rectangles of the bar buttons while the paint trace is on.
 */
#include "shell/BarPlaceTrace.h"

#include "platform/Log.h"
#include "shell/MainMenuLayout.h"
#include "shell/MainMenuTree.h"
#include "shell/ShipPaintTrace.h"

bool TraceBarPlace(const char* name, const QRect& place)
{
    return ShipPaintTraceOn()
           && WriteLog("Barra %s=%d %d %d %d", name, place.left(), place.top(), place.width(), place.height());
}

bool TraceBarPlaces(const BarGeometry& places)
{
    if (!ShipPaintTraceOn())
        return false;
    bool written = false;
    // Buttons without a place are passed over, and |= still calls the trace for every later button
    // once a line was written.
    for (const BarButtonRow& row : BarButtonRows())
        if (const auto it = places.Buttons.constFind(QLatin1String(row.Name)); it != places.Buttons.cend())
            written |= TraceBarPlace(row.Name, *it);
    return written;
}
