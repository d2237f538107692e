#pragma once
// Test targets placed by rhumb distance and bearing from a point, as the
// target list's tests lay out their traffic.
#include "geo/Linkedlist.h"
#include "traffic/Target.h"

inline Target* AddTargetFrom(FastLinkedList<Target>& list, GeoPoint from, const QString& name, double rangeNm,
                             double bearing, double course, double speed)
{
    from.RhumbDestination(rangeNm, bearing);
    auto* t = new Target();
    t->SetName(name);
    t->SetPositionPoint(from);
    t->SetCourse(course);
    t->SetSpeed(speed);
    list.Add(t);
    return t;
}
