#pragma once
// The units the traffic dialog tests start from (nautical miles with two
// decimals, knots, true courses, minutes with three decimals), and the
// settings put back as they were when the test ends.
#include "shell/Globals.h"

#include <memory>

class TrafficTestSettings
{
public:
    TrafficTestSettings() : saved_(std::make_unique<SettingsRecord>(Settings))
    {
        Settings.CoordinateFormat = 0;
        Settings.CoordinatesDecPlaces = 3;
        Settings.DistanceFactor = 1.0;
        Settings.DistanceUnitLabel = "M";
        Settings.DistancesDecPlaces = 2;
        Settings.SpeedFactor = 1.0;
        Settings.SpeedUnitLabel = "nós";
        Settings.CourseRefLabel = "T";
        Settings.MagneticDeclination = 0;
        BuildEditMasks(Settings);
    }
    ~TrafficTestSettings() { Settings = *saved_; }
    TrafficTestSettings(const TrafficTestSettings&) = delete;
    TrafficTestSettings& operator=(const TrafficTestSettings&) = delete;

private:
    std::unique_ptr<SettingsRecord> saved_;
};
