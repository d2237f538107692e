/*
 * Chains the steps in a fixed order: the sampling fills a table, the table becomes one height map,
 * and both the raw file and the picture are made from that map. A failed write only leaves its own
 * flag false, so the later steps still run.
 */
#include "vector/TerrainGeneration.h"

#include "vector/TerrainCellDepths.h"

TerrainOutcome GenerateTerrain(const TerrainPlan& plan, const TerrainDepths& depths,
                               const TerrainProgress& progress, const TerrainTargets& targets)
{
    TerrainOutcome out;
    out.Samples = SampleTerrain(plan, depths, progress);
    const TerrainHeightMap map = PlaceTerrain(out.Samples, plan.MeshStep);
    out.RawWritten = WriteTerrainRaw(map, targets.RawPath);
    out.Picture = DrawTerrainPicture(map, plan.MeshStep, targets.PictureWidth, targets.PictureHeight);
    out.PictureWritten = WriteTerrainPicture(out.Picture, targets.PicturePath);
    return out;
}

TerrainOutcome GenerateCellTerrain(const TerrainPlan& plan, std::shared_ptr<const S57Cell> cell,
                                   const TerrainProgress& progress, const TerrainTargets& targets)
{
    // This local lives until the call below has returned, so the sampling can hold it by
    // reference.
    const TerrainCellDepths depths(std::move(cell));
    return GenerateTerrain(plan, depths, progress, targets);
}
