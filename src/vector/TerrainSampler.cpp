/*
 * Walks the plan's grid and settles each sample by the first question that answers: land,
 * unsurveyed, dredged, then soundings. The chart is reached only through TerrainDepths, and
 * Sounded relies on its reach to know when widening the search is pointless. Each sample is stored
 * and counted before the progress callback hears of it, so a stop keeps everything done so far.
 */
#include "vector/TerrainSampler.h"

#include <cmath>

#include "geo/Sailings.h"
#include "geo/Utilities.h"
#include "platform/Numbers.h"

namespace {

QString Number(double value, int decimals) { return DisplayDecimalText(value, decimals); }

QString Position(double latitude, double longitude)
{
    return QStringLiteral("[%1, %2]").arg(Number(latitude, 6), Number(longitude, 6));
}

// The soundings' weighted mean, the radius doubled while none is found and
// some could still be.
TerrainSample Sounded(const TerrainDepths& depths, double latitude, double longitude, double radius)
{
    TerrainSample s;
    const double reach = depths.SoundingReachNm(latitude, longitude);
    // The loop grows the radius by doubling, which would never get anywhere from zero or a
    // negative radius.
    if (reach < 0 || !(radius > 0) || !std::isfinite(radius)) {
        s.Kind = TerrainSampleKind::NoSoundings;
        s.RadiusNm = radius;
        return s;
    }
    for (;;) {
        double depth = 0;
        const int count = depths.SoundingsAverageAt(latitude, longitude, radius, depth);
        if (count > 0) {
            s.Kind = TerrainSampleKind::Sounded;
            s.Z = depth;
            s.Count = count;
            break;
        }
        // Tested after the query, so the last one covers every sounding. From radius 1.2 with a
        // reach of 5 the tries are 1.2, 2.4, 4.8 and 9.6.
        if (radius > reach) {
            s.Kind = TerrainSampleKind::NoSoundings;
            break;
        }
        radius *= 2;
    }
    s.RadiusNm = radius;
    return s;
}

} // namespace

TerrainSamples SampleTerrain(const TerrainPlan& plan, const TerrainDepths& depths,
                             const TerrainProgress& progress)
{
    TerrainSamples out;
    if (!plan.Valid())
        return out;
    out.Rows = plan.Rows;
    out.Columns = plan.Columns;
    // Filled in advance, so samples never reached stay Unsampled with a depth of 0 and At works
    // over the whole table.
    out.Table.assign(static_cast<std::size_t>(plan.Rows) * static_cast<std::size_t>(plan.Columns), {});
    const TerrainGeometry& g = plan.Geometry;
    // An upper bound: when an edge test ends a loop early, the samples done stay below it.
    const int total = plan.Rows * plan.Columns;
    const Utilities u;
    // the counts bound the loops as well: rounding may leave room for one
    // step more within the edges
    for (int i = 0; i < plan.Rows && !out.Stopped; ++i) {
        // Half a spacing in from the edge puts each sample at the middle of its grid square.
        const double y = g.NorthOrdinate - g.SpacingY / 2 - i * g.SpacingY;
        if (!(y > g.SouthOrdinate))
            break;
        for (int j = 0; j < plan.Columns && !out.Stopped; ++j) {
            const double x = g.West + g.SpacingX / 2 + j * g.SpacingX;
            if (!(x < g.East))
                break;
            // Rows are even in Mercator ordinate, not in degrees, so each latitude has to be
            // converted back.
            const double latitude = u.InverseMercator(y);
            const double longitude = x * RadToDeg;
            QString log = Position(latitude, longitude) + QLatin1Char('\n');
            TerrainSample s;
            double dredged = 0;
            // The order decides overlaps: a sample that touches both land and a dredged area is
            // land.
            if (depths.IsLandAt(latitude, longitude, plan.SampleRadiusNm)) {
                s.Kind = TerrainSampleKind::Land;
                log += QStringLiteral("LNDARE\n");
            } else if (depths.IsUnsurveyedAt(latitude, longitude, plan.SampleRadiusNm)) {
                s.Kind = TerrainSampleKind::Unsurveyed;
                log += QStringLiteral("UNSARE\n");
            } else if (depths.DredgedDepthAt(latitude, longitude, plan.SampleRadiusNm, dredged)) {
                s.Kind = TerrainSampleKind::Dredged;
                s.Z = dredged;
                log += QStringLiteral("DRGARE\n");
            } else {
                s = Sounded(depths, latitude, longitude, plan.SoundingRadiusNm);
                log += Position(latitude, longitude)
                       + QStringLiteral("   count = %1     z = %2\n").arg(s.Count).arg(Number(s.Z, 3));
            }
            log += QLatin1Char('\n');
            // Samples without a depth take part as 0, so a single land sample keeps ZMin from
            // ending above 0.
            out.ZMax = std::max(out.ZMax, s.Z);
            out.ZMin = std::min(out.ZMin, s.Z);
            out.Table[static_cast<std::size_t>(j + i * plan.Columns)] = s;
            ++out.Done;
            // An empty callback is allowed and never stops the sampling.
            if (progress && !progress(out.Done, total, log))
                out.Stopped = true;
        }
    }
    return out;
}

QString TerrainExtremesLine(const TerrainSamples& samples)
{
    return QStringLiteral("zMax = %1   zMin = %2").arg(Number(samples.ZMax, 6), Number(samples.ZMin, 6));
}
