#pragma once
// A whole terrain generation after its plan: the samples, the height map,
// "Terrain.raw" and the picture "Terrain.bmp". Free of the kernel and of
// widgets, so it runs on a worker: the progress callback hears of every
// sample and stops the sampling; a stopped generation still scales, writes
// and draws what it has.
#include <QImage>
#include <QString>
#include <memory>

#include "vector/TerrainHeightMap.h"
#include "vector/TerrainPlan.h"
#include "vector/TerrainSampler.h"

class S57Cell;

struct TerrainOutcome {
    TerrainSamples Samples;
    QImage Picture;
    bool RawWritten = false;
    bool PictureWritten = false;
};

struct TerrainTargets {
    QString RawPath = TerrainRawPath();
    QString PicturePath = TerrainPicturePath();
    int PictureWidth = 192, PictureHeight = 192;
};

TerrainOutcome GenerateTerrain(const TerrainPlan& plan, const TerrainDepths& depths,
                               const TerrainProgress& progress, const TerrainTargets& targets);

// The same over a cell held in memory.
TerrainOutcome GenerateCellTerrain(const TerrainPlan& plan, std::shared_ptr<const S57Cell> cell,
                                   const TerrainProgress& progress, const TerrainTargets& targets);
