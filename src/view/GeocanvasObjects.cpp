// The object layer: the navigator's objects, the targets, the own ship with
// its range rings, guard sector and true-scale hull, and the closest-approach
// marker, drawn over the chart layer in that order. The view converts the
// points and hands them to each object's own drawing; zones keep their
// screen points between paints, one set per view.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>

#include "config/NightColours.h"
#include "config/Settings.h"
#include "geo/CourseVector.h"
#include "geo/Sailings.h"
#include "geo/Utilities.h"
#include "objects/ActiveLeg.h"
#include "objects/Anota.h"
#include "objects/Estimatedposition.h"
#include "objects/Icone.h"
#include "objects/Mark.h"
#include "objects/Notice.h"
#include "objects/ObjectLists.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "platform/Clock.h"
#include "platform/DeviceContext.h"
#include "platform/Screen.h"
#include "traffic/Pma.h"
#include "traffic/Target.h"
#include "traffic/Vessel.h"
#include "vector/S57kernel.h"
#include "view/Geocanvas.h"
#include "view/RotationScope.h"
#include "view/ShapeClip.h"
#include "view/TargetSymbols.h"
#include "platform/ViewFont.h"
#include "view/WaypointsAbout.h"

namespace {

// Brings an angle of any size or sign into 0 up to but not including 360: 725 gives 5, and -90
// gives 270. fmod keeps the sign of its argument, hence the added turn.
double Degrees360(double angle)
{
    angle = std::fmod(angle, 360.0);
    if (angle < 0)
        angle += 360.0;
    // A tiny negative remainder plus 360 can round to exactly 360.0, which would break the
    // half-open range, so it becomes 0.
    return angle >= 360.0 ? 0.0 : angle;
}

// Rounds toward zero (-2.7 gives -2) and holds the result within int. The clamp comes before the
// cast because casting a double outside the int range is undefined.
int Trunc(double v)
{
    return static_cast<int>(std::clamp(std::trunc(v), double(INT_MIN), double(INT_MAX)));
}

// Works on its own copy of the point. A zero distance returns the position exactly as given, with
// no rounding from the geodesic sums. Distances may be negative: the target hull passes them for
// points astern and to port.
GeoPoint Moved(GeoPoint p, double distanceNm, double bearing)
{
    if (distanceNm != 0)
        p.GeodesicDestination(distanceNm, Degrees360(bearing));
    return p;
}

// A segment clipped to the rectangle, in whole pixels; none when it lies outside.
std::optional<QLine> ClippedSegment(const ViewPoint& a, const ViewPoint& b, const ViewRect& r)
{
    // The ends are copied because the clipping changes them in place. Cutting is done in doubles
    // and rounding comes last; rounding first would bend a line whose far end lies beyond the int
    // range, since Trunc would pull that end in.
    double x1 = a.X, y1 = a.Y, x2 = b.X, y2 = b.Y;
    if (!Utilities().ClipLine(x1, y1, x2, y2, r.Left, r.Top, r.Right, r.Bottom))
        return std::nullopt;
    return QLine(Trunc(x1), Trunc(y1), Trunc(x2), Trunc(y2));
}

// A segment clipped to the rectangle, drawn with the selected pen.
void ClippedLine(DeviceContext& dc, const ViewPoint& a, const ViewPoint& b, const ViewRect& r)
{
    if (const std::optional<QLine> line = ClippedSegment(a, b, r)) {
        dc.MoveTo(line->x1(), line->y1());
        dc.LineTo(line->x2(), line->y2());
    }
}

// The two list classes name their accessor differently. This pair of overloads hides that, so
// DrawEach can walk either kind.
template <class T>
T* Item(LinkedList<T>& list, int i)
{
    return list.GetAt(i);
}

template <class T>
T* Item(FastLinkedList<T>& list, int i)
{
    return list.Get(i);
}

// Draws in list order, so later objects cover earlier ones. Empty slots are skipped, and the
// result of DrawObject is ignored: an object that cannot be placed does not stop the rest.
template <class List>
void DrawEach(GeoCanvas& view, List& list, DeviceContext& dc, const ViewRect& draw, const ViewRect& objects)
{
    for (int i = 0; i < list.Count(); ++i)
        if (GeoObject* o = Item(list, i))
            view.DrawObject(dc, draw, objects, *o);
}

// Room about the screen for a symbol and its name beside the position.
constexpr int kWaypointMargin = 256;

// The waypoints about the screen, from the grid kept with the list; every
// one only when the grid cannot say (no box for the screen).
void DrawWaypoints(GeoCanvas& view, DeviceContext& dc, const ViewRect& draw, const ViewRect& objects)
{
    PositionBox box;
    std::vector<WayPoint*> near;
    // The box has to be worked out before the grid is asked. If either step fails, near is left
    // unused and the whole list is drawn instead, which is slower but loses no waypoint.
    if (!ScreenPositionBox(view, draw, objects, kWaypointMargin, box) || !WaypointsInBox(box, near)) {
        DrawEach(view, WaypointList, dc, draw, objects);
        return;
    }
    for (WayPoint* waypoint : near)
        view.DrawObject(dc, draw, objects, *waypoint);
}

// How far beyond the object rectangle a clipped shape reaches, so that its
// pen does not show along the cut.
int ClipMargin(const GeoObject& object)
{
    // A zone's pen can be wide, so its width is added to the fixed 8 pixels: a pen of 3 gives 11.
    // A negative width counts as 0, and objects that are not zones get 8.
    const Zone* zone = dynamic_cast<const Zone*>(&object);
    return 8 + (zone ? std::max(0, zone->penWidth) : 0);
}

// The zone's points cut to the object rectangle and drawn. Only zones without
// holes are cut: the hole table indexes the points.
void DrawZoneShape(Zone& zone, DeviceContext& dc, const std::vector<QPoint>& points, const ViewRect& objects)
{
    const int count = static_cast<int>(points.size());
    const int m = ClipMargin(zone);
    // The edges become doubles before the margin is added, because printing passes INT_MAX as the
    // right edge and an int sum would overflow.
    const ClipBox box{double(objects.Left) - m, double(objects.Top) - m, double(objects.Right) + m,
                      double(objects.Bottom) + m};
    // Three cases go through with their points untouched: shapes other than polygons, zones with
    // holes, and zones already wholly inside the box, where cutting would change nothing.
    if (zone.GetKind() != Zone::KindPolygon || zone.GetOutlinePartCount() > 0
        || AllInside(points.data(), count, box)) {
        zone.DrawShape(dc, points.data(), count, objects.Left, objects.Top, objects.Right, objects.Bottom);
        return;
    }
    // A closed zone is cut as an area, so the cut outline is still one closed shape. Nothing is
    // left when the area does not meet the box, and DrawShape is then not called with an empty
    // array.
    if (zone.closed) {
        const std::vector<QPoint> cut = ClipOutline(points.data(), count, box);
        if (!cut.empty())
            zone.DrawShape(dc, cut.data(), static_cast<int>(cut.size()), objects.Left, objects.Top,
                           objects.Right, objects.Bottom);
        return;
    }
    // An open line may leave the box and come back, so the cut can give several runs. Each is
    // drawn by itself; joining them would add strokes the zone does not have.
    for (const std::vector<QPoint>& run : ClipPolyline(points.data(), count, box))
        zone.DrawShape(dc, run.data(), static_cast<int>(run.size()), objects.Left, objects.Top, objects.Right,
                       objects.Bottom);
}

// Whether a zone's screen points all lie beyond one side of the object
// rectangle with its pen's margin, and its outline cannot surround the
// screen's origin, where the drawing tests for an outline about the whole
// view: then none of it is drawn and its vertices need no converting. The
// four corners, in the view's pixels, of a box that holds every vertex (of
// their longitudes and ordinates on the grid, of their pixels on a chart
// shown in its own): on the screen they become a parallelogram that holds
// every screen point.
bool ZoneMissesView(const Zone& zone, const std::array<ViewPoint, 4>& corners,
                    const GeoCanvas::ScreenTransform& toScreen, const ViewRect& objects)
{
    // The infinities make the first corner set all four limits. Taking limits after the transform
    // matters, because a turned view moves the extremes to other corners.
    double left = INFINITY, right = -INFINITY, top = INFINITY, bottom = -INFINITY;
    for (ViewPoint p : corners) {
        toScreen.Apply(p);
        left = std::min(left, p.X);
        right = std::max(right, p.X);
        top = std::min(top, p.Y);
        bottom = std::max(bottom, p.Y);
    }
    // With the object rectangle from 0 to 800 and a margin of 8, a box whose left limit is 820
    // lies beyond, as 820 > 808. One starting at 805 does not, since its pen could still show.
    const double m = ClipMargin(zone);
    const bool beyond = right < objects.Left - m || left > double(objects.Right) + m || bottom < objects.Top - m
        || top > double(objects.Bottom) + m;
    // Both tests can hold at once when the rectangle does not start at the origin. With
    // objects.Left at 100 and a margin of 8, a box from -20 to 50 across and -10 to 30 down is
    // beyond the left side yet surrounds the origin, so the zone is still converted and drawn.
    const bool aboutOrigin = left <= 0 && right >= 0 && top <= 0 && bottom >= 0;
    return beyond && !aboutOrigin;
}

// Needs the limits that ShiftedZoneOrdinates fills in, so call that first and make sure it
// returned at least one ordinate. The order of the corners does not matter to ZoneMissesView,
// which takes their extremes.
std::array<ViewPoint, 4> GridBoxCorners(const Zone::ShiftedVertices& box, const MercatorPixels& grid)
{
    std::array<ViewPoint, 4> corners;
    size_t i = 0;
    for (const double lon : {box.west, box.east})
        for (const double ordinate : {box.south, box.north}) {
            grid.ToPixel(lon, ordinate, corners[i].X, corners[i].Y);
            ++i;
        }
    return corners;
}

} // namespace

