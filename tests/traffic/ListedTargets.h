#pragma once
// Targets the traffic window tests put into TargetList (which owns them).
#include "shell/Globals.h"
#include "traffic/Target.h"

// A target at a position with its course, speed and length.
inline Target* ListTarget(GeoPoint at, double course, double speed, double lengthMetres, const QString& name)
{
    auto* target = new Target();
    target->SetName(name);
    target->SetPosition(at.Lat.Degrees(), at.Lon.Degrees());
    target->SetCourse(course);
    target->SetSpeed(speed);
    target->Length = static_cast<std::uint32_t>(lengthMetres);
    TargetList.Add(target);
    return target;
}

// The same at a distance (nm) and true bearing from a point.
inline Target* ListTargetFrom(GeoPoint from, double nm, double bearing, double course, double speed,
                              double lengthMetres, const QString& name)
{
    from.RhumbDestination(nm, bearing);
    return ListTarget(from, course, speed, lengthMetres, name);
}
