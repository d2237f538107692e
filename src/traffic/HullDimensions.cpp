#include "traffic/HullDimensions.h"

HullDimensions HullFromAisDistances(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d)
{
    HullDimensions hull;
    hull.Length = a + b;
    hull.Beam = c + d;
    hull.HasLength = hull.Length > 0;
    hull.HasBeam = hull.Beam > 0;
    // A single distance of a pair says nothing of where the antenna stands.
    if (a != 0 && b != 0) {
        hull.OffsetY = static_cast<double>(b) - static_cast<double>(hull.Length) / 2.0;
        hull.HasOffsetY = true;
    }
    if (c != 0 && d != 0) {
        hull.OffsetX = static_cast<double>(c) - static_cast<double>(hull.Beam) / 2.0;
        hull.HasOffsetX = true;
    }
    return hull;
}
