#pragma once
// The texts and typed values the route editor and the route list share:
// durations, arrival times, bearings, speeds, and what the navigator types
// into their time and speed cells.
#include <QString>

class GeoPoint;

// The grids' time cell: its editor opens with this text under this mask.
inline constexpr const char* DurationEditText = "00d 00h 00m 00s";
inline constexpr const char* DurationEditMask = "00d 00h 00m 00s;1;_";

// A leg or route time as the grids show it; a time computed back from a typed
// one (distance over distance-per-hour) shows as typed, never a second short.
QString RouteDurationText(double seconds);

// The arrival time of a grid: the time of day when it falls today, else the
// date with the Portuguese day name and a 12-hour clock.
QString RouteArrivalText(double days);

// "%.1f° T": the true bearing plus the declination, in 0 up to 360 once
// rounded (359.96 shows 0.0).
QString RouteBearingText(double trueBearing);

// "%.1f nós": knots times the speed factor with its label.
QString RouteSpeedText(double knots);

// A typed time "01d 02h 30m 00s" in hours: four blank-separated fields, each
// digits with its unit letter, in that order; false for anything else.
bool TypedDurationHours(const QString& text, double& hours);

// A typed speed in the user's unit back to knots: the whole entry, "," or "."
// before the fraction, the unit's label allowed after it, finite and not
// negative; false otherwise (also for a speed factor that is not positive).
bool TypedSpeedKnots(const QString& text, double& knots);

// The rhumb-line distance between two positions in nautical miles.
double LegDistance(const GeoPoint& from, const GeoPoint& to);

// The departure as the hidden departure field keeps it ("dd/MM/yyyy
// HH:mm:ss"), and read back; false when the text is no such date and time.
QString DepartureText(double days);
bool DepartureFromText(const QString& text, double& days);
