// The 3-D view's mesh and ship line built from a height map, and the map
// read from its file.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include "vector/TerrainMesh.h"
#include "vector/TerrainPlan.h"

namespace {

// Bytes rise by one for every four samples in x and for every sample in z, modulo 256, so swapped
// axes show up: x 40, z 3 gives 40 / 4 + 3 = 13, while x 3, z 40 gives 40.
TerrainHeightMap Ramp()
{
    // byte at x + z x 1024: x northwards, z eastwards
    TerrainHeightMap map(static_cast<std::size_t>(TerrainSide) * TerrainSide);
    for (int z = 0; z < TerrainSide; ++z)
        for (int x = 0; x < TerrainSide; ++x)
            map[static_cast<std::size_t>(x) + static_cast<std::size_t>(z) * TerrainSide] =
                static_cast<std::uint8_t>((x / 4 + z) % 256);
    return map;
}

TEST(TerrainMesh, HeightsWrapAtTheFarEdges)
{
    const TerrainHeightMap map = Ramp();
    EXPECT_EQ(HeightAt(map, 0, 0), 0);
    EXPECT_EQ(HeightAt(map, 40, 3), 13);
    // Without wrapping, x 1064 at z 3 would index the sample at x 40 of z 4 and give 14, so the
    // expected 13 proves that x itself is reduced.
    EXPECT_EQ(HeightAt(map, 1024 + 40, 3), 13);
    EXPECT_EQ(HeightAt(map, 40, 1024 + 3), 13);
    EXPECT_EQ(HeightAt(TerrainHeightMap(), 40, 3), 0);
    // A map that is not 1024 x 1024 bytes reads as 0. Here (1, 1) would be byte 1025 of a map
    // holding 100.
    EXPECT_EQ(HeightAt(TerrainHeightMap(100, 7), 1, 1), 0);
}

TEST(TerrainMesh, QuadsEveryMeshStepInTheirOrder)
{
    const TerrainHeightMap map = Ramp();
    for (int step : {16, 8}) {
        const std::vector<MeshVertex> quads = TerrainQuads(map, step);
        const int along = 1024 / step;
        // 64 x 64 quads of four corners at step 16, and 128 x 128 at step 8. The assertion guards
        // the fixed indexes used below.
        ASSERT_EQ(quads.size(), static_cast<std::size_t>(along) * along * 4) << step;
        // the first quad: (s, 0), (s, s), (0, s), (0, 0)
        const int corners[4][2] = {{step, 0}, {step, step}, {0, step}, {0, 0}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(quads[k].X, corners[k][0]);
            EXPECT_EQ(quads[k].Z, corners[k][1]);
            EXPECT_EQ(quads[k].Y, HeightAt(map, corners[k][0], corners[k][1]));
            EXPECT_FLOAT_EQ(quads[k].Green, HeightGreen(quads[k].Y));
        }
        // z runs inside x; the last quad reaches one step past the edge and wraps
        EXPECT_EQ(quads[4].X, step);
        // The first corner of the second quad is (s, s) because z advanced by a step. Had x run
        // inside z, it would be (2s, 0).
        EXPECT_EQ(quads[4].Z, step);
        // Third from the end is the last quad's second corner, the (s, s) one, which lies at
        // (1024, 1024) and takes its height from (0, 0).
        const MeshVertex& far = quads[quads.size() - 3];
        EXPECT_EQ(far.X, 1024);
        EXPECT_EQ(far.Z, 1024);
        EXPECT_EQ(far.Y, HeightAt(map, 0, 0));
    }
}

TEST(TerrainMesh, ShipLineOnlyInsideTheMap)
{
    const TerrainHeightMap map = Ramp();
    ShipLine line;
    ASSERT_TRUE(TerrainShipLine(map, 16, 500.7, 300.2, line));
    EXPECT_EQ(line.X, 500);
    EXPECT_EQ(line.Z, 300);
    EXPECT_EQ(line.Top, 255);
    // down to the mesh at the sample the ship is in
    EXPECT_EQ(line.Bottom, HeightAt(map, 496, 288));
    ASSERT_TRUE(TerrainShipLine(map, 8, 500.7, 300.2, line));
    EXPECT_EQ(line.Bottom, HeightAt(map, 496, 296));
    // Row -0.5 would truncate to 0 and seem inside, so the bounds have to be checked before the
    // fraction is dropped. 1024.0 is the first value outside at the far edge.
    for (auto [column, row] : {std::pair{-1.0, 300.0}, {300.0, -0.5}, {1024.0, 5.0}, {5.0, 1024.0}, {-1.0, -1.0}})
        EXPECT_FALSE(TerrainShipLine(map, 16, column, row, line)) << column << " " << row;
}

TEST(TerrainMesh, ReadHeightMapWholeShortAndMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("terrain.raw"));
    TerrainHeightMap map;
    EXPECT_EQ(ReadHeightMap(map, path), HeightMapRead::Missing);
    EXPECT_EQ(HeightMapReadMessage(HeightMapRead::Missing), QStringLiteral("Can't find the height map!"));
    EXPECT_EQ(HeightMapReadMessage(HeightMapRead::Failed), QStringLiteral("Can't get data!"));
    EXPECT_TRUE(HeightMapReadMessage(HeightMapRead::Read).isEmpty());
    // Even a failed read leaves the map at full size and zeroed, so callers can index it without
    // looking at the result.
    ASSERT_EQ(map.size(), 1048576u);
    EXPECT_EQ(std::count(map.begin(), map.end(), 0), 1048576);

    // a folder in its place cannot be read either
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("terrain.raw")));
    EXPECT_NE(ReadHeightMap(map, path), HeightMapRead::Read);
    EXPECT_EQ(std::count(map.begin(), map.end(), 0), 1048576);
    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("terrain.raw")));

    const TerrainHeightMap ramp = Ramp();
    {
        // The block closes the file, which flushes its bytes before ReadHeightMap opens the same
        // path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(ramp.data()), 5000);
    }
    EXPECT_EQ(ReadHeightMap(map, path), HeightMapRead::Read);
    EXPECT_TRUE(std::equal(ramp.begin(), ramp.begin() + 5000, map.begin()));
    // A short file still counts as read: its 5000 bytes fill the start and the rest is 0.
    EXPECT_EQ(std::count(map.begin() + 5000, map.end(), 0), 1048576 - 5000);

    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(ramp.data()), static_cast<qint64>(ramp.size()));
        file.write("more than the map");
    }
    // Bytes beyond 1048576 are ignored, and the full map replaces the short one left by the
    // previous read.
    EXPECT_EQ(ReadHeightMap(map, path), HeightMapRead::Read);
    EXPECT_EQ(map, ramp);
}

} // namespace
