/*
 * Picks the features near a window pixel, lists picked features as texts, and searches cells for
 * objects of one class around the ship. A pick drops features by their box in degrees, then
 * projects the rest through the caller's screen map and measures them in pixels. The listing walks
 * the picked geometry again to write its points, while the search places each object at a single
 * position and needs no screen map. Listing and search share the attribute translation and leave
 * line layout and text limits to the S57 text functions. Nothing is kept between calls.
 */
#include "vector/S57FeatureQuery.h"

#include <algorithm>
#include <cmath>
#include <ogr_geometry.h>

#include "geo/CoordinateDisplay.h"
#include "platform/Numbers.h"
#include "vector/S57FeatureTexts.h"
#include "vector/S57Vocabulary.h"
#include "vector/S57cell.h"

namespace {

// Measures to the segment, not to the endless line through it: t is how far along a to b the foot
// of p falls. With a (0,0), b (10,0) and p (13,4), t is 1.3, clamped to 1, and the distance is
// hypot(3,4) = 5.
double SegmentDistance(QPointF p, QPointF a, QPointF b)
{
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double len2 = dx * dx + dy * dy;
    // Two equal points have no direction; t = 0 then measures to a instead of dividing by zero.
    double t = len2 > 0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}

// A curve in window pixels: its nearest approach to p, and whether p lies on
// the inner side of a crossing (for rings, counted by the caller).
struct Measure {
    const S57ScreenMap& toScreen;
    QPointF p;
    // Stays infinite for a curve of fewer than two points, so such a curve is not near under any
    // finite radius.
    double nearest = INFINITY;
    // Summed over all rings and parts, so a point in a hole gets an even count and is outside.
    int crossings = 0;

    // Adds no closing segment, so the inside test needs rings that end on their first point.
    bool Curve(const OGRSimpleCurve& curve)
    {
        QPointF previous;
        for (int i = 0; i < curve.getNumPoints(); ++i) {
            QPointF at;
            // OGR keeps longitude in x and latitude in y, while the map takes latitude first. One
            // vertex without a pixel fails the whole feature.
            if (!toScreen(curve.getY(i), curve.getX(i), at))
                return false;
            if (i > 0) {
                nearest = std::min(nearest, SegmentDistance(p, previous, at));
                // Even-odd count of the edges crossed by a ray from p to the right. The strict
                // comparison on both ends counts a vertex at p's height once where the ring passes
                // through, and skips level edges, which keeps the division off zero. With p (5,5),
                // the edge (10,0) to (10,10) meets the ray at x = 10 and counts.
                if ((previous.y() > p.y()) != (at.y() > p.y())
                    && p.x() < previous.x() + (p.y() - previous.y()) * (at.x() - previous.x()) / (at.y() - previous.y()))
                    ++crossings;
            }
            previous = at;
        }
        return true;
    }
    bool Point(const OGRPoint& point)
    {
        QPointF at;
        if (!toScreen(point.getY(), point.getX(), at))
            return false;
        nearest = std::min(nearest, std::hypot(at.x() - p.x(), at.y() - p.y()));
        return true;
    }
    bool Geometry(const OGRGeometry& g)
    {
        // Flattening drops the Z and M variants, so soundings with depths take the same cases as
        // flat points.
        switch (wkbFlatten(g.getGeometryType())) {
        case wkbPoint: return Point(*g.toPoint());
        case wkbLineString: return Curve(*g.toLineString());
        case wkbPolygon:
            for (const OGRLinearRing* ring : *g.toPolygon())
                if (!Curve(*ring))
                    return false;
            return true;
        case wkbMultiPoint:
        case wkbMultiLineString:
        case wkbMultiPolygon:
        case wkbGeometryCollection:
            // Parts add to the same nearest and crossings, so a multipolygon is judged as one
            // area.
            for (const OGRGeometry* part : *g.toGeometryCollection())
                if (part && !Geometry(*part))
                    return false;
            return true;
        default: return false;
        }
    }
};

bool IsArea(const OGRGeometry& g)
{
    const OGRwkbGeometryType t = wkbFlatten(g.getGeometryType());
    return t == wkbPolygon || t == wkbMultiPolygon;
}

// The numbers are those S57PrimitiveKindName turns into words. 0 makes the listing write no
// primitive lines, as for a mixed collection, which can still be picked.
int PrimitiveKind(const OGRGeometry& g)
{
    switch (wkbFlatten(g.getGeometryType())) {
    case wkbPoint: return 4;
    case wkbMultiPoint: return 5;
    case wkbLineString:
    case wkbMultiLineString: return 6;
    case wkbPolygon:
    case wkbMultiPolygon: return 7;
    default: return 0;
    }
}

// The edges of a line or area: its line strings and rings.
void Edges(const OGRGeometry& g, std::vector<const OGRSimpleCurve*>& edges)
{
    // The collected pointers are borrowed from g and hold only while the geometry lives.
    switch (wkbFlatten(g.getGeometryType())) {
    case wkbLineString: edges.push_back(g.toLineString()); break;
    case wkbPolygon:
        for (const OGRLinearRing* ring : *g.toPolygon())
            edges.push_back(ring);
        break;
    case wkbMultiLineString:
    case wkbMultiPolygon:
        for (const OGRGeometry* part : *g.toGeometryCollection())
            if (part)
                Edges(*part, edges);
        break;
    default: break;
    }
}

void Nodes(const OGRGeometry& g, std::vector<const OGRPoint*>& nodes)
{
    if (wkbFlatten(g.getGeometryType()) == wkbPoint) {
        nodes.push_back(g.toPoint());
    } else if (wkbFlatten(g.getGeometryType()) == wkbMultiPoint) {
        for (const OGRGeometry* part : *g.toGeometryCollection())
            if (part && wkbFlatten(part->getGeometryType()) == wkbPoint)
                nodes.push_back(part->toPoint());
    }
}

QString Plain(double value)
{
    // Whole values ask for no decimals, others for two: 12 passes 0 and 12.5 passes 2.
    return DisplayDecimalText(value, value == std::floor(value) ? 0 : 2);
}

// A missing attribute and one that is not a number both give 0, so callers cannot tell them apart.
int AttributeInteger(const S57Feature& f, const char* acronym)
{
    for (const auto& [name, value] : f.Attributes)
        if (name == acronym)
            return QString::fromStdString(value).toInt();
    return 0;
}

// The feature's attributes in words, as the listing and the search take them.
template <typename Take>
void TranslatedAttributes(const S57Feature& f, const S57Vocabulary& words, Take take)
{
    for (const auto& [acronym, raw] : f.Attributes) {
        const QString token = QString::fromStdString(acronym);
        const QString name = words.AttributeName(token);
        // Attributes the dictionary does not know are left out of both listing and search. Empty
        // values are still handed to take, which decides about them.
        if (name.isEmpty())
            continue;
        take(name, words.AttributeValue(token, QString::fromUtf8(raw.c_str())));
    }
}

// Where the search places an object: a point is itself, anything else the
// centre of its box.
bool Position(const S57Feature& f, double& latitude, double& longitude)
{
    if (!f.Geometry || f.Geometry->IsEmpty())
        return false;
    if (wkbFlatten(f.Geometry->getGeometryType()) == wkbPoint) {
        latitude = f.Geometry->toPoint()->getY();
        longitude = f.Geometry->toPoint()->getX();
    } else {
        latitude = (f.Box.MinY + f.Box.MaxY) / 2;
        longitude = (f.Box.MinX + f.Box.MaxX) / 2;
    }
    // Refuses a box whose centre comes out infinite or not a number, so the distance and bearing
    // are computed from real coordinates.
    return std::isfinite(latitude) && std::isfinite(longitude);
}

} // namespace

