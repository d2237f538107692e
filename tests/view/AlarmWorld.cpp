/*
 * Builds the global state an alarm test runs against by writing straight to the program's
 * settings, own ship, lists, alarm ring and marker. A Scope is made first, since it copies the
 * settings that Reset then overwrites; Reset may run many times within one Scope, once per case.
 * The Add functions and FollowDestination come after Reset, because its call to Clear would drop
 * what they appended. They return pointers to the listed objects, so a test can go on changing
 * them.
 */
#include "AlarmWorld.h"

#include "ObjectListsReset.h"

#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "shell/Globals.h"
#include "traffic/Target.h"

namespace alarmworld {

namespace {

// The own ship's points, which only the ship's own kind may reach.
struct ShipPoints : Vessel {
    static GeoRegion& Of(Vessel& ship)
    {
        // Protected access is checked on the class named here, so naming ShipPoints passes; the
        // pointer's type belongs to GeoObject, so it applies to a plain Vessel without a cast.
        GeoRegion& (GeoObject::*region)() = &ShipPoints::Region;
        return (ship.*region)();
    }
};

} // namespace

void TakeOwnPositionAway()
{
    ShipPoints::Of(OwnVessel).Clear();
}

void Clear()
{
    testsupport::EmptyObjectLists();
}

Scope::Scope() : settings_(Settings) {}

Scope::~Scope()
{
    // The ring and marker go back to fixed empty values, not to what they held before the Scope;
    // the settings alone are restored from a copy.
    Clear();
    AlarmRing = AlarmRingTable{};
    // a marker left shown would render every later view at each paint
    CpaMarker.SetShown(false);
    CpaMarker.SetRadius(0.0);
    Settings = settings_;
}

void Reset(double latitude, double longitude, double course, double speed)
{
    Clear();
    Settings.MinDepth = 10.0;
    Settings.AntiGround = false;
    Settings.AntiGrndMinDist = 1.0;
    Settings.AntiGrndProf = 10.0;
    Settings.AntiGrndAlt = 10.0;
    Settings.AntiGrndAng = 40;
    Settings.MinPMA = 1.0;
    Settings.MinTPMA = 5.0;
    Settings.AlarmInterval = 10;
    Settings.WptRadius = 0.1;
    Settings.WptXTE = 0.1;
    AlarmRing = AlarmRingTable{};
    CpaMarker.SetRadius(0.0);
    CpaMarker.SetShown(false);
    // The region is empty after TakeOwnPositionAway, so a point is put back before the position is
    // set; otherwise the existing points stay.
    if (ShipPoints::Of(OwnVessel).Count() == 0)
        ShipPoints::Of(OwnVessel).AddPoint(latitude, longitude);
    OwnVessel.SetPosition(latitude, longitude, 4);
    OwnVessel.SetCourse(course);
    OwnVessel.SetSpeed(speed);
    OwnVessel.ClearLegOrigin();
}

WayPoint* FollowDestination(const QString& name, double latitude, double longitude, double arrivalRadius,
                            double maxXte)
{
    auto* waypoint = new WayPoint(latitude, longitude, 2, name);
    waypoint->SetArrivalRadius(arrivalRadius);
    waypoint->SetMaxXte(maxXte);
    WaypointList.Append(waypoint);
    // Must precede the next assignment, or the former destination would be lost.
    PreviousWaypoint = ActiveWaypoint;
    ActiveWaypoint = waypoint;
    waypoint->SetActive();
    double ownLatitude = 0, ownLongitude = 0;
    OwnVessel.GetPosition(ownLatitude, ownLongitude);
    OwnVessel.SetLegOrigin(ownLatitude, ownLongitude);
    return waypoint;
}

Target* AddTarget(const QString& name, double latitude, double longitude, double course, double speed)
{
    auto* target = new Target();
    target->SetName(name);
    target->SetPosition(latitude, longitude);
    target->SetReportedCourse(course);
    target->SetReportedSpeed(speed);
    TargetList.Add(target);
    return target;
}

Zone* AddPolygonZone(const QString& name, const std::vector<GeoPoint>& vertices, int scope, bool alarmInside)
{
    auto* zone = new Zone(Zone::KindPolygon, name, vertices, 0xff, 0, 1, true, false, false, 0, false, true,
                          alarmInside);
    zone->scope = scope;
    ZoneList.Append(zone);
    return zone;
}

Zone* AddBoxZone(const QString& name, double south, double west, double north, double east, int scope,
                 bool alarmInside)
{
    // Corners run clockwise from the south-west, the first not repeated: south -24, west -44,
    // north -22, east -42 gives (-24,-44), (-22,-44), (-22,-42), (-24,-42).
    return AddPolygonZone(name, {GeoPoint(south, west), GeoPoint(north, west), GeoPoint(north, east),
                                 GeoPoint(south, east)},
                          scope, alarmInside);
}

} // namespace alarmworld
