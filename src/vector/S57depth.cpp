// The charted depth under a point, for when no echo sounder gives one.
#include <algorithm>
#include <cmath>
#include <limits>
#include <ogr_geometry.h>

#include "vector/S57cell.h"
#include "vector/S57kernel.h"
#include "vector/VectorKernel.h"

namespace {

// A sounding farther than this says nothing of the depth here: the depth
// area holding the point speaks instead.
constexpr double SoundingReachNm = 0.25;

// The box comparison spares the costly geometry test for features that lie elsewhere. Intersects
// also counts a point on the boundary.
bool Holds(const S57Feature& f, const OGRPoint& point)
{
    return f.Geometry && f.Box.MinX <= point.getX() && point.getX() <= f.Box.MaxX
           && f.Box.MinY <= point.getY() && point.getY() <= f.Box.MaxY
           && f.Geometry->Intersects(&point);
}

// The smaller of two values where NaN means none: it is NaN only when both are.
double Least(double a, double b)
{
    if (std::isnan(a))
        return b;
    return std::isnan(b) ? a : std::min(a, b);
}

} // namespace

bool S57DepthAt(double latitude, double longitude, double south, double west, double north,
                double east, double correction, double& depth)
{
    (void)west;
    (void)east;
    if (!S57KernelActive || !std::isfinite(latitude) || !std::isfinite(longitude))
        return false;
    // Half the height of the given area in nautical miles, at 60 to the degree: 0.004 degrees
    // gives 0.12. Larger areas are held to SoundingReachNm.
    const double radius = std::fabs(south - north) * 30;
    const double reach = std::isfinite(radius) ? std::clamp(radius, 0.0, SoundingReachNm) : 0.0;
    const auto cells = S57Kernel.CellsIn(latitude, longitude, latitude, longitude);
    if (cells.empty())
        return false;

    const OGRPoint point(longitude, latitude);
    double shallowest = std::numeric_limits<double>::quiet_NaN();
    double shallowestDeep = shallowest;
    bool inArea = false;
    for (const auto& cell : cells) {
        for (const S57Feature& f : cell->Features) {
            // Land in one cell outweighs the depth areas of them all, and its 0 is given without
            // the correction.
            if (f.Class == "LNDARE" && Holds(f, point)) {
                depth = 0;
                return true;
            }
            if ((f.Class == "DEPARE" || f.Class == "DRGARE") && Holds(f, point)) {
                inArea = true;
                shallowest = Least(shallowest, f.Drval1);
                shallowestDeep = Least(shallowestDeep, f.Drval2);
            }
        }
    }
    if (!inArea)
        return false;

    // Both variables are shared by the calls, so a later cell replaces the sounding only with a
    // nearer one.
    double distance = -1, sounding = 0;
    for (const auto& cell : cells)
        cell->NearestSounding(latitude, longitude, reach, distance, sounding);

    double value;
    // The sounding is held within the range of the depth areas at the point: between 5 and 10, a
    // sounding of 12 gives 10 and one of 3 gives 5. Without a sounding the shallow limit is taken.
    if (distance >= 0) {
        value = sounding;
        if (!std::isnan(shallowest))
            value = std::max(value, shallowest);
        if (!std::isnan(shallowestDeep))
            value = std::min(value, shallowestDeep);
    } else if (!std::isnan(shallowest)) {
        value = shallowest;
    } else {
        return false;
    }
    depth = value + correction;
    return true;
}
