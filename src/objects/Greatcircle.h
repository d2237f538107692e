#pragma once
// Great-circle passages between two waypoints: the distance, initial course
// and rhumb-line distance the dialog shows, and the intermediate points at a
// spacing along the great circle.
#include "geo/Geopoint.h"

#include <QString>

#include <vector>

struct GreatCircleParameters {
    double distanceNm = 0.0;      // great circle
    double initialCourse = 0.0;   // degrees true
    double rhumbDistanceNm = 0.0; // rhumb line
    double defaultSpacingNm = 0.0; // a fifth of the great-circle distance
};

GreatCircleParameters ComputeGreatCircle(GeoPoint origin, GeoPoint destination);

constexpr int MaxGreatCirclePoints = 1000;

// The points at spacing, 2 x spacing, ... from the origin towards the
// destination, each found from the one before, until the rest is not longer
// than the spacing, the spacing exceeds 45 degrees of arc, or 1000 points are
// made. False (no points) for a spacing that is not positive and finite.
bool GreatCirclePoints(GeoPoint origin, GeoPoint destination, double spacingNm, std::vector<GeoPoint>& points);

// "GC000": the prefix and the point's index in three digits.
QString GreatCircleWaypointName(const QString& prefix, int index);
