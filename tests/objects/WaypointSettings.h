#pragma once
// The units the waypoint dialog tests start from: nautical miles with three
// decimals, knots, true courses, minutes with three decimals.
#include "shell/Globals.h"

inline void UseDistanceUnit(const char* label, double factor, int decimals)
{
    Settings.DistanceFactor = factor;
    Settings.DistanceUnitLabel = label;
    Settings.DistancesDecPlaces = decimals;
}

inline void UseWaypointTestUnits()
{
    Settings.CoordinateFormat = 0;
    Settings.CoordinatesDecPlaces = 3;
    UseDistanceUnit("M", 1.0, 3);
    Settings.SpeedFactor = 1.0;
    Settings.SpeedUnitLabel = "nós";
    Settings.CourseRefLabel = "T";
    Settings.MagneticDeclination = 0;
    BuildEditMasks(Settings);
}
