/*
 * Keeps the bounding box in step with the point list through every edit. An append can only
 * enlarge the box, so it widens it by the one new point, while inserting, replacing or removing
 * rebuilds it from all points. Reads go through one bounds-checked lookup and copy values out, so
 * a bad index gives false and leaves the caller's variables alone.
 */
#include "geo/Georegion.h"

#include <climits>
#include <new>
#include <vector>

#include "geo/Utilities.h"

GeoRegion::GeoRegion() = default;

GeoRegion::GeoRegion(double lat1, double lon1, double lat2, double lon2)
{
    Closed = 1;
    // The corners go round the rectangle, which puts opposite ones at 0 and 2, where GetCorners
    // looks for them.
    AddPoint(lat1, lon1);
    AddPoint(lat1, lon2);
    AddPoint(lat2, lon2);
    AddPoint(lat2, lon1);
}

GeoRegion::~GeoRegion() = default;

// The pointer leads into the vector's own storage, so it holds only until the points next change.
const GeoPoint* GeoRegion::At(int index) const
{
    return index >= 0 && index < Count() ? &Points[std::size_t(index)] : nullptr;
}

// The box starts inside out, with each maximum at its low end and each minimum at its high end, so
// that the first point pulls in all sides. GetBounds on an empty region returns these inverted
// values. They match the member initialisers in the class and must stay equal to them.
void GeoRegion::EmptyBox()
{
    MinLon = 180.0;
    MaxLat = -89.9;
    MaxLon = -180.0;
    MinLat = 89.9;
}

void GeoRegion::Widen(const GeoPoint& point)
{
    const double lat = point.Lat.Degrees();
    const double lon = point.Lon.Degrees();
    // Separate tests rather than else branches, because the first point has to set both the
    // maximum and the minimum.
    if (lat > MaxLat)
        MaxLat = lat;
    if (lat < MinLat)
        MinLat = lat;
    if (lon > MaxLon)
        MaxLon = lon;
    if (lon < MinLon)
        MinLon = lon;
}

void GeoRegion::RecomputeBounds()
{
    EmptyBox();
    for (const GeoPoint& p : Points)
        Widen(p);
}

int GeoRegion::AppendPoint(GeoPoint point)
{
    // Count and the returned index are ints, so the list stops at INT_MAX points.
    if (Points.size() >= std::size_t(INT_MAX))
        return -1;
    try {
        Points.push_back(point);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    // Widened only after the point is stored, so a failed allocation leaves the box matching the
    // list.
    Widen(point);
    return Count() - 1;
}

int GeoRegion::AddPoint(double latitude, double longitude)
{
    // The box always covers exactly the points before an append, so widening
    // it by the new point is the recomputed box, without a walk over all the
    // points (regions of imported outlines and tracks are built point by point).
    return AppendPoint(GeoPoint(latitude, longitude));
}

bool GeoRegion::InsertPoint(int index, double latitude, double longitude)
{
    if (index < 0 || index > Count() || Points.size() >= std::size_t(INT_MAX))
        return false;
    try {
        Points.insert(Points.begin() + index, GeoPoint(latitude, longitude));
    } catch (const std::bad_alloc&) {
        return false;
    }
    RecomputeBounds();
    return true;
}

bool GeoRegion::SetPoint(int index, double latitude, double longitude)
{
    return ReplacePoint(index, GeoPoint(latitude, longitude));
}

bool GeoRegion::ReplacePoint(int index, GeoPoint point)
{
    if (index < 0 || index >= Count())
        return false;
    Points[std::size_t(index)] = point;
    // The old point may have been the one holding an edge. With latitudes 10, 20 and 30, replacing
    // 30 by 25 must lower MaxLat to 25, which Widen cannot do.
    RecomputeBounds();
    return true;
}

bool GeoRegion::RemovePoint(int index)
{
    if (index < 0 || index >= Count())
        return false;
    Points.erase(Points.begin() + index);
    RecomputeBounds();
    return true;
}

bool GeoRegion::GetGeoPoint(int index, GeoPoint& point) const
{
    const GeoPoint* p = At(index);
    if (!p)
        return false;
    point = *p;
    return true;
}

bool GeoRegion::GetPoint(int index, double& latitude, double& longitude) const
{
    const GeoPoint* p = At(index);
    if (!p)
        return false;
    latitude = p->Lat.Degrees();
    longitude = p->Lon.Degrees();
    return true;
}

bool GeoRegion::GetCorners(double& lat0, double& lon0, double& lat2, double& lon2) const
{
    const GeoPoint* first = At(0);
    const GeoPoint* opposite = At(2);
    if (!first || !opposite)
        return false;
    lat0 = first->Lat.Degrees();
    lon0 = first->Lon.Degrees();
    lat2 = opposite->Lat.Degrees();
    lon2 = opposite->Lon.Degrees();
    return true;
}

void GeoRegion::GetBounds(double& maxLatitude, double& minLongitude, double& minLatitude,
                          double& maxLongitude) const
{
    maxLatitude = MaxLat;
    minLongitude = MinLon;
    minLatitude = MinLat;
    maxLongitude = MaxLon;
}

void GeoRegion::Clear()
{
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity. The closed flag and the route mark are not reset.
    std::vector<GeoPoint>().swap(Points);
    EmptyBox();
}

bool GeoRegion::CopyTo(GeoRegion& other) const
{
    // Must come before the Clear below, which would otherwise empty the source itself.
    if (&other == this)
        return true;
    other.Clear();
    for (const GeoPoint& p : Points) {
        if (other.AddPoint(p.Lat.Degrees(), p.Lon.Degrees()) < 0) {
            other.Clear();
            return false;
        }
    }
    // Set only once every point has been copied; after a failure other keeps its earlier flag.
    other.Closed = Closed;
    return true;
}

bool GeoRegion::Centroid(GeoPoint& centroid) const
{
    const int n = Count();
    if (n < 3)
        return false;
    std::vector<QPointF> vertices;
    vertices.reserve(static_cast<size_t>(n));
    for (const GeoPoint& p : Points)
        vertices.emplace_back(p.Lon.Degrees(), p.Lat.Degrees());
    // Longitude is x and latitude is y, both in the vertices and in the results. The caller's
    // centroid is written only on success.
    double lon = 0.0, lat = 0.0;
    if (!Utilities().PolygonCentroid(vertices.data(), n, lon, lat))
        return false;
    centroid.Lat.Set(lat);
    centroid.Lon.Set(lon);
    return true;
}
