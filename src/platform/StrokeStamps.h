#pragma once
// Small outlines (vessel and target symbols) are stroked with a wide pen by the
// hundred in every frame, mostly in a few shapes: each shape is stroked once into
// a stamp that later frames place on the picture.
#include <QBrush>
#include <QImage>
#include <QPen>
#include <QPoint>

#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

struct StrokeStamp {
    QImage image;  // transparent where the stroke does not reach
    QPoint origin; // where the stamp's top-left pixel goes on the device
};

// Whether a polyline is small enough to be drawn from a stamp.
bool FitsStrokeStamp(const QPoint* points, int count);

// The stamp of a polyline stroked, aliased, with a solid opaque pen: the same
// pixels drawPolyline would set, wherever the polyline lies.
StrokeStamp StrokedStamp(const QPoint* points, int count, const QPen& pen);

// A row of pixels of a stroked segment, from the segment's first point.
struct StampRun {
    int dx = 0;
    int dy = 0;
    int length = 0;
};

// The pixels two-point segments from (0, 0) to a delta set when stroked,
// aliased, with a solid opaque pen, as runs along rows: a fleet's course
// vectors are set into the picture without stroking each one. They are
// looked up under one lock for the whole fleet; the runs given stay valid
// until the next are asked for. The pen outlives the batch.
class SegmentRunsBatch
{
public:
    explicit SegmentRunsBatch(const QPen& pen);
    // None when the segment is too long to keep.
    std::optional<std::span<const StampRun>> Runs(const QPoint& delta);
    // Where every run of a segment lies, from its first point.
    QRect Reach(const QPoint& delta) const;

private:
    const QPen& pen_;
    std::unique_lock<std::mutex> lock_;
};

// The pixels a small polygon sets when filled with a brush and outlined with
// a pen, both solid, opaque and aliased, as runs along rows from its first
// point: the fill's, then the outline's drawn over it. A fleet's triangles are
// set into the picture without the painter filling and stroking each one.
struct PolygonRuns {
    std::vector<StampRun> fill;
    std::vector<StampRun> outline;
    QRect reach; // of every run, from the first point
};

// Looked up under one lock for the whole fleet; the runs given stay valid
// until the next are asked for. The pen and brush outlive the batch.
class PolygonRunsBatch
{
public:
    PolygonRunsBatch(const QPen& pen, const QBrush& brush, Qt::FillRule rule);
    // Null when the polygon is too large or many-cornered to keep, or the pen or
    // brush sets pixels other than plainly (a pattern, a blend).
    const PolygonRuns* Runs(const QPoint* points, int count);

private:
    const QPen& pen_;
    const QBrush& brush_;
    Qt::FillRule rule_;
    std::unique_lock<std::mutex> lock_;
};
