#pragma once
// What the Garmin and eTrex conversations carry, apart from the link:
// the packets a send announces and writes, built from the object lists
// before the worker takes the port, and what a reception brought, put into
// the object lists once the worker is done.
//
// Sending: the route list is every route's header followed by its route
// waypoints (on an eTrex each followed by a route link packet); the
// waypoint list is the waypoints no route holds. Each list announces
// exactly the packets that follow it; an empty one is not sent at all.
// Every waypoint of one transfer has an identifier of its own (GarminIdents,
// in list order), so a unit never merges two of them.
//
// Receiving: a waypoint whose name is already in the list (letter case and
// trailing blanks aside), or is the identifier a send would give one of the
// list, is that waypoint and stays as it is. A route header naming a route
// that exists already brings nothing into it: its waypoints join no route,
// so a route received twice does not grow.
#include "links/GarminFrame.h"
#include "links/GarminRecords.h"

#include <QDateTime>
#include <QString>

#include <vector>

class Route;
class WayPoint;
template <class T>
class LinkedList;

namespace garmin {

// The identifiers of the waypoints of the list, by list index.
std::vector<QString> WaypointIdents(LinkedList<WayPoint>& waypoints);

struct GarminSendPlan
{
    std::vector<GarminPacket> routes;     // after command 4
    std::vector<GarminPacket> waypoints;  // after command 7
};
// etrex: the eTrex layout and route link packets; when: the time the
// records carry.
GarminSendPlan BuildSendPlan(LinkedList<WayPoint>& waypoints, LinkedList<Route>& routes, bool etrex,
                             const QDateTime& when);

struct ReceivedRoute
{
    QString name;
    std::vector<WaypointRecord> waypoints;
};

// The records of a reception, as the worker reads them.
class GarminReception
{
public:
    explicit GarminReception(bool etrex) : etrex_(etrex) {}

    // Takes one record of a route or waypoint list; false for a record of
    // the wrong size or form. Packets that carry nothing we keep (route
    // links and the like) are taken and ignored.
    bool TakeRecord(const GarminPacket& packet);

    const std::vector<ReceivedRoute>& Routes() const { return routes_; }
    const std::vector<WaypointRecord>& Waypoints() const { return waypoints_; }

    // Appends what arrived to the lists; returns the number of waypoints
    // and routes added.
    int Apply(LinkedList<WayPoint>& waypoints, LinkedList<Route>& routes) const;

private:
    bool etrex_;
    std::vector<ReceivedRoute> routes_;
    std::vector<WaypointRecord> waypoints_;  // joining no route
};

} // namespace garmin
