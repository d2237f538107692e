#pragma once
// A log line per chart repaint of the update (and for the chart window the
// start opens at the ship), for checking from outside that
// the ship drawn is where the last fix puts it: written only while the
// environment variable VELMORA_TRACE_PAINT is set.
class GeoCanvas;
class Nmea;

// True while VELMORA_TRACE_PAINT is set (read once).
bool ShipPaintTraceOn();

// "Pintura carta=<id under the centre> fix=<lat> <lon> navio=<x> <y> fixpx=<x> <y>": the GPS
// input's last fix, the ship's screen point in view (where the paint draws
// it) and the fix's, both through the view's own transform; "-" where there
// is no fix, no ship position or the point cannot be placed. False when
// nothing was written.
bool TraceShipPaint(const GeoCanvas& view, const Nmea* gps);
