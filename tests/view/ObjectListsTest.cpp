// The view's operations on the program-wide object lists: names, removals
// and what they take along, the leg origin of a new destination, recording
// tracks, notice visibility and radar targets doubled by the AIS.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <random>

#include "ObjectListsFixture.h"
#include "objects/ActiveLeg.h"
#include "objects/Anota.h"
#include "objects/Notice.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/AppDir.h"
#include "platform/DeviceContext.h"
#include "platform/Clock.h"
#include "traffic/Target.h"

namespace {

using ObjectLists = ObjectListsFixture;

// Gives the point nm nautical miles from a position along a rhumb line. RhumbDestination changes
// the point in place, so the work is done on a local copy.
GeoPoint Moved(double lat, double lon, double nm, double course)
{
    GeoPoint p(lat, lon);
    p.RhumbDestination(nm, course);
    return p;
}

// Shows that new names come from the size of the list at that moment, not from a running number,
// so code that looks objects up by name must expect duplicates.
TEST_F(ObjectLists, NamesComeFromTheCountAtCreation)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(view->AddWaypointAt(100 + 20 * i, 100));
    EXPECT_EQ(NamesOf(WaypointList), (QStringList{"000", "001", "002"}));
    // Taking out "001" leaves two items, so the next waypoint is named from the count of 2 and a
    // second "002" appears.
    ASSERT_TRUE(view->RemoveWaypoint(1));
    ASSERT_TRUE(view->AddWaypointAt(200, 200));
    EXPECT_EQ(NamesOf(WaypointList), (QStringList{"000", "002", "002"})) << "names are not unique";

    // Four named targets come first so that the one made from a screen point gets the number 4,
    // both in its name and as its index.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(view->AddTarget(QStringLiteral("T%1").arg(i), ShipLat, ShipLon, 0, 0));
    ASSERT_TRUE(view->AddTargetAt(150, 150));
    const Target* made = TargetList.Get(4);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetName(), "ALV4");
    EXPECT_TRUE(made->IsAutonomous());
    EXPECT_TRUE(made->TrailEnabled());
    EXPECT_FALSE(TargetList.Get(0)->IsAutonomous());

    // a route from points names its waypoints on from the list's count
    view->AddRouteFromPoints({At(10, 10), At(20, 20), At(30, 30)}, QStringLiteral("Ida"));
    // mid(3) skips the three waypoints made above; the list held 3 when the route was made, so its
    // points continue at "003".
    EXPECT_EQ(NamesOf(WaypointList).mid(3), (QStringList{"003", "004", "005"}));
    ASSERT_EQ(RouteList.Count(), 1);
    EXPECT_EQ(RouteList.GetAt(0)->WaypointCount(), 3);
    view->AddRouteFromPoints({At(40, 40)}, QStringLiteral("curta"));
    EXPECT_EQ(RouteList.Count(), 1) << "fewer than two points make nothing";
}

// A waypoint can be held by several routes, by the active destination and by the previous one.
// Removing it from the list has to clear each of these references, or they would point at an
// object that is no longer listed.
TEST_F(ObjectLists, RemovingAWaypointPrunesRoutesAndTheNavigationState)
{
    // routes: [A], [A], [A B], [B C]; A is the destination of the first
    for (const char* name : {"A", "B", "C"})
        ASSERT_TRUE(view->AddNamedWaypoint(name, ShipLat + 0.1, ShipLon, false));
    WayPoint* a = WaypointList.GetAt(0);
    WayPoint* b = WaypointList.GetAt(1);
    WayPoint* c = WaypointList.GetAt(2);
    // The first two routes hold only A and the third comes down to A once B is gone, so removing A
    // empties three routes that lie side by side. A loop that steps on after erasing one would
    // skip its neighbour.
    const std::vector<std::vector<WayPoint*>> routes = {{a}, {a}, {a, b}, {b, c}};
    for (std::size_t i = 0; i < routes.size(); ++i) {
        auto* route = new Route;
        route->SetName(QStringLiteral("R%1").arg(i));
        for (WayPoint* w : routes[i])
            route->AddWaypoint(w);
        // The test does not delete the route after this; it stays in RouteList until a removal or
        // the ClearAll in TearDown takes it out.
        ASSERT_TRUE(view->AddRoute(route));
    }
    view->SetActiveRoute(RouteList.GetAt(0));
    view->SetActiveWaypoint(b);
    view->SetActiveWaypoint(a); // B becomes the previous destination
    ASSERT_EQ(PreviousWaypoint, b);
    // Checked beforehand so that the cleared origin at the end proves something: it was set while
    // A was the destination.
    ASSERT_TRUE(OwnVessel.IsLegOriginSet());

    // the previous destination never outlives its waypoint
    ASSERT_TRUE(view->RemoveWaypoint(1)); // B
    EXPECT_EQ(PreviousWaypoint, nullptr);
    EXPECT_EQ(ActiveWaypoint, a);
    // Removing B shortens [A B] to [A] and [B C] to [C]. Neither is empty, so all four routes
    // stay.
    EXPECT_EQ(RouteList.Count(), 4);
    EXPECT_EQ(RouteList.GetAt(2)->WaypointCount(), 1);

    // With B gone, A is still at index 0 and C has moved down to index 1.
    ASSERT_TRUE(view->RemoveWaypoint(0)); // A, the destination
    EXPECT_EQ(ActiveWaypoint, nullptr);
    EXPECT_EQ(PreviousWaypoint, nullptr);
    EXPECT_EQ(ActiveRoute, nullptr) << "the followed route went with its only waypoint";
    EXPECT_FALSE(OwnVessel.IsLegOriginSet());
    EXPECT_EQ(NamesOf(RouteList), QStringList{"R3"}) << "every route left empty went, adjacent ones too";
    EXPECT_EQ(RouteList.GetAt(0)->WaypointAt(0), c);

    // Indexes outside the list are refused with false, whether past the end or negative.
    EXPECT_FALSE(view->RemoveWaypoint(5));
    EXPECT_FALSE(view->RemoveRoute(-1));
}

