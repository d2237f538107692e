#include "shell/NmeaEvents.h"

#include "links/Nmea.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "shell/Globals.h"
#include "traffic/Ais.h"
#include "traffic/AisMessage.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace {

double NowDays()
{
    return DateTimeToDays(LocalNow());
}



// The target the view has just added: the list's last.
Target* NewestTarget()
{
    return TargetList.Get(TargetList.Count() - 1);
}

bool SameTrimmedName(const GeoObject& object, const QString& name)
{
    return object.GetName().trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

// The first item of a list whose trimmed name is the name, case ignored.
template <class T>
T* Named(LinkedList<T>& list, const QString& name)
{
    for (auto* node = list.NodeAt(0); node; node = node->Next)
        if (node->Item && SameTrimmedName(*node->Item, name))
            return node->Item;
    return nullptr;
}

// An AIS target's look: a symbol turned to its heading, not protected, and a
// course vector of 100 s for new ones.
void MarkAis(Target& target)
{
    target.IsAis = true;
    target.SetOrientedSymbol(true);
    target.SetProtectedSymbol(false);
}

} // namespace

NmeaEvents::NmeaEvents(Nmea& input, NmeaEventsPort& port) : input_(input), port_(port), listed_(TargetList) {}

// The listed target of an identifier (case ignored), as the view finds it;
// looked up in the list itself so that listed targets follow their reports
// while no chart window is open.
Target* NmeaEvents::ListedTarget(std::string_view identifier)
{
    return listed_.Find(identifier);
}

QString NmeaEvents::TrimmedName(const std::string& text)
{
    return TrimmedName(FromCp1252(text.data(), static_cast<qsizetype>(text.size())));
}

QString NmeaEvents::TrimmedName(const QString& name)
{
    qsizetype from = 0;
    qsizetype to = name.size();
    const auto blankOrControl = [](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7F; };
    while (from < to && blankOrControl(name[from]))
        ++from;
    while (to > from && blankOrControl(name[to - 1]))
        --to;
    return name.mid(from, to - from);
}

int NmeaEvents::OnNmeaEvent(int code, const SentenceEvent& record)
{
    if (code != NMEA_DATA)
        return 1;
    switch (record.kind) {
    case KIND_TTM: TakeRadarTarget(); break;
    case KIND_VDM: TakeAisMessage(); break;
    case KIND_WPL: TakeWaypoint(); break;
    case KIND_RTE: TakeRoute(); break;
    case KIND_RTC: RenameRoutes(); break;
    default: break;
    }
    return 1;
}

void NmeaEvents::TakeRadarTarget()
{
    const int slot = input_.LastTtmIndex;
    if (slot < 0 || slot >= Nmea::kTtmSlots)
        return;
    const TtmTarget& s = input_.TtmTargets[static_cast<std::size_t>(slot)];
    double latitude = 0;
    double longitude = 0;
    OwnVessel.GetPositionDegrees(latitude, longitude);
    latitude += s.latitudeOffset;
    longitude += s.longitudeOffset;
    const QString name = QStringLiteral("TTM%1").arg(slot + 1);

    const auto place = [&](Target& target) {
        target.SetPosition(latitude, longitude);
        target.SetTime(NowDays());
        target.SetSpeed(s.speed);
        target.SetCourse(s.course);
    };
    if (Target* target = ListedTarget(name.toStdString())) {
        place(*target);
        port_.MarkChartWindows();
        return;
    }
    GeoCanvas* view = port_.ActiveCanvas();
    if (!view || !view->AddTarget(name, latitude, longitude, s.course, s.speed))
        return;
    Target* target = NewestTarget();
    target->IsTtm = true;
    target->Identifier = name;
    place(*target);
    view->DropRadarDuplicates();
    port_.MarkChartWindows();
}

