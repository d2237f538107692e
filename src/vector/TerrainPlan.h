#pragma once
// Where the samples of a terrain lie: a regular Mercator grid over an area,
// the same spacing along both axes, with the radii its depth queries use, and
// the own ship's place in the height map made from it.
#include <QString>

// Mercator ordinates of the north and south edges, west and east longitudes
// in radians, and the sample spacing along each axis (in radians of
// longitude, the unit of the ordinate).
struct TerrainGeometry {
    double NorthOrdinate = 0, SouthOrdinate = 0;
    double West = 0, East = 0;
    double SpacingX = 0, SpacingY = 0;
};

// Degrees.
struct TerrainArea {
    double North = 0, West = 0, South = 0, East = 0;
};

struct TerrainPlan {
    TerrainGeometry Geometry;
    int Rows = 0;      // latitude samples, north to south
    int Columns = 0;   // longitude samples, west to east
    int MeshStep = 16;
    double SoundingRadiusNm = 0;
    double SampleRadiusNm = 0;   // one sample's latitude extent
    bool Valid() const { return Rows > 0 && Columns > 0; }
};

// The height map's side, in bytes.
constexpr int TerrainSide = 1024;

// The number after the first three characters of a division item ("1 / 32"
// gives 32); 0 when there is none.
int TerrainDivisor(const QString& item);

// The samples along the longer side: 127 at a mesh step of 8, else 63.
int TerrainSamplesAlong(int meshStep);

// An area without extent gives no samples (Rows = Columns = 0).
TerrainPlan PlanTerrain(const TerrainArea& area, int meshStep, int divisor);

// The height-map column (northwards) and row (eastwards) of a position;
// false, and both -1, when the geometry has no spacing yet.
bool PlaceInTerrain(const TerrainGeometry& geometry, int meshStep, double latitude,
                    double longitude, double& column, double& row);

// The division list's item for the "limited to the window" box: "1 / 8"
// ticked, "1 / 32" not.
QString TerrainDivisionItem(bool limitedToWindow);
// The mesh step of a "Célula 3D" item: 8 for "8 x 8", else 16.
int TerrainMeshStepOf(const QString& item);
