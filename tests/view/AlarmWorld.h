#pragma once
// The program-wide state the alarm monitor reads, set up directly for its
// tests: settings at their defaults, the own ship, a destination with its leg,
// targets and zones appended to the program's lists, and everything emptied
// again afterwards.
#include <QString>

#include <vector>

#include "config/Settings.h"

class Target;
class WayPoint;
class Zone;
class GeoPoint;

namespace alarmworld {

// For the life of a test: the settings as they were come back and the lists
// and the navigation state are emptied at its end.
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    SettingsRecord settings_;
};

// Alarm settings at their defaults, the lists and the ring empty, the own
// ship at the position with the course and speed, no destination, no marker.
void Reset(double latitude = -23.0, double longitude = -43.0, double course = 0.0, double speed = 0.0);
// Empties every list and the navigation state.
void Clear();
// The own ship without a position (as before its first fix).
void TakeOwnPositionAway();

// A destination appended to the waypoints and followed from the own ship's
// present position, as choosing it on the chart does.
WayPoint* FollowDestination(const QString& name, double latitude, double longitude, double arrivalRadius,
                            double maxXte);
Target* AddTarget(const QString& name, double latitude, double longitude, double course, double speed);
// An armed zone; scope 1 own ship, 2 targets.
Zone* AddPolygonZone(const QString& name, const std::vector<GeoPoint>& vertices, int scope, bool alarmInside);
Zone* AddBoxZone(const QString& name, double south, double west, double north, double east, int scope,
                 bool alarmInside);

} // namespace alarmworld
