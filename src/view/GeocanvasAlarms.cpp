// GeoCanvas: the navigation alarm monitor. Every update it runs its checks in
// a fixed order (depth, danger ahead, destination, closest-point marker, own
// ship in a zone, targets passing too close, targets in a zone) and returns
// one alarm. Several alarms can hold for many updates at once; returning the
// first one in check order would starve the later ones behind an alarm that
// re-raises after every interval, so the one raised longest ago wins.
#include "config/Settings.h"
#include "objects/ActiveLeg.h"
#include "objects/ObjectLists.h"
#include "traffic/Pma.h"
#include "traffic/Vessel.h"
#include "view/AlarmRing.h"
#include "view/Geocanvas.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "geo/Utilities.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/Clock.h"
#include "platform/StringTable.h"
#include "traffic/Target.h"
#include "vector/S57kernel.h"

namespace {

// String-table texts of the alarms.
enum AlarmString : int {
    WaypointReachedText = 7287,
    WaypointPassedText = 7288,
    CrossTrackText = 7291,
    OwnZoneText = 7301,
    TargetZoneText = 7302,
    CpaMarkerText = 7303,
    DangerAheadText = 7342,
    TargetTooCloseText = 7343,
    ShallowText = 7344,
    SounderFailureText = 7345,
};

constexpr int MaxTableTextLength = 253;

QString AlarmText(int id, const QString& suffix = QString())
{
    return (LoadStr(id).left(MaxTableTextLength) + suffix).left(AlarmRingTable::MaxTextLength);
}

// Picks, among the alarms offered in check order, the one that may be raised
// (not raised with the same text within the interval) and was raised longest
// ago. One never raised wins at once: nothing offered after it can beat it.
class AlarmChoice {
public:
    AlarmChoice(qint64 now, qint64 intervalMs) : now_(now), interval_(intervalMs) {}

    // True when the choice is final.
    bool Offer(int code, const QString& text, const QString& name, Zone* zone = nullptr)
    {
        if (final_)
            return true;
        qint64 raised = 0;
        const bool known = AlarmRing.LastRaised(text, raised);
        if (known && now_ - raised < interval_)
            return false;
        if (code_ != 0 && known && raised >= raised_)
            return false;
        code_ = code;
        text_ = text;
        name_ = name;
        zone_ = zone;
        raised_ = raised;
        final_ = !known;
        return final_;
    }
    bool Final() const { return final_; }
    int Code() const { return code_; }
    const QString& Text() const { return text_; }
    const QString& Name() const { return name_; }
    Zone* ChosenZone() const { return zone_; }

private:
    qint64 now_;
    qint64 interval_;
    int code_ = 0;
    QString text_;
    QString name_;
    Zone* zone_ = nullptr;
    qint64 raised_ = 0;
    bool final_ = false;
};

// An armed zone, gathered once per update. A polygon keeps the box of its
// outer ring in the zone's own unwrapped longitudes, so that most positions
// are judged without walking the vertices.
struct ArmedZone {
    Zone* zone = nullptr;
    int index = 0; // list order
    bool hasArea = false;
    bool boxed = false;
    double reference = 0, west = 0, east = 0, south = 0, north = 0;
};

ArmedZone Armed(Zone* zone, int index, bool withBox)
{
    ArmedZone a;
    a.zone = zone;
    a.index = index;
    a.hasArea = zone->HasArea();
    if (!withBox || !a.hasArea || zone->GetKind() != Zone::KindPolygon)
        return a;
    const auto outer = zone->Rings().front();
    const GeoPoint* first = zone->GetVertex(outer.first);
    if (!first)
        return a;
    // the frame the zone's own test unwraps into: from vertex 0, each vertex
    // within 180 degrees of the one before
    a.reference = first->Lon.Degrees();
    double previous = a.reference;
    a.west = a.south = std::numeric_limits<double>::infinity();
    a.east = a.north = -std::numeric_limits<double>::infinity();
    for (int i = outer.first; i < outer.second; ++i) {
        const GeoPoint* v = zone->GetVertex(i);
        previous = UnwrapLongitude(v->Lon.Degrees(), previous);
        a.west = std::min(a.west, previous);
        a.east = std::max(a.east, previous);
        a.south = std::min(a.south, v->Lat.Degrees());
        a.north = std::max(a.north, v->Lat.Degrees());
    }
    a.boxed = true;
    return a;
}

// The zone's alarm test (its own inside or outside mode) at a position.
bool AlarmHolds(const ArmedZone& a, double latitude, double longitude)
{
    if (!a.hasArea)
        return false;
    if (a.boxed) {
        const double x = UnwrapLongitude(longitude, a.reference);
        if (x < a.west || x > a.east || latitude < a.south || latitude > a.north)
            return !a.zone->alarmInside;
    }
    return a.zone->ContainsPosition(latitude, longitude);
}

struct ArmedZones {
    std::vector<ArmedZone> own;     // scope bit 0
    std::vector<ArmedZone> targets; // scope bit 1
};

ArmedZones GatherArmedZones(bool withTargets)
{
    ArmedZones zones;
    int index = 0;
    for (auto* node = ZoneList.NodeAt(0); node; node = node->Next, ++index) {
        Zone* zone = node->Item;
        if (!zone || !zone->IsActive())
            continue;
        if (zone->scope & 1)
            zones.own.push_back(Armed(zone, index, false));
        if (withTargets && (zone->scope & 2))
            zones.targets.push_back(Armed(zone, index, true));
    }
    return zones;
}

// A group of the own ship's zones that share a name (case ignored); a zone
// without a name stands alone. It is violated when one of its alarm-if-inside
// members holds, or when it has alarm-if-outside members and all of them hold.
struct ZoneGroup {
    bool insideHolds = false;
    int outsideMembers = 0;
    int outsideHolding = 0;
    const ArmedZone* reported = nullptr; // the last member that holds
    bool Violated() const
    {
        return insideHolds || (outsideMembers > 0 && outsideHolding == outsideMembers);
    }
};

std::vector<ZoneGroup> OwnZoneViolations(const std::vector<ArmedZone>& zones, double latitude, double longitude)
{
    std::vector<ZoneGroup> groups;
    QHash<QString, std::size_t> byName;
    for (const ArmedZone& a : zones) {
        const QString name = a.zone->GetName();
        std::size_t g = groups.size();
        if (!name.isEmpty()) {
            const QString key = name.toCaseFolded();
            const auto it = byName.constFind(key);
            if (it != byName.constEnd())
                g = it.value();
            else
                byName.insert(key, g);
        }
        if (g == groups.size())
            groups.emplace_back();
        ZoneGroup& group = groups[g];
        const bool holds = AlarmHolds(a, latitude, longitude);
        if (a.zone->alarmInside) {
            group.insideHolds = group.insideHolds || holds;
        } else {
            ++group.outsideMembers;
            group.outsideHolding += holds;
        }
        if (holds)
            group.reported = &a;
    }
    std::erase_if(groups, [](const ZoneGroup& g) { return !g.Violated(); });
    // the zone latest in the list first, as a single violation always named it
    std::sort(groups.begin(), groups.end(),
              [](const ZoneGroup& a, const ZoneGroup& b) { return a.reported->index > b.reported->index; });
    return groups;
}

} // namespace

