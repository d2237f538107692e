#pragma once
// The depths a terrain is sampled from, read from one cell held in memory:
// its land, unsurveyed and dredged areas (prepared once for the many
// questions) and its soundings. Read-only after construction, so the sampling
// may run on a worker while the kernel's cache lets the cell go.
#include <memory>
#include <vector>

#include "vector/TerrainSampler.h"

class S57Cell;

class TerrainCellDepths final : public TerrainDepths {
public:
    explicit TerrainCellDepths(std::shared_ptr<const S57Cell> cell);
    ~TerrainCellDepths() override;
    TerrainCellDepths(const TerrainCellDepths&) = delete;
    TerrainCellDepths& operator=(const TerrainCellDepths&) = delete;

    bool IsLandAt(double latitude, double longitude, double radiusNm) const override;
    bool IsUnsurveyedAt(double latitude, double longitude, double radiusNm) const override;
    // DRVAL1 as a whole number (7.5 gives 7).
    bool DredgedDepthAt(double latitude, double longitude, double radiusNm, double& depth) const override;
    int SoundingsAverageAt(double latitude, double longitude, double radiusNm, double& depth) const override;
    double SoundingReachNm(double latitude, double longitude) const override;

    struct Sounding {
        double Latitude, Longitude, Depth;
    };
    // Sorted by latitude.
    const std::vector<Sounding>& Soundings() const { return soundings_; }

    struct Area;

private:
    std::shared_ptr<const S57Cell> cell_;
    std::vector<Area> land_, unsurveyed_, dredged_;
    std::vector<Sounding> soundings_;
    double south_ = 0, west_ = 0, north_ = 0, east_ = 0;   // of the soundings
};

// The soundings' weighted mean around a position over a list, as the sampling
// takes it: count of those closer than the radius, depth their mean weighted
// by 1 / distance (1 at no distance).
int TerrainSoundingsMean(const std::vector<TerrainCellDepths::Sounding>& soundings, double latitude,
                         double longitude, double radiusNm, double& depth);
