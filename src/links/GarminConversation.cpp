/*
 * Turns the object lists into the packets of a send, and the records of a reception into objects.
 * BuildSendPlan first takes identifiers for the whole waypoint list, so that a waypoint goes out
 * under the same one wherever it appears. On the way back TakeRecord only parses and stores,
 * touching no list, and the order of its calls matters: a route waypoint joins the last header
 * taken before it. Apply then matches the stored records against the lists and creates what is
 * new.
 */
#include "links/GarminConversation.h"

#include "geo/Linkedlist.h"
#include "links/GarminIdents.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "platform/Log.h"

#include <map>

namespace garmin {
namespace {

WaypointLayout LayoutOf(bool etrex)
{
    return etrex ? WaypointLayout::Etrex : WaypointLayout::Garmin;
}

bool ReferencedByARoute(LinkedList<Route>& routes, const WayPoint* waypoint)
{
    for (int r = 0; r < routes.Count(); ++r)
        if (const Route* route = routes.GetAt(r); route && route->HasWaypoint(waypoint))
            return true;
    return false;
}

// Compares addresses, not names, so two waypoints called alike keep their own indexes and
// identifiers.
int IndexIn(LinkedList<WayPoint>& waypoints, const WayPoint* waypoint)
{
    for (int i = 0; i < waypoints.Count(); ++i)
        if (waypoints.GetAt(i) == waypoint)
            return i;
    return -1;
}

GarminPacket WaypointPacket(std::uint8_t id, WayPoint& waypoint, const QString& ident, bool etrex,
                            std::uint32_t time)
{
    WaypointRecord record;
    record.name = ident;
    waypoint.GetPositionDegrees(record.latitude, record.longitude);
    record.comment = waypoint.GetComment();
    record.time = time;
    return GarminPacket{id, BuildWaypointRecord(LayoutOf(etrex), record)};
}

} // namespace

std::vector<QString> WaypointIdents(LinkedList<WayPoint>& waypoints)
{
    GarminIdents idents;
    std::vector<QString> out;
    out.reserve(static_cast<std::size_t>(waypoints.Count()));
    for (int i = 0; i < waypoints.Count(); ++i) {
        const WayPoint* w = waypoints.GetAt(i);
        // A null entry still takes an identifier, that of an empty name, so out[i] stays in step
        // with list index i.
        out.push_back(idents.IdentFor(i, w ? w->GetName() : QString()));
    }
    return out;
}

GarminSendPlan BuildSendPlan(LinkedList<WayPoint>& waypoints, LinkedList<Route>& routes, bool etrex,
                             const QDateTime& when)
{
    const std::vector<QString> idents = WaypointIdents(waypoints);
    const std::uint32_t time = GarminTimeFromDateTime(when);
    GarminSendPlan plan;
    for (int r = 0; r < routes.Count(); ++r) {
        Route* route = routes.GetAt(r);
        if (!route)
            continue;
        // The list index is passed, not a running count, so a null entry leaves a gap: routes at 0
        // and 2 go out with 0 and 2.
        plan.routes.push_back(GarminPacket{kPidRouteHeader, BuildRouteHeader(r, route->GetName())});
        for (int k = 0; k < route->WaypointCount(); ++k) {
            WayPoint* w = route->WaypointAt(k);
            const int index = IndexIn(waypoints, w);
            if (index < 0)
                continue;  // not in the list: the unit could not be told it apart
            plan.routes.push_back(WaypointPacket(kPidRouteWaypoint, *w, idents[static_cast<std::size_t>(index)],
                                                 etrex, time));
            // The link is a packet of its own and counts in the announced total: a route of three
            // listed waypoints makes 1 + 3 + 3 = 7 packets on an eTrex, 4 otherwise.
            if (etrex)
                plan.routes.push_back(GarminPacket{kPidRouteLink, {0}});
        }
    }
    for (int i = 0; i < waypoints.Count(); ++i) {
        WayPoint* w = waypoints.GetAt(i);
        if (w && !ReferencedByARoute(routes, w))
            plan.waypoints.push_back(WaypointPacket(kPidWaypoint, *w, idents[static_cast<std::size_t>(i)], etrex,
                                                    time));
    }
    return plan;
}

bool GarminReception::TakeRecord(const GarminPacket& packet)
{
    switch (packet.id) {
    case kPidRouteHeader: {
        const std::optional<QString> name = ParseRouteHeader(packet.data);
        if (!name)
            return false;
        routes_.push_back(ReceivedRoute{*name, {}});
        return true;
    }
    case kPidRouteWaypoint:
    case kPidWaypoint: {
        std::optional<WaypointRecord> w = ParseWaypointRecord(LayoutOf(etrex_), packet.data);
        if (!w)
            return false;
        // A route waypoint that comes before the first header has no route to join and is kept as
        // a plain waypoint, not refused.
        if (packet.id == kPidRouteWaypoint && !routes_.empty())
            routes_.back().waypoints.push_back(std::move(*w));
        else
            waypoints_.push_back(std::move(*w));
        return true;
    }
    default:
        return true;
    }
}

int GarminReception::Apply(LinkedList<WayPoint>& waypoints, LinkedList<Route>& routes) const
{
    // What a send would call the waypoints there are now: a unit hands them
    // back under those identifiers.
    std::map<QString, WayPoint*> byIdent;
    {
        const std::vector<QString> idents = WaypointIdents(waypoints);
        for (std::size_t i = 0; i < idents.size(); ++i)
            byIdent.emplace(idents[i].trimmed(), waypoints.GetAt(static_cast<int>(i)));
    }
    int added = 0;
    // Searches the list as it grows, so a waypoint created for one record is found again by a
    // later record of that name; byIdent holds only those present at the start.
    const auto waypointFor = [&](const WaypointRecord& r) -> WayPoint* {
        for (int i = 0; i < waypoints.Count(); ++i)
            if (WayPoint* w = waypoints.GetAt(i); w && SameGarminName(w->GetName(), r.name))
                return w;
        // Finds a waypoint whose name was changed for the unit: "Boia 10" was sent as BOIA10,
        // which differs from the name but is its key here.
        if (const auto found = byIdent.find(r.name.trimmed().toUpper()); found != byIdent.end())
            return found->second;
        auto* w = new WayPoint(r.latitude, r.longitude, 2, r.name);
        if (!etrex_)
            w->SetComment(r.comment);
        // An answer other than 1 is taken as the list not having the object, which is then still
        // ours to delete.
        if (waypoints.Append(w) != 1) {
            delete w;
            return nullptr;
        }
        ++added;
        return w;
    };
    for (const ReceivedRoute& received : routes_) {
        Route* route = nullptr;
        bool exists = false;
        // A route added earlier in this loop counts as existing too, so a second header of that
        // name brings in waypoints only.
        for (int i = 0; i < routes.Count() && !exists; ++i)
            exists = routes.GetAt(i) && SameGarminName(routes.GetAt(i)->GetName(), received.name);
        if (!exists) {
            route = new Route;
            route->SetName(received.name);
            if (routes.Append(route) != 1) {
                delete route;
                route = nullptr;
            } else {
                ++added;
            }
        } else {
            WriteLog("Garmin: a rota \"%s\" já existe; seus pontos recebidos não entram nela",
                     received.name.toUtf8().constData());
        }
        // The waypoints are looked up or created even when route is null; only the joining is left
        // out.
        for (const WaypointRecord& r : received.waypoints)
            if (WayPoint* w = waypointFor(r); w && route)
                route->AddWaypoint(w);
    }
    for (const WaypointRecord& r : waypoints_)
        waypointFor(r);
    return added;
}

} // namespace garmin