// Measures a distance by converting two points on the same meridian and taking the pixels between
// them, with one minute of latitude as a nautical mile: 3 miles from latitude 50 ends at 50.05.
// The result holds for the scale near that position. It is 0 when either point cannot be
// converted.
int GeoCanvas::ViewPixelsForDistance(const ViewChart& chart, double distanceNm, double latitude,
                                     double longitude) const
{
    double lat2 = latitude + distanceNm / 60;
    // Close to the north pole the second point would pass 90 degrees, so the distance is laid off
    // southward: 3 miles at 89.99 would reach 90.04 and uses 89.94 instead.
    if (std::fabs(lat2) >= 90)
        lat2 = latitude - distanceNm / 60;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!chart.GeoToPixel(latitude, longitude, x1, y1) || !chart.GeoToPixel(lat2, longitude, x2, y2))
        return 0;
    // The straight distance is used rather than the change in Y, because north need not point
    // straight up in the chart's pixels.
    double pixels = std::trunc(std::hypot(x2 - x1, y2 - y1));
    // a chart shown in its own pixels is resampled; the grid is the view's space
    if (!Quilting_ && &chart != BaseGrid_.get())
        pixels = std::trunc(pixels / Resampling_);
    return Trunc(pixels);
}

namespace {

// Moves screen points kept from a paint at another scroll origin by the whole
// pixels the view scrolled since, and takes the new origin. A turned view
// moves them by a turned, fractional step that rounds point by point, so
// there they serve only the same origin. False when they do not serve.
bool FollowScroll(std::vector<QPoint>& points, double& originX, double& originY, double scrollX, double scrollY,
                  double rotation)
{
    // The usual case of a repaint without scrolling, which serves turned views as well.
    if (originX == scrollX && originY == scrollY)
        return true;
    if (rotation != 0)
        return false;
    // The shift is old origin minus new: scrolling from 100 to 130 moves the points by -30.
    const int dx = Trunc(originX - scrollX);
    const int dy = Trunc(originY - scrollY);
    // A scroll of less than a pixel leaves the points where they are and keeps the old origin too,
    // so that several small scrolls add up until they make a whole pixel.
    if (dx == 0 && dy == 0)
        return true;
    for (QPoint& p : points)
        p += QPoint(dx, dy);
    originX = scrollX;
    originY = scrollY;
    return true;
}

} // namespace

