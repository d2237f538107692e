/*
 * Converts between degrees of latitude and longitude and the flat coordinates of a chart's
 * projection. The Mercator and latitude-longitude planes are computed directly, while the
 * transverse Mercator and conic ones go through a pair of PROJ transformations that MakeProjected
 * builds once and ToPlane and FromPlane use under a lock. The kind chooses the path, so
 * MakeProjected sets it together with the transformations.
 */
#include "geo/ChartPlane.h"

#include <cmath>
#include <mutex>
#include <ogr_spatialref.h>

#include "geo/Ellipsoids.h"
#include "geo/Utilities.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct TransformDeleter {
    void operator()(OGRCoordinateTransformation* t) const { OGRCoordinateTransformation::DestroyCT(t); }
};
using Transform = std::unique_ptr<OGRCoordinateTransformation, TransformDeleter>;

} // namespace

// Held through a pointer, so that a plane can move although a mutex cannot, and the const
// conversions can still take the lock.
struct ChartPlane::Projected {
    Transform forward, inverse;
    // A transformation keeps state between calls and is not to be shared by
    // threads running at once.
    std::mutex lock;
};

// Defaulted here and not in the header, since deleting a Projected through its unique_ptr needs
// the complete type.
ChartPlane::ChartPlane() = default;
ChartPlane::~ChartPlane() = default;
ChartPlane::ChartPlane(ChartPlane&&) noexcept = default;
ChartPlane& ChartPlane::operator=(ChartPlane&&) noexcept = default;

ChartPlane ChartPlane::LatitudeLongitude()
{
    ChartPlane plane;
    plane.kind_ = Kind::LatitudeLongitude;
    return plane;
}

bool ChartPlane::MakeProjected(Kind kind, const OGRSpatialReference& projection, ChartPlane& plane)
{
    OGRSpatialReference geographic;
    if (geographic.SetWellKnownGeogCS("WGS84") != OGRERR_NONE)
        return false;
    // Puts longitude first, the x, y order in which ToPlane and FromPlane pass their values;
    // WGS84's own axis order is latitude first.
    geographic.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    auto projected = std::make_unique<Projected>();
    projected->forward.reset(OGRCreateCoordinateTransformation(&geographic, &projection));
    projected->inverse.reset(OGRCreateCoordinateTransformation(&projection, &geographic));
    if (!projected->forward || !projected->inverse)
        return false;
    // Reached only with both directions made, so a refusal returns before anything of the caller's
    // plane is written.
    plane.kind_ = kind;
    plane.projected_ = std::move(projected);
    return true;
}

namespace {

bool Wgs84Projection(OGRSpatialReference& srs)
{
    srs.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return srs.SetWellKnownGeogCS("WGS84") == OGRERR_NONE;
}

} // namespace

bool ChartPlane::TransverseMercator(double centralMeridian, ChartPlane& plane)
{
    OGRSpatialReference srs;
    // Origin on the equator, scale 1 and no false offsets: metres divided by the semi-major axis
    // are then plane units with nothing to subtract.
    return Wgs84Projection(srs) && srs.SetTM(0, centralMeridian, 1, 0, 0) == OGRERR_NONE
        && MakeProjected(Kind::TransverseMercator, srs, plane);
}

bool ChartPlane::LambertConic(double centralMeridian, double parallel1, double parallel2,
                              ChartPlane& plane)
{
    OGRSpatialReference srs;
    return Wgs84Projection(srs)
        && srs.SetLCC(parallel1, parallel2, 0, centralMeridian, 0, 0) == OGRERR_NONE
        && MakeProjected(Kind::LambertConic, srs, plane);
}

bool ChartPlane::ToPlane(double latitude, double longitude, double& north, double& east) const
{
    switch (kind_) {
    case Kind::Mercator:
        north = Utilities().MercatorOrdinate(latitude);
        east = longitude * kPi / 180;
        return true;
    case Kind::LatitudeLongitude:
        north = latitude * kPi / 180;
        east = longitude * kPi / 180;
        return true;
    default: break;
    }
    double x = longitude, y = latitude;
    {
        const std::lock_guard<std::mutex> hold(projected_->lock);
        // An unreachable point can come back as infinity, so the result is checked too; north and
        // east are written only after that and keep their values on false.
        if (!projected_->forward->Transform(1, &x, &y) || !std::isfinite(x) || !std::isfinite(y))
            return false;
    }
    north = y / Wgs84SemiMajorAxis;
    east = x / Wgs84SemiMajorAxis;
    return true;
}

bool ChartPlane::FromPlane(double north, double east, double& latitude, double& longitude) const
{
    switch (kind_) {
    case Kind::Mercator:
        // Radians to degrees: an easting of 1.5708 gives 90.
        longitude = east * 180 * (1 / kPi);
        latitude = Utilities().InverseMercator(north);
        return true;
    case Kind::LatitudeLongitude:
        longitude = east * 180 * (1 / kPi);
        latitude = north * 180 * (1 / kPi);
        return true;
    default: break;
    }
    double x = east * Wgs84SemiMajorAxis, y = north * Wgs84SemiMajorAxis;
    {
        const std::lock_guard<std::mutex> hold(projected_->lock);
        if (!projected_->inverse->Transform(1, &x, &y) || !std::isfinite(x) || !std::isfinite(y))
            return false;
    }
    latitude = y;
    longitude = x;
    return true;
}
