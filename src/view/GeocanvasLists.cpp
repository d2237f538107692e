// The view's operations on the program-wide object lists and the navigation
// state. Lists are walked node by node: an index loop over a LinkedList walks
// from its first node at every step but the one after its cache.
#include "objects/ObjectLists.h"
#include "traffic/Pma.h"
#include "traffic/Vessel.h"
#include "view/Geocanvas.h"

#include <algorithm>
#include <memory>

#include "geo/Linkedlist.h"
#include "objects/ActiveLeg.h"
#include "objects/Anota.h"
#include "objects/Estimatedposition.h"
#include "objects/Icone.h"
#include "objects/Mark.h"
#include "objects/Notice.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Trackmanager.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Profile.h"
#include "traffic/Target.h"
#include "objects/WorkAreaFiles.h"

namespace {

// The width is a minimum, not a limit: 7 gives "007", 42 gives "042", and 1234 stays "1234".
QString ThreeDigits(int n)
{
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// The whole name must match, but case is ignored, so "Reef" and "REEF" count as the same object.
// The finders by name go through here.
bool SameName(const GeoObject& object, const QString& name)
{
    return object.GetName().compare(name, Qt::CaseInsensitive) == 0;
}

// Calls f on every item of a list, first to last, while it returns true; the
// item the call stopped at, or null.
template <class T, class F>
T* FirstWhere(LinkedList<T>& list, F f)
{
    for (auto* node = list.NodeAt(0); node; node = node->Next)
        if (f(*node->Item))
            return node->Item;
    return nullptr;
}

// The counter advances together with the node, so the result is the position that GetAt, RemoveAt
// and DeleteAt take. It holds only until the list next changes; -1 means that no item matched.
template <class T, class F>
int IndexWhere(LinkedList<T>& list, F f)
{
    int i = 0;
    for (auto* node = list.NodeAt(0); node; node = node->Next, ++i)
        if (f(*node->Item))
            return i;
    return -1;
}

// Compares addresses, not contents, and never reads through the pointer asked for. An object that
// may already have left the list can therefore be looked up and simply gives -1.
template <class T>
int IndexOf(LinkedList<T>& list, const T* item)
{
    return IndexWhere(list, [item](const T& x) { return &x == item; });
}

// Takes ownership from the moment of the call: the item ends up either in the list or deleted.
// After a false result the caller must not touch the pointer again. A null item is refused without
// reaching the list.
template <class T>
bool AppendOwned(LinkedList<T>& list, T* item)
{
    if (!item)
        return false;
    if (list.Append(item) != 1) {
        delete item;
        return false;
    }
    return true;
}

// The same ownership contract as AppendOwned, for the lists of the other type (targets and texts),
// whose Add also answers 1 on success.
template <class T>
bool AddOwned(FastLinkedList<T>& list, T* item)
{
    if (!item)
        return false;
    if (list.Add(item) != 1) {
        delete item;
        return false;
    }
    return true;
}

// The path is compared exactly, case included, with the file name the object holds. Another
// spelling of the same file does not count as loaded.
template <class T>
bool HasFile(LinkedList<T>& list, const QString& path)
{
    return FirstWhere(list, [&path](const T& x) { return x.GetFileName() == path; }) != nullptr;
}

// Loads a new object from its file into a list; the object is discarded when
// either step fails.
template <class T>
bool LoadInto(LinkedList<T>& list, const QString& path)
{
    auto object = std::make_unique<T>();
    if (!object->LoadFromFile(path))
        return false;
    // Ownership is released straight into AppendOwned, which deletes the object if the list
    // refuses it, so neither failure leaves one behind.
    return AppendOwned(list, object.release());
}

// Local time as a count of days. Activation times, estimated positions and the expiry of notices
// all use this one clock, which keeps them comparable.
double NowDays()
{
    return DateTimeToDays(LocalNow());
}

} // namespace

// ---- accessors

LinkedList<WayPoint>& GeoCanvas::Waypoints() const { return WaypointList; }
// These accessors hand out the program-wide lists themselves, so a const canvas still gives write
// access. Taking an item out directly skips what the Remove methods do besides, such as clearing
// the active waypoint or emptying routes.
LinkedList<Route>& GeoCanvas::Routes() const { return RouteList; }
LinkedList<PMark>& GeoCanvas::BearingMarks() const { return BearingMarkList; }
LinkedList<EstimatedPosition>& GeoCanvas::EstimatedPositions() const { return EstimatedPositionList; }
LinkedList<Zone>& GeoCanvas::Zones() const { return ZoneList; }
LinkedList<Track>& GeoCanvas::Tracks() const { return TrackList; }
LinkedList<Icone>& GeoCanvas::Icons() const { return IconList; }
FastLinkedList<Target>& GeoCanvas::Targets() const { return TargetList; }
FastLinkedList<Anota>& GeoCanvas::Texts() const { return TextList; }
int GeoCanvas::TrackCount() const { return TrackList.Count(); }
Vessel& GeoCanvas::GetOwnVessel() const { return OwnVessel; }
WayPoint* GeoCanvas::GetActiveWaypoint() const { return ActiveWaypoint; }

bool GeoCanvas::VesselPosition(GeoPoint& point) const
{
    return OwnVessel.GetPosition(point);
}

double GeoCanvas::VesselSpeed() const { return OwnVessel.GetSpeed(); }
double GeoCanvas::VesselCourse() const { return OwnVessel.GetCourse(); }

// ---- creating

bool GeoCanvas::AddWaypointAt(int x, int y)
{
    ForceRender_ = true;
    double lat = 0, lon = 0;
    if (!ScreenToGeo(x, y, lat, lon, ClientRect_, DatumShift::On))
        return true;
    // The name is the number of waypoints before this one is added: the first is "000", and with
    // seven listed the new one is "007".
    return AppendOwned(WaypointList, new WayPoint(lat, lon, 2, ThreeDigits(WaypointList.Count())));
}

// The waypoint joins the list before it is edited or activated, and the result of the edit is
// ignored, so a cancelled edit still leaves it in place. The route followed becomes whichever
// holds the new waypoint; when none does, route following ends.
bool GeoCanvas::AddWaypoint(const QString& name, double latitude, double longitude, bool edit,
                            double arrivalRadius, bool activate)
{
    ForceRender_ = true;
    auto* waypoint = new WayPoint(latitude, longitude, 2, name);
    waypoint->SetArrivalRadius(arrivalRadius);
    if (!AppendOwned(WaypointList, waypoint))
        return false;
    if (edit)
        waypoint->EditProperties(0);
    if (activate) {
        // The waypoint is activated before the route is set, because SetActiveRoute wipes the
        // times of every waypoint of the route except the active one. This order keeps the
        // activation time just written.
        SetActiveWaypoint(waypoint);
        SetActiveRoute(RouteOfWaypoint(waypoint));
    }
    return true;
}

bool GeoCanvas::AddNamedWaypoint(const QString& name, double latitude, double longitude, bool edit)
{
    ForceRender_ = true;
    auto* waypoint = new WayPoint(latitude, longitude, 2, name);
    if (!AppendOwned(WaypointList, waypoint))
        return false;
    if (edit)
        waypoint->EditProperties(0);
    return true;
}

// Makes one waypoint per point and a route that refers to them. The waypoints belong to the
// waypoint list, the route only to the route list. Fewer than two points make nothing at all.
void GeoCanvas::AddRouteFromPoints(const std::vector<GeoPoint>& points, const QString& name)
{
    ForceRender_ = true;
    if (points.size() < 2)
        return;
    auto route = std::make_unique<Route>();
    route->SetName(name);
    for (const GeoPoint& p : points) {
        // The count grows with each append, so the names run on: with five waypoints listed, three
        // points become "005", "006" and "007".
        auto* waypoint = new WayPoint(p.Lat.Degrees(), p.Lon.Degrees(), 2, ThreeDigits(WaypointList.Count()));
        if (!AppendOwned(WaypointList, waypoint))
            return; // the waypoints made so far stay; the route goes
        route->AddWaypoint(waypoint);
    }
    AppendOwned(RouteList, route.release());
}

// Unlike the other Add methods that are handed an object, this one does not delete a route the
// list refuses. After false the route still belongs to the caller.
bool GeoCanvas::AddRoute(Route* route)
{
    ForceRender_ = true;
    return route && RouteList.Append(route) == 1;
}

bool GeoCanvas::AddTarget(const QString& name, double latitude, double longitude, double course, double speed)
{
    ForceRender_ = true;
    auto* target = new Target(name, QStringLiteral("00"), AppDir() + QStringLiteral("symbols.ini"), QString(),
                              latitude, longitude, course, speed, 50, 1, 'N');
    // A target added with given course and speed is not autonomous and leaves no trail. One placed
    // by a click in AddTargetAt starts with both at zero and has both options on.
    target->SetAutonomous(false);
    target->SetTrailEnabled(false);
    target->SetName(name);
    return AddOwned(TargetList, target);
}

bool GeoCanvas::AddTargetAt(int x, int y)
{
    ForceRender_ = true;
    double lat = 0, lon = 0;
    if (!ScreenToGeo(x, y, lat, lon, ClientRect_, DatumShift::On))
        return true;
    // The number is the count of targets before this one, without padding: with four listed the
    // name is "ALV4".
    const QString name = QStringLiteral("ALV%1").arg(TargetList.Count());
    auto* target = new Target(name, QStringLiteral("00"), AppDir() + QStringLiteral("symbols.ini"), QString(), lat,
                              lon, 0, 0, 10, 1, 'N');
    target->SetAutonomous(true);
    target->SetTrailEnabled(true);
    target->SetName(name);
    return AddOwned(TargetList, target);
}

bool GeoCanvas::AddBearingMarkAt(int x, int y, const QString& landmark, double bearing, double time)
{
    ForceRender_ = true;
    double lat = 0, lon = 0;
    if (!ScreenToGeo(x, y, lat, lon, ClientRect_, DatumShift::On))
        return true;
    return AppendOwned(BearingMarkList, new PMark(landmark, lat, lon, bearing, time));
}

bool GeoCanvas::AddEstimatedPositionAt(int x, int y, double course, double speed)
{
    ForceRender_ = true;
    double lat = 0, lon = 0;
    if (!ScreenToGeo(x, y, lat, lon, ClientRect_, DatumShift::On))
        return false;
    return AddEstimatedPosition(lat, lon, course, speed);
}

bool GeoCanvas::AddEstimatedPosition(double latitude, double longitude, double course, double speed)
{
    ForceRender_ = true;
    auto* position = new EstimatedPosition(latitude, longitude, course, speed);
    // The time is the moment of the call, not one given by the caller, and is set before the list
    // receives the position.
    position->SetTime(NowDays());
    return AppendOwned(EstimatedPositionList, position);
}

// The zone belongs to the list from here on and is deleted if refused, so the caller must not use
// the pointer after false.
bool GeoCanvas::AddZone(Zone* zone)
{
    ForceRender_ = true;
    return AppendOwned(ZoneList, zone);
}

bool GeoCanvas::AddBlankZone(const QString& name, int vertexCount)
{
    ForceRender_ = true;
    return AppendOwned(ZoneList, new Zone(name, vertexCount));
}

bool GeoCanvas::AddZoneFromPoints(int type, const QString& name, const std::vector<GeoPoint>& points,
                                  std::uint32_t colour, int trace, int thickness, bool closed, bool hatch,
                                  bool transparent, int alpha, bool solid, bool alarmActive, bool alarmInside)
{
    ForceRender_ = true;
    return AppendOwned(ZoneList, new Zone(type, name, points, colour, trace, thickness, closed, hatch, transparent,
                                          alpha, solid, alarmActive, alarmInside));
}

bool GeoCanvas::AddNotice(int type, const std::vector<GeoPoint>& points, const QString& number,
                          const QString& text, double validFrom, double validUntil)
{
    ForceRender_ = true;
    return AppendOwned(NoticeList, new Notice(type, points, number, text, validFrom, validUntil));
}

bool GeoCanvas::AddNotice(Notice* notice)
{
    ForceRender_ = true;
    return AppendOwned(NoticeList, notice);
}

bool GeoCanvas::AddIcon(Icone* icon)
{
    ForceRender_ = true;
    return AppendOwned(IconList, icon);
}

bool GeoCanvas::AddText(Anota* text)
{
    ForceRender_ = true;
    return AddOwned(TextList, text);
}

// Starts recording into a file. A copy of that file already in the track list is removed first,
// then the new track is opened, listed, perhaps edited, and only at the end attached to the
// recorder. Each failure undoes the steps before it, and a file that was there beforehand is never
// deleted.
bool GeoCanvas::AddRecordingTrack(const QString& path, TrackManager& recorder, bool ask, bool visible)
{
    // Read before the track is constructed on the path, since afterwards the file may exist
    // because of the track itself. The answer decides later whether the file may be deleted.
    const bool existed = FileExists(path);
    if (existed) {
        const int loaded = TrackIndexByFile(path);
        if (loaded >= 0)
            RemoveTrack(loaded);
    }
    auto track = std::make_unique<Track>(path);
    // A file the program cannot hold (another track records into it) makes no track.
    if (!track->HasOpenFile())
        return false;
    // The plain pointer outlives the release below, after which the list owns the track and the
    // rest of the method works through this one.
    Track* made = track.get();
    if (TrackList.Append(made) != 1) {
        // The track object goes first, so that it no longer holds the file when the file is
        // deleted.
        track.reset();
        if (!existed)
            DeleteFile(path);
        return false;
    }
    track.release();
    made->SetVisible(visible);
    made->SetHasDepth(true);
    // The dialog opens only for a new file when asking is wanted. With an existing file the test
    // stops at its first part, so cancelling can never cost an earlier recording.
    if (existed || !ask || made->EditProperties(-1)) {
        recorder.Attach(made);
        return true;
    }
    // The dialog was cancelled. The file is closed and its name copied while the track still
    // exists; RemoveAt only unlinks, so the track is deleted separately, and the file goes last.
    made->CloseFile();
    const QString file = made->GetFileName();
    TrackList.RemoveAt(IndexOf(TrackList, made));
    delete made;
    DeleteFile(file);
    return false;
}

// ---- loading

bool GeoCanvas::LoadWaypoint(const QString& path, int& index)
{
    ForceRender_ = true;
    if (!LoadInto(WaypointList, path))
        return false;
    // Append puts the item at the end, so its index is the last one. On failure the caller's index
    // is left unchanged.
    index = WaypointList.Count() - 1;
    return true;
}

// Reads a route together with its waypoints. The reader may mix waypoints already listed with ones
// it makes itself, and only the latter have no owner yet. They are collected first, then the route
// is listed, then the new waypoints.
bool GeoCanvas::LoadRoute(const QString& path)
{
    ForceRender_ = true;
    // A waypoint file already loaded (by another route, or on its own) is
    // that waypoint, not a second one.
    auto known = [this](const QString& file) -> WayPoint* {
        int index = -1;
        // A null answer tells the reader that the file is not loaded, so that it makes the
        // waypoint itself.
        return WaypointIndexByFile(file, index) ? WaypointList.GetAt(index) : nullptr;
    };
    // A route without waypoints is none (a missing file reads as one).
    auto route = std::make_unique<Route>();
    if (!route->LoadFromFile(path, known) || route->WaypointCount() == 0)
        return false;
    // The waypoints the reader made, each once: the waypoint list owns them.
    std::vector<WayPoint*> made;
    for (int i = 0; i < route->WaypointCount(); ++i) {
        WayPoint* waypoint = route->WaypointAt(i);
        // A route may pass a waypoint twice, and listing it twice would mean deleting it twice.
        // For a route A, B, A where B was already listed, only A is collected, and once.
        if (std::find(made.begin(), made.end(), waypoint) == made.end()
            && IndexOf(WaypointList, waypoint) < 0)
            made.push_back(waypoint);
    }
    // Kept because the release below empties the smart pointer, while the route may still have to
    // lose waypoints.
    Route* loaded = route.get();
    if (!AppendOwned(RouteList, route.release())) {
        // AppendOwned has already deleted the route here. Waypoints the reader made are in no list
        // yet, so they are deleted by hand; those that were listed before are left alone.
        for (WayPoint* orphan : made)
            delete orphan;
        return false;
    }
    for (size_t i = 0; i < made.size(); ++i) {
        if (WaypointList.Append(made[i]) != 1) {
            // Nobody would own the rest: they leave the route, which stays.
            for (size_t j = i; j < made.size(); ++j) {
                // Each call takes out one visit, so the loop runs until the route no longer names
                // the waypoint, and only then is it deleted. If the second of three is refused,
                // the first stays listed and the other two go.
                while (loaded->RemoveWaypoint(made[j])) {
                }
                delete made[j];
            }
            return false;
        }
    }
    return true;
}

bool GeoCanvas::LoadTarget(const QString& path)
{
    ForceRender_ = true;
    // LoadInto serves only the other list type, so targets, like texts, spell out the same steps:
    // load first, then hand the object over to AddOwned.
    auto target = std::make_unique<Target>();
    if (!target->LoadFromFile(path))
        return false;
    return AddOwned(TargetList, target.release());
}

bool GeoCanvas::LoadZone(const QString& path)
{
    ForceRender_ = true;
    return LoadInto(ZoneList, path);
}

bool GeoCanvas::LoadNotice(const QString& path)
{
    ForceRender_ = true;
    return LoadInto(NoticeList, path);
}

bool GeoCanvas::LoadTrack(const QString& path)
{
    ForceRender_ = true;
    return LoadInto(TrackList, path);
}

bool GeoCanvas::LoadEstimatedPosition(const QString& path)
{
    ForceRender_ = true;
    return LoadInto(EstimatedPositionList, path);
}

bool GeoCanvas::LoadText(const QString& path)
{
    ForceRender_ = true;
    auto text = std::make_unique<Anota>();
    if (!text->LoadFromFile(path))
        return false;
    return AddOwned(TextList, text.release());
}

bool GeoCanvas::LoadIcon(const QString& path)
{
    ForceRender_ = true;
    return LoadInto(IconList, path);
}

bool GeoCanvas::LoadNoticeFiles()
{
    // Files whose path a listed notice already carries are skipped, so repeated calls add no
    // duplicates. A file that fails to load does not stop the others and does not change the
    // result.
    for (const FoundFile& found : FindFiles(WorkAreaDataFolder() + QStringLiteral("/*.not")))
        if (!HasNoticeFile(found.path))
            LoadNotice(found.path);
    return true;
}

// ---- removing

bool GeoCanvas::RemoveWaypoint(int index)
{
    ForceRender_ = true;
    WayPoint* waypoint = WaypointList.GetAt(index);
    if (!waypoint)
        return false;
    // The waypoint is unlinked first but stays alive to the end of the method, because the steps
    // below still compare its address with the navigation state and the routes.
    WaypointList.RemoveAt(index);
    if (waypoint == ActiveWaypoint) {
        // This call stores the old destination in PreviousWaypoint, which is the very waypoint
        // being removed. The check on PreviousWaypoint must therefore come after it, or a pointer
        // to a deleted waypoint would remain.
        SetActiveWaypoint(nullptr);
        // SetActiveWaypoint returns before the leg origin when it is given null, so the origin is
        // cleared here.
        OwnVessel.ClearLegOrigin();
    }
    // The autopilot reads the origin waypoint: it never names a removed one.
    if (waypoint == PreviousWaypoint)
        PreviousWaypoint = nullptr;
    // Counts the routes that stay, which is also the position of the route in hand. If the first
    // of two routes becomes empty it is removed at 0, the second moves up to 0, and the index
    // rightly stays 0.
    int routeIndex = 0;
    for (auto* node = RouteList.NodeAt(0); node;) {
        Route* route = node->Item;
        // The next node is fetched before the route can be removed, since removal takes the
        // current node with it.
        node = node->Next;
        // A return route can hold the waypoint more than once, and each call takes out one visit.
        // A single call could leave the route pointing at a deleted waypoint.
        while (route->RemoveWaypoint(waypoint)) {
        }
        if (route->WaypointCount() == 0)
            RemoveRoute(routeIndex);
        else
            ++routeIndex;
    }
    // Deleted last, when the list, the navigation state and the routes no longer refer to it.
    delete waypoint;
    return true;
}

// Removes only the route: its waypoints stay in their list and the destination, if there is one,
// stays active. Following ends before the route is deleted, so ActiveRoute never points at a
// deleted one.
bool GeoCanvas::RemoveRoute(int index)
{
    ForceRender_ = true;
    Route* route = RouteList.GetAt(index);
    if (!route)
        return false;
    RouteList.RemoveAt(index);
    if (route == ActiveRoute)
        SetActiveRoute(nullptr);
    delete route;
    return true;
}

bool GeoCanvas::RemoveTarget(int index)
{
    ForceRender_ = true;
    return TargetList.Delete(index, true);
}

bool GeoCanvas::RemoveTarget(TargetHandle handle)
{
    // The handle is resolved to a target and the target to its current index. A handle that no
    // longer resolves skips the loop and gives false, without asking for a redraw.
    const Target* target = ResolveTarget(handle);
    for (int i = 0; target && i < TargetList.Count(); ++i)
        if (TargetList.Get(i) == target)
            return RemoveTarget(i);
    return false;
}

int GeoCanvas::RemoveTargets(const std::function<bool(const Target&)>& pick)
{
    // Empty slots are passed over before the caller's test, so it can rely on a real target. A
    // redraw is requested only if something was removed.
    const int removed = TargetList.DeleteWhere([&](const Target* target) { return target && pick(*target); });
    if (removed > 0)
        ForceRender_ = true;
    return removed;
}

bool GeoCanvas::RemoveTrack(int index)
{
    ForceRender_ = true;
    Track* track = TrackList.GetAt(index);
    // A track being recorded is refused, because the recorder still works on it. Callers must
    // expect false for a valid index, as ClearTracks does.
    if (!track || track->IsActive())
        return false;
    return TrackList.DeleteAt(index);
}

bool GeoCanvas::RemoveZone(int index)
{
    ForceRender_ = true;
    return ZoneList.DeleteAt(index);
}

bool GeoCanvas::RemoveZoneObject(const Zone* zone)
{
    ForceRender_ = true;
    const int index = zone ? IndexOf(ZoneList, zone) : -1;
    return index >= 0 && RemoveZone(index);
}

bool GeoCanvas::RemoveZonePoint(int zoneIndex, int vertexIndex)
{
    ForceRender_ = true;
    Zone* zone = ZoneList.GetAt(zoneIndex);
    if (!zone || !zone->DeletePoint(vertexIndex))
        return false;
    // The cached screen points were computed with the deleted vertex and no longer match the zone.
    zone->screenCache.clear();
    // A zone needs at least two vertices: going from three to two keeps it, going from two to one
    // removes it whole. The pointer is then dead although the result is true.
    if (zone->VertexCount() <= 1)
        RemoveZone(zoneIndex);
    return true;
}

bool GeoCanvas::RemoveNotice(int index)
{
    ForceRender_ = true;
    return NoticeList.DeleteAt(index);
}

bool GeoCanvas::RemoveNoticePoint(int noticeIndex, int pointIndex)
{
    ForceRender_ = true;
    Notice* notice = NoticeList.GetAt(noticeIndex);
    if (!notice || !notice->DeletePoint(pointIndex))
        return false;
    // A notice may consist of one point, so unlike a zone it goes only with its last one. Anything
    // needed from the notice afterwards, such as its file name, must be read before this method is
    // called.
    if (notice->GetPointCount() == 0)
        RemoveNotice(noticeIndex);
    return true;
}

bool GeoCanvas::RemoveText(int index)
{
    ForceRender_ = true;
    return TextList.Delete(index, true);
}

bool GeoCanvas::RemoveTextPart(int index, int part)
{
    ForceRender_ = true;
    Anota* text = TextList.Get(index);
    if (!text)
        return false;
    // Part 0 is the text itself and removes the whole object. Part 1 is its arrow, which is only
    // switched off while the text stays. Other parts change nothing.
    if (part == 0)
        return RemoveText(index);
    if (part == 1) {
        text->SetHasArrow(false);
        return true;
    }
    return false;
}

bool GeoCanvas::RemoveBearingMark(int index)
{
    ForceRender_ = true;
    return BearingMarkList.DeleteAt(index);
}

bool GeoCanvas::RemoveEstimatedPosition(int index)
{
    ForceRender_ = true;
    return EstimatedPositionList.DeleteAt(index);
}

bool GeoCanvas::RemoveIcon(int index)
{
    ForceRender_ = true;
    return IconList.DeleteAt(index);
}

bool GeoCanvas::RemoveSpareZone(int index)
{
    ForceRender_ = true;
    return SpareZoneList.DeleteAt(index);
}

// Each Clear removes through the kind's Remove, so its side effects happen
// for every item.
bool GeoCanvas::ClearWaypoints()
{
    // Always removes the first item until an empty list makes the removal fail. Routes disappear
    // along the way as their last waypoint goes.
    while (RemoveWaypoint(0)) {
    }
    return true;
}

bool GeoCanvas::ClearRoutes()
{
    while (RemoveRoute(0)) {
    }
    return true;
}

bool GeoCanvas::ClearTargets()
{
    // Works from the last target backwards. With an empty list the index is -1, and the loop
    // relies on that removal being refused.
    while (RemoveTarget(TargetList.Count() - 1)) {
    }
    return true;
}

bool GeoCanvas::ClearTracks()
{
    // The tracks kept so far stand first, so the next candidate is at their count.
    int kept = 0;
    // With tracks A, R and B, where R is recording, A goes, R is refused and counted, then B goes
    // from position 1. R is left, and the result is still true.
    while (kept < TrackList.Count())
        if (!RemoveTrack(kept))
            ++kept;
    return true;
}

bool GeoCanvas::ClearZones()
{
    while (RemoveZone(0)) {
    }
    return true;
}

bool GeoCanvas::ClearNotices()
{
    while (RemoveNotice(0)) {
    }
    return true;
}

bool GeoCanvas::ClearTexts()
{
    while (RemoveText(TextList.Count() - 1)) {
    }
    return true;
}

bool GeoCanvas::ClearBearingMarks()
{
    while (RemoveBearingMark(0)) {
    }
    return true;
}

bool GeoCanvas::ClearEstimatedPositions()
{
    while (RemoveEstimatedPosition(0)) {
    }
    return true;
}

bool GeoCanvas::ClearIcons()
{
    while (RemoveIcon(0)) {
    }
    return true;
}

bool GeoCanvas::ClearSpareZones()
{
    while (RemoveSpareZone(0)) {
    }
    return true;
}

bool GeoCanvas::ClearAll()
{
    // Waypoints go first, which already removes the routes they empty; ClearRoutes then takes
    // whatever is left. A track being recorded survives, as in ClearTracks.
    ClearWaypoints();
    ClearTargets();
    ClearRoutes();
    ClearBearingMarks();
    ClearEstimatedPositions();
    ClearZones();
    ClearNotices();
    ClearTracks();
    ClearTexts();
    ClearIcons();
    ClearSpareZones();
    SetActiveWaypoint(nullptr);
    SetActiveRoute(nullptr);
    return true;
}

// ---- centring

bool GeoCanvas::CenterOnObject(GeoObject& object)
{
    double lat = 0, lon = 0;
    if (!object.GetPoint(object.GetFirstShownPoint(), lat, lon))
        return false;
    // The world grid is tried only when no chart opens for the position, and the scroll limits are
    // updated here only in that case. If neither opens, centring goes on with what is shown.
    if (!OpenBestChartAt(lat, lon, true) && OpenWorldGrid(true))
        UpdateScrollLimits(ClientRect_);
    SwitchAutomaticOptionsOff();
    // Zooming is done about the middle of the window and before the centring, so that the position
    // is centred at the final scale. Dividing by 2.0 keeps half pixels: edges 0 and 801 give
    // 400.5.
    ZoomNativeAt((ClientRect_.Left + ClientRect_.Right) / 2.0, (ClientRect_.Top + ClientRect_.Bottom) / 2.0);
    return CenterOn(lat, lon);
}

namespace {
// Converts the typed pointer to the common base, and a null stays null. The callers can then test
// one pointer type before they dereference it.
template <class T>
GeoObject* ObjectAt(LinkedList<T>& list, int index)
{
    return list.GetAt(index);
}
} // namespace

bool GeoCanvas::CenterOnWaypoint(int index)
{
    GeoObject* object = ObjectAt(WaypointList, index);
    return object && CenterOnObject(*object);
}

bool GeoCanvas::CenterOnRoute(int index)
{
    GeoObject* object = ObjectAt(RouteList, index);
    return object && CenterOnObject(*object);
}

bool GeoCanvas::CenterOnTrack(int index)
{
    GeoObject* object = ObjectAt(TrackList, index);
    return object && CenterOnObject(*object);
}

bool GeoCanvas::CenterOnZone(int index)
{
    GeoObject* object = ObjectAt(ZoneList, index);
    return object && CenterOnObject(*object);
}

bool GeoCanvas::CenterOnIcon(int index)
{
    GeoObject* object = ObjectAt(IconList, index);
    return object && CenterOnObject(*object);
}

bool GeoCanvas::CenterOnText(int index)
{
    GeoObject* object = TextList.Get(index);
    return object && CenterOnObject(*object);
}

bool GeoCanvas::CenterOnTarget(int index)
{
    GeoObject* object = TargetList.Get(index);
    return object && CenterOnObject(*object);
}

bool GeoCanvas::CenterOnTarget(TargetHandle handle)
{
    GeoObject* object = ResolveTarget(handle);
    return object && CenterOnObject(*object);
}

bool GeoCanvas::CenterOnEstimatedPosition(int index)
{
    GeoObject* object = ObjectAt(EstimatedPositionList, index);
    return object && CenterOnObject(*object);
}

bool GeoCanvas::CenterOnVessel()
{
    ForceRender_ = true;
    return CenterOnObject(OwnVessel);
}

// ---- finding

GeoObject* GeoCanvas::FindByName(const QString& name) const
{
    // The order decides between equal names: a waypoint wins over a target, and a target over the
    // own ship.
    if (GeoObject* waypoint = FindWaypoint(name))
        return waypoint;
    if (GeoObject* target = FindTarget(name))
        return target;
    return SameName(OwnVessel, name) ? &OwnVessel : nullptr;
}

WayPoint* GeoCanvas::FindWaypoint(const QString& name) const
{
    return FirstWhere(WaypointList, [&name](const WayPoint& w) { return SameName(w, name); });
}

Target* GeoCanvas::FindTarget(const QString& name) const
{
    const int index = TargetIndex(name);
    return index < 0 ? nullptr : TargetList.Get(index);
}

Zone* GeoCanvas::FindZone(const QString& name) const
{
    return FirstWhere(ZoneList, [&name](const Zone& z) { return SameName(z, name); });
}

int GeoCanvas::TargetIndex(const QString& name) const
{
    for (int i = 0; i < TargetList.Count(); ++i)
        if (const Target* target = TargetList.Get(i); target && SameName(*target, name))
            return i;
    return -1;
}

Target* GeoCanvas::FindTargetById(const QString& identifier) const
{
    for (int i = 0; i < TargetList.Count(); ++i) {
        Target* target = TargetList.Get(i);
        if (target && target->Identifier.toQString().compare(identifier, Qt::CaseInsensitive) == 0)
            return target;
    }
    return nullptr;
}

bool GeoCanvas::IsZoneNameFree(const QString& name) const
{
    // An empty name is always free, so several unnamed zones may exist. Otherwise case does not
    // matter: a zone "Reef" also blocks "REEF".
    return name.isEmpty() || !FindZone(name);
}

bool GeoCanvas::NamedPosition(const QString& tag, GeoPoint& point) const
{
    // Compares tags, not names, with the own ship first. The first match settles the answer: if it
    // has no position the result is false, even if a later target carries the same tag.
    if (OwnVessel.GetTag().compare(tag, Qt::CaseInsensitive) == 0)
        return OwnVessel.GetPosition(point);
    for (int i = 0; i < TargetList.Count(); ++i) {
        const Target* target = TargetList.Get(i);
        if (target && target->GetTag().compare(tag, Qt::CaseInsensitive) == 0)
            return target->GetPosition(point);
    }
    return false;
}

bool GeoCanvas::WaypointIndexByFile(const QString& path, int& index) const
{
    // The index is written in either case, so after a failed search it holds -1 rather than its
    // earlier value.
    index = IndexWhere(WaypointList, [&path](const WayPoint& w) { return w.GetFileName() == path; });
    return index >= 0;
}

int GeoCanvas::TrackIndexByFile(const QString& path) const
{
    return IndexWhere(TrackList, [&path](const Track& t) { return t.GetFileName() == path; });
}

bool GeoCanvas::HasEstimatedPositionFile(const QString& path) const { return HasFile(EstimatedPositionList, path); }

bool GeoCanvas::HasTextFile(const QString& path) const
{
    for (int i = 0; i < TextList.Count(); ++i)
        if (const Anota* text = TextList.Get(i); text && text->GetFileName() == path)
            return true;
    return false;
}

bool GeoCanvas::HasIconFile(const QString& path) const { return HasFile(IconList, path); }
bool GeoCanvas::HasZoneFile(const QString& path) const { return HasFile(ZoneList, path); }
bool GeoCanvas::HasNoticeFile(const QString& path) const { return HasFile(NoticeList, path); }

bool GeoCanvas::AnyTrackActive() const
{
    return FirstWhere(TrackList, [](const Track& t) { return t.IsActive(); }) != nullptr;
}

// ---- navigation

void GeoCanvas::SetActiveWaypoint(WayPoint* waypoint)
{
    WayPoint* old = ActiveWaypoint;
    // the leg sailed now, read while it still names the old destination
    const int current = CurrentLeg();
    ForceRender_ = true;
    // The flag is cleared on every waypoint, not just the old destination, so at most one is
    // marked active afterwards.
    for (auto* node = WaypointList.NodeAt(0); node; node = node->Next)
        node->Item->ClearActive();
    PreviousWaypoint = old;
    ActiveWaypoint = waypoint;
    // the command that chose the destination records its leg after this
    FollowedLeg = LegIndex();
    if (!waypoint)
        return;
    waypoint->SetActive();
    // Clears what an earlier approach to this waypoint left behind, so that its arrival is treated
    // as new, and the activation time starts now.
    waypoint->SetArrivalAsked(false);
    waypoint->arrivalTime = 0;
    waypoint->activationTime = NowDays();
    // Sailing on along the route: the leg starts at the waypoint just reached.
    // A route passing the waypoint twice is sailed to the visit after the leg
    // sailed now, not to the first one.
    GeoPoint origin;
    const int visit = VisitAtOrAfter(ActiveRoute, waypoint, current);
    // The old destination starts the leg only if it directly precedes the chosen visit and has a
    // position. On a route A, B, C, B with C just reached, B means its second visit, which follows
    // C, so the leg runs from C and not from A.
    if (ActiveRoute && old && ActiveRoute->WaypointBefore(visit) == old && old->GetPosition(origin)) {
        OwnVessel.SetLegOrigin(origin.Lat.Degrees(), origin.Lon.Degrees());
        return;
    }
    // Any other choice is sailed from where the ship is now. Without a ship position the origin is
    // cleared, so that the previous leg's origin does not remain.
    if (OwnVessel.GetPosition(origin))
        OwnVessel.SetLegOrigin(origin.Lat.Degrees(), origin.Lon.Degrees());
    else
        OwnVessel.ClearLegOrigin();
}

void GeoCanvas::SetActiveRoute(Route* route)
{
    ForceRender_ = true;
    ActiveRoute = route;
    FollowedLeg = LegIndex();
    if (!route)
        return;
    for (int i = 0; i < route->WaypointCount(); ++i) {
        WayPoint* waypoint = route->WaypointAt(i);
        // Times from an earlier passage are wiped for the whole route, but the destination keeps
        // the activation time it already has. The destination itself is not changed by this
        // method.
        if (waypoint && waypoint != ActiveWaypoint) {
            waypoint->arrivalTime = 0;
            waypoint->activationTime = 0;
        }
    }
}

namespace {
void ApplyNoticeVisibility(bool expiredShown, bool validShown)
{
    // Read once, so that all notices are judged at the same moment. Both switches are needed on
    // every call because the walk covers expired and valid notices alike.
    const double now = NowDays();
    for (auto* node = NoticeList.NodeAt(0); node; node = node->Next)
        node->Item->SetVisible(node->Item->IsExpired(now) ? expiredShown : validShown);
}
} // namespace

void GeoCanvas::SetShowExpiredNotices(bool show)
{
    if (show != ExpiredNoticesShown_)
        ForceRender_ = true;
    ExpiredNoticesShown_ = show;
    ApplyNoticeVisibility(ExpiredNoticesShown_, ValidNoticesShown_);
}

void GeoCanvas::SetShowValidNotices(bool show)
{
    if (show != ValidNoticesShown_)
        ForceRender_ = true;
    ValidNoticesShown_ = show;
    ApplyNoticeVisibility(ExpiredNoticesShown_, ValidNoticesShown_);
}

void GeoCanvas::ShowPma()
{
    CpaMarker.SetShown(true);
}

void GeoCanvas::HidePma()
{
    // The approach window hides the marker at every tick while it finds no
    // approach: a marker already hidden changes nothing on the chart.
    if (!CpaMarker.IsShown())
        return;
    CpaMarker.SetShown(false);
    ForceRender_ = true;
}

bool GeoCanvas::PmaShown() const
{
    return CpaMarker.IsShown();
}

bool GeoCanvas::MoveVesselToScreenPoint(int x, int y)
{
    ForceRender_ = true;
    double lat = 0, lon = 0;
    // If the point has no position or the ship refuses it, the speed and the remembered screen
    // point stay as they were.
    if (!ScreenToGeo(x, y, lat, lon, ClientRect_, DatumShift::On) || !OwnVessel.SetPosition(lat, lon, 10))
        return false;
    OwnVessel.SetSpeed(0);
    // The remembered point belongs to the place the ship has just left.
    ForgetVesselScreenPoint();
    return true;
}

void GeoCanvas::VesselHeadingUp()
{
    ForceRender_ = true;
    // The sum is passed on without wrapping: from 359.5 the setter receives 360.5, and from 0
    // VesselHeadingDown gives it -1.
    OwnVessel.SetCourse(OwnVessel.GetCourse() + 1);
}

void GeoCanvas::VesselHeadingDown()
{
    ForceRender_ = true;
    OwnVessel.SetCourse(OwnVessel.GetCourse() - 1);
}

bool GeoCanvas::EditTarget(int index)
{
    ForceRender_ = true;
    Target* target = TargetList.Get(index);
    return target && target->EditProperties(0);
}

bool GeoCanvas::EditTarget(TargetHandle handle)
{
    ForceRender_ = true;
    Target* target = ResolveTarget(handle);
    return target && target->EditProperties(0);
}

void GeoCanvas::DropRadarDuplicates()
{
    // A radar target goes when it lies within 0.01 nm of a target of the AIS
    // still listed when its turn comes (list order), exactly the removals of
    // a scan that starts again after each one. The AIS positions are sorted by
    // latitude: a rhumb distance is never shorter than its difference of
    // latitude, so only a narrow band of them needs measuring.
    constexpr double limitNm = 0.01;
    struct AisPoint {
        double latitude;
        GeoPoint point;
        const Target* target;
    };
    // Targets without a position are left out, as they cannot be near anything. The target pointer
    // is kept to find the entry again once the list is sorted.
    std::vector<AisPoint> ais;
    const int count = TargetList.Count();
    for (int i = 0; i < count; ++i) {
        const Target* target = TargetList.Get(i);
        GeoPoint p;
        if (target && target->IsAis && target->GetPosition(p))
            ais.push_back({p.Lat.Degrees(), p, target});
    }
    std::sort(ais.begin(), ais.end(), [](const AisPoint& a, const AisPoint& b) { return a.latitude < b.latitude; });
    // Runs parallel to the sorted positions. Entries are marked rather than erased, so the order
    // that the binary search needs stays intact.
    std::vector<bool> gone(ais.size(), false);
    auto matches = [&](const Target& radar) {
        GeoPoint p;
        if (!radar.GetPosition(p))
            return false;
        // One minute of latitude is one nautical mile, so 0.01 nm is about 0.000167 degrees. The
        // factor widens the band a little so that rounding cannot drop a target at its edge.
        const double band = limitNm / 60.0 * 1.000001;
        // Jumps to the first position not south of the band. For a radar target at latitude 50,
        // only positions from about 49.99983 to 50.00017 are measured. The distance test is
        // strict, so exactly 0.01 nm is no match.
        auto it = std::lower_bound(ais.begin(), ais.end(), p.Lat.Degrees() - band,
                                   [](const AisPoint& a, double lat) { return a.latitude < lat; });
        for (; it != ais.end() && it->latitude <= p.Lat.Degrees() + band; ++it)
            if (!gone[std::size_t(it - ais.begin())] && p.RhumbDistance(it->point) < limitNm)
                return true;
        return false;
    };
    int kept = 0;
    bool removed = false;
    for (int i = 0; i < count; ++i) {
        Target* target = TargetList.Get(i);
        if (target && target->IsTtm && matches(*target)) {
            // A target carrying both flags also has an entry among the AIS positions. Marking it
            // gone keeps it from removing radar targets that come later in the list.
            if (target->IsAis)
                for (std::size_t k = 0; k < ais.size(); ++k)
                    if (ais[k].target == target)
                        gone[k] = true;
            // The list lets go of the slot before the target is deleted.
            TargetList.Forget(i);
            delete target;
            removed = true;
            continue;
        }
        // Survivors close up towards the front in their old order. With X, Y and Z listed and Y
        // removed, Z moves from slot 2 to slot 1. Empty slots are carried along like targets.
        TargetList.Set(kept++, target, false);
    }
    // The moves leave surplus slots at the end, which are dropped here: with three slots and two
    // kept, slot 2 goes.
    while (TargetList.Count() > kept)
        TargetList.Remove(TargetList.Count() - 1, true);
    if (removed)
        ForceRender_ = true;
}

bool GeoCanvas::RecordVesselPoint(char kind, const QString& text, TrackManager& recorder, double depth)
{
    ForceRender_ = true;
    double lat = 0, lon = 0;
    if (!OwnVessel.GetPositionDegrees(lat, lon))
        return false;
    // The course is cut to whole units, not rounded: 87.9 is recorded as 87. The speed is passed
    // on unchanged.
    return recorder.OfferRecord(-1, kind, lat, lon, depth, QString(), QString(), int(OwnVessel.GetCourse()),
                                OwnVessel.GetSpeed(), text);
}

bool GeoCanvas::RecordEventPoint(const QString& text, TrackManager& recorder, double latitude, double longitude,
                                 double depth, const QString& date, const QString& time)
{
    ForceRender_ = true;
    // Position, date and time come from the caller, but course and speed are those of the own ship
    // at the moment of the call, even for an event dated earlier.
    return recorder.OfferRecord(-2, 'U', latitude, longitude, depth, date, time,
                                int(OwnVessel.GetCourse()), OwnVessel.GetSpeed(), text);
}

Track* GeoCanvas::DetachRecordingTrack(TrackManager& recorder)
{
    // Fetched before detaching, while the recorder still names it. Nothing here takes the track
    // out of the track list, so the caller gets a pointer to use, not to delete.
    Track* track = recorder.AttachedTrack();
    recorder.Detach();
    return track;
}
