#pragma once
// The units the route tests read their grids in: nautical miles with three
// decimals, knots, true courses without declination; the own ship standing
// at 23° S 43° W at a speed.
#include "shell/Globals.h"
#include "traffic/Vessel.h"

inline void UseRouteUnits(double shipSpeed)
{
    Settings.DistanceFactor = 1.0;
    Settings.DistanceUnitLabel = QStringLiteral("M");
    Settings.DistancesDecPlaces = 3;
    Settings.SpeedFactor = 1.0;
    Settings.SpeedUnitLabel = QStringLiteral("nós");
    Settings.CourseRefLabel = QStringLiteral("T");
    Settings.MagneticDeclination = 0.0;
    OwnVessel.SetPosition(-23.0, -43.0);
    OwnVessel.SetSpeed(shipSpeed);
}
