#pragma once
// The plane of a chart's projection, in which a chart's reference points are
// fitted affinely to its pixels. Coordinates are a northing and an easting in
// units of the WGS-84 semi-major axis, so that every plane has the scale of
// the Mercator one: the Mercator ordinate and the longitude in radians, as the
// rest of the program computes them. The conformal conic and transverse
// Mercator planes are PROJ's, on the WGS-84 ellipsoid.
#include <memory>

class ChartPlane {
public:
    enum class Kind { Mercator, LatitudeLongitude, TransverseMercator, LambertConic };

    // The Mercator plane.
    ChartPlane();
    ~ChartPlane();
    ChartPlane(ChartPlane&&) noexcept;
    ChartPlane& operator=(ChartPlane&&) noexcept;

    // Latitude and longitude in radians (plate carree).
    static ChartPlane LatitudeLongitude();
    // The projected planes (degrees); false (plane untouched) when PROJ
    // refuses the parameters.
    static bool TransverseMercator(double centralMeridian, ChartPlane& plane);
    static bool LambertConic(double centralMeridian, double parallel1, double parallel2,
                             ChartPlane& plane);

    Kind GetKind() const { return kind_; }
    // Degrees to the plane and back; false where the projection has no value.
    bool ToPlane(double latitude, double longitude, double& north, double& east) const;
    bool FromPlane(double north, double east, double& latitude, double& longitude) const;

private:
    struct Projected;
    static bool MakeProjected(Kind kind, const class OGRSpatialReference& projection,
                              ChartPlane& plane);

    Kind kind_ = Kind::Mercator;
    std::unique_ptr<Projected> projected_;
};
