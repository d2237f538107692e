#pragma once
// Zone: an area the navigator draws, types in or imports, and that can raise
// an alarm: a polygon (possibly with up to 10 holes), an open polyline, or a
// circle (centre and rim point). Saved to and read from a file of its own
// (*.zon, INI text, section [Area]).
#include "geo/Geoobject.h"

#include <QPointF>
#include <QRectF>

#include <functional>
#include <memory>

#include <vector>

class IniDocument;
class Region;

class Zone : public GeoObject
{
public:
    static constexpr int KindPolygon = 10;
    static constexpr int KindCircle = 11;
    static constexpr int MaxCopiedVertices = 1500;
    static constexpr int MaxNameLength = 79;

    // Empty, scope 1; the file reader and importers fill it.
    Zone();
    // A red closed polygon of n vertices at 0, 0, placed afterwards with SetPoint.
    Zone(const QString& name, int n);
    // A polygon of every given vertex, or a circle of the first two (centre,
    // rim point); any other kind is an empty kind-0 zone. colour: red in the
    // low byte, then green, then blue.
    Zone(int kind, const QString& name, const std::vector<GeoPoint>& vertices, uint32_t colour, int penStyle,
         int penWidth, bool closed, bool hatch, bool transparent, int alpha, bool solid, bool active,
         bool alarmInside);
    ~Zone() override;

    void SetType(int kind) { kind_ = kind; }
    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    // Null when out of range.
    const GeoPoint* GetVertex(int index) const;
    bool AddPoint(double latitude, double longitude);
    // The one way to start a hole ring: its first vertex is the next one added.
    // Refused on a circle, when the table is full, or while the ring before it
    // (outer ring or previous hole) has fewer than 3 vertices.
    bool AddHole();
    bool DeletePoint(int index);
    bool IsAlarmPosition(double latitude, double longitude, bool alarmInside) const;
    // Whether the zone has an area at all: a circle of positive radius, or a
    // polygon whose outer ring has at least 3 vertices.
    bool HasArea() const;
    // The closed flag with the outline's.
    void SetClosed(bool on);
    // Saved without a file: what an importer makes counts as saved.
    void MarkSaved() { Saved = true; }

    int GetPointCount() const override;
    bool GetPoint(int index, double& latitude, double& longitude) const override;
    bool SetPoint(int index, double latitude, double longitude) override;
    bool DrawShape(DeviceContext& dc, const QPoint* points, int count, int left, int top, int right,
                   int bottom) override;
    bool EditProperties(int pointIndex) override;
    bool SaveToFile(const QString& fileName, StagedFiles* staged = nullptr) override;
    bool LoadFromFile(const QString& fileName) override;
    bool ContainsPosition(double latitude, double longitude) const override;
    int GetKind() const override { return kind_; }

    // The [Area] section in key order, as SaveToFile writes it.
    void ToDocument(IniDocument& document) const;
    // Reads a whole document into this (fresh) zone; false, the zone emptied,
    // for a file that cannot be a zone (more than 10 holes, a vertex without
    // two finite numbers in range, a colour that is not three fields 0..255).
    bool FromDocument(const IniDocument& document);

    // The rings as index ranges into the vertices: [start, end) each, outer first.
    std::vector<std::pair<int, int>> Rings() const;
    // The first vertex of each hole ring, ascending.
    std::vector<int> HoleStarts() const;
    // A polygon's vertices and hole table at once (outline, holes and the
    // vertex revision follow). Refused, nothing changed, on a circle, with
    // more than 10 holes, starts out of order, or a holed zone's ring under
    // three vertices.
    bool SetRings(const std::vector<GeoPoint>& vertices, const std::vector<int>& holeStarts);

    // ---- fields the editors and the chart view read and set
    bool alarmInside = false;
    bool hatch = false;
    bool transparent = false;
    bool solid = false;
    int32_t penStyle = 0; // 0 solid, 1 dashed
    int32_t penWidth = 1;
    bool closed = false;
    double radius = 0.0; // nm, circles
    int32_t scope = 1;   // bit 0 own vessel, bit 1 targets

    // Screen points as one chart view converted them: one entry per view,
    // valid only while the view holds the same owner token and state (its
    // charts, zoom and datum shift); dropped on every vertex change.
    struct ScreenPoints {
        std::weak_ptr<const void> owner;
        std::vector<double> state;
        double originX = 0.0;
        double originY = 0.0;
        std::vector<QPoint> points;
    };
    std::vector<ScreenPoints> screenCache;
    // The vertices in the datum of the chart a view shows them on (a zoom or
    // a scroll keeps it): the shift they were moved by and, for each vertex,
    // its latitude and longitude; dropped on every vertex change.
    struct ShiftedVertices {
        // what the shift was worked out for: the view's chart and datum at
        // its centre, the vertex range and the vertices' revision
        struct Shift {
            bool valid = false;
            bool hasChart = false;
            int datum = 0;
            double dLat = 0, dLon = 0;
            int first = 0, end = 0;
            uint64_t revision = 0;
            bool operator==(const Shift&) const = default;
        };
        Shift shift;
        std::vector<double> positions;
        // the latitudes' Mercator ordinates, from the first paint on a grid,
        // and the box of the longitudes and ordinates
        std::vector<double> ordinates;
        double west = 0, east = 0, south = 0, north = 0;
        // x and y of each vertex in the pixels of the chart a view shows in
        // its own pixels, before its zoom, and the box about them: for the
        // view (its token) and the chart (pointer and the view's chart
        // epoch) they were worked out for; empty when a vertex has none
        std::weak_ptr<const void> pixelsOwner;
        const void* pixelsChart = nullptr;
        uint64_t pixelsEpoch = 0;
        std::vector<double> chartPixels;
        double left = 0, right = 0, top = 0, bottom = 0;
    };
    ShiftedVertices shiftedCache;
    bool editing = false;

    // Revision of the vertices: counts every change, so that prepared data
    // (screen points, alarm rings) knows when to renew itself.
    uint64_t VertexRevision() const { return revision_; }

private:
    void VerticesChanged();
    void Empty();
    void PlaceRim();
    void FillTransparent(DeviceContext& dc, const ::Region& region) const;

    // Alarm rings in unwrapped degrees (x longitude, y latitude) with a box,
    // built on first use after each vertex change.
    struct Prepared {
        uint64_t revision = ~0ull;
        double referenceLongitude = 0.0;
        std::vector<std::vector<QPointF>> rings;
        QRectF box;
    };
    const Prepared& PreparedRings() const;

    std::vector<GeoPoint> vertices_;
    int32_t kind_ = 0;
    uint64_t revision_ = 0;
    mutable Prepared prepared_;
};

// Longitude brought within 180 degrees of a reference (by whole turns).
double UnwrapLongitude(double longitude, double reference);
// The ring's longitudes unwrapped from its vertex 0 (each within 180 degrees
// of the one before), as x, with latitudes as y.
std::vector<QPointF> UnwrappedRing(const std::vector<GeoPoint>& vertices, int begin, int end,
                                   double referenceLongitude);