// Flattens what the screen points depend on into one list of numbers, so that a single comparison
// tells whether kept points still hold. The scroll origin is left out on purpose: FollowScroll
// deals with it, and including it would force a new conversion at each scroll. A new setting that
// affects the conversion must be added here, or old points will be drawn after it changes.
std::vector<double> GeoCanvas::ZoneCacheState() const
{
    const CentreDatum& datum = CentreDatumMemo();
    const auto id = [](const void* p) { return double(reinterpret_cast<std::uintptr_t>(p)); };
    return {id(BaseGrid_.get()),
            id(CurrentChart_.get()),
            BaseGrid_ ? BaseGrid_->GetImageWidth() : 0.0,
            BaseGrid_ ? BaseGrid_->GetImageHeight() : 0.0,
            Quilting_ ? 1.0 : 0.0,
            Resampling_,
            Rotation_,
            ScreenScale_,
            double(ClientRect_.Width()),
            double(ClientRect_.Height()),
            datum.HasChart ? 1.0 : 0.0,
            double(datum.Datum),
            datum.DLat,
            datum.DLon};
}

// Returns the vertices from first up to end after the datum shift, latitude at 2k and longitude at
// 2k + 1, so 5 vertices give 10 numbers. They are worked out again when the datum, the shift, the
// shown range or the zone's vertex revision changes.
const std::vector<double>& GeoCanvas::ShiftedZoneVertices(Zone& zone, int first, int end)
{
    const CentreDatum& datum = CentreDatumMemo();
    const Zone::ShiftedVertices::Shift shift{true,  datum.HasChart, datum.Datum, datum.DLat, datum.DLon,
                                             first, end,            zone.VertexRevision()};
    Zone::ShiftedVertices& cache = zone.shiftedCache;
    if (cache.shift == shift)
        return cache.positions;
    // The ordinates and chart pixels are derived from these positions, so they are dropped with
    // them. ShiftedZoneOrdinates compares sizes alone and would otherwise keep old values when the
    // number of vertices stays the same.
    cache.positions.clear();
    cache.ordinates.clear();
    cache.chartPixels.clear();
    cache.pixelsChart = nullptr;
    cache.pixelsOwner.reset();
    cache.positions.reserve(2 * static_cast<size_t>(std::max(end - first, 0)));
    for (int i = first; i < end; ++i) {
        double lat = 0, lon = 0;
        // One unreadable vertex empties the whole list. The key is still stored below, so the
        // failure is remembered until the key changes, and the caller recognises it by the size.
        if (!zone.GetPoint(i, lat, lon)) {
            cache.positions.clear();
            break;
        }
        ApplyChartDatumShift(ShiftDirection::ToChart, lat, lon);
        cache.positions.push_back(lat);
        cache.positions.push_back(lon);
    }
    cache.shift = shift;
    return cache.positions;
}

// Works on the positions already in the cache, so ShiftedZoneVertices must run first. The size
// test is enough to spot missing ordinates because that method clears them whenever it rebuilds
// the positions.
const std::vector<double>& GeoCanvas::ShiftedZoneOrdinates(Zone& zone)
{
    Zone::ShiftedVertices& cache = zone.shiftedCache;
    const size_t count = cache.positions.size() / 2;
    if (cache.ordinates.size() != count) {
        const Utilities u;
        cache.ordinates.resize(count);
        for (size_t k = 0; k < count; ++k)
            cache.ordinates[k] = u.MercatorOrdinate(cache.positions[2 * k]);
        // With no vertices the four limits keep whatever they held before, so callers must check
        // for an empty result before using the box.
        if (count > 0) {
            const auto [south, north] = std::minmax_element(cache.ordinates.begin(), cache.ordinates.end());
            cache.south = *south;
            cache.north = *north;
            cache.west = cache.east = cache.positions[1];
            for (size_t k = 1; k < count; ++k) {
                cache.west = std::min(cache.west, cache.positions[2 * k + 1]);
                cache.east = std::max(cache.east, cache.positions[2 * k + 1]);
            }
        }
    }
    return cache.ordinates;
}

// Keeps the vertices in the chart's own pixels, before the division by Resampling_, which is why a
// zoom does not make them stale. Like the ordinates, they are built from the cached positions, so
// ShiftedZoneVertices must come first.
const std::vector<double>& GeoCanvas::ShiftedZoneChartPixels(Zone& zone)
{
    Zone::ShiftedVertices& cache = zone.shiftedCache;
    const void* chart = CurrentChart_.get();
    const std::weak_ptr<const void>& owner = cache.pixelsOwner;
    // Neither pointer ordering before the other means both share one owner, which can be tested
    // without locking. The expired test is needed because two empty weak pointers also compare as
    // equal. A chart's address can be used again after the chart is freed, so the epoch must match
    // too.
    if (!owner.owner_before(ZoneCacheOwner_) && !ZoneCacheOwner_.owner_before(owner) && !owner.expired()
        && cache.pixelsChart == chart && cache.pixelsEpoch == ChartEpoch_)
        return cache.chartPixels;
    // The key is stored before the conversion, so a failure is kept as an empty list and not tried
    // again at each paint. DrawObject then converts the vertices one at a time.
    cache.pixelsOwner = ZoneCacheOwner_;
    cache.pixelsChart = chart;
    cache.pixelsEpoch = ChartEpoch_;
    cache.chartPixels.clear();
    if (!CurrentChart_)
        return cache.chartPixels;
    const size_t count = cache.positions.size() / 2;
    cache.chartPixels.resize(2 * count);
    for (size_t k = 0; k < count; ++k) {
        double& x = cache.chartPixels[2 * k];
        double& y = cache.chartPixels[2 * k + 1];
        if (!CurrentChart_->GeoToPixel(cache.positions[2 * k], cache.positions[2 * k + 1], x, y)) {
            cache.chartPixels.clear();
            return cache.chartPixels;
        }
        if (k == 0) {
            cache.left = cache.right = x;
            cache.top = cache.bottom = y;
        }
        cache.left = std::min(cache.left, x);
        cache.right = std::max(cache.right, x);
        cache.top = std::min(cache.top, y);
        cache.bottom = std::max(cache.bottom, y);
    }
    return cache.chartPixels;
}