// The leg origin is the predecessor's position only if the new destination directly follows the
// current one in the active route. Otherwise the leg starts where the ship is now.
TEST_F(ObjectLists, TheLegStartsAtTheWaypointJustReachedOnlyWhenSailingOn)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(view->AddNamedWaypoint(QStringLiteral("W%1").arg(i), ShipLat + 0.1 * (i + 1), ShipLon, false));
    auto* route = new Route;
    for (int i = 0; i < 3; ++i)
        route->AddWaypoint(WaypointList.GetAt(i));
    ASSERT_TRUE(view->AddRoute(route));
    auto origin = [] { return OwnVessel.LegOrigin(); };
    // Takes a reason that is added to each failure, since the same three checks run for several
    // situations. The tolerance of 1e-9 degrees is about a tenth of a millimetre on the ground.
    auto expectAt = [&](const GeoPoint& where, const char* why) {
        EXPECT_TRUE(OwnVessel.IsLegOriginSet()) << why;
        EXPECT_NEAR(origin().Lat.Degrees(), where.Lat.Degrees(), 1e-9) << why;
        EXPECT_NEAR(origin().Lon.Degrees(), where.Lon.Degrees(), 1e-9) << why;
    };
    GeoPoint ship, w0;
    ASSERT_TRUE(OwnVessel.GetPosition(ship));
    WaypointList.GetAt(0)->GetPosition(w0);

    view->SetActiveRoute(route);
    view->SetActiveWaypoint(WaypointList.GetAt(0));
    expectAt(ship, "the first waypoint of the route: from the ship");
    view->SetActiveWaypoint(WaypointList.GetAt(1));
    expectAt(w0, "the next one after its predecessor: from the predecessor");
    // Going back to W0 makes W2 two steps ahead. Its predecessor in the route is W1, which is not
    // the current destination, so the leg must not start at a waypoint.
    view->SetActiveWaypoint(WaypointList.GetAt(0));
    view->SetActiveWaypoint(WaypointList.GetAt(2));
    expectAt(ship, "two ahead: from the ship");
    EXPECT_TRUE(WaypointList.GetAt(2)->IsActive());
    EXPECT_FALSE(WaypointList.GetAt(0)->IsActive());
    EXPECT_GT(WaypointList.GetAt(2)->activationTime, 0);

    // a new waypoint made the destination: no route, from the ship
    OwnVessel.ClearLegOrigin();
    // The origin was cleared just before, so finding it set afterwards shows that this call set
    // it. The waypoint is appended behind W0 to W2, hence index 3 below.
    ASSERT_TRUE(view->AddWaypoint(QStringLiteral("novo"), ShipLat - 0.2, ShipLon, false, 0.3, true));
    EXPECT_EQ(view->GetActiveWaypoint(), WaypointList.GetAt(3));
    EXPECT_EQ(ActiveRoute, nullptr);
    EXPECT_DOUBLE_EQ(ActiveWaypoint->ArrivalRadius(), 0.3);
    expectAt(ship, "a new destination");
}

