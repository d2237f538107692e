// Which object lies under a screen point, and what the chart window does
// with it: delete it, delete its route, edit it, make it the destination.
#include "objects/ObjectLists.h"
#include "traffic/Vessel.h"
#include "view/Geocanvas.h"
#include "view/WaypointsAbout.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "charts/Map.h"
#include "geo/Linkedlist.h"
#include "objects/ActiveLeg.h"
#include "objects/Anota.h"
#include "objects/Estimatedposition.h"
#include "objects/Icone.h"
#include "objects/Mark.h"
#include "objects/Notice.h"
#include "objects/Noticecfg.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "traffic/Target.h"

namespace {

// The first item of a list that the object layer's hit test finds.
template <class T, class F>
T* FirstHit(LinkedList<T>& list, F hit)
{
    for (auto* node = list.NodeAt(0); node; node = node->Next)
        if (hit(*node->Item))
            return node->Item;
    return nullptr;
}

template <class T>
int IndexOfObject(LinkedList<T>& list, const GeoObject* object)
{
    int i = 0;
    for (auto* node = list.NodeAt(0); node; node = node->Next, ++i)
        if (static_cast<const GeoObject*>(node->Item) == object)
            return i;
    return -1;
}

template <class T>
int IndexOfObject(FastLinkedList<T>& list, const GeoObject* object)
{
    for (int i = 0; i < list.Count(); ++i)
        if (list.Get(i) && static_cast<const GeoObject*>(list.Get(i)) == object)
            return i;
    return -1;
}

// The positions about the mouse that can be hit: the box of the corners of
// a square a few pixels wider than the hit circle, so that a point outside it
// is passed over without its screen conversion. A screen segment is straight
// on the Mercator plane, so latitude and longitude run monotonically along
// each side and the corners bound the square; the margin takes up charts
// calibrated otherwise. No box (every point converted) when a corner does
// not convert or the box would cross 180 degrees.
struct MouseBox {
    bool Valid = false;
    double South = 0, North = 0, West = 0, East = 0;
    bool Holds(double lat, double lon) const
    {
        return !Valid || (lat >= South && lat <= North && lon >= West && lon <= East);
    }
};

MouseBox MouseBoxAt(const GeoCanvas& view, const ViewRect& rect, int x, int y)
{
    constexpr int half = GeoCanvas::HitRadius + 4;
    MouseBox box;
    box.South = box.West = 1e9;
    box.North = box.East = -1e9;
    for (const auto& [dx, dy] : {std::pair{-half, -half}, {half, -half}, {half, half}, {-half, half}}) {
        double lat = 0, lon = 0;
        if (!view.ScreenToGeo(x + dx, y + dy, lat, lon, rect, DatumShift::On))
            return MouseBox{};
        box.South = std::min(box.South, lat);
        box.North = std::max(box.North, lat);
        box.West = std::min(box.West, lon);
        box.East = std::max(box.East, lon);
    }
    box.Valid = box.East - box.West < 180;
    return box;
}

// The first waypoint of the list that the hit test finds: only those in the
// mouse box, through the grid kept with the list, when there is a box.
template <class F>
WayPoint* FirstWaypointHit(const MouseBox& box, F hit)
{
    std::vector<WayPoint*> near;
    if (!box.Valid || !WaypointsInBox(PositionBox{box.South, box.West, box.North, box.East}, near))
        return FirstHit(WaypointList, hit);
    for (WayPoint* waypoint : near)
        if (hit(*waypoint))
            return waypoint;
    return nullptr;
}

// The points of an object from its first shown one, converted now: a screen
// cache could be stale (another view, a turned view) and would not name the
// object's own point. The last point hit wins.
bool HitPoints(const GeoCanvas& view, const ViewRect& rect, int x, int y, const GeoObject& object, int& index,
               const MouseBox& box)
{
    index = -1;
    const int end = object.GetShownPointEnd();
    for (int i = std::max(0, object.GetFirstShownPoint()); i < end; ++i) {
        double lat = 0, lon = 0;
        ViewPoint p;
        if (!object.GetPoint(i, lat, lon) || !box.Holds(lat, lon)
            || !view.GeoToScreen(lat, lon, p, rect, DatumShift::On))
            continue;
        if (int(std::hypot(p.X - x, p.Y - y)) <= GeoCanvas::HitRadius)
            index = i;
    }
    return index >= 0;
}

// The listed object under the mouse with its point and kind (tracks not
// searched); object is null when there is none.
struct ListedHit {
    GeoObject* object = nullptr;
    int point = -1;
    int kind = 0;
};

ListedHit ListedObjectAt(const GeoCanvas& view, int x, int y)
{
    ListedHit hit;
    QString description;
    GeoObject* object = view.HitTestAt(x, y, hit.point, description, false);
    if (object && view.ObjectKindOf(object, hit.kind) >= 0)
        hit.object = object;
    return hit;
}

bool Confirmed(int question, int caption, const QString& text = QString())
{
    const QString asked = text.isEmpty() ? LoadStr(question) : text;
    return ShowMessage(asked, LoadStr(caption), MB_YESNO, MB_ICONQUESTION) == IDYES;
}

} // namespace

