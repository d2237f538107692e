#pragma once
// A star-shaped ring of n vertices about a centre (radius in degrees, seven
// lobes of a fifth of it): the zones of the benchmarks.
#include "geo/Geopoint.h"

#include <cmath>
#include <vector>

inline std::vector<GeoPoint> Ring(int n, double lat, double lon, double radius)
{
    std::vector<GeoPoint> ring;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const double r = radius * (1.0 + 0.2 * std::sin(7 * a));
        ring.emplace_back(lat + r * std::sin(a), lon + r * std::cos(a));
    }
    return ring;
}