// Each kind of object has its own least number of points. Falling below it removes the whole
// object instead of leaving a remnant that cannot be drawn as what it was.
TEST_F(ObjectLists, ZonesAndNoticesGoWithTheirLastPoints)
{
    ASSERT_TRUE(view->AddZoneFromPoints(Zone::KindPolygon, "P", {At(10, 10), At(50, 10), At(50, 50), At(10, 50)},
                                        0xff, 0, 1, true, false, false, 128, false, false, false));
    ASSERT_TRUE(view->AddZoneFromPoints(Zone::KindCircle, "C", {At(100, 100), At(120, 100)}, 0xff, 0, 1, true,
                                        false, false, 128, false, false, false));
    Zone* polygon = ZoneList.GetAt(0);
    // A made-up cache entry is planted without painting, so that its disappearance can only come
    // from the vertex change.
    polygon->screenCache = {Zone::ScreenPoints{{}, {}, 0.0, 0.0, {QPoint(1, 1)}}};
    ASSERT_TRUE(view->RemoveZonePoint(0, 3));
    EXPECT_TRUE(polygon->screenCache.empty()) << "a vertex change drops the layer's screen points";
    // The polygon goes from three vertices to two here and is still kept; the next removal would
    // leave one vertex, and that takes the zone away.
    ASSERT_TRUE(view->RemoveZonePoint(0, 0));
    EXPECT_EQ(ZoneList.Count(), 2);
    ASSERT_TRUE(view->RemoveZonePoint(0, 0));
    EXPECT_EQ(NamesOf(ZoneList), QStringList{"C"}) << "the zone goes with its second-last vertex";
    // The circle was at index 1 and moved to 0 when the polygon went. Its point 1 is the second of
    // the two it was made from.
    ASSERT_TRUE(view->RemoveZonePoint(0, 1));
    EXPECT_EQ(ZoneList.Count(), 0) << "a circle goes with its point";

    const double now = DateTimeToDays(LocalNow());
    ASSERT_TRUE(view->AddNotice(Notice::TypeArea, {At(10, 10), At(30, 30)}, "1", "aviso", now - 1, now + 1));
    // A notice may live on with one point, unlike a polygon: two points become one and it stays,
    // and only the removal of the last one takes it out of the list.
    ASSERT_TRUE(view->RemoveNoticePoint(0, 0));
    EXPECT_EQ(NoticeList.Count(), 1);
    ASSERT_TRUE(view->RemoveNoticePoint(0, 0));
    EXPECT_EQ(NoticeList.Count(), 0);
    // The list is empty by now, so index 0 is out of range and the call reports false.
    EXPECT_FALSE(view->RemoveNoticePoint(0, 0));

    // finding zones by name ignores case; an empty name is always free
    ASSERT_TRUE(view->AddBlankZone(QStringLiteral("Canal"), 4));
    EXPECT_EQ(view->FindZone(QStringLiteral("CANAL")), ZoneList.GetAt(0));
    EXPECT_FALSE(view->IsZoneNameFree(QStringLiteral("canal")));
    EXPECT_TRUE(view->IsZoneNameFree(QString()));
    // Removal by pointer finds the zone in the list itself; a null pointer is answered with false.
    EXPECT_TRUE(view->RemoveZoneObject(ZoneList.GetAt(0)));
    EXPECT_FALSE(view->RemoveZoneObject(nullptr));
}

// A track being recorded is protected from removal, and a recording that is not confirmed must
// leave nothing behind: no file, no list entry and no attached recorder.
TEST_F(ObjectLists, RecordingTracksStayAndACancelledNewTrackLeavesNoFile)
{
    const QString recording = Path("rec.trk");
    ASSERT_TRUE(view->AddRecordingTrack(recording, TrackRecorder, false, true));
    ASSERT_EQ(TrackRecorder.AttachedTrack(), TrackList.GetAt(0));
    EXPECT_TRUE(QFile::exists(recording));
    // Two tracks that nobody records are added so that ClearTracks has something to remove. It
    // reports success although the recording track stays.
    TrackList.Append(new Track);
    TrackList.Append(new Track);
    EXPECT_TRUE(view->AnyTrackActive());
    EXPECT_FALSE(view->RemoveTrack(0)) << "refused while it records";
    ASSERT_TRUE(view->ClearTracks());
    EXPECT_EQ(view->TrackCount(), 1);
    EXPECT_EQ(view->TrackIndexByFile(recording), 0);

    // a new file whose dialog is cancelled (no dialog answers OK here)
    TrackManager other;
    const QString cancelled = Path("cancelled.trk");
    // A second recorder is used, so the refusal can be checked on it while TrackRecorder stays
    // attached to its own track.
    EXPECT_FALSE(view->AddRecordingTrack(cancelled, other, true, true));
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_EQ(view->TrackCount(), 1);
    EXPECT_FALSE(other.IsRecording());

    // recording again into the same file continues it after the loaded one goes
    Track* detached = view->DetachRecordingTrack(TrackRecorder);
    // Detaching ends the recording but does not take the track out of the list; the same object is
    // still at index 0.
    EXPECT_EQ(detached, TrackList.GetAt(0));
    EXPECT_FALSE(view->AnyTrackActive());
    ASSERT_TRUE(view->AddRecordingTrack(recording, TrackRecorder, true, false));
    // The count stays at one because the track already loaded from this file leaves the list when
    // the new recording enters it. The pointer in detached should not be used from here on.
    EXPECT_EQ(view->TrackCount(), 1);
    // The last argument of the call above was false, and the new track comes out hidden.
    EXPECT_FALSE(TrackList.GetAt(0)->IsVisible());
    EXPECT_TRUE(QFile::exists(recording));
}

