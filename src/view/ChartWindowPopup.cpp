/*
 * Builds the popup menu's context from what lies under a screen point and carries out the commands
 * chosen from it. PopupTargetAt hands out a raw object pointer with its kind; as the object may be
 * gone by the time a command runs, NavigateOn and AddWaypointsFrom ask StillListed before they
 * touch it. Commands that change scale or chart turn the pixel into latitude and longitude first
 * and centre on that position afterwards, since the same pixel then shows another place.
 */
#include "view/ChartWindowPopup.h"

#include "config/Settings.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/Numbers.h"
#include "platform/TypedEntry.h"
#include "view/ViewChart.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace ChartWindow {

namespace {

// The object is still in one of the lists with the kind the menu saw.
bool StillListed(const GeoCanvas& view, const GeoObject* object, int kind)
{
    // The kind must match too, because NavigateOn casts the pointer by it. A null object is
    // refused before the view is asked.
    int listed = -1;
    return object && view.ObjectKindOf(object, listed) >= 0 && listed == kind;
}

} // namespace

PopupTarget PopupTargetAt(GeoCanvas& view, const ViewAtlas* atlas, int mode, int x, int y, bool restricted)
{
    PopupTarget target;
    PopupContext& c = target.Context;
    c.Mode = mode;
    c.Restricted = restricted;
    c.RelativeMove = view.GetRelativeMove();
    c.AutoChart = view.GetAutoChart();
    c.AutoChartScroll = view.GetAutoChartScroll();
    c.Quilting = view.GetQuilt();
    c.CourseUp = view.GetCourseUp();
    c.DestinationSet = view.GetActiveWaypoint() != nullptr;

    int point = -1;
    QString description;
    target.Object = view.HitTestAt(x, y, point, description, true);
    if (target.Object) {
        c.HasObject = true;
        int kind = -1;
        if (view.ObjectKindOf(target.Object, kind) >= 0)
            c.Kind = kind;
        target.Kind = c.Kind;
    }
    if (c.Kind == GeoCanvas::KindZone) {
        // This cast and the waypoint one below rest on the kind that ObjectKindOf reported for the
        // object's list.
        const auto* zone = static_cast<const Zone*>(target.Object);
        c.ZoneHasHoles = zone->GetOutlinePartCount() > 0;
        double lat = 0, lon = 0;
        // objects are WGS-84: the point converts with the chart's datum shift
        c.ZoneMergeOffered = view.ScreenToGeo(x, y, lat, lon, view.ClientRect(), DatumShift::On)
                             && MergeTarget(view, *zone, lat, lon) != nullptr;
    } else if (c.Kind == GeoCanvas::KindWaypoint) {
        const auto* waypoint = static_cast<const WayPoint*>(target.Object);
        c.WaypointInRoute = view.RouteOfWaypoint(waypoint) != nullptr;
        c.WaypointIsDestination = waypoint == view.GetActiveWaypoint();
        LinkedList<Route>& routes = view.Routes();
        for (int i = 0; i < routes.Count(); ++i) {
            const Route* route = routes.GetAt(i);
            // A null route still gets an entry, with an empty name, so that a position in c.Routes
            // equals the route's index in the view's list.
            c.Routes.push_back({route ? route->GetName() : QString(), route && route->HasWaypoint(waypoint)});
        }
    }

    // the charts at the point: chart navigation, no datum shift
    double lat = 0, lon = 0;
    c.PointConverts = view.ScreenToGeo(x, y, lat, lon, view.ClientRect(), DatumShift::Off);
    if (c.PointConverts && atlas) {
        for (int i = 0; i < atlas->ChartCount(); ++i) {
            const ViewChart* chart = atlas->GetChart(i);
            if (chart && chart->OutlineBoxContains(lat, lon))
                c.Charts.push_back({chart->GetChartId(), chart->GetScale()});
        }
    }
    ChartInfo info;
    if (view.ChartInfoAt(x, y, info, DatumShift::Off))
        c.ChartIdUnderPoint = info.ChartId;
    return target;
}

