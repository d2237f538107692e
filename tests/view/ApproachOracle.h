#pragma once
// The oracle of the closest point of approach for the alarm monitor's tests,
// independent of the program's plane computation.
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Rhumb.hpp>

#include <algorithm>

#include "GoldenSection.h"
#include "geo/Geopoint.h"

namespace alarmworld {

inline constexpr double kMetresPerNm = 1852.0;

// Both ships held on their courses and speeds along rhumb lines of the
// ellipsoid; the time of their least geodesic distance, found by steps of
// 30 s over half an hour and refined by golden sections.
struct Approach {
    double cpa = 0;  // nm
    double tcpa = 0; // s
};

class StepSimulation {
public:
    Approach Run(const GeoPoint& own, double ownCourse, double ownSpeed, const GeoPoint& other, double otherCourse,
                 double otherSpeed) const
    {
        auto distance = [&](double t) {
            double lat1, lon1, lat2, lon2, s12;
            rhumb_.Direct(own.Lat.Degrees(), own.Lon.Degrees(), ownCourse, ownSpeed * t / 3600 * kMetresPerNm,
                          lat1, lon1);
            rhumb_.Direct(other.Lat.Degrees(), other.Lon.Degrees(), otherCourse,
                          otherSpeed * t / 3600 * kMetresPerNm, lat2, lon2);
            geodesic_.Inverse(lat1, lon1, lat2, lon2, s12);
            return s12 / kMetresPerNm;
        };
        constexpr double Step = 30, Horizon = 1800;
        double best = distance(0);
        double bestT = 0;
        for (double t = Step; t <= Horizon; t += Step) {
            const double d = distance(t);
            if (d < best) {
                best = d;
                bestT = t;
            }
        }
        const double t =
            GoldenSectionMinimum(distance, std::max(0.0, bestT - Step), std::min(Horizon, bestT + Step), 1e-4);
        return {distance(t), t};
    }

private:
    const GeographicLib::Rhumb& rhumb_ = GeographicLib::Rhumb::WGS84();
    const GeographicLib::Geodesic& geodesic_ = GeographicLib::Geodesic::WGS84();
};

} // namespace alarmworld
