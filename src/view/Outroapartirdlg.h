#pragma once
// Waypoints from a waypoint: a chain of points one distance apart along the
// rhumb line on a bearing, starting from a waypoint's position.
#include <QString>

#include <vector>

#include "geo/Geopoint.h"

struct ChainStep {
    double nm = 0.0;
    double bearing = 0.0;
};

// The distance in the user's unit (to nautical miles) and the bearing in
// degrees true, each read whole ("," or "." as the decimal point, the unit's
// label allowed after it); false when either does not read or the distance is
// negative.
bool ReadChainStep(const QString& distance, const QString& bearing, ChainStep& step);
// What is wrong with them, in the dialog's words; empty when they read.
QString ChainStepProblem(const QString& distance, const QString& bearing);

// repeat + 1 points, each one step further from start.
std::vector<GeoPoint> ChainPoints(GeoPoint start, const ChainStep& step, int repeat);

class GeoCanvas;
class WayPoint;

// Appends the chain's waypoints to the chart view, each named "%03d" of the
// number of waypoints listed before it; the number made.
int AddChainWaypoints(GeoCanvas& view, const WayPoint& start, const ChainStep& step, int repeat);