// A notice counts as expired only once its end has passed. One that has not begun yet is switched
// together with the valid ones.
TEST_F(ObjectLists, NoticeVisibilityFollowsTheEndOfValidityOnly)
{
    const double now = DateTimeToDays(LocalNow());
    struct Case {
        const char* name;
        double from, until;
        bool expired;
    };
    // The limits lie whole days away from now, so the time the test takes to run cannot move a
    // notice from one group to the other.
    const Case cases[] = {{"valid", now - 2, now + 2, false},
                          {"expired", now - 4, now - 2, true},
                          {"not begun", now + 2, now + 4, false}};
    for (const Case& c : cases)
        ASSERT_TRUE(view->AddNotice(Notice::TypeArea, {At(10, 10)}, "1", c.name, c.from, c.until));
    // Collects the texts of the visible notices in list order, so the comparisons below check the
    // order as well.
    auto shown = [] {
        QStringList names;
        for (auto* n = NoticeList.NodeAt(0); n; n = n->Next)
            if (n->Item->IsVisible())
                names << n->Item->GetText();
        return names;
    };
    EXPECT_FALSE(view->ShowExpiredNotices());
    view->SetShowValidNotices(false);
    // Both switches are off now. The notice that has not begun disappears with the valid one,
    // which shows which group it belongs to.
    EXPECT_EQ(shown(), QStringList{});
    view->SetShowExpiredNotices(true);
    EXPECT_EQ(shown(), QStringList{"expired"});
    view->SetShowValidNotices(true);
    EXPECT_EQ(shown(), (QStringList{"valid", "expired", "not begun"}));
}

// Of a radar target and an AIS target at nearly the same place, the radar one is dropped. The
// limit is strict: less than 0.01 nm goes, 0.01 nm or more stays.
TEST_F(ObjectLists, RadarTargetsCloserThanAHundredthOfAMileToAnAisTargetGo)
{
    struct Case {
        double nm;
        bool removed;
    };
    for (const Case& c : {Case{0.009, true}, Case{0.0101, false}, Case{0.0, true}}) {
        SCOPED_TRACE(c.nm);
        // Each case needs an empty list, since the flags are set by the fixed indexes 0 and 1.
        view->ClearTargets();
        ASSERT_TRUE(view->AddTarget("AIS", ShipLat, ShipLon, 0, 0));
        TargetList.Get(0)->IsAis = true;
        const GeoPoint p = Moved(ShipLat, ShipLon, c.nm, 45);
        ASSERT_TRUE(view->AddTarget("TTM1", p.Lat.Degrees(), p.Lon.Degrees(), 0, 0));
        TargetList.Get(1)->IsTtm = true;
        view->DropRadarDuplicates();
        EXPECT_EQ(TargetList.Count(), c.removed ? 1 : 2);
        // Checks that the AIS target is the one kept, which the count alone would not show.
        EXPECT_TRUE(TargetList.Get(0)->IsAis);
    }
    // just at 0.01 nm, as the rhumb line measures it, the radar target stays
    view->ClearTargets();
    ASSERT_TRUE(view->AddTarget("AIS", ShipLat, ShipLon, 0, 0));
    TargetList.Get(0)->IsAis = true;
    GeoPoint at = Moved(ShipLat, ShipLon, 0.01, 0);
    // Rounding can make the computed point measure slightly under 0.01 nm. The latitude is raised
    // northwards one representable double at a time, away from the AIS target, until the distance
    // is no longer below the limit.
    while (GeoPoint(ShipLat, ShipLon).RhumbDistance(at) < 0.01)
        at = GeoPoint(std::nextafter(at.Lat.Degrees(), 90.0), at.Lon.Degrees());
    ASSERT_TRUE(view->AddTarget("TTM2", at.Lat.Degrees(), at.Lon.Degrees(), 0, 0));
    TargetList.Get(1)->IsTtm = true;
    view->DropRadarDuplicates();
    EXPECT_EQ(TargetList.Count(), 2);
}

// The removals of a scan that starts again from the first target after each one.
std::vector<QString> RestartingScan(std::vector<std::pair<QString, std::pair<bool, bool>>> targets,
                                    const std::vector<GeoPoint>& positions)
{
    // Holds the indexes of the targets still present, in list order. The names, flags and
    // positions stay untouched, so an index keeps its meaning after an erase.
    std::vector<int> alive(targets.size());
    for (std::size_t i = 0; i < alive.size(); ++i)
        alive[i] = int(i);
    for (bool again = true; again;) {
        again = false;
        // Ends as soon as something was erased, and the outer loop starts over from the first
        // target; it finishes after a scan that removes nothing.
        for (std::size_t i = 0; i < alive.size() && !again; ++i) {
            if (!targets[alive[i]].second.first)
                continue;
            // The target is compared with itself too. One that is both radar and AIS has distance
            // 0 to itself and goes, and from then on no longer counts as an AIS neighbour for
            // later ones, so the order of removals affects the result.
            for (int j : alive) {
                if (targets[j].second.second && positions[alive[i]].RhumbDistance(positions[j]) < 0.01) {
                    // The erase shifts the elements this range loop walks over, so the break below
                    // must follow before the loop advances.
                    alive.erase(alive.begin() + i);
                    again = true;
                    break;
                }
            }
        }
    }
    std::vector<QString> left;
    for (int i : alive)
        left.push_back(targets[i].first);
    return left;
}