// Finds the entry that belongs to this view, or null. The pointer leads into the zone's own cache,
// so use it before entries are added or removed.
Zone::ScreenPoints* GeoCanvas::ZoneCacheEntry(Zone& zone)
{
    for (Zone::ScreenPoints& entry : zone.screenCache)
        if (!entry.owner.owner_before(ZoneCacheOwner_) && !ZoneCacheOwner_.owner_before(entry.owner)
            && !entry.owner.expired())
            return &entry;
    return nullptr;
}

bool GeoCanvas::DrawObjects(DeviceContext& dc, const ViewRect& draw, const ViewRect& objects, bool print)
{
    // When printing, zones and routes get a rectangle with no right limit, while the other objects
    // keep the one passed in.
    ViewRect open = objects;
    if (print)
        open.Right = INT_MAX;

    // Each route starts the paint unmarked, and DrawObject marks those it converts or reuses. What
    // is still unmarked after the routes are drawn belongs to a route removed, hidden or
    // unreadable, and is erased, so the map does not grow with old addresses.
    for (auto& [route, screen] : RouteScreens_)
        screen.drawn = false;
    DrawEach(*this, EstimatedPositionList, dc, draw, objects);
    DrawEach(*this, TrackList, dc, draw, objects);
    DrawEach(*this, ZoneList, dc, draw, open);
    DrawEach(*this, NoticeList, dc, draw, objects);
    // The clock is read once, so that the same moment decides for the whole fleet.
    const qint64 now = MonotonicMs();
    TargetSymbols fleet;
    for (int i = 0; i < TargetList.Count(); ++i) {
        Target* t = Item(TargetList, i);
        if (!t)
            continue;
        if (Track* track = t->RecordedTrack())
            DrawObject(dc, draw, objects, *track);
        // AIS targets, and targets of typed dimensions shown to scale, are
        // drawn as hulls; the others by their own symbol
        const bool toScale = t->IsAis || (t->VectorSymbol && t->Length != 0 && t->Beam != 0);
        // DrawObject tests visibility itself, but the hull path does not pass through it, so the
        // test is repeated here. Hulls are gathered rather than drawn at once, which puts them
        // above the tracks and symbols drawn in this loop.
        if (!toScale)
            DrawObject(dc, draw, objects, *t);
        else if (t->IsVisible() && t->IsShownAt(now))
            CollectTargetSymbol(dc, fleet, *t, draw);
    }
    fleet.Draw(dc, TargetColour());
    DrawEach(*this, TextList, dc, draw, objects);
    DrawEach(*this, IconList, dc, draw, objects);
    DrawEach(*this, RouteList, dc, draw, open);
    std::erase_if(RouteScreens_, [](const auto& entry) { return !entry.second.drawn; });
    DrawWaypoints(*this, dc, draw, objects);
    DrawEach(*this, BearingMarkList, dc, draw, objects);
    DrawObject(dc, draw, objects, OwnVessel);
    DrawRangeRings(dc, draw, objects);
    if (PmaShown())
        DrawObject(dc, draw, objects, CpaMarker);
    return true;
}

