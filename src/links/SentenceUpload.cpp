/*
 * Builds upload sentences from the waypoint and route lists, then writes them to a port. Plan
 * gathers one item per object in phases (0 waypoints, 1 routes, 2 the Furuno closing sentence),
 * and the single-object methods build the same items through the same two helpers. SendPlan works
 * from the finished plan alone and does not touch the lists, so it may run on another thread once
 * Plan has returned.
 */
#include "links/SentenceUpload.h"

#include "links/UploadSentences.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "platform/Text.h"

SentenceUpload::SentenceUpload(LinkedList<WayPoint>& waypoints, LinkedList<Route>& routes)
    : waypoints_(waypoints), routes_(routes), idents_(waypoints, routes, kUploadIdentWidth)
{
}

// Goes through the same idents_ as Waypoint, so that a route refers to a waypoint by the ident its
// own sentence carries. A null waypoint is skipped, leaving the result shorter than WaypointCount.
std::vector<QByteArray> SentenceUpload::RouteIdents(const Route& route) const
{
    std::vector<QByteArray> idents;
    for (int i = 0; i < route.WaypointCount(); ++i)
        if (const WayPoint* w = route.WaypointAt(i))
            idents.push_back(idents_.Ident(w));
    return idents;
}

std::optional<UploadItem> SentenceUpload::Waypoint(int index, UploadKind kind)
{
    const WayPoint* w = waypoints_.GetAt(index);
    if (!w)
        return std::nullopt;
    double latitude = 0;
    double longitude = 0;
    w->GetPositionDegrees(latitude, longitude);
    const UploadPosition position = UploadPositionOf(latitude, longitude);
    UploadItem item;
    item.phase = 0;
    // Counted from 1, because SendPlan takes position 0 to mean that the item moves no bar.
    item.position = index + 1;
    if (kind == UploadKind::Furuno)
        item.sentences.push_back(FurunoWaypointSentence(
            position, idents_.Ident(w), UploadField(w->GetComment(), kFurunoCommentWidth)));
    else
        item.sentences.push_back(NmeaWaypointSentence(position, idents_.Ident(w)));
    return item;
}

std::optional<UploadItem> SentenceUpload::RouteItem(int index, UploadKind kind)
{
    const Route* route = routes_.GetAt(index);
    if (!route)
        return std::nullopt;
    const std::vector<QByteArray> idents = RouteIdents(*route);
    const QByteArray name = UploadField(route->GetName(), kUploadRouteNameWidth);
    UploadItem item;
    item.phase = 1;
    item.position = index + 1;
    if (kind == UploadKind::Furuno) {
        const int number = index + 1;
        item.sentences = FurunoRouteParts(number, idents);
        // With no route parts the name is left out too, so the item stays empty and Plan can drop
        // the route.
        if (!item.sentences.empty())
            item.sentences.push_back(FurunoRouteNameSentence(number, name));
    } else {
        item.sentences = NmeaRouteParts(name, idents);
    }
    return item;
}

std::optional<UploadItem> SentenceUpload::FurunoWaypoint(int index)
{
    return Waypoint(index, UploadKind::Furuno);
}

std::optional<UploadItem> SentenceUpload::FurunoRoute(int index)
{
    return RouteItem(index, UploadKind::Furuno);
}

std::optional<UploadItem> SentenceUpload::NmeaWaypoint(int index)
{
    return Waypoint(index, UploadKind::Nmea);
}

std::optional<UploadItem> SentenceUpload::NmeaRoute(int index)
{
    return RouteItem(index, UploadKind::Nmea);
}

UploadPlan SentenceUpload::Plan(UploadKind kind)
{
    UploadPlan plan;
    plan.phaseSizes = {waypoints_.Count(), routes_.Count()};
    for (int i = 0; i < waypoints_.Count(); ++i)
        if (auto item = Waypoint(i, kind))
            plan.items.push_back(std::move(*item));
    // A dropped route still counts in phaseSizes: if the second of three is empty, the bar goes
    // from 1 to 3 and still reaches its end.
    for (int i = 0; i < routes_.Count(); ++i)
        if (auto item = RouteItem(i, kind); item && !item->sentences.empty())
            plan.items.push_back(std::move(*item));
    if (kind == UploadKind::Furuno) {
        plan.phaseSizes.push_back(0);
        UploadItem end;
        end.phase = 2;
        end.sentences.push_back(FurunoEndSentence());
        plan.items.push_back(std::move(end));
    }
    return plan;
}

bool SendPlan(const UploadPlan& plan, SentencePort& port, UploadObserver* observer, const std::atomic<bool>* stop)
{
    bool ok = true;
    int phase = -1;
    // Steps through each phase up to the item's own, so phases without items are passed in order.
    // A phase of size 0, such as the Furuno closing one, leaves the bar as it was.
    auto enterPhase = [&](int next) {
        while (phase < next) {
            ++phase;
            const int size = static_cast<std::size_t>(phase) < plan.phaseSizes.size()
                                 ? plan.phaseSizes[static_cast<std::size_t>(phase)]
                                 : 0;
            if (observer && size > 0) {
                observer->ProgressRange(size);
                observer->ProgressPosition(0);
            }
        }
    };
    for (const UploadItem& item : plan.items) {
        enterPhase(item.phase);
        for (const QByteArray& sentence : item.sentences) {
            if (stop && stop->load())
                return false;
            if (observer)
                observer->SentenceSent(FromCp1252(sentence));
            if (!port.Write(sentence + "\r\n")) {
                ok = false;
                // Leaves only this item's sentences; the outer loop goes on with the next item,
                // and ok remembers the failure for the result.
                break;
            }
        }
        if (observer && item.position > 0)
            observer->ProgressPosition(item.position);
    }
    return ok;
}