// Compares DropRadarDuplicates with the slow but simple scan above on a dense random cloud, where
// many targets are near several others and the order of removals matters.
TEST_F(ObjectLists, DroppingRadarDuplicatesInOnePassRemovesWhatTheRestartingScanRemoves)
{
    // The fixed seed makes a run repeatable, so a failing arrangement can be looked at again.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> offset(-0.0004, 0.0004); // about +-0.024 nm
    std::uniform_int_distribution<int> flags(0, 3);
    std::vector<std::pair<QString, std::pair<bool, bool>>> described;
    std::vector<GeoPoint> positions;
    for (int i = 0; i < 400; ++i) {
        // Bit 0 is the radar flag and bit 1 the AIS flag: 0 is neither, 1 radar only, 2 AIS only
        // and 3 both.
        const int f = flags(random);
        const bool radar = f & 1, ais = f & 2;
        const GeoPoint p(ShipLat + offset(random), ShipLon + offset(random));
        const QString name = QStringLiteral("T%1").arg(i);
        ASSERT_TRUE(view->AddTarget(name, p.Lat.Degrees(), p.Lon.Degrees(), 0, 0));
        TargetList.Get(i)->IsTtm = radar;
        TargetList.Get(i)->IsAis = ais;
        // The flags are stored as radar first, AIS second, the order RestartingScan reads. Both
        // vectors must grow in step with TargetList, as index i has to mean the same target in all
        // three.
        described.push_back({name, {radar, ais}});
        positions.push_back(p);
    }
    const std::vector<QString> expected = RestartingScan(described, positions);
    view->DropRadarDuplicates();
    std::vector<QString> left;
    for (int i = 0; i < TargetList.Count(); ++i)
        left.push_back(TargetList.Get(i)->GetName());
    EXPECT_EQ(left, expected);
    // Without this check, a cloud in which nothing was close enough would pass although no removal
    // was tested.
    EXPECT_LT(left.size(), described.size());
}

// Lookups by object name ignore case while lookups by file name do not, and a lookup over several
// kinds of object has a fixed preference.
TEST_F(ObjectLists, FindingByNameTagAndFile)
{
    ASSERT_TRUE(view->AddNamedWaypoint("Boia", ShipLat, ShipLon, false));
    ASSERT_TRUE(view->AddTarget("boia", ShipLat, ShipLon, 0, 0));
    ASSERT_TRUE(view->AddTarget("Rebocador", ShipLat + 0.01, ShipLon, 0, 0));
    TargetList.Get(1)->Identifier = QStringLiteral("710000001");
    EXPECT_EQ(view->FindByName("BOIA"), WaypointList.GetAt(0)) << "waypoints first";
    EXPECT_EQ(view->FindByName("rebocador"), TargetList.Get(1));
    // The own ship takes part in the search too; SetUp named it "Navio".
    EXPECT_EQ(view->FindByName("navio"), &OwnVessel);
    EXPECT_EQ(view->FindByName("nada"), nullptr);
    EXPECT_EQ(view->TargetIndex("REBOCADOR"), 1);
    EXPECT_EQ(view->TargetIndex("nada"), -1);
    EXPECT_EQ(view->FindTargetById("710000001"), TargetList.Get(1));

    GeoPoint p;
    // The tag finds the object's position without the caller knowing what kind of object it is.
    ASSERT_TRUE(view->NamedPosition(TargetList.Get(1)->GetTag(), p));
    EXPECT_NEAR(p.Lat.Degrees(), ShipLat + 0.01, 1e-9);
    EXPECT_FALSE(view->NamedPosition("XXXX", p));

    // loading from files: the index of the new waypoint; a failed load adds nothing
    const QString file = Path("boia.wpt");
    ASSERT_TRUE(WaypointList.GetAt(0)->SaveToFile(file));
    int index = -1;
    ASSERT_TRUE(view->LoadWaypoint(file, index));
    // The loaded waypoint is appended behind "Boia", which is at index 0. Saving left the file
    // name on that one too, so two waypoints now hold the same file.
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(view->WaypointIndexByFile(file, index));
    EXPECT_EQ(index, 0) << "the first holding the file";
    EXPECT_FALSE(view->WaypointIndexByFile(file.toUpper(), index)) << "file names compare exactly";
    // A failed search also sets the index to -1, so the 0 from the search before does not linger.
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(view->LoadWaypoint(Path("missing.wpt"), index));
    EXPECT_FALSE(view->LoadZone(Path("missing.zon")));
    EXPECT_EQ(WaypointList.Count(), 2);
    EXPECT_EQ(ZoneList.Count(), 0);
}

TEST_F(ObjectLists, ALoadedRouteBringsItsWaypointsIntoTheList)
{
    view->AddRouteFromPoints({At(10, 10), At(20, 20), At(30, 30)}, QStringLiteral("Ida"));
    const QString file = Path("ida.rte");
    ASSERT_TRUE(RouteList.GetAt(0)->SaveToFile(file));
    // Everything is emptied first, so the waypoints found after loading can only have come with
    // the route.
    view->ClearAll();
    ASSERT_TRUE(view->LoadRoute(file));
    ASSERT_EQ(RouteList.Count(), 1);
    EXPECT_EQ(WaypointList.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RouteList.GetAt(0)->WaypointAt(i), WaypointList.GetAt(i));
    EXPECT_FALSE(view->LoadRoute(Path("missing.rte")));
    EXPECT_EQ(RouteList.Count(), 1);
}