bool NavigateOn(GeoCanvas& view, GeoObject* object, int kind)
{
    if (!StillListed(view, object, kind))
        return false;
    switch (NavigateActionFor(true, kind)) {
    case NavigateAction::ToggleWaypoint:
        return view.ToggleDestination(static_cast<WayPoint*>(object));
    case NavigateAction::ClearDestination:
        view.SetActiveWaypoint(nullptr);
        // The route goes together with its destination, so that none stays active without a
        // waypoint to sail to.
        view.SetActiveRoute(nullptr);
        view.SetForceRender();
        return true;
    case NavigateAction::Nothing:
        break;
    }
    return false;
}

bool AddWaypointToRoute(Route& route, WayPoint& waypoint, bool before)
{
    // beside itself it would make a leg of no length that is never sailed
    if (route.HasWaypoint(&waypoint))
        return false;
    GeoPoint position;
    if (!waypoint.GetPosition(position))
        return false;
    // One distance for each route position. A waypoint without a position gets the largest double:
    // it keeps its index, so the later ones do not shift, but cannot pass for the nearest while
    // another has a real distance.
    std::vector<double> distances;
    for (int i = 0; i < route.WaypointCount(); ++i) {
        const WayPoint* on = route.WaypointAt(i);
        GeoPoint p;
        distances.push_back(on && on->GetPosition(p) ? p.RhumbDistance(position)
                                                     : std::numeric_limits<double>::max());
    }
    // Going after the last of three waypoints means index 3, which equals the count, so the
    // waypoint is appended instead of inserted. An empty route appends for any index from 0 up.
    const int index = RouteInsertIndex(distances, before);
    if (index >= route.WaypointCount())
        return route.AddWaypoint(&waypoint);
    return route.InsertWaypoint(index, &waypoint);
}

int AddWaypointsFrom(GeoCanvas& view, GeoObject* object, int kind, const QString& distance, const QString& bearing,
                     int repeat)
{
    double d = 0, b = 0;
    const double factor = Settings.DistanceFactor;
    GeoPoint p;
    // The order matters: object is dereferenced by GetPosition only after StillListed has accepted
    // it. The negated comparisons also refuse NaN, which d <= 0 would let through, and factor must
    // be above 0 because it divides below.
    if (kind != GeoCanvas::KindWaypoint || !StillListed(view, object, kind) || !ReadTypedEntry(distance, d)
        || !ReadTypedEntry(bearing, b) || !(d > 0) || !(factor > 0) || repeat < 0 || !object->GetPosition(p))
        return 0;
    int made = 0;
    for (int i = 0; i <= repeat; ++i) {
        // p itself moves on, so each round starts from the waypoint before: a distance of 5 with
        // repeat 2 gives three waypoints at 5, 10 and 15. Dividing by factor takes the display
        // unit back to the view's own.
        p.RhumbDestination(d / factor, b);
        // The count is read again in each round, so the names advance as waypoints are added: with
        // 7 in the list the next are 007 and 008.
        const QString name = QStringLiteral("%1").arg(view.Waypoints().Count(), 3, 10, QLatin1Char('0'));
        // The first refusal ends the series; the waypoints already made stay and are counted.
        if (!view.AddNamedWaypoint(name, p.Lat.Degrees(), p.Lon.Degrees(), false))
            break;
        ++made;
    }
    return made;
}

bool RestoreResampling(GeoCanvas& view, double r0, int x, int y)
{
    // Stays false when the view already stands at r0, which tells ScaleAtPoint that it need not
    // centre again. The exact comparison is intended, and three steps at most keep rounding from
    // looping forever.
    bool zoomed = false;
    // r * (r0 / r) may round to a neighbour of r0; a second step lands on it
    for (int step = 0; step < 3 && view.Resampling() != r0 && r0 > 0; ++step) {
        if (view.ZoomByResampling(r0 / view.Resampling(), x, y, DatumShift::Off) != 0)
            break;
        zoomed = true;
    }
    return zoomed;
}