// An object takes one of four ways: a single point goes to DrawSinglePoint, a zone or route with
// valid kept points is drawn from those, and anything else is converted vertex by vertex. Hidden
// objects count as success. For lines and zones the result is true even when nothing could be
// placed.
bool GeoCanvas::DrawObject(DeviceContext& dc, const ViewRect& draw, const ViewRect& objects, GeoObject& o)
{
    if (!o.IsVisible())
        return true;
    if (o.GetPointCount() == 1)
        return DrawSinglePoint(dc, draw, objects, o);

    const int first = o.GetFirstShownPoint();
    const int end = o.GetShownPointEnd();
    const int m = end - first;
    const int kind = o.GetKind();
    Zone* zone = kind == Zone::KindPolygon ? dynamic_cast<Zone*>(&o) : nullptr;
    const bool cacheable = zone && !zone->editing;

    if (zone) {
        Zone::ScreenPoints* cached = ZoneCacheEntry(*zone);
        // The state is compared first because FollowScroll moves the points as it tests. Were it
        // called on points of another scale, it would shift them for nothing.
        if (cached && cached->state == ZoneCacheState()
            && FollowScroll(cached->points, cached->originX, cached->originY, ScrollOriginX_, ScrollOriginY_,
                            Rotation_)) {
            if (!cached->points.empty())
                DrawZoneShape(*zone, dc, cached->points, objects);
            if (zone->editing)
                zone->screenCache.clear();
            return true;
        }
    }

    // A route is converted again only when its positions or the pixel space
    // changed; a scroll moves its points.
    RouteScreenPoints* route = nullptr;
    std::vector<double> positions;
    std::vector<double> routeState;
    // Reading the positions at each paint is cheap beside converting them, and comparing them
    // shows any edit without the route having to report it. If one cannot be read, the route is
    // not cached.
    if (kind == KindRoute && m > 0) {
        positions.reserve(2 * static_cast<size_t>(m));
        for (int i = first; i < end; ++i) {
            double lat = 0, lon = 0;
            if (!o.GetPoint(i, lat, lon)) {
                positions.clear();
                break;
            }
            positions.push_back(lat);
            positions.push_back(lon);
        }
        if (!positions.empty()) {
            // Routes are tied to the drawing rectangle as well, so a change in its size or place
            // forces a new conversion.
            routeState = ZoneCacheState();
            routeState.insert(routeState.end(), {double(draw.Left), double(draw.Top), double(draw.Right),
                                                 double(draw.Bottom)});
            route = &RouteScreens_[&o];
            route->drawn = true;
            if (route->state == routeState && route->positions == positions
                && FollowScroll(route->points, route->originX, route->originY, ScrollOriginX_, ScrollOriginY_,
                                Rotation_)) {
                if (!route->points.empty())
                    o.DrawShape(dc, route->points.data(), static_cast<int>(route->points.size()), objects.Left,
                                objects.Top, objects.Right, objects.Bottom);
                DrawActiveLeg(dc, draw, o);
                return true;
            }
        }
    }

    std::vector<QPoint> kept;
    if (m > 0)
        kept.reserve(static_cast<size_t>(m));
    // Neighbouring vertices that fall on the same pixel can be dropped, which shortens dense
    // outlines when zoomed out: 10.2 and 10.9 both become 10. Objects with outline parts are
    // exempt, as removing points would upset the part table; tracks and shapes of fewer than three
    // points keep theirs too.
    const bool filter = m >= 3 && kind != KindTrack && o.GetOutlinePartCount() == 0;
    // a zone's vertices keep their datum shift across zooms: only the
    // projection is worked out again
    const std::vector<double>* shifted = zone && !zone->editing ? &ShiftedZoneVertices(*zone, first, end) : nullptr;
    // A size that does not match means the shift failed. The loop end is then set to its start, so
    // nothing is converted and the zone is not drawn. With 5 vertices, 10 numbers are expected,
    // and an empty list gives first.
    const int converted = shifted && shifted->size() != 2 * static_cast<size_t>(std::max(m, 0)) ? first : end;
    // on a Mercator grid a zoom only scales the ordinates the zone keeps
    const std::optional<MercatorPixels> grid =
        shifted && converted == end && !ChartUsesOwnPixels() && BaseGrid_ ? BaseGrid_->GridPixels() : std::nullopt;
    const std::vector<double>* ordinates = grid ? &ShiftedZoneOrdinates(*zone) : nullptr;
    // on a chart shown in its own pixels a zoom only divides the pixels
    // the zone keeps
    const std::vector<double>* pixels =
        shifted && converted == end && !grid && ChartUsesOwnPixels() ? &ShiftedZoneChartPixels(*zone) : nullptr;
    // An empty list here is a failed chart conversion, and the null pointer sends the vertices
    // through GeoToChartPixel below.
    if (pixels && pixels->empty())
        pixels = nullptr;
    const ScreenTransform toScreen = ChartToScreenTransform(draw);
    // This return skips the cache at the end of the method, so a zone out of view is tested again
    // at the next paint. That costs four corners instead of the whole outline.
    if (ordinates && !ordinates->empty()
        && ZoneMissesView(*zone, GridBoxCorners(zone->shiftedCache, *grid), toScreen, objects))
        return true;
    if (pixels) {
        const Zone::ShiftedVertices& box = zone->shiftedCache;
        const double r = Resampling_;
        const std::array<ViewPoint, 4> corners{ViewPoint{box.left / r, box.top / r},
                                               ViewPoint{box.right / r, box.top / r},
                                               ViewPoint{box.left / r, box.bottom / r},
                                               ViewPoint{box.right / r, box.bottom / r}};
        if (ZoneMissesView(*zone, corners, toScreen, objects))
            return true;
    }
    // Brings vertex k to the screen by the cheapest route available: scaled ordinates, divided
    // chart pixels, or a full conversion. The index counts from first, not from the start of the
    // zone. The positions already carry the datum shift, so it must not be applied here again.
    const auto shiftedToScreen = [&](size_t k, ViewPoint& p) {
        const double lat = (*shifted)[2 * k], lon = (*shifted)[2 * k + 1];
        if (ordinates) {
            grid->ToPixel(lon, (*ordinates)[k], p.X, p.Y);
        } else if (pixels) {
            p.X = (*pixels)[2 * k] / Resampling_;
            p.Y = (*pixels)[2 * k + 1] / Resampling_;
        } else if (!GeoToChartPixel(lat, lon, p))
            return false;
        toScreen.Apply(p);
        return true;
    };
    for (int i = first; i < converted; ++i) {
        double lat = 0, lon = 0;
        ViewPoint p;
        const bool placed = shifted ? shiftedToScreen(static_cast<size_t>(i - first), p)
                                    : o.GetPoint(i, lat, lon) && GeoToScreen(lat, lon, p, draw, DatumShift::On);
        // One vertex that cannot be placed discards the whole outline, since leaving it out would
        // draw a false shape. The comparisons are negated so that NaN fails them as well. Passing
        // them keeps the plain int casts below within range.
        if (!placed || !(std::fabs(p.X) < 2147483647.0) || !(std::fabs(p.Y) < 2147483647.0)) {
            kept.clear();
            break;
        }
        const QPoint q(static_cast<int>(p.X), static_cast<int>(p.Y));
        if (filter && !kept.empty() && kept.back() == q)
            continue;
        kept.push_back(q);
    }

    if (!kept.empty()) {
        if (zone)
            DrawZoneShape(*zone, dc, kept, objects);
        else
            o.DrawShape(dc, kept.data(), static_cast<int>(kept.size()), objects.Left, objects.Top,
                        objects.Right, objects.Bottom);
    }

    DrawActiveLeg(dc, draw, o);
    // The points are moved into the cache, so this has to come after the drawing. An empty set is
    // kept too: an outline that could not be placed is not tried again until its state changes.
    if (route) {
        route->state = std::move(routeState);
        route->positions = std::move(positions);
        route->originX = ScrollOriginX_;
        route->originY = ScrollOriginY_;
        route->points = std::move(kept);
    }

    if (cacheable) {
        // The entry is looked up again because a stale one may exist from before; it is
        // overwritten, so a view holds one set per zone.
        Zone::ScreenPoints* entry = ZoneCacheEntry(*zone);
        if (!entry) {
            // entries of views gone or of a pixel space forgotten make room
            std::erase_if(zone->screenCache, [](const Zone::ScreenPoints& e) { return e.owner.expired(); });
            entry = &zone->screenCache.emplace_back();
            entry->owner = ZoneCacheOwner_;
        }
        entry->state = ZoneCacheState();
        entry->originX = ScrollOriginX_;
        entry->originY = ScrollOriginY_;
        entry->points = std::move(kept);
    }
    return true;
}