// A route may visit a waypoint more than once. Loading must give one shared object for each
// waypoint file, not one for each visit, or moving or removing a waypoint would affect just one of
// its visits.
TEST_F(ObjectLists, ARouteOutAndBackComesBackOverOneObjectPerWaypointFile)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(view->AddNamedWaypoint(QStringLiteral("V%1").arg(i), ShipLat + 0.1 * (i + 1), ShipLon, false));
    auto* route = new Route;
    route->SetName(QStringLiteral("Vai e volta"));
    for (int i : {0, 1, 2, 1, 0})
        route->AddWaypoint(WaypointList.GetAt(i));
    ASSERT_TRUE(view->AddRoute(route));
    const QString file = Path("vaievolta.rte");
    ASSERT_TRUE(route->SaveToFile(file));
    view->ClearAll();

    ASSERT_TRUE(view->LoadRoute(file));
    // Five visits, V0 V1 V2 V1 V0, come back as three list entries; the first and last visits, and
    // the second and fourth, are the same pointers.
    ASSERT_EQ(WaypointList.Count(), 3);
    Route* back = RouteList.GetAt(0);
    ASSERT_EQ(back->WaypointCount(), 5);
    EXPECT_EQ(back->WaypointAt(0), back->WaypointAt(4));
    EXPECT_EQ(back->WaypointAt(1), back->WaypointAt(3));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(back->WaypointAt(i), WaypointList.GetAt(i));
    // a second route over the same files refers to the same waypoints
    ASSERT_TRUE(view->LoadRoute(file));
    EXPECT_EQ(WaypointList.Count(), 3);
    EXPECT_EQ(RouteList.GetAt(1)->WaypointAt(2), back->WaypointAt(2));
    // a waypoint removed leaves every visit of every route
    ASSERT_TRUE(view->RemoveWaypoint(1));
    // V1 is visited twice in each route, so removing it takes both visits out: five become three.
    EXPECT_EQ(RouteList.GetAt(0)->WaypointCount(), 3);
    EXPECT_EQ(RouteList.GetAt(1)->WaypointCount(), 3);
}

// With a waypoint visited twice, its pointer alone does not tell which leg is meant. The current
// leg decides: the search goes on from there, so the next visit is taken and not the first.
TEST_F(ObjectLists, NavegaOnTheSecondVisitStartsTheLegAtTheWaypointBeforeIt)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(view->AddNamedWaypoint(QStringLiteral("V%1").arg(i), ShipLat + 0.1 * (i + 1), ShipLon, false));
    WayPoint* a = WaypointList.GetAt(0);
    WayPoint* b = WaypointList.GetAt(1);
    WayPoint* c = WaypointList.GetAt(2);
    auto* route = new Route;
    for (WayPoint* w : {a, b, c, b, a})
        route->AddWaypoint(w);
    ASSERT_TRUE(view->AddRoute(route));
    GeoPoint ship, atC, atB;
    ASSERT_TRUE(OwnVessel.GetPosition(ship));
    c->GetPosition(atC);
    b->GetPosition(atB);

    // sailing to C (leg 2), then "Navega" on B by hand: its second visit,
    // the leg from C
    view->SetActiveRoute(route);
    view->SetActiveWaypoint(c);
    // C is visited once, at place 2 counted from 0. Setting the leg fixes where the search for B's
    // next visit begins.
    SetCurrentLeg(2);
    ASSERT_TRUE(view->ToggleDestination(b));
    EXPECT_EQ(ActiveRoute, route);
    EXPECT_EQ(CurrentLeg(), 3);
    ASSERT_TRUE(OwnVessel.IsLegOriginSet());
    // The waypoints lie on the ship's meridian, so the latitude alone tells them apart: C is at
    // -22.7, while the first visit of B would give A's -22.9.
    EXPECT_NEAR(OwnVessel.LegOrigin().Lat.Degrees(), atC.Lat.Degrees(), 1e-9);
    // then on A by hand: its second visit, from B
    ASSERT_TRUE(view->ToggleDestination(a));
    EXPECT_EQ(CurrentLeg(), 4);
    EXPECT_NEAR(OwnVessel.LegOrigin().Lat.Degrees(), atB.Lat.Degrees(), 1e-9);

    // the first time out, B is its first visit, the leg from A's position
    view->SetActiveRoute(nullptr);
    view->SetActiveWaypoint(nullptr);
    ASSERT_TRUE(view->ToggleDestination(a));
    EXPECT_EQ(CurrentLeg(), 0);
    EXPECT_NEAR(OwnVessel.LegOrigin().Lat.Degrees(), ship.Lat.Degrees(), 1e-9);
    ASSERT_TRUE(view->ToggleDestination(b));
    EXPECT_EQ(CurrentLeg(), 1);
    GeoPoint atA;
    a->GetPosition(atA);
    EXPECT_NEAR(OwnVessel.LegOrigin().Lat.Degrees(), atA.Lat.Degrees(), 1e-9);
}