std::vector<S57PickedFeature> S57PickFeatures(const std::vector<std::shared_ptr<const S57Cell>>& cells,
                                              const S57ScreenMap& toScreen, double south, double west,
                                              double north, double east, double x, double y,
                                              double radius)
{
    std::vector<S57PickedFeature> picked;
    for (const auto& cell : cells) {
        if (!cell)
            continue;
        for (const S57Feature& f : cell->Features) {
            if (!f.Geometry || f.Geometry->IsEmpty())
                continue;
            // Only areas may be picked by crossings; an open line can cross the ray an odd number
            // of times and hold nothing.
            const bool area = IsArea(*f.Geometry);
            // an area around the whole pick square still holds the point
            if (f.Box.MinY > north || f.Box.MaxY < south || f.Box.MinX > east || f.Box.MaxX < west)
                continue;
            // Meeting the box is not enough: a diagonal line's box can cover the pick square while
            // the line passes far from it.
            Measure m{toScreen, QPointF(x, y)};
            if (!m.Geometry(*f.Geometry))
                continue;
            // The radius itself still counts as near. The parity catches a click deep inside an
            // area, far from its edges.
            if (m.nearest <= radius || (area && m.crossings % 2 == 1))
                picked.push_back({cell, &f});
        }
    }
    return picked;
}