// Draws the limits on both sides of the leg being sailed. It is called on the cached and the
// converted path alike, because these lines are not among the route's kept points and must follow
// the active waypoint.
void GeoCanvas::DrawActiveLeg(DeviceContext& dc, const ViewRect& draw, GeoObject& o)
{
    if (o.GetKind() != KindRoute || &o != static_cast<GeoObject*>(ActiveRoute) || !ActiveWaypoint)
        return;
    // The number is the index of the point at the leg's end, so 3 means the leg from point 2 to
    // point 3. At 0 there is no earlier point and nothing is drawn.
    const int i = CurrentLeg();
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    if (i >= 1 && o.GetPoint(i - 1, lat1, lon1) && o.GetPoint(i, lat2, lon2))
        DrawBox(dc, draw, lat1, lon1, lat2, lon2, ActiveWaypoint->MaxXte());
}

bool GeoCanvas::DrawSinglePoint(DeviceContext& dc, const ViewRect& draw, const ViewRect& objects, GeoObject& o)
{
    // The trail is drawn first, so the symbol lies on top of it. It does not depend on the present
    // position: trail points still show when that cannot be converted, and a bad trail point is
    // merely passed over.
    for (int k = 0; k < o.GetTrailCount(); ++k) {
        double lat = 0, lon = 0;
        ViewPoint p;
        if (o.GetTrailPoint(k, lat, lon) && GeoToScreen(lat, lon, p, draw, DatumShift::On))
            o.DrawMarkerSquare(dc, Trunc(p.X), Trunc(p.Y), objects.Left, objects.Top, objects.Right,
                               objects.Bottom);
    }
    double lat = 0, lon = 0;
    ViewPoint screen;
    if (!o.GetPositionDegrees(lat, lon) || !GeoToScreen(lat, lon, screen, draw, DatumShift::On))
        return false;
    const ViewChart* chart = PixelChart();
    if (!chart)
        return false;
    const int range = o.IsRangeShown() ? ViewPixelsForDistance(*chart, o.GetRangeNm(), lat, lon) : 0;
    // Symbols are turned by the chart's own north angle at this place plus the view's rotation, so
    // they stay true on charts where north is not straight up.
    const double rotation = chart->NorthAngleAt(lat, lon, 1.0) + Rotation_;
    if (!o.DrawSymbol(dc, Trunc(screen.X), Trunc(screen.Y), objects.Left, objects.Top, objects.Right,
                      objects.Bottom, range, rotation))
        return false;
    if (&o != static_cast<GeoObject*>(&OwnVessel))
        return true;
    if (S57KernelActive && Settings.ShowGuardZone)
        DrawGuardSector(dc, draw, lat, lon, screen);
    if (o.IsVectorSymbol())
        DrawOwnHull(dc, draw, objects, *chart, lat, lon, screen);
    return true;
}

// Draws the sector as a triangle with a straight far side. Its length is the greater of the shown
// range and the set minimum distance, and the angle is split evenly about the course. On course
// 350 with an angle of 40, the sides run along 330 and 10.
void GeoCanvas::DrawGuardSector(DeviceContext& dc, const ViewRect& draw, double latitude, double longitude,
                                const ViewPoint& ship)
{
    double length = OwnVessel.IsRangeShown() ? OwnVessel.GetRangeNm() : 0;
    length = std::max(length, Settings.AntiGrndMinDist);
    const double half = Settings.AntiGrndAng / 2.0;
    const GeoPoint at(latitude, longitude);
    const double course = OwnVessel.GetCourse();
    const GeoPoint a = Moved(at, length, course - half);
    const GeoPoint b = Moved(at, length, course + half);
    ViewPoint pa, pb;
    if (!GeoToScreen(a.Lat.Degrees(), a.Lon.Degrees(), pa, draw, DatumShift::On)
        || !GeoToScreen(b.Lat.Degrees(), b.Lon.Degrees(), pb, draw, DatumShift::On))
        return;
    SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 2, QColor(255, 0, 0)));
    ClippedLine(dc, ship, pa, draw);
    ClippedLine(dc, pa, pb, draw);
    ClippedLine(dc, pb, ship, draw);
}

