/*
 * Answers what a cell charts within a radius of a position: land, unsurveyed water, a dredged
 * depth or an average of soundings. The constructor sorts the cell's features once into three area
 * lists and one list of soundings ordered by latitude, and the queries then only read them. Area
 * queries test a circle against the shapes, while the sounding average walks a band of latitude
 * and weighs by distance. The area lists point into the cell's features, so the object holds a
 * share of the cell for its whole life.
 */
#include "vector/TerrainCellDepths.h"

#include <algorithm>
#include <cmath>
#include <ogr_api.h>
#include <ogr_geometry.h>

#include "geo/Sailings.h"
#include "vector/S57cell.h"

struct TerrainCellDepths::Area {
    // Points into the cell held by cell_, and is valid no longer than that.
    const S57Feature* Feature = nullptr;
    // Null where OGR cannot prepare geometries, and Within then uses the plain one. Copies of an
    // Area share this handle; the destructor of TerrainCellDepths frees it once.
    OGRPreparedGeometryH Prepared = nullptr;
};

namespace {

// A circle of the radius around the position, in degrees, closed.
OGRPolygon Circle(double latitude, double longitude, double radiusNm)
{
    constexpr int Sides = 32;
    const double dlat = radiusNm / 60.0;
    // Degrees of longitude shrink with the cosine of the latitude, so the circle is widened to
    // match: 6 miles at latitude 60 is 0.1 degrees north and 0.2 east. The floor avoids a division
    // by zero at the poles.
    const double c = std::max(std::cos(latitude * DegToRad), 1e-6);
    const double dlon = radiusNm / (60.0 * c);
    OGRLinearRing ring;
    for (int k = 0; k <= Sides; ++k) {
        // The remainder makes the last point repeat the first exactly, as a closed ring needs; the
        // sine of a full turn would be off by rounding.
        const double a = 2 * Pi * (k % Sides) / Sides;
        ring.addPoint(longitude + dlon * std::cos(a), latitude + dlat * std::sin(a));
    }
    OGRPolygon circle;
    circle.addRing(&ring);
    return circle;
}

// Returns the first area in the cell's feature order that meets the circle, which need not be the
// nearest one.
const S57Feature* Within(const std::vector<TerrainCellDepths::Area>& areas, double latitude,
                         double longitude, double radiusNm)
{
    // Written as !(radiusNm >= 0), the test also refuses a radius that is not a number.
    if (areas.empty() || !(radiusNm >= 0) || !std::isfinite(latitude) || !std::isfinite(longitude))
        return nullptr;
    const OGRPolygon circle = Circle(latitude, longitude, radiusNm);
    OGREnvelope box;
    circle.getEnvelope(&box);
    for (const TerrainCellDepths::Area& a : areas) {
        const OGREnvelope& f = a.Feature->Box;
        // Comparing boxes is cheap and spares most distant areas the exact intersection test.
        if (f.MaxX < box.MinX || f.MinX > box.MaxX || f.MaxY < box.MinY || f.MinY > box.MaxY)
            continue;
        const bool meets =
            a.Prepared ? OGRPreparedGeometryIntersects(a.Prepared, OGRGeometry::ToHandle(
                                                                       const_cast<OGRPolygon*>(&circle)))
                       : a.Feature->Geometry->Intersects(&circle);
        if (meets)
            return a.Feature;
    }
    return nullptr;
}

void CollectSoundings(const OGRGeometry& g, std::vector<TerrainCellDepths::Sounding>& out)
{
    // Flattening drops the z flag from the type, so points with a depth still compare equal to
    // wkbPoint. A multipoint counts as a collection and is taken apart by recursion.
    const OGRwkbGeometryType type = wkbFlatten(g.getGeometryType());
    if (type == wkbPoint) {
        const auto& p = *g.toPoint();
        // A point without z carries no depth, and taking it would add a false sounding of zero.
        if (p.Is3D() && std::isfinite(p.getZ()) && std::isfinite(p.getX()) && std::isfinite(p.getY()))
            out.push_back({p.getY(), p.getX(), p.getZ()});
    } else if (OGR_GT_IsSubClassOf(type, wkbGeometryCollection)) {
        for (const OGRGeometry* part : *g.toGeometryCollection())
            if (part)
                CollectSoundings(*part, out);
    }
}

} // namespace