S57FeatureListing S57ListFeatures(const std::vector<S57PickedFeature>& features,
                                  const S57Vocabulary& words, bool detailed, const GeoPoint& ship)
{
    // Each feature adds exactly one entry to Items, AttributeTexts and PrimitiveTexts, even when
    // it has no geometry, so one index addresses the same feature in all three. Info has no such
    // match.
    S57FeatureListing out;
    for (const S57PickedFeature& picked : features) {
        // Feature must not be null here; S57PickFeatures fills it with the address of an element
        // of the cell it stores beside it.
        const S57Feature& f = *picked.Feature;
        const QString cls = QString::fromStdString(f.Class);
        const QString description = words.ObjectName(cls);
        out.Info << QStringLiteral("Feature ") + cls + QStringLiteral(" - ") + description
                        + QStringLiteral(" [") + cls + QLatin1Char(']')
                 << QStringLiteral("\tAtributes");
        out.Items << cls + QStringLiteral(" - ") + description;
        S57CappedText attributes = S57AttributeText();
        // Info takes every translated attribute; the capped text drops empty values and stops at
        // its limit.
        TranslatedAttributes(f, words, [&](const QString& name, const QString& value) {
            out.Info << QStringLiteral("\t\t") + name + QStringLiteral("   ") + value;
            S57AddAttribute(attributes, name, value);
        });
        out.Info << QStringLiteral("\tPrimitives");
        S57CappedText primitives = S57PrimitiveText();
        const int kind = f.Geometry && !f.Geometry->IsEmpty() ? PrimitiveKind(*f.Geometry) : 0;
        if (kind != 0) {
            const QString name = S57PrimitiveKindName(kind);
            out.Info << QStringLiteral("\t\t") + name;
            // Sets the kind as the heading, without a line end, because the point lines added
            // below begin with one.
            primitives.Restart(name);
            out.Info << QStringLiteral("\t\t\tscamin = ") + QString::number(f.Scamin)
                     << QStringLiteral("\t\t\tscamax = ") + QString::number(AttributeInteger(f, "SCAMAX"));
            const bool depth = f.Geometry->Is3D();
            if (kind == 6 || kind == 7) {
                std::vector<const OGRSimpleCurve*> edges;
                Edges(*f.Geometry, edges);
                if (detailed)
                    out.Info << QStringLiteral("\t\t\t%1 edge(s)").arg(edges.size());
                // Runs even when not detailed, since the primitive text needs the points too; once
                // that text is closed, further lines change nothing.
                for (std::size_t k = 0; k < edges.size(); ++k) {
                    if (detailed)
                        out.Info << QStringLiteral("\t\t\t\tEdge %1").arg(k);
                    const OGRSimpleCurve& e = *edges[k];
                    for (int i = 0; i < e.getNumPoints(); ++i) {
                        const QString line = S57EdgePointLine(e.getY(i), e.getX(i), depth, e.getZ(i));
                        if (detailed)
                            out.Info << QStringLiteral("\t\t\t\t") + DisplayCoordinate(Latitude(e.getY(i)), 3)
                                            + QStringLiteral("   ") + DisplayCoordinate(Longitude(e.getX(i)), 3)
                                            + (depth ? QStringLiteral("   ") + Plain(e.getZ(i)) : QString());
                        primitives.Add(line);
                    }
                }
            } else {
                // Kinds 4 and 5 come here: a point gives one node, a sounding one per point of its
                // multipoint. Z is written even for flat points, where OGR reports 0.
                std::vector<const OGRPoint*> nodes;
                Nodes(*f.Geometry, nodes);
                if (detailed)
                    out.Info << QStringLiteral("\t\t\t%1 node(s)").arg(nodes.size());
                for (const OGRPoint* n : nodes) {
                    const GeoPoint at(n->getY(), n->getX());
                    if (detailed)
                        out.Info << QStringLiteral("\t\t\t\t") + DisplayCoordinate(Latitude(n->getY()), 3)
                                        + QStringLiteral("   ") + DisplayCoordinate(Longitude(n->getX()), 3)
                                        + QStringLiteral("   ") + Plain(n->getZ());
                    primitives.Add(S57NodeLine(n->getY(), n->getX(), n->getZ(), ship.RhumbDistance(at),
                                               ship.RhumbBearing(at)));
                }
            }
        }
        out.Info << QString();
        out.AttributeTexts << attributes.Text();
        out.PrimitiveTexts << primitives.Text();
    }
    return out;
}

std::vector<S57SearchResult> S57SearchAround(const std::vector<std::shared_ptr<const S57Cell>>& cells,
                                             const S57Vocabulary& words, const QString& className,
                                             const GeoPoint& ship, double course)
{
    std::vector<S57SearchResult> results;
    if (className.isEmpty())
        return results;
    const std::string cls = className.toStdString();
    for (const auto& cell : cells) {
        if (!cell)
            continue;
        for (const S57Feature& f : cell->Features) {
            double lat = 0, lon = 0;
            if (f.Class != cls || !Position(f, lat, lon))
                continue;
            const GeoPoint at(lat, lon);
            S57SearchResult r;
            r.Latitude = lat;
            r.Longitude = lon;
            r.DistanceNm = ship.RhumbDistance(at);
            r.Bearing = ship.RhumbBearing(at);
            // An object without a name is shown under its class name.
            const QString name = f.Objnam.empty() ? className : QString::fromUtf8(f.Objnam.c_str());
            // The index is the size of results before this one is added. Because objects out of
            // range are skipped before the push, the third one kept carries [00002] and sits at
            // results[2].
            r.Line = S57SearchLine(r.DistanceNm, r.Bearing, S57RelativeBearing(r.Bearing, course), name,
                                   static_cast<int>(results.size()));
            if (r.Line.isEmpty())
                continue;
            // Built only after the range check, so attributes of distant objects are not
            // translated.
            S57CappedText text = S57SearchText();
            TranslatedAttributes(f, words, [&](const QString& n, const QString& v) {
                S57AddSearchAttribute(text, n, v);
            });
            r.Text = text.Text();
            results.push_back(std::move(r));
        }
    }
    return results;
}