void GeoCanvas::DrawOwnHull(DeviceContext& dc, const ViewRect& draw, const ViewRect& objects,
                            const ViewChart& chart, double latitude, double longitude, const ViewPoint& ship)
{
    const GeoPoint at(latitude, longitude);
    double bw = 0, bl = 0;
    {
        // The ship's size is measured with the view unturned. In a turned view the point to the
        // east would differ in both X and Y, and the X difference alone would be too small. The
        // block ends before the hull is placed, which needs the real rotation.
        RotationScope north(Rotation_, 0);
        ViewPoint centre, east, ahead;
        const GeoPoint e = Moved(at, OwnVessel.GetVectorWidthMeters() / MetresPerNm, 90);
        const GeoPoint n = Moved(at, OwnVessel.GetVectorHeightMeters() / MetresPerNm, 0);
        if (!GeoToScreen(latitude, longitude, centre, draw, DatumShift::On)
            || !GeoToScreen(e.Lat.Degrees(), e.Lon.Degrees(), east, draw, DatumShift::On)
            || !GeoToScreen(n.Lat.Degrees(), n.Lon.Degrees(), ahead, draw, DatumShift::On))
            return;
        bw = std::fabs(east.X - centre.X);
        bl = std::fabs(ahead.Y - centre.Y);
    }
    // Below this size the hull is replaced by a fixed one. A screen 1680 pixels wide gives 20, so
    // a ship whose longer side is under 40 pixels, or whose shorter side is under 1, is drawn 20
    // by 40.
    const double minimum = ScreenWidthPixels() / 84;
    bool small = false;
    if (OwnVessel.GetVectorHeightMeters() > OwnVessel.GetVectorWidthMeters())
        small = 2 * minimum > bl || bw < 1;
    else
        small = 2 * minimum > bw || bl < 1;
    if (small) {
        bl = 2 * minimum;
        bw = minimum;
    }
    // At true scale the hull is moved from the reported position by the ship's reference point.
    // The fixed small hull stays on the position itself, as a true-scale offset has no meaning for
    // it.
    GeoPoint place = at;
    if (!small)
        OwnVessel.ReferencePosition(&place);
    ViewPoint origin;
    if (!GeoToScreen(place.Lat.Degrees(), place.Lon.Degrees(), origin, draw, DatumShift::On))
        return;

    // The hull points up the screen about its own centre, and Y grows downward, so the bow has the
    // negative values. With bw 20 and bl 60, the stern is at 30, the shoulders at -20 and the bow
    // at -30.
    QPoint hull[7] = {{Trunc(-bw / 2), 0},
                      {Trunc(-bw / 2), Trunc(bl / 2)},
                      {Trunc(bw / 2), Trunc(bl / 2)},
                      {Trunc(bw / 2), Trunc(-bl / 3)},
                      {0, Trunc(-bl / 2)},
                      {Trunc(-bw / 2), Trunc(-bl / 3)},
                      {Trunc(-bw / 2), Trunc(-bl / 6)}};
    double heading = 0;
    bool valid = false;
    OwnVessel.GetHeading(heading, valid);
    const double angle = chart.NorthAngleAt(latitude, longitude, 1.0) + Rotation_
                         + (valid ? heading : OwnVessel.GetCourse());
    // Turning comes before moving, because the points must still be centred on zero; afterwards
    // the hull would swing away from its place. Without a valid heading the course is used.
    Utilities().RotatePoints(hull, 7, Degrees360(angle));
    for (QPoint& p : hull)
        p += QPoint(Trunc(origin.X), Trunc(origin.Y));
    if (OwnVessel.DrawPolygon(dc, hull, 7, objects.Left, objects.Top, objects.Right, objects.Bottom, true,
                              NightColour(0, 138, 35))) {
        // The small cross marks the reported position, which can lie away from the hull's centre
        // when the reference point has moved it.
        const int x = Trunc(ship.X), y = Trunc(ship.Y);
        dc.MoveTo(x - 3, y);
        dc.LineTo(x + 3, y);
        dc.MoveTo(x, y - 3);
        dc.LineTo(x, y + 3);
    }
}

void GeoCanvas::DrawRangeRings(DeviceContext& dc, const ViewRect& draw, const ViewRect& objects)
{
    double lat = 0, lon = 0;
    const double radii[2] = {OwnVessel.Circle1Radius(), OwnVessel.Circle2Radius()};
    if (!OwnVessel.GetPosition(lat, lon) || (radii[0] == 0 && radii[1] == 0))
        return;
    // while quilting the view's pixels are the base grid's, whichever chart
    // lies under the ship
    const ViewChart* chart = PixelChart();
    ViewPoint ship;
    if (!chart || !GeoToScreen(lat, lon, ship, draw, DatumShift::On))
        return;
    const int r1 = radii[0] != 0 ? ViewPixelsForDistance(*chart, radii[0], lat, lon) : 0;
    const int r2 = radii[1] != 0 ? ViewPixelsForDistance(*chart, radii[1], lat, lon) : 0;
    // Doubles, so that adding a very large radius to the ship's position cannot overflow; the
    // corners are brought back to int by Trunc.
    const double sx = Trunc(ship.X), sy = Trunc(ship.Y);
    // Tests the square about a ring, not the ring itself. With the right edge at 800 and the ship
    // at 900, a radius of 120 reaches 780 and counts. A radius of 0 tests the ship's own point.
    const auto reaches = [&](double r) {
        return sx + r >= objects.Left && sx - r <= objects.Right && sy + r >= objects.Top
               && sy - r <= objects.Bottom;
    };
    if (!reaches(r1) && !reaches(r2))
        return;
    SelectedPen pen(dc, Pen::Make(PenStyle::Solid, 1, QColor(0, 0, 255)));
    SelectedBrush brush(dc, Brush::Hollow());
    // A radius is 0 when its ring is off, shorter than one pixel or not convertible, and no
    // ellipse is drawn for it.
    for (int r : {r1, r2})
        if (r != 0)
            dc.Ellipse(Trunc(sx - r), Trunc(sy - r), Trunc(sx + r), Trunc(sy + r));
}

QColor GeoCanvas::TargetColour()
{
    return NightColour(0, 196, 49);
}

// Draws one target through the same gathering step as the whole fleet, so both look alike.
bool GeoCanvas::DrawTargetSymbol(DeviceContext& dc, Target& target, const ViewRect& draw)
{
    TargetSymbols figures;
    const bool drawn = CollectTargetSymbol(dc, figures, target, draw);
    figures.Draw(dc, TargetColour());
    return drawn;
}