ScaleOutcome ScaleAtPoint(GeoCanvas& view, ZoomSelectorPort& selector, int x, int y, std::function<void()> repaint)
{
    // the scale is chart navigation: the chart's own datum
    double lat = 0, lon = 0, distance = 0;
    // The position is taken before the box opens, because its preview may zoom the view and change
    // what the pixel shows. The distance must be above 0 as it becomes the divisor of the ratio.
    if (!view.ScreenToGeo(x, y, lat, lon, view.ClientRect(), DatumShift::Off) || !view.ViewHalfHeightDistance(distance)
        || !(distance > 0))
        return ScaleOutcome::NoPosition;
    const double factor = Settings.DistanceFactor > 0 ? Settings.DistanceFactor : 1.0;
    ZoomSelection s;
    s.View = &view;
    // All three start equal, so an Ok without a new distance gives a ratio of exactly 1 and no
    // zoom.
    s.StartDistance = s.AppliedDistance = s.Asked = distance * factor;
    s.DistanceFactor = factor;
    s.ClickLatitude = lat;
    s.ClickLongitude = lon;
    s.ClickX = x;
    s.ClickY = y;
    s.OpeningResampling = view.Resampling();
    s.Edit = DisplayDecimalText(s.StartDistance, 2) + QLatin1Char(' ') + Settings.DistanceUnitLabel.toQString();
    s.Repaint = std::move(repaint);
    const bool ok = selector.Execute(s);
    // whatever the box left previewed goes: the distance applies to the view as it opened
    if (RestoreResampling(view, s.OpeningResampling, x, y))
        view.CenterOn(lat, lon);
    // Tested only after the preview is undone, so that a cancelled box or an unusable number also
    // leaves the view at its opening resampling.
    if (!ok || !std::isfinite(s.Asked) || !(s.Asked > 0))
        return ScaleOutcome::Cancelled;
    // Both distances are in the display unit, so the factor cancels out: asking for 5 where 10 was
    // shown gives 0.5, and the resampling is halved.
    const double ratio = s.Asked / s.StartDistance;
    if (ratio != 1 && view.ZoomByResampling(ratio, x, y, DatumShift::Off) != 0)
        return ScaleOutcome::ZoomLimit;
    view.CenterOn(lat, lon);
    return ScaleOutcome::Applied;
}

bool SwitchToGridAt(GeoCanvas& view, int x, int y)
{
    double lat = 0, lon = 0, before = 0;
    // Position and visible distance are both read from the chart still open; once the grid
    // replaces it they can no longer be measured.
    if (!view.ScreenToGeo(x, y, lat, lon, view.ClientRect(), DatumShift::Off) || !view.ViewHalfHeightDistance(before))
        return false;
    if (!view.OpenWorldGrid(true))
        return false;
    view.UpdateScrollLimits(view.ClientRect());
    // Centred before the zoom, so that zooming about the middle of the window keeps the point in
    // place.
    view.CenterOn(lat, lon);
    double after = 0;
    if (view.ViewHalfHeightDistance(after) && after > 0 && before > 0) {
        // about the centre, where the point now lies
        const ViewRect& r = view.ClientRect();
        // A grid showing 400 where the chart showed 20 is zoomed by 0.05. The result is ignored:
        // the grid is open by now, so a zoom that falls short still counts as a switch.
        view.ZoomByResampling(before / after, r.Left + r.Width() / 2, r.Top + r.Height() / 2, DatumShift::Off);
    }
    view.CenterOn(lat, lon);
    return true;
}

bool OpenOtherChartAt(GeoCanvas& view, const ViewAtlas& atlas, const QString& chartId, int x, int y)
{
    double lat = 0, lon = 0;
    if (chartId.isEmpty() || !view.ScreenToGeo(x, y, lat, lon, view.ClientRect(), DatumShift::Off))
        return false;
    for (int i = 0; i < atlas.ChartCount(); ++i) {
        const ViewChart* chart = atlas.GetChart(i);
        if (!chart || chart->GetChartId() != chartId)
            continue;
        // The first chart with the id decides: if it does not open, no later entry is tried.
        if (!view.OpenChart(chart->GetFilePath(), true))
            return false;
        view.UpdateScrollLimits(view.ClientRect());
        view.CenterOn(lat, lon);
        return true;
    }
    return false;
}

} // namespace ChartWindow
