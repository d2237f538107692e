#pragma once
// Route: waypoints to be sailed one after another. The route refers to
// waypoints of the waypoint list and owns none; a waypoint may appear more
// than once, so a position in the route (the leg index) tells which visit is
// meant. Saved to and read from *.rte files naming the waypoints' *.wpt files.
#include "geo/Geoobject.h"
#include "geo/Linkedlist.h"

#include <functional>

class WayPoint;

class Route : public GeoObject
{
public:
    Route();
    ~Route() override;

    // Appends; false for null. Clears the saved flag.
    bool AddWaypoint(WayPoint* waypoint);
    // Before index (count appends); false for null or an index outside
    // 0..count. Clears the saved flag.
    bool InsertWaypoint(int index, WayPoint* waypoint);
    // Unlinks the first reference; clears the saved flag when found.
    bool RemoveWaypoint(WayPoint* waypoint);
    void ClearWaypoints();
    int WaypointCount() const;
    WayPoint* WaypointAt(int index) const;
    bool HasWaypoint(const WayPoint* waypoint) const;
    int IndexOfWaypoint(const WayPoint* waypoint) const;
    // The waypoint before and after the visit at a leg index; null at the
    // ends or for an index outside the route.
    WayPoint* WaypointBefore(int legIndex) const;
    WayPoint* WaypointAfter(int legIndex) const;
    // The same for the first visit of a waypoint (a waypoint listed once).
    WayPoint* WaypointBefore(const WayPoint* waypoint) const;
    WayPoint* WaypointAfter(const WayPoint* waypoint) const;

    void SetWorkArea(const QString& fileName) override;
    int GetPointCount() const override;
    bool GetPoint(int index, double& latitude, double& longitude) const override;
    bool DrawShape(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right,
                   int bottom) override;
    // Writes the waypoints that are not saved, then the route file; false when
    // the route file, or one of its waypoint files, was not written.
    bool SaveToFile(const QString& fileName, StagedFiles* staged = nullptr) override;
    // Each waypoint file is looked for beside the route file, then at the path
    // stored (where several stored paths share one file name, at the stored
    // path first, so that they stay apart). One file is one waypoint however
    // often the route passes it: its visits refer to one object. The
    // waypoints made are the caller's to own.
    bool LoadFromFile(const QString& fileName) override;
    // The same, taking the waypoint of a file from known when it has one (a
    // waypoint already loaded; null: none) instead of making another.
    bool LoadFromFile(const QString& fileName, const std::function<WayPoint*(const QString&)>& known);
    int GetKind() const override;

private:
    mutable LinkedList<WayPoint> waypoints;
};