bool GeoCanvas::HitTestObject(const ViewRect& rect, int x, int y, const GeoObject& object, int& index) const
{
    return HitPoints(*this, rect, x, y, object, index, MouseBox());
}

GeoObject* GeoCanvas::HitTest(const ViewRect& rect, int x, int y, int& index, QString& description,
                              bool tracks) const
{
    description.clear();
    const MouseBox box = MouseBoxAt(*this, rect, x, y);
    auto hit = [&](const GeoObject& object) { return HitPoints(*this, rect, x, y, object, index, box); };
    if (hit(OwnVessel))
        return &OwnVessel;
    if (GeoObject* w = FirstWaypointHit(box, hit))
        return w;
    for (int i = 0; i < TextList.Count(); ++i)
        if (Anota* text = TextList.Get(i); text && hit(*text))
            return text;
    if (Icone* icon = FirstHit(IconList, hit)) {
        description = icon->GetName();
        return icon;
    }
    for (int i = 0; i < TargetList.Count(); ++i) {
        Target* target = TargetList.Get(i);
        double lat = 0, lon = 0;
        ViewPoint p;
        if (!target || !target->GetPositionDegrees(lat, lon) || !box.Holds(lat, lon)
            || !GeoToScreen(lat, lon, p, rect, DatumShift::On))
            continue;
        if (p.X < rect.Left || p.X > rect.Right || p.Y < rect.Top || p.Y > rect.Bottom)
            continue;
        if (hit(*target)) {
            description = target->GetName();
            return target;
        }
    }
    if (GeoObject* e = FirstHit(EstimatedPositionList, hit))
        return e;
    if (GeoObject* m = FirstHit(BearingMarkList, hit))
        return m;
    if (GeoObject* z = FirstHit(ZoneList, hit))
        return z;
    if (Notice* notice = FirstHit(NoticeList, [&](const Notice& n) { return n.IsVisible() && hit(n); })) {
        description = notice->GetText();
        return notice;
    }
    if (tracks) {
        if (Track* track = FirstHit(TrackList, [&](const Track& t) { return t.IsVisible() && hit(t); })) {
            track->DescribeRecord(index, description);
            return track;
        }
    }
    index = -1;
    return nullptr;
}

GeoObject* GeoCanvas::HitTestAt(int x, int y, int& index, QString& description, bool tracks) const
{
    return HitTest(ClientRect_, x, y, index, description, tracks);
}

int GeoCanvas::ObjectKindOf(const GeoObject* object, int& kind) const
{
    if (!object)
        return -1;
    struct Search {
        int code;
        int index;
    };
    const Search searches[] = {
        {KindOwnShip, object == &OwnVessel ? 0 : -1},
        {KindWaypoint, IndexOfObject(WaypointList, object)},
        {KindText, IndexOfObject(TextList, object)},
        {KindIcon, IndexOfObject(IconList, object)},
        {KindRoute, IndexOfObject(RouteList, object)},
        {KindTarget, IndexOfObject(TargetList, object)},
        {KindBearingMark, IndexOfObject(BearingMarkList, object)},
        {KindEstimatedPosition, IndexOfObject(EstimatedPositionList, object)},
        {KindZone, IndexOfObject(ZoneList, object)},
        {KindNotice, IndexOfObject(NoticeList, object)},
        {KindTrack, IndexOfObject(TrackList, object)},
    };
    for (const Search& s : searches) {
        if (s.index >= 0) {
            kind = s.code;
            return s.index;
        }
    }
    return -1;
}

Route* GeoCanvas::RouteOfWaypoint(const WayPoint* waypoint) const
{
    if (!waypoint)
        return nullptr;
    return FirstHit(RouteList, [waypoint](const Route& r) { return r.HasWaypoint(waypoint); });
}

bool GeoCanvas::ToggleDestinationAt(int x, int y)
{
    ForceRender_ = true;
    int index = -1;
    const MouseBox box = MouseBoxAt(*this, ClientRect_, x, y);
    WayPoint* waypoint =
        FirstWaypointHit(box, [&](const WayPoint& w) { return HitPoints(*this, ClientRect_, x, y, w, index, box); });
    return ToggleDestination(waypoint);
}

