/*
 * Copies the own vessel, the waypoints and the targets into plain records, then turns any one pair
 * of them into display text on request. Refill or SetObjects has to supply the records before Cell
 * has anything to show. Cell takes its object data from those records alone, so cells drawn
 * between two refills agree with each other even while the live lists change.
 */
#include "view/ObjMatrix.h"

#include "geo/Utilities.h"
#include "objects/DisplayTexts.h"
#include "objects/ObjectLists.h"
#include "objects/Waypoint.h"
#include "platform/StringTable.h"
#include "traffic/Target.h"
#include "traffic/Vessel.h"
#include "view/Geocanvas.h"

namespace {

// With moving false, course and speed stay 0, so a closest approach treats the object as a fixed
// point.
MatrixObject Snapshot(const GeoObject& object, const QString& name, bool moving)
{
    MatrixObject out;
    out.Name = name;
    out.HasPosition = object.GetPosition(out.Position);
    if (moving) {
        out.Course = object.GetCourse();
        out.Speed = object.GetSpeed();
    }
    return out;
}

} // namespace

bool ObjMatrix::Refill(GeoCanvas* canvas)
{
    if (!canvas)
        return false;
    // Built aside and moved in whole at the end. The own vessel is record 0; a null list entry is
    // skipped, so later records need not match their list index.
    std::vector<MatrixObject> objects;
    objects.reserve(std::size_t(1 + WaypointList.Count() + TargetList.Count()));
    objects.push_back(Snapshot(canvas->GetOwnVessel(), LoadStr(4918), true));
    for (int i = 0; i < WaypointList.Count(); ++i)
        if (const WayPoint* w = WaypointList.GetAt(i))
            objects.push_back(Snapshot(*w, w->GetName(), false));
    for (int i = 0; i < TargetList.Count(); ++i)
        if (const Target* t = TargetList.Get(i))
            objects.push_back(Snapshot(*t, t->GetName(), true));
    objects_ = std::move(objects);
    return true;
}

QString ObjMatrix::Name(int k) const
{
    return k >= 0 && k < Count() ? objects_[std::size_t(k)].Name : QString();
}

QString ObjMatrix::Cell(int row, int column) const
{
    static const QString none = QStringLiteral("-");
    // An index past the end gives an empty text, not "-", as can happen when a refill finds fewer
    // objects.
    if (row < 0 || column < 0 || row >= Count() || column >= Count())
        return QString();
    const MatrixObject& r = objects_[std::size_t(row)];
    const MatrixObject& c = objects_[std::size_t(column)];
    if (!r.HasPosition || !c.HasPosition)
        return none;
    switch (Value) {
    case MatrixValue::Bearing:
        return DisplayCourseText(c.Position.RhumbBearing(r.Position));
    case MatrixValue::Distance:
        return DisplayDistanceText(c.Position.RhumbDistance(r.Position));
    case MatrixValue::CpaDistance:
    case MatrixValue::CpaTime: {
        if (row == column)
            return none;
        const Utilities util;
        GeoPoint atCpa;
        double distance = 0.0, tcpa = 0.0;
        if (!util.ComputeCPA(atCpa, c.Position, c.Course, c.Speed, r.Position, r.Course, r.Speed, nullptr,
                             nullptr, &distance, nullptr, &tcpa))
            return none;
        if (Value == MatrixValue::CpaDistance)
            return DisplayDistanceText(distance);
        // A time of exactly zero reads "N/A", while the distance of the same pair was already
        // returned above.
        if (tcpa == 0.0)
            return QStringLiteral("N/A");
        QString text;
        return util.FormatDuration(tcpa, text);
    }
    }
    return none;
}
