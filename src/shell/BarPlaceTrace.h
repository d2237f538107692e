#pragma once
// A log line per bar button each time the bars are placed, and one for the
// button that leaves night vision, for driving and checking the bars from
// outside at the places their captions gave them: written only while the
// environment variable VELMORA_TRACE_PAINT is set.
#include <QRect>

struct BarGeometry;

// "Barra <button>=<left> <top> <width> <height>". False when nothing was written.
bool TraceBarPlace(const char* name, const QRect& place);
// Each button of the places, in its bar's coordinates, in the order of the button table.
bool TraceBarPlaces(const BarGeometry& places);