bool GeoCanvas::ToggleDestination(WayPoint* waypoint)
{
    ForceRender_ = true;
    if (!waypoint)
        return false;
    if (waypoint == ActiveWaypoint) {
        SetActiveWaypoint(nullptr);
        SetActiveRoute(nullptr);
        return true;
    }
    // The route being followed keeps being followed when it holds the
    // waypoint (a return leg through the same waypoints).
    Route* route = ActiveRoute && ActiveRoute->HasWaypoint(waypoint) ? ActiveRoute : RouteOfWaypoint(waypoint);
    // On it, the destination is the visit after the leg sailed now (a return
    // leg passes its waypoints a second time).
    const int current = route == ActiveRoute ? CurrentLeg() : -1;
    SetActiveRoute(route);
    SetCurrentLeg(current);
    SetActiveWaypoint(waypoint);
    ResolveVisitFrom(current);
    return true;
}

bool GeoCanvas::DeleteAt(int x, int y)
{
    ForceRender_ = true;
    const auto [object, point, kind] = ListedObjectAt(*this, x, y);
    if (!object)
        return false;

    bool ask = true;
    int question = 0;
    int caption = 0;
    QString text;
    switch (kind) {
    case KindWaypoint:
        question = 6821;
        caption = 6831;
        text = LoadStr(6821) + QLatin1Char(' ') + object->GetName() + QStringLiteral(" ?");
        break;
    case KindTarget:
        question = 6835;
        caption = 6836;
        break;
    case KindBearingMark:
        question = 6841;
        caption = 6851;
        break;
    case KindEstimatedPosition:
        question = 6861;
        caption = 6871;
        break;
    case KindZone:
        question = 6881;
        caption = 6891;
        break;
    case KindText:
        ask = point == 0;
        question = 6921;
        caption = 6931;
        break;
    case KindIcon:
        question = 6941;
        caption = 6951;
        break;
    case KindNotice:
        question = object->GetPointCount() < 2 ? 6981 : 6961;
        caption = question == 6981 ? 6991 : 6971;
        break;
    default:
        return false;
    }
    if (ask && !Confirmed(question, caption, text))
        return false;

    // The navigation cycle runs while the question is open and may have
    // removed the object: find it again; gone, nothing to delete.
    int again = 0;
    const int index = ObjectKindOf(object, again);
    if (index < 0)
        return false;
    switch (kind) {
    case KindWaypoint:
        return RemoveWaypoint(index);
    case KindTarget:
        return RemoveTarget(index);
    case KindBearingMark:
        return RemoveBearingMark(index);
    case KindEstimatedPosition:
        return RemoveEstimatedPosition(index);
    case KindZone:
        return RemoveZonePoint(index, point);
    case KindText:
        return RemoveTextPart(index, point);
    case KindIcon:
        return RemoveIcon(index);
    case KindNotice: {
        // a notice's file is read again by every new chart window: it follows the change
        auto* notice = static_cast<Notice*>(object);
        const QString file = notice->GetFileName();
        const bool whole = notice->GetPointCount() < 2;
        if (!RemoveNoticePoint(index, point))
            return false;
        if (whole)
            AskToDeleteNoticeFile(file);
        else
            SaveNoticeFile(*notice);
        return true;
    }
    default:
        return false;
    }
}

bool GeoCanvas::DeleteRouteAt(int x, int y)
{
    ForceRender_ = true;
    const auto [object, point, kind] = ListedObjectAt(*this, x, y);
    if (!object)
        return false;
    if (kind == KindZone) {
        if (!Confirmed(6901, 6911))
            return false;
        const int index = IndexOfObject(ZoneList, object);
        return index >= 0 && RemoveZone(index);
    }
    if (kind != KindWaypoint)
        return false;
    Route* route = RouteOfWaypoint(static_cast<WayPoint*>(object));
    if (!route || !Confirmed(7001, 7011))
        return false;
    if (IndexOfObject(RouteList, route) < 0)
        return false;
    std::vector<WayPoint*> waypoints;
    for (int i = 0; i < route->WaypointCount(); ++i)
        waypoints.push_back(route->WaypointAt(i));
    // The route goes with its last waypoint; pointers are only compared from here on.
    for (WayPoint* waypoint : waypoints) {
        const int index = IndexOfObject(WaypointList, waypoint);
        if (index >= 0)
            RemoveWaypoint(index);
    }
    return IndexOfObject(RouteList, route) < 0;
}

bool GeoCanvas::EditAt(int x, int y, bool objectsOnly)
{
    ForceRender_ = true;
    int point = -1;
    QString description;
    if (GeoObject* object = HitTest(ClientRect_, x, y, point, description, true))
        return object->EditProperties(point);
    if (objectsOnly)
        return false;
    double lat = 0, lon = 0;
    if (!ScreenToGeo(x, y, lat, lon, ClientRect_))
        return false;
    ViewChart* chart = ChartAt(lat, lon);
    if (!chart || !Services_.ChartDialogs)
        return false;
    if (chart->GetKind() == KindVectorCell)
        Services_.ChartDialogs->ShowVectorCellDialog(*this, x, y, lat, lon, *chart);
    else
        Services_.ChartDialogs->ShowChartProperties(*chart);
    return true;
}
