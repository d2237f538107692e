// The guard zone ahead of the ship: a triangle with its apex at the ship,
// opening by the sector angle about the course, and the charted dangers in it.
#include <cmath>
#include <ogr_geometry.h>

#include "geo/Mercator.h"
#include "vector/S57kernel.h"
#include "vector/VectorKernel.h"

bool S57CheckGuardZone(double latitude, double longitude, double course, double lengthNm,
                       double depthLimit, double heightLimit, double sectorDegrees)
{
    // Only the dictionary and the danger rules are needed: the check does not
    // depend on whether vector charts are drawn.
    if (!S57KernelActive || !S57Kernel.Dictionary || !S57Kernel.DangerRules)
        return false;
    if (!std::isfinite(latitude) || !std::isfinite(longitude) || !std::isfinite(course)
        || !(lengthNm > 0) || !std::isfinite(lengthNm) || !std::isfinite(sectorDegrees))
        return false;
    const double metres = lengthNm * 1852;
    const LatLon port = RhumbRunOnWgs84(latitude, longitude, course + sectorDegrees / 2, metres);
    const LatLon starboard =
        RhumbRunOnWgs84(latitude, longitude, course + 360 - sectorDegrees / 2, metres);
    OGRLinearRing ring;
    ring.addPoint(longitude, latitude);
    ring.addPoint(port.Lon, port.Lat);
    ring.addPoint(starboard.Lon, starboard.Lat);
    ring.addPoint(longitude, latitude);
    OGRPolygon zone;
    zone.addRing(&ring);
    OGREnvelope box;
    zone.getEnvelope(&box);

    const auto cells = S57Kernel.CellsIn(box.MinY, box.MinX, box.MaxY, box.MaxX);
    if (cells.empty())
        return false;
    int count = 0;
    for (const auto& cell : cells) {
        for (const S57Feature& f : cell->Features) {
            if (f.Geometry && f.Box.Intersects(box)
                && S57Kernel.DangerRules->IsDanger(f, depthLimit, heightLimit)
                && f.Geometry->Intersects(&zone))
                ++count;
        }
    }
    S57Kernel.DangerCount = count;
    return count > 0;
}

int S57DangerCount() { return S57Kernel.DangerCount; }
