// "Funde áreas": a zone lying inside another becomes a hole of it.
#include "view/ChartWindowPopup.h"

#include "geo/Utilities.h"
#include "objects/Zone.h"

#include <QPointF>
#include <algorithm>
#include <vector>

namespace ChartWindow {

namespace {

// Twice the signed area of the triangle o, a, b; the sign tells on which side of the line o-a the
// point b lies, and 0 means on it. With o (0,0) and a (4,0), b (1,2) gives 8 and b (1,-2) gives
// -8.
double Cross(const QPointF& o, const QPointF& a, const QPointF& b)
{
    return (a.x() - o.x()) * (b.y() - o.y()) - (a.y() - o.y()) * (b.x() - o.x());
}

// Tests only the box around a-b, so p must already be known to lie on their line: (1,2) passes for
// (0,0)-(4,4) although it is off the segment.
bool OnSegment(const QPointF& a, const QPointF& b, const QPointF& p)
{
    return std::min(a.x(), b.x()) <= p.x() && p.x() <= std::max(a.x(), b.x()) && std::min(a.y(), b.y()) <= p.y()
           && p.y() <= std::max(a.y(), b.y());
}

// Segments that cross or touch (a shared point counts: a hole touching its
// zone's outline would split the zone).
bool SegmentsMeet(const QPointF& a, const QPointF& b, const QPointF& c, const QPointF& d)
{
    const double d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    // A true crossing needs the ends of each segment strictly on opposite sides of the other.
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    // A zero puts an end on the other's line, and OnSegment then tells whether it lies within the
    // segment. For (0,0)-(4,0) and (2,0)-(2,3), d3 is 0 and 2 lies between 0 and 4, so they meet.
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) || (d3 == 0 && OnSegment(a, b, c))
           || (d4 == 0 && OnSegment(a, b, d));
}

// Whether any edge of ring a meets any edge of ring b (both closed).
bool RingsMeet(const std::vector<QPointF>& a, const std::vector<QPointF>& b)
{
    for (size_t i = 0; i < a.size(); ++i) {
        const QPointF& a1 = a[i];
        // The modulo joins the last vertex to the first, which closes the ring without a repeated
        // vertex.
        const QPointF& a2 = a[(i + 1) % a.size()];
        for (size_t j = 0; j < b.size(); ++j)
            if (SegmentsMeet(a1, a2, b[j], b[(j + 1) % b.size()]))
                return true;
    }
    return false;
}

// Copies the vertices of all rings in one run, so the index pairs from Rings() apply to the copy
// unchanged.
std::vector<GeoPoint> Vertices(const Zone& zone)
{
    std::vector<GeoPoint> vertices;
    for (int i = 0; i < zone.VertexCount(); ++i)
        vertices.push_back(*zone.GetVertex(i));
    return vertices;
}

} // namespace

bool ZoneMergeAllowed(const Zone& inner, const Zone& outer)
{
    if (&inner == &outer || inner.GetKind() != Zone::KindPolygon || outer.GetKind() != Zone::KindPolygon)
        return false;
    // A zone with holes cannot be inner, because MergeZoneAt copies its vertices into a single new
    // ring.
    if (!inner.closed || !outer.closed || inner.GetOutlinePartCount() > 0 || inner.VertexCount() < 3
        || !outer.HasArea() || outer.GetOutlinePartCount() >= GeoObject::MaxOutlineParts)
        return false;
    const auto outerRings = outer.Rings();
    // the ring before a new hole needs three vertices of its own
    if (outerRings.back().second - outerRings.back().first < 3)
        return false;
    // Vertices inside are not enough: an edge between two of them may still cut through a notch or
    // a hole of outer, which the ring test below catches.
    for (int i = 0; i < inner.VertexCount(); ++i) {
        const GeoPoint& p = *inner.GetVertex(i);
        if (!outer.IsAlarmPosition(p.Lat.Degrees(), p.Lon.Degrees(), true))
            return false;
    }
    const std::vector<GeoPoint> outerVertices = Vertices(outer);
    const std::vector<GeoPoint> innerVertices = Vertices(inner);
    // Both zones are unwrapped against the same longitude, so that their coordinates can be
    // compared where they span the 180 degree meridian.
    const double reference = outerVertices.front().Lon.Degrees();
    const std::vector<QPointF> innerRing =
        UnwrappedRing(innerVertices, 0, static_cast<int>(innerVertices.size()), reference);
    for (size_t k = 0; k < outerRings.size(); ++k) {
        const auto [begin, end] = outerRings[k];
        if (end - begin < 2)
            continue;
        if (RingsMeet(innerRing, UnwrappedRing(outerVertices, begin, end, reference)))
            return false;
        // a hole of the outer zone inside the new one: holes may not nest
        if (k > 0) {
            // One vertex is enough: the rings were just found not to meet, so the hole lies either
            // wholly inside inner or wholly outside it.
            const GeoPoint& first = outerVertices[static_cast<size_t>(begin)];
            if (inner.IsAlarmPosition(first.Lat.Degrees(), first.Lon.Degrees(), true))
                return false;
        }
    }
    return true;
}

Zone* MergeTarget(GeoCanvas& view, const Zone& inner, double latitude, double longitude)
{
    int kind = -1;
    // The point normally lies in inner as well, so its index is passed to ZoneAt to be left out of
    // the search.
    const int skip = view.ObjectKindOf(&inner, kind);
    if (skip < 0 || kind != GeoCanvas::KindZone)
        return nullptr;
    const int index = view.ZoneAt(latitude, longitude, skip);
    Zone* outer = index >= 0 ? view.Zones().GetAt(index) : nullptr;
    // Only the one zone ZoneAt names is considered; if it may not take inner, no other is tried.
    return outer && ZoneMergeAllowed(inner, *outer) ? outer : nullptr;
}

bool MergeZoneAt(GeoCanvas& view, GeoObject* object, int x, int y)
{
    int kind = -1;
    if (!object || view.ObjectKindOf(object, kind) < 0 || kind != GeoCanvas::KindZone)
        return false;
    auto* inner = static_cast<Zone*>(object);
    double lat = 0, lon = 0;
    // The same datum shift as in PopupTargetAt, so that the command looks at the position for
    // which the menu offered the merge.
    if (!view.ScreenToGeo(x, y, lat, lon, view.ClientRect(), DatumShift::On))
        return false;
    // Decided afresh, since the zones may have changed while the menu was open.
    Zone* outer = MergeTarget(view, *inner, lat, lon);
    if (!outer || !outer->AddHole())
        return false;
    // AddHole has opened a new ring, and these points fill it. inner is removed only after its
    // last vertex has been copied.
    for (int i = 0; i < inner->VertexCount(); ++i) {
        const GeoPoint& p = *inner->GetVertex(i);
        outer->AddPoint(p.Lat.Degrees(), p.Lon.Degrees());
    }
    view.RemoveZoneObject(inner);
    view.SetForceRender();
    return true;
}

} // namespace ChartWindow
