#pragma once
// The sampling of a terrain: every sample of the plan asked, north row first,
// whether it lies on land or unsurveyed ground (0), in a dredged area (its
// dredged depth) or else what the soundings around it average, weighted by
// the inverse of their distance. A sample with no sounding within the radius
// looks again at twice the radius, and so on, until one is found or the
// radius covers every sounding there is; only where there is none it stays 0.
#include <QString>
#include <functional>
#include <vector>

#include "vector/TerrainPlan.h"

// What the sampling asks of a chart; radii in nautical miles.
class TerrainDepths {
public:
    virtual ~TerrainDepths() = default;
    virtual bool IsLandAt(double latitude, double longitude, double radiusNm) const = 0;
    virtual bool IsUnsurveyedAt(double latitude, double longitude, double radiusNm) const = 0;
    virtual bool DredgedDepthAt(double latitude, double longitude, double radiusNm,
                                double& depth) const = 0;
    // The soundings closer than the radius: their count, and their mean
    // weighted by 1 / distance (1 at no distance) in depth.
    virtual int SoundingsAverageAt(double latitude, double longitude, double radiusNm,
                                   double& depth) const = 0;
    // No sounding lies farther than this from the position; negative when
    // there is none at all.
    virtual double SoundingReachNm(double latitude, double longitude) const = 0;
};

enum class TerrainSampleKind { Unsampled, Land, Unsurveyed, Dredged, Sounded, NoSoundings };

struct TerrainSample {
    double Z = 0;
    TerrainSampleKind Kind = TerrainSampleKind::Unsampled;
    int Count = 0;         // soundings averaged
    double RadiusNm = 0;   // the radius that found them
};

struct TerrainSamples {
    int Rows = 0, Columns = 0;
    std::vector<TerrainSample> Table;   // longitude sample j + latitude sample i x Columns
    double ZMax = -1.0, ZMin = 9999.0;
    int Done = 0;
    bool Stopped = false;
    const TerrainSample& At(int j, int i) const { return Table[static_cast<std::size_t>(j + i * Columns)]; }
};

// Called once per sample with the samples done, their total and the sample's
// log lines; false stops the sampling after that sample.
using TerrainProgress = std::function<bool(int done, int total, const QString& log)>;

TerrainSamples SampleTerrain(const TerrainPlan& plan, const TerrainDepths& depths,
                             const TerrainProgress& progress);

// The log's closing line: "zMax = %f   zMin = %f".
QString TerrainExtremesLine(const TerrainSamples& samples);