// A text has two removable parts: part 1 is the arrow and leaves the text in place, part 0 is the
// text itself. Other part numbers are refused.
TEST_F(ObjectLists, TextsLoseTheirArrowOrThemselvesAndClearAllEmptiesEverything)
{
    auto* text = new Anota(QStringLiteral("Farol"), ShipLat, ShipLon);
    text->SetPoint(0, ShipLat + 0.01, ShipLon);
    text->SetHasArrow(true);
    ASSERT_TRUE(view->AddText(text));
    EXPECT_FALSE(view->RemoveTextPart(0, 2));
    ASSERT_TRUE(view->RemoveTextPart(0, 1));
    EXPECT_FALSE(text->HasArrow());
    ASSERT_TRUE(view->RemoveTextPart(0, 0));
    EXPECT_EQ(TextList.Count(), 0);

    view->AddRouteFromPoints({At(10, 10), At(20, 20)}, QStringLiteral("Ida"));
    ASSERT_TRUE(view->AddEstimatedPosition(ShipLat, ShipLon, 90, 5));
    ASSERT_TRUE(view->AddBearingMarkAt(50, 50, "Farol", 45, 0));
    ASSERT_TRUE(view->AddTarget("T", ShipLat, ShipLon, 0, 0));
    view->SetActiveRoute(RouteList.GetAt(0));
    // Makes a route and a destination active, so that ClearAll has to reset these pointers along
    // with emptying the lists they point into.
    view->SetActiveWaypoint(WaypointList.GetAt(0));
    ASSERT_TRUE(view->ClearAll());
    EXPECT_EQ(WaypointList.Count() + RouteList.Count() + TargetList.Count() + EstimatedPositionList.Count()
                  + BearingMarkList.Count(),
              0);
    EXPECT_EQ(ActiveWaypoint, nullptr);
    EXPECT_EQ(ActiveRoute, nullptr);
    EXPECT_EQ(PreviousWaypoint, nullptr);
}

// The marker's state is shared by the views: shown through one it appears in the other, and it can
// be hidden from either. TearDown switches it off so it does not carry over into the next test.
TEST_F(ObjectLists, TheClosestApproachMarkerIsShownInEveryViewAlike)
{
    auto other = MakeView(200, 200);
    EXPECT_FALSE(view->PmaShown());
    view->ShowPma();
    EXPECT_TRUE(other->PmaShown());
    other->HidePma();
    EXPECT_FALSE(view->PmaShown());
}

// Moving the ship by hand stops it, so the speed of 6 set first must read 0 afterwards, and
// turning by one degree wraps at north: 359.5 becomes 0.5 and then 359.5 again.
TEST_F(ObjectLists, TheOwnShipMovesToAPointAndTurnsByDegrees)
{
    OwnVessel.SetSpeed(6);
    OwnVessel.SetCourse(359.5);
    ASSERT_TRUE(view->MoveVesselToScreenPoint(100, 80));
    GeoPoint p;
    ASSERT_TRUE(view->VesselPosition(p));
    // The new position is converted back to the screen with the datum shift on, and must land on
    // the requested point within a hundredth of a pixel.
    const ViewPoint s = ScreenOf(p.Lat.Degrees(), p.Lon.Degrees());
    EXPECT_NEAR(s.X, 100, 0.01);
    EXPECT_NEAR(s.Y, 80, 0.01);
    EXPECT_EQ(view->VesselSpeed(), 0);
    view->VesselHeadingUp();
    EXPECT_NEAR(view->VesselCourse(), 0.5, 1e-9);
    view->VesselHeadingDown();
    EXPECT_NEAR(view->VesselCourse(), 359.5, 1e-9);
}

} // namespace

namespace {

TEST_F(ObjectLists, CentringBringsUpTheMostDetailedChartOfTheObject)
{
    atlas.Add(viewfakes::AreaChart("/c/coast.kap", -21, -45, -25, -41, 2000, 2000, 200000));
    atlas.Add(viewfakes::AreaChart("/c/harbour.kap", -22.9, -43.1, -23.1, -42.9, 2000, 2000, 10000));
    // The waypoint lies inside both charts: the coast spans four degrees each way, the harbour
    // only 0.2, so the choice between them is a real one.
    ASSERT_TRUE(view->AddNamedWaypoint("Cais", -23.02, -43.03, false));
    Settings.AutoChart = true;
    ASSERT_TRUE(view->CenterOnWaypoint(0));
    ASSERT_NE(view->CurrentChart(), nullptr);
    EXPECT_EQ(view->CurrentChart()->GetChartId(), "harbour");
    // The setting was switched on above, yet automatic choice is off in the view after centring.
    EXPECT_FALSE(view->GetAutoChart());
    const ViewRect r = view->ClientRect();
    double lat = 0, lon = 0;
    ASSERT_TRUE(view->ScreenToGeo((r.Left + r.Right) / 2.0, (r.Top + r.Bottom) / 2.0, lat, lon, r));
    EXPECT_NEAR(lat, -23.02, 2e-4);
    EXPECT_NEAR(lon, -43.03, 2e-4);
    // Only index 0 exists among the waypoints and there are no targets, so both calls are refused.
    EXPECT_FALSE(view->CenterOnWaypoint(1));
    EXPECT_FALSE(view->CenterOnTarget(0));
}

} // namespace

