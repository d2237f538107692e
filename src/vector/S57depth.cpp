// The charted depth under a point, for when no echo sounder gives one.
#include <cmath>
#include <limits>
#include <ogr_geometry.h>

#include "geo/Sailings.h"
#include "shell/Globals.h"
#include "vector/S57kernel.h"
#include "vector/VectorKernel.h"

namespace {

// A sounding farther than this says nothing of the depth here: the depth
// area holding the point speaks instead.
constexpr double SoundingReachNm = 0.25;
constexpr int MostSoundings = 10000;

bool Holds(const S57Feature& f, const OGRPoint& point)
{
    return f.Geometry && f.Box.MinX <= point.getX() && point.getX() <= f.Box.MaxX
           && f.Box.MinY <= point.getY() && point.getY() <= f.Box.MaxY
           && f.Geometry->Intersects(&point);
}

double Least(double a, double b)
{
    if (std::isnan(a))
        return b;
    return std::isnan(b) ? a : std::min(a, b);
}

struct Nearest {
    double Distance = -1;
    double Depth = 0;
    int Looked = 0;
};

// Soundings are 3-D points whose height is the depth.
void Consider(const OGRPoint& p, double latitude, double longitude, double reach, Nearest& n)
{
    ++n.Looked;
    if (!p.Is3D())
        return;
    const double d = RhumbLength(latitude, longitude, p.getY(), p.getX());
    if (d <= reach && (n.Distance < 0 || d < n.Distance)) {
        n.Distance = d;
        n.Depth = p.getZ();
    }
}

} // namespace

bool S57DepthAt(double latitude, double longitude, double south, double west, double north,
                double east, double correction, double& depth)
{
    (void)west;
    (void)east;
    if (!S57KernelActive || !std::isfinite(latitude) || !std::isfinite(longitude))
        return false;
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

    Nearest nearest;
    const double dLat = reach / 60;
    const double dLon = dLat / std::max(std::cos(latitude * M_PI / 180), 1e-6);
    for (const auto& cell : cells) {
        for (const S57Feature& f : cell->Features) {
            if (nearest.Looked > MostSoundings)
                break;
            if (f.Class != "SOUNDG" || !f.Geometry || f.Box.MaxY < latitude - dLat
                || f.Box.MinY > latitude + dLat || f.Box.MaxX < longitude - dLon
                || f.Box.MinX > longitude + dLon)
                continue;
            const OGRGeometry* g = f.Geometry.get();
            if (const auto* many = dynamic_cast<const OGRMultiPoint*>(g)) {
                for (const OGRPoint* p : *many) {
                    if (nearest.Looked > MostSoundings)
                        break;
                    Consider(*p, latitude, longitude, reach, nearest);
                }
            } else if (const auto* one = dynamic_cast<const OGRPoint*>(g)) {
                Consider(*one, latitude, longitude, reach, nearest);
            }
        }
    }

    double value;
    if (nearest.Distance >= 0) {
        value = nearest.Depth;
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
