#pragma once
// GeoRegion: an ordered list of positions with its bounding box and a closed
// flag. Every chart object keeps its points in one (point 0 is the object's
// position); charts keep their outline and rectangle in one. The region owns
// its points.
#include "geo/Geopoint.h"
#include "geo/Linkedlist.h"

#include <vector>

class GeoRegion
{
public:
    // Empty, flags clear, empty box.
    GeoRegion();
    // The closed rectangle (lat1, lon1), (lat1, lon2), (lat2, lon2), (lat2, lon1).
    GeoRegion(double lat1, double lon1, double lat2, double lon2);
    ~GeoRegion();
    GeoRegion(const GeoRegion&) = delete;
    GeoRegion& operator=(const GeoRegion&) = delete;

    // Appends an unchanged copy and only widens the box; the new index, or -1
    // when there is no memory.
    int AppendPoint(GeoPoint point);
    // Appends a point built (and limited) by GeoPoint::Set; recomputes the box.
    int AddPoint(double latitude, double longitude);
    // Inserts before the index (0 to count; count appends).
    bool InsertPoint(int index, double latitude, double longitude);
    bool SetPoint(int index, double latitude, double longitude);
    // Replaces a point with one given whole; never appends.
    bool ReplacePoint(int index, GeoPoint point);
    bool RemovePoint(int index);
    bool GetGeoPoint(int index, GeoPoint& point) const;
    bool GetPoint(int index, double& latitude, double& longitude) const;
    // Corners of a rectangle region: point 0 and point 2.
    bool GetCorners(double& lat0, double& lon0, double& lat2, double& lon2) const;
    // North-west then south-east corner of the box.
    void GetBounds(double& maxLatitude, double& minLongitude, double& minLatitude,
                   double& maxLongitude) const;
    void RecomputeBounds();
    int Count() const { return static_cast<int>(Points.size()); }
    void Clear();
    // Makes other a copy of this region's points and closed flag (not the
    // route mark); on failure other is left empty and false returned.
    bool CopyTo(GeoRegion& other) const;
    void SetClosed() { Closed = 1; }
    void ClearClosed() { Closed = 0; }
    bool IsClosed() const { return Closed != 0; }
    void SetRouteMark(unsigned char mark) { RouteMark = mark; }
    unsigned char GetRouteMark() const { return RouteMark; }
    // Area-weighted centroid in degree coordinates; false with fewer than 3
    // points, (0, 0) for an outline without area.
    bool Centroid(GeoPoint& centroid) const;

private:
    void EmptyBox();
    void Widen(const GeoPoint& point);
    const GeoPoint* At(int index) const;

    // by value: a waypoint's one point is one small block, not a block of
    // pointers and a block for the point
    std::vector<GeoPoint> Points;
    unsigned char Closed = 0;
    unsigned char RouteMark = 0;
    double MinLon = 180.0;
    double MaxLat = -89.9;
    double MaxLon = -180.0;
    double MinLat = 89.9;
};