namespace {

// Two zones with the same outline cover the point, so the result depends only on list order and on
// the index to skip; -1 skips none and is also the answer when no zone is found.
TEST_F(ObjectLists, TheZoneAtAPositionSkipsTheOneAsked)
{
    for (const char* name : {"A", "B"})
        ASSERT_TRUE(view->AddZoneFromPoints(Zone::KindPolygon, name, {At(100, 100), At(300, 100), At(300, 200), At(100, 200)},
                                            0xff, 0, 1, true, false, false, 128, false, false, false));
    const GeoPoint inside = At(200, 150);
    EXPECT_EQ(view->ZoneAt(inside.Lat.Degrees(), inside.Lon.Degrees(), -1), 0);
    EXPECT_EQ(view->ZoneAt(inside.Lat.Degrees(), inside.Lon.Degrees(), 0), 1);
    const GeoPoint outside = At(20, 20);
    EXPECT_EQ(view->ZoneAt(outside.Lat.Degrees(), outside.Lon.Degrees(), -1), -1);
}

TEST_F(ObjectLists, MarksOfTheOwnShipAreRecordedOncePerKind)
{
    TrackManager recorder;
    // TearDown detaches only the global recorder, so the test detaches this local one itself
    // further down.
    ASSERT_TRUE(view->AddRecordingTrack(Path("marks.trk"), recorder, false, true));
    Track* track = recorder.AttachedTrack();
    ASSERT_NE(track, nullptr);
    // Counts are compared with this starting value, as the new track may already hold records of
    // its own.
    const int before = track->RecordCount();
    EXPECT_TRUE(view->RecordVesselPoint('W', "chegada", recorder, 4.5));
    view->RecordVesselPoint('W', "chegada", recorder, 4.5);
    EXPECT_EQ(track->RecordCount(), before + 1) << "the same kind again writes nothing";
    EXPECT_TRUE(track->RecordAt(track->RecordCount() - 1).startsWith('W'));
    EXPECT_TRUE(view->RecordEventPoint("evento", recorder, -23.5, -43.5, 0));
    EXPECT_TRUE(track->RecordAt(track->RecordCount() - 1).startsWith('U'));
    EXPECT_EQ(view->DetachRecordingTrack(recorder), track);
    EXPECT_FALSE(view->RecordVesselPoint('X', "", recorder, 0)) << "no track attached";
}

// The notice is written from a local object that never enters NoticeList, so loading is the only
// way it can get there. The second load must recognise the file already held and add nothing.
TEST_F(ObjectLists, NoticeFilesOfTheDataFolderLoadOnce)
{
    SetAppDir(dir.path());
    const double now = DateTimeToDays(LocalNow());
    Notice notice(Notice::TypeArea, {At(10, 10)}, "12", "Farol apagado", now - 1, now + 1);
    ASSERT_TRUE(notice.SaveToFile(Path("farol.not")));
    ASSERT_TRUE(view->LoadNoticeFiles());
    ASSERT_TRUE(view->LoadNoticeFiles());
    SetAppDir(QString());
    ASSERT_EQ(NoticeList.Count(), 1);
    EXPECT_EQ(NoticeList.GetAt(0)->GetText(), "Farol apagado");
    EXPECT_TRUE(view->HasNoticeFile(NoticeList.GetAt(0)->GetFileName()));
}

} // namespace

namespace {

// Every change of the lists renders the chart layer again at the next paint,
// except the recorder's attaching and detaching and a notice switch set to
// what it was.
TEST_F(ObjectLists, ChangesRenderAgainAtTheNextPaint)
{
    const ViewRect r = view->ClientRect();
    // Paints into a fresh device context of the view's size; the picture is dropped, as only the
    // number of renders matters.
    auto paint = [&] {
        DeviceContext dc(r.Width(), r.Height());
        view->Paint(dc, r, r, false, false);
    };
    TrackManager recorder;
    struct Case {
        const char* name;
        std::function<void()> change;
        bool renders;
    };
    // The cases run in this order and build on each other: the removal needs the waypoint added
    // before it, detaching needs the attached recorder, and the last one needs the marker already
    // hidden. New cases must not disturb these states.
    const Case cases[] = {
        {"waypoint added", [&] { view->AddWaypointAt(50, 50); }, true},
        {"waypoint removed", [&] { view->RemoveWaypoint(0); }, true},
        {"target added", [&] { view->AddTarget("T", ShipLat, ShipLon, 0, 0); }, true},
        {"destination cancelled", [&] { view->SetActiveWaypoint(nullptr); }, true},
        {"valid notices as they were", [&] { view->SetShowValidNotices(true); }, false},
        {"expired notices shown", [&] { view->SetShowExpiredNotices(true); }, true},
        {"recording track added", [&] { view->AddRecordingTrack(Path("r.trk"), recorder, false, true); }, false},
        {"recording track detached", [&] { view->DetachRecordingTrack(recorder); }, false},
        {"no radar duplicate", [&] { view->DropRadarDuplicates(); }, false},
        {"marker shown", [&] { view->ShowPma(); }, true},
        {"marker hidden", [&] { view->HidePma(); }, true},
        {"marker hidden again", [&] { view->HidePma(); }, false},
    };
    for (const Case& c : cases) {
        // This first paint brings the chart layer up to date, so a higher count after the second
        // paint can only be due to the change in between.
        paint();
        const int before = view->RenderCount();
        c.change();
        paint();
        EXPECT_EQ(view->RenderCount() > before, c.renders) << c.name;
    }
}

} // namespace