TerrainCellDepths::TerrainCellDepths(std::shared_ptr<const S57Cell> cell) : cell_(std::move(cell))
{
    if (!cell_)
        return;
    const bool prepare = OGRHasPreparedGeometrySupport() != 0;
    for (const S57Feature& f : cell_->Features) {
        if (!f.Geometry || f.Geometry->IsEmpty())
            continue;
        std::vector<Area>* into = f.Class == "LNDARE"   ? &land_
                                  : f.Class == "UNSARE" ? &unsurveyed_
                                  : f.Class == "DRGARE" ? &dredged_
                                                        : nullptr;
        if (into) {
            Area a;
            // The address stays good because the cell is const and its features are not moved
            // while cell_ holds it.
            a.Feature = &f;
            if (prepare)
                a.Prepared = OGRCreatePreparedGeometry(OGRGeometry::ToHandle(f.Geometry.get()));
            into->push_back(a);
        } else if (f.Class == "SOUNDG") {
            CollectSoundings(*f.Geometry, soundings_);
        }
    }
    // TerrainSoundingsMean searches this list by bisection and depends on the order. It also puts
    // the southernmost and northernmost soundings at the ends, so only the longitudes need a scan.
    std::sort(soundings_.begin(), soundings_.end(),
              [](const Sounding& a, const Sounding& b) { return a.Latitude < b.Latitude; });
    if (!soundings_.empty()) {
        south_ = soundings_.front().Latitude;
        north_ = soundings_.back().Latitude;
        west_ = east_ = soundings_.front().Longitude;
        for (const Sounding& s : soundings_) {
            west_ = std::min(west_, s.Longitude);
            east_ = std::max(east_, s.Longitude);
        }
    }
}

TerrainCellDepths::~TerrainCellDepths()
{
    for (auto* list : {&land_, &unsurveyed_, &dredged_})
        for (Area& a : *list)
            if (a.Prepared)
                OGRDestroyPreparedGeometry(a.Prepared);
}

bool TerrainCellDepths::IsLandAt(double latitude, double longitude, double radiusNm) const
{
    return Within(land_, latitude, longitude, radiusNm) != nullptr;
}

bool TerrainCellDepths::IsUnsurveyedAt(double latitude, double longitude, double radiusNm) const
{
    return Within(unsurveyed_, latitude, longitude, radiusNm) != nullptr;
}

bool TerrainCellDepths::DredgedDepthAt(double latitude, double longitude, double radiusNm,
                                       double& depth) const
{
    const S57Feature* f = Within(dredged_, latitude, longitude, radiusNm);
    // Only the first area found is asked; if it has no depth the answer is false and the caller's
    // depth stays untouched.
    if (!f || !std::isfinite(f->Drval1))
        return false;
    // Truncation drops the fraction towards zero, so 7.9 is reported as 7.
    depth = std::trunc(f->Drval1);
    return true;
}

// The soundings must be sorted by latitude. Each counts with the inverse of its distance: depths
// of 10 at 1 mile and 20 at 2 miles give (10 + 10) / 1.5 = 13.3. When none is in reach, both the
// count and the depth are 0.
int TerrainSoundingsMean(const std::vector<TerrainCellDepths::Sounding>& soundings, double latitude,
                         double longitude, double radiusNm, double& depth)
{
    depth = 0;
    if (!(radiusNm > 0))
        return 0;
    const double reach = radiusNm / 60.0;
    // The bisection skips soundings south of the band, and the loop stops north of it. Longitude
    // is not narrowed beforehand, so the distance test below does that work.
    auto it = std::lower_bound(soundings.begin(), soundings.end(), latitude - reach,
                               [](const TerrainCellDepths::Sounding& s, double lat) { return s.Latitude < lat; });
    int count = 0;
    double weighted = 0, weights = 0;
    for (; it != soundings.end() && it->Latitude <= latitude + reach; ++it) {
        const double d = RhumbLength(latitude, longitude, it->Latitude, it->Longitude);
        if (!(d < radiusNm))
            continue;
        // A sounding exactly at the position would divide by zero; it gets the weight of one a
        // mile away.
        const double w = d > 0 ? 1.0 / d : 1.0;
        weighted += it->Depth * w;
        weights += w;
        ++count;
    }
    if (count > 0)
        depth = weighted / weights;
    return count;
}

int TerrainCellDepths::SoundingsAverageAt(double latitude, double longitude, double radiusNm,
                                          double& depth) const
{
    return TerrainSoundingsMean(soundings_, latitude, longitude, radiusNm, depth);
}

double TerrainCellDepths::SoundingReachNm(double latitude, double longitude) const
{
    // The negative answer tells a cell without soundings from one whose soundings are near.
    if (soundings_.empty())
        return -1;
    double reach = 0;
    for (double lat : {south_, north_})
        for (double lon : {west_, east_})
            reach = std::max(reach, RhumbLength(latitude, longitude, lat, lon));
    // a box's far corner bounds the rhumb distance to all inside it but for
    // the bulge of the parallels: leave room
    return reach * 1.5 + 1;
}
