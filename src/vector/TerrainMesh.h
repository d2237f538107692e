#pragma once
// What the 3-D view draws of a height map: the quads of the mesh, one every
// mesh step, coloured by height, and the red line standing at the own ship.
// Mesh coordinates: x = height-map column (northwards), z = row (eastwards),
// y = the byte as height.
#include <QString>
#include <cstdint>
#include <vector>

#include "vector/TerrainHeightMap.h"

// The byte at (x mod 1024, z mod 1024); 0 for a map of the wrong size. The
// mesh reads one step past its far edges and so wraps there.
int HeightAt(const TerrainHeightMap& map, int x, int z);

// The green of a height: h / 256 - 0.15 (below 0 for the lowest, which the
// drawing clamps to black).
float HeightGreen(int height);

struct MeshVertex {
    int X = 0, Y = 0, Z = 0;
    float Green = 0;
};

// Four vertices per quad, for x and then z = 0, s, 2s, ... below 1024:
// (x + s, z), (x + s, z + s), (x, z + s), (x, z).
std::vector<MeshVertex> TerrainQuads(const TerrainHeightMap& map, int meshStep);

struct ShipLine {
    int X = 0, Z = 0;
    int Top = 255;
    int Bottom = 0;   // the mesh's height at the sample the ship is in
};

// False (no line) when the ship's column or row lies outside 0..1023.
bool TerrainShipLine(const TerrainHeightMap& map, int meshStep, double column, double row, ShipLine& line);

enum class HeightMapRead { Read, Missing, Failed };

// Reads up to 1048576 bytes of the file into a map of that size; a shorter
// file fills its start and leaves the rest 0, a missing or unreadable one
// leaves it all 0.
HeightMapRead ReadHeightMap(TerrainHeightMap& map, const QString& path);
// The message of a read that went wrong; empty for one that did not.
QString HeightMapReadMessage(HeightMapRead result);