// Adds a target's hull, label, triangle, heading line and course vector to the shared figures,
// which the caller must then draw. The position alone decides: when it cannot be converted or lies
// outside the drawing rectangle, the result is false and nothing is added.
bool GeoCanvas::CollectTargetSymbol(DeviceContext& dc, TargetSymbols& figures, Target& t, const ViewRect& draw)
{
    double lat = 0, lon = 0;
    ViewPoint screen;
    if (!t.GetPositionDegrees(lat, lon) || !GeoToScreen(lat, lon, screen, draw, DatumShift::On))
        return false;
    if (screen.X < draw.Left || screen.X > draw.Right || screen.Y < draw.Top || screen.Y > draw.Bottom)
        return false;
    const int sx = Trunc(screen.X), sy = Trunc(screen.Y);

    // Trail squares go straight to the device, so they end up beneath the figures, which are drawn
    // later.
    for (int k = 0; k < t.GetTrailCount(); ++k) {
        double tlat = 0, tlon = 0;
        ViewPoint p;
        if (t.GetTrailPoint(k, tlat, tlon) && GeoToScreen(tlat, tlon, p, draw, DatumShift::On))
            t.DrawMarkerSquare(dc, Trunc(p.X), Trunc(p.Y), draw.Left, draw.Top, draw.Right, draw.Bottom);
    }

    const double length = t.Length, beam = t.Beam;
    // Each pair is metres across and metres ahead. A ship of length 100 and beam 20 has its bow at
    // (0, 50), shoulders at (10, 40) and (-10, 40), and stern corners at (10, -50) and (-10, -50).
    const double hull[5][2] = {{0, length / 2},
                               {beam / 2, length / 2 - length / 10},
                               {beam / 2, -length / 2},
                               {-beam / 2, -length / 2},
                               {-beam / 2, length / 2 - length / 10}};

    const ViewChart* chart = PixelChart();
    const double north = chart ? chart->NorthAngleAt(lat, lon, 1.0) : 0.0;
    double heading = 0;
    bool headingValid = false;
    t.GetHeading(heading, headingValid);
    // The hull's points are positions: they go along the true heading, and
    // the screen conversion turns them with the chart. The triangle, heading
    // line and vector are screen figures and take the chart's north angle.
    const double trueHeading = Degrees360(t.HeadingValid ? heading : t.GetCourse());
    const double h = Degrees360(north + trueHeading);
    // Turns a compass angle, clockwise from up, into the angle that cosine and sine expect,
    // anticlockwise from the right. A screen heading of 0 gives 450, the same as 90 and so upward;
    // 90 gives 360, to the right.
    const double s = (450.0 - Degrees360(h + Rotation_)) * Pi / 180.0;

    // a target of no known size has a hull of one point, a dot the triangle
    // drawn over it hides: five conversions and strokes saved per target
    if (length != 0 || beam != 0) {
        GeoPoint reference;
        t.ReferencePosition(&reference, trueHeading);
        ViewPoint corners[5];
        bool converted[5];
        for (int k = 0; k < 5; ++k) {
            const GeoPoint p = Moved(Moved(reference, hull[k][0] / MetresPerNm, trueHeading + 90),
                                     hull[k][1] / MetresPerNm, trueHeading);
            converted[k] = GeoToScreen(p.Lat.Degrees(), p.Lon.Degrees(), corners[k], draw, DatumShift::On);
        }
        for (int k = 0; k < 5; ++k) {
            const int next = (k + 1) % 5;
            // A side needs both its ends, so one corner that fails removes two sides and leaves
            // the rest. The index wraps from 4 to 0 to close the hull.
            if (converted[k] && converted[next])
                if (const std::optional<QLine> side = ClippedSegment(corners[k], corners[next], draw))
                    figures.AddHull(*side);
        }
    }
    if (t.GetShowName())
        figures.AddLabel(QPoint(Trunc(sx + 8.5), Trunc(sy + 8.5)), t.GetName().trimmed());
    QPoint triangle[3];
    if (TriangleAt(screen, s, draw, 17, 8, triangle))
        figures.AddTriangle(triangle);
    if (t.HeadingValid) {
        const double c = std::cos(s), n = std::sin(s);
        // Runs from 8 to 34 pixels from the position, starting at the tip of the triangle. The
        // sine is subtracted because Y grows downward: heading up, it goes from sy - 8 to sy - 34.
        figures.AddHeading(QLine(Trunc(sx + 8 * c), Trunc(sy - 8 * n), Trunc(sx + 34 * c), Trunc(sy - 34 * n)));
    }
    // The vector shows the course, not the heading, and needs speed and course both valid. Without
    // a chart its range is 0.
    if (t.SpeedValid && t.CourseValid) {
        const int range = chart ? ViewPixelsForDistance(*chart, t.GetRangeNm(), lat, lon) : 0;
        if (const std::optional<QLine> vector
            = CourseVectorLine(sx, sy, ScreenAngle(t.GetCourse() + north, Rotation_), range))
            figures.AddVector(*vector);
    }
    return true;
}

bool GeoCanvas::TriangleAt(const ViewPoint& screen, double angle, const ViewRect& draw, int length, int width,
                           QPoint (&points)[3])
{
    // The test is widened by the larger dimension, so a triangle centred just off the edge is
    // still made. On false, the points are left unset.
    const int reach = std::max(length, width);
    if (screen.X < draw.Left - reach || screen.X > draw.Right + reach || screen.Y < draw.Top - reach
        || screen.Y > draw.Bottom + reach)
        return false;
    // The shape points to the right at angle 0. A length of 17 and width of 8 give a tip at (8, 0)
    // and base corners at (-8, 4) and (-8, -4), the halves being cut to whole pixels before
    // turning.
    const double shape[3][2] = {{std::trunc(length / 2.0), 0},
                                {std::trunc(-length / 2.0), std::trunc(width / 2.0)},
                                {std::trunc(-length / 2.0), std::trunc(-width / 2.0)}};
    const double c = std::cos(angle), s = std::sin(angle);
    for (int k = 0; k < 3; ++k) {
        const double x = shape[k][0] * c - shape[k][1] * s;
        const double y = shape[k][0] * s + shape[k][1] * c;
        points[k] = QPoint(Trunc(screen.X + x), Trunc(screen.Y - y));
    }
    return true;
}

// Draws two lines parallel to the leg, distanceNm to either side, without closing the ends. The
// corners are laid off square to the rhumb bearing: for a leg of 45 degrees, along 135 and 315.
void GeoCanvas::DrawBox(DeviceContext& dc, const ViewRect& draw, double latitude1, double longitude1,
                        double latitude2, double longitude2, double distanceNm)
{
    const GeoPoint a(latitude1, longitude1), b(latitude2, longitude2);
    const double bearing = a.RhumbBearing(b);
    ViewPoint ends[4];
    const GeoPoint points[4] = {Moved(a, distanceNm, bearing + 90), Moved(b, distanceNm, bearing + 90),
                                Moved(a, distanceNm, bearing - 90), Moved(b, distanceNm, bearing - 90)};
    // The four corners are converted before anything is drawn, so a failure leaves no single line
    // that could be misread as the limit.
    for (int k = 0; k < 4; ++k)
        if (!GeoToScreen(points[k].Lat.Degrees(), points[k].Lon.Degrees(), ends[k], draw, DatumShift::On))
            return;
    SelectedPen pen(dc, Pen::Make(PenStyle::DashDot, 1, QColor(255, 0, 0)));
    ClippedLine(dc, ends[0], ends[1], draw);
    ClippedLine(dc, ends[2], ends[3], draw);
}