void NmeaEvents::TakeAisMessage()
{
    if (!input_.VdmReady || input_.VdmPayload.empty())
        return;
    const std::string& payload = input_.VdmPayload;
    const std::unique_ptr<AisMessage> message = Ais::DecodeMessage(
        payload.c_str(), static_cast<int>(payload.size()), std::clamp(input_.VdmFillBits, 0, 5));
    if (!message)
        return;
    const int id = message->MessageId;
    const std::string identity = std::to_string(message->Mmsi);
    Target* listed = ListedTarget(identity);
    // Most of a busy channel is position reports of listed targets: they go
    // through one kept target, as each of them sets every flag the listed
    // target reads and every value under a flag it sets, so nothing one left
    // there passes for what the next one sent. Static data leaves untouched
    // what it does not send, and a new target takes course and speed sent or
    // not: each of those gets a scratch target of its own.
    std::optional<Target> scratch;
    const bool positionReport = dynamic_cast<const AisMessagePositionReport*>(message.get()) != nullptr;
    Target& report = listed && positionReport ? positionReport_ : scratch.emplace();
    if (!Ais::UpdateTarget(message.get(), &report))
        return;
    if (listed) {
        // a report without position changes nothing; messages 5 and 24 rename
        // only when they carry a name
        if (listed->TakeAisReport(report, id)) {
            MarkAis(*listed);
            port_.MarkChartWindows();
        }
        return;
    }
    if (!Target::ReportCreatesTarget(report, id))
        return;
    GeoCanvas* view = port_.ActiveCanvas();
    double latitude = 0;
    double longitude = 0;
    if (!view || !report.GetPositionDegrees(latitude, longitude))
        return;
    const QString name = QString::fromStdString(identity);
    if (!view->AddTarget(name, latitude, longitude, report.GetCourse(), report.GetSpeed()))
        return;
    Target* target = NewestTarget();
    MarkAis(*target);
    target->SetVectorSeconds(100);
    target->Identifier = identity;
    target->TakeAisReport(report, id);
    // with no radar target listed there is nothing to drop, however many are listed
    if (listed_.AnyRadarTarget())
        view->DropRadarDuplicates();
    port_.MarkChartWindows();
}

void NmeaEvents::TakeWaypoint()
{
    const QString name = TrimmedName(input_.WplName);
    // A GPS sends its waypoints again and again: one of a known name moves.
    if (WayPoint* waypoint = Named(WaypointList, name)) {
        double latitude = 0;
        double longitude = 0;
        waypoint->GetPositionDegrees(latitude, longitude);
        if (latitude != input_.WplLatitude || longitude != input_.WplLongitude) {
            waypoint->SetPosition(input_.WplLatitude, input_.WplLongitude);
            port_.MarkChartWindows();
        }
        return;
    }
    GeoCanvas* view = port_.ActiveCanvas();
    if (view && view->AddNamedWaypoint(name, input_.WplLatitude, input_.WplLongitude, false))
        port_.MarkChartWindows();
}

void NmeaEvents::TakeRoute()
{
    std::vector<WayPoint*> waypoints;
    const QStringList names =
        FromCp1252(input_.RteWaypointNames.data(), static_cast<qsizetype>(input_.RteWaypointNames.size()))
            .split(QLatin1Char(','));
    for (const QString& each : names)
        if (WayPoint* waypoint = Named(WaypointList, TrimmedName(each)))
            waypoints.push_back(waypoint);
    // A route of no known waypoint is nothing to sail (GPS units send an empty
    // one every few seconds).
    if (waypoints.empty())
        return;
    const QString name = TrimmedName(input_.RteName);
    // The GPS repeats its routes: one of a known name takes the new waypoints.
    Route* route = Named(RouteList, name);
    if (route) {
        // The same route sent again changes nothing (the route being sailed
        // keeps its legs).
        bool same = route->WaypointCount() == static_cast<int>(waypoints.size());
        for (int i = 0; same && i < route->WaypointCount(); ++i)
            same = route->WaypointAt(i) == waypoints[static_cast<std::size_t>(i)];
        if (same)
            return;
        route->ClearWaypoints();
        for (WayPoint* waypoint : waypoints)
            route->AddWaypoint(waypoint);
        port_.MarkChartWindows();
        return;
    }
    GeoCanvas* view = port_.ActiveCanvas();
    if (!view)
        return;
    auto made = std::make_unique<Route>();
    made->SetName(name);
    for (WayPoint* waypoint : waypoints)
        made->AddWaypoint(waypoint);
    if (view->AddRoute(made.get())) {
        made.release();
        port_.MarkChartWindows();
    }
}

void NmeaEvents::RenameRoutes()
{
    const QString from = TrimmedName(input_.RenameOld);
    const QString to = TrimmedName(input_.RenameNew);
    bool renamed = false;
    for (auto* node = RouteList.NodeAt(0); node; node = node->Next) {
        if (node->Item && SameTrimmedName(*node->Item, from)) {
            node->Item->SetName(to);
            renamed = true;
        }
    }
    if (renamed)
        port_.MarkChartWindows();
}
