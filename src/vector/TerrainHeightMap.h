#pragma once
// The height map made of a terrain's samples: each placed sample scaled to a
// byte, 255 for the shallowest and 0 for the deepest, centred in a 1024 x 1024
// grid; its file "Terrain.raw" and its picture "Terrain.bmp" in the program
// folder.
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

#include "vector/TerrainSampler.h"

// Byte (r, c) at r x 1024 + c; row r grows eastwards, column c northwards.
using TerrainHeightMap = std::vector<std::uint8_t>;

// A depth scaled between the extremes. Within 0..255 whatever the depth (a
// stopped generation leaves never-sampled zeros outside the sampled extremes);
// extremes that meet (or none sampled) give 255.
std::uint8_t TerrainByte(double z, double zMax, double zMin);

// The samples placed on multiples of the mesh step around (512, 512); with an
// odd count the last sample of that direction (the easternmost, the
// southernmost) is left out.
TerrainHeightMap PlaceTerrain(const TerrainSamples& samples, int meshStep);

// The picture: one square per placed sample, blue as its byte, row r from the
// left and column c from the bottom. Squares of a fractional side take the
// pixels from floor(side x k) to floor(side x (k + 1)) - 1, so they tile the
// picture without gaps.
QImage DrawTerrainPicture(const TerrainHeightMap& map, int meshStep, int width, int height);

QString TerrainRawPath();
QString TerrainPicturePath();

// Terrain.raw put in place whole (written beside itself and renamed), so that
// a write cut short leaves the previous file or none, never a part.
bool WriteTerrainRaw(const TerrainHeightMap& map, const QString& path = TerrainRawPath());
bool WriteTerrainPicture(const QImage& picture, const QString& path = TerrainPicturePath());