bool GeoCanvas::AlarmRecentlyRaised(const QString& text) const
{
    return AlarmRing.RecentlyRaised(text, MonotonicMs(), qint64(Settings.AlarmInterval) * 1000);
}

void GeoCanvas::RememberAlarm(const QString& text)
{
    AlarmRing.Remember(text, MonotonicMs());
}

int GeoCanvas::CheckAlarmsOf(GeoCanvas* view, QString& text, QString& name, bool depthKnown, double depth,
                             bool sounderFailure, Zone** zone, bool depthFromChart)
{
    AlarmRing.NoteSounder(depthKnown && !depthFromChart, sounderFailure);
    if (!view) {
        if (zone)
            *zone = nullptr;
        return 0;
    }
    return view->CheckAlarms(text, name, depthKnown, depth, sounderFailure, zone, depthFromChart);
}

int GeoCanvas::CheckAlarms(QString& text, QString& name, bool depthKnown, double depth, bool sounderFailure,
                           Zone** zone, bool depthFromChart)
{
    AlarmRing.NoteSounder(depthKnown && !depthFromChart, sounderFailure);
    text.clear();
    if (zone)
        *zone = nullptr;
    double latitude = 0, longitude = 0;
    if (!::OwnVessel.GetPosition(latitude, longitude))
        return 0;
    const GeoPoint own(latitude, longitude);
    const qint64 now = MonotonicMs();
    AlarmChoice choice(now, qint64(Settings.AlarmInterval) * 1000);

    // Depth. The sounder's failure goes first, and a sounder depth that came
    // with it (or after it, until a fresh one) is stale: it never tells of
    // shallows. A chart's depth does, the sounder silent or not.
    const bool sounderFailed = AlarmRing.SounderFailed();
    if (sounderFailed)
        choice.Offer(10, AlarmText(SounderFailureText), QString());
    if (depthKnown && (depthFromChart || !sounderFailed) && depth < Settings.MinDepth)
        choice.Offer(9, AlarmText(ShallowText), QString());

    const double ownSpeed = ::OwnVessel.GetSpeed();
    const double ownCourse = ::OwnVessel.GetCourse();
    if (!choice.Final() && S57KernelActive && Settings.AntiGround) {
        const double lookAhead =
            std::max(ownSpeed * ::OwnVessel.GetVectorSeconds() / 3600.0, Settings.AntiGrndMinDist);
        if (S57CheckGuardZone(latitude, longitude, ownCourse, lookAhead, Settings.AntiGrndProf,
                              Settings.AntiGrndAlt, Settings.AntiGrndAng))
            choice.Offer(7, AlarmText(DangerAheadText), QString());
    }

    // The destination, measured against the leg the ship follows to it.
    GeoPoint destination;
    WayPoint* waypoint = ::ActiveWaypoint;
    if (!choice.Final() && waypoint) {
        const bool asked = waypoint->IsArrivalAsked();
        const QString wpt = waypoint->GetName();
        const QString suffix = QStringLiteral(" - WPT ") + wpt;
        const bool placed = waypoint->GetPosition(destination);
        const bool leg = placed && ::OwnVessel.IsLegOriginSet();
        if (!asked && waypoint->ContainsPosition(latitude, longitude))
            choice.Offer(1, AlarmText(WaypointReachedText, suffix), wpt);
        if (!choice.Final() && leg && !asked && ::OwnVessel.HasPassedPoint(destination))
            choice.Offer(5, AlarmText(WaypointPassedText, suffix), wpt);
        if (!choice.Final() && leg && std::fabs(::OwnVessel.CrossTrackError(destination)) > waypoint->MaxXte())
            choice.Offer(2, AlarmText(CrossTrackText, suffix), wpt);
    }

    if (!choice.Final() && PmaShown() && CpaMarker.ContainsPosition(latitude, longitude))
        choice.Offer(4, AlarmText(CpaMarkerText), QStringLiteral("PMA"));

    const bool anyTarget = TargetList.Count() > 0;
    const ArmedZones zones = choice.Final() ? ArmedZones{} : GatherArmedZones(anyTarget);
    for (const ZoneGroup& group : OwnZoneViolations(zones.own, latitude, longitude)) {
        const QString zoneName = group.reported->zone->GetName();
        if (choice.Offer(3, AlarmText(OwnZoneText, QStringLiteral(" ") + zoneName), zoneName,
                         group.reported->zone))
            break;
    }

    // The target that will pass closest, when it passes within both limits.
    // The relative motion decides: a ship at anchor or adrift is where a
    // passing target matters most. Two that keep station (TCPA 0) never are.
    if (!choice.Final()) {
        const Utilities util;
        double best = std::numeric_limits<double>::max();
        const Target* closest = nullptr;
        for (int i = 0; i < TargetList.Count(); ++i) {
            const Target* target = TargetList.Get(i);
            GeoPoint position;
            if (!target || !target->GetPosition(position))
                continue;
            const AlarmCpaInputs inputs{latitude, longitude, ownCourse, ownSpeed, position.Lat.Degrees(),
                                        position.Lon.Degrees(), target->GetCourse(), target->GetSpeed()};
            const AlarmCpa& found = AlarmCpas.Get(target->Handle().id, inputs, [&] {
                AlarmCpa computed;
                GeoPoint ownAtCpa;
                computed.Ahead = util.ComputeCPA(ownAtCpa, own, ownCourse, ownSpeed, position, target->GetCourse(),
                                                 target->GetSpeed(), nullptr, nullptr, &computed.Cpa, nullptr,
                                                 &computed.Tcpa);
                return computed;
            });
            if (found.Ahead && found.Cpa < Settings.MinPMA && found.Tcpa / 60.0 < Settings.MinTPMA
                && found.Tcpa != 0 && found.Cpa < best) {
                best = found.Cpa;
                closest = target;
            }
        }
        AlarmCpas.EndPass();
        if (closest) {
            const QString targetName = closest->GetName();
            choice.Offer(8, AlarmText(TargetTooCloseText, QStringLiteral(" ") + targetName), targetName);
        }
    }

    // Targets in the zones that watch them.
    for (int i = 0; !choice.Final() && !zones.targets.empty() && i < TargetList.Count(); ++i) {
        const Target* target = TargetList.Get(i);
        double tLat = 0, tLon = 0;
        if (!target || !target->GetPositionDegrees(tLat, tLon))
            continue;
        for (const ArmedZone& a : zones.targets) {
            if (!AlarmHolds(a, tLat, tLon))
                continue;
            const QString zoneName = a.zone->GetName();
            const QString reported = zoneName.isEmpty()
                                         ? target->GetName()
                                         : QStringLiteral("%1 [%2]").arg(zoneName, target->GetName());
            if (choice.Offer(6, AlarmText(TargetZoneText, QStringLiteral(" ") + reported), reported, a.zone))
                break;
        }
    }

    const int code = choice.Code();
    if (code == 0) {
        name.clear();
        return 0;
    }
    AlarmRing.Remember(choice.Text(), now);
    text = choice.Text();
    // the depth and danger alarms concern no object: the name stays as it was
    if (code != 7 && code != 9 && code != 10)
        name = choice.Name().left(AlarmRingTable::MaxTextLength);
    if (zone)
        *zone = choice.ChosenZone();
    return code;
}
