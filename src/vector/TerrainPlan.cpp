/*
 * Lays the sampling grid over an area and maps positions into the height map with the same
 * geometry. PlanTerrain fixes the spacing from the side that needs the coarser one, then derives
 * counts and radii from it. PlaceInTerrain needs the plan's mesh step to agree with where the
 * samples were placed.
 */
#include "vector/TerrainPlan.h"

#include <cmath>

#include "geo/Sailings.h"
#include "geo/Utilities.h"

namespace {

// Rounds to the nearest whole, so a quotient of 62.9999 still counts as 63.
int Count(double span, double spacing) { return static_cast<int>(std::floor(span / spacing + 0.5)); }

} // namespace

int TerrainDivisor(const QString& item)
{
    bool ok = false;
    const int divisor = item.mid(3).trimmed().toInt(&ok);
    // PlanTerrain reads this 0 as no division and searches soundings over the area's whole height.
    return ok && divisor > 0 ? divisor : 0;
}

// Either count times its step stays below the map's side: 127 x 8 = 1016 and 63 x 16 = 1008.
int TerrainSamplesAlong(int meshStep) { return meshStep == 8 ? 127 : 63; }

TerrainPlan PlanTerrain(const TerrainArea& area, int meshStep, int divisor)
{
    TerrainPlan plan;
    plan.MeshStep = meshStep == 8 ? 8 : 16;
    const int n = TerrainSamplesAlong(plan.MeshStep);
    const Utilities u;
    TerrainGeometry& g = plan.Geometry;
    g.NorthOrdinate = u.MercatorOrdinate(area.North);
    g.SouthOrdinate = u.MercatorOrdinate(area.South);
    g.West = area.West * DegToRad;
    g.East = area.East * DegToRad;
    const double ySpan = std::fabs(g.NorthOrdinate - g.SouthOrdinate);
    const double xSpan = std::fabs(g.East - g.West);
    if (!std::isfinite(ySpan) || !std::isfinite(xSpan) || (ySpan <= 0 && xSpan <= 0))
        return plan;
    // a flat strip samples along its only extent
    double spacing = ySpan > 0 ? ySpan / n : xSpan / n;
    plan.Rows = Count(ySpan, spacing);
    plan.Columns = Count(xSpan, spacing);
    // Too wide for the north-south spacing, so the width sets it instead. Spans of 0.01 and 0.03
    // with n = 63 first give 189 columns, then 63 columns and 21 rows.
    if (plan.Columns > n) {
        spacing = xSpan / n;
        plan.Rows = Count(ySpan, spacing);
        plan.Columns = Count(xSpan, spacing);
    }
    // Set before the counts are checked, so PlaceInTerrain can answer even for a plan without
    // samples.
    g.SpacingX = g.SpacingY = spacing;
    if (plan.Rows <= 0 || plan.Columns <= 0) {
        plan.Rows = plan.Columns = 0;
        return plan;
    }
    const double height = area.North - area.South;
    plan.SoundingRadiusNm = divisor > 0 ? height / divisor * 60 : height * 60;
    // A degree of latitude is 60 nautical miles: 0.63 degrees over 63 rows give 0.6.
    plan.SampleRadiusNm = height / plan.Rows * 60;
    return plan;
}

bool PlaceInTerrain(const TerrainGeometry& g, int meshStep, double latitude, double longitude,
                    double& column, double& row)
{
    column = row = -1;
    if (!(g.SpacingX > 0) || !(g.SpacingY > 0) || !std::isfinite(latitude) || !std::isfinite(longitude))
        return false;
    const Utilities u;
    // The area's middle falls on 512 and each spacing adds one mesh step. A position outside the
    // area gets a place beyond the samples, not a failure.
    column = (u.MercatorOrdinate(latitude) - (g.NorthOrdinate + g.SouthOrdinate) / 2) / g.SpacingY * meshStep
             + TerrainSide / 2;
    row = (longitude * DegToRad - (g.West + g.East) / 2) / g.SpacingX * meshStep + TerrainSide / 2;
    return true;
}

QString TerrainDivisionItem(bool limitedToWindow)
{
    return limitedToWindow ? QStringLiteral("1 / 8") : QStringLiteral("1 / 32");
}

int TerrainMeshStepOf(const QString& item) { return item == QStringLiteral("8 x 8") ? 8 : 16; }
