/*
 * Turns a height map into what the 3-D view draws, and loads such a map from its file.
 * TerrainQuads and TerrainShipLine both take their heights through HeightAt, which checks the
 * map's size and wraps the coordinates, so neither needs bounds checks of its own.
 */
#include "vector/TerrainMesh.h"

#include <QFile>
#include <cmath>

#include "vector/TerrainPlan.h"

int HeightAt(const TerrainHeightMap& map, int x, int z)
{
    if (map.size() != static_cast<std::size_t>(TerrainSide) * TerrainSide)
        return 0;
    // The second remainder brings negatives into range: -1 gives -1, then 1023, while 1024 gives
    // 0.
    const int column = ((x % TerrainSide) + TerrainSide) % TerrainSide;
    const int row = ((z % TerrainSide) + TerrainSide) % TerrainSide;
    return map[static_cast<std::size_t>(column) + static_cast<std::size_t>(row) * TerrainSide];
}

float HeightGreen(int height) { return static_cast<float>(height) / 256.0f - 0.15f; }

std::vector<MeshVertex> TerrainQuads(const TerrainHeightMap& map, int meshStep)
{
    const int s = meshStep > 0 ? meshStep : 16;
    std::vector<MeshVertex> quads;
    // Rounded up so that a step which doesn't divide the side still counts its last quad; step 16
    // gives 64 x 64 quads, 16384 vertices.
    const int along = (TerrainSide + s - 1) / s;
    quads.reserve(static_cast<std::size_t>(along) * along * 4);
    const auto vertex = [&](int x, int z) {
        const int h = HeightAt(map, x, z);
        quads.push_back({x, h, z, HeightGreen(h)});
    };
    for (int x = 0; x < TerrainSide; x += s)
        for (int z = 0; z < TerrainSide; z += s) {
            vertex(x + s, z);
            vertex(x + s, z + s);
            vertex(x, z + s);
            vertex(x, z);
        }
    return quads;
}

bool TerrainShipLine(const TerrainHeightMap& map, int meshStep, double column, double row, ShipLine& line)
{
    // Also turns away NaN and the -1 that PlaceInTerrain leaves when it has no answer.
    if (!(column >= 0 && column < TerrainSide && row >= 0 && row < TerrainSide))
        return false;
    const int s = meshStep > 0 ? meshStep : 16;
    line.X = static_cast<int>(std::trunc(column));
    line.Z = static_cast<int>(std::trunc(row));
    line.Top = 255;
    // Snaps to the sample's corner: column 530 at step 16 reads 16 x 33 = 528.
    line.Bottom = HeightAt(map, s * (line.X / s), s * (line.Z / s));
    return true;
}

HeightMapRead ReadHeightMap(TerrainHeightMap& map, const QString& path)
{
    map.assign(static_cast<std::size_t>(TerrainSide) * TerrainSide, 0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return HeightMapRead::Missing;
    const qint64 got = file.read(reinterpret_cast<char*>(map.data()), static_cast<qint64>(map.size()));
    if (got < 0) {
        // A failed read may have filled part of the map, so it is cleared again.
        map.assign(map.size(), 0);
        return HeightMapRead::Failed;
    }
    return HeightMapRead::Read;
}

QString HeightMapReadMessage(HeightMapRead result)
{
    switch (result) {
    case HeightMapRead::Missing:
        return QStringLiteral("Can't find the height map!");
    case HeightMapRead::Failed:
        return QStringLiteral("Can't get data!");
    case HeightMapRead::Read:
        break;
    }
    return {};
}
