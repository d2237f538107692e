/*
 * Turns the table of samples into a square byte map, then into a file and a picture. PlaceTerrain
 * scales each depth with TerrainByte and spreads the samples a mesh step apart; DrawTerrainPicture
 * must be given the same step, as it reads back just the bytes on its multiples. Bytes between the
 * placed samples and around them stay 0.
 */
#include "vector/TerrainHeightMap.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QPainter>
#include <cmath>

#include "platform/AppDir.h"
#include "platform/Files.h"

std::uint8_t TerrainByte(double z, double zMax, double zMin)
{
    // Guards the division below; written as a negation so that a NaN extreme ends here too.
    if (!(zMax > zMin))
        return 255;
    // With extremes 0 and 20, a depth of 5 gives 15 x 255 / 20 = 191.25, cut to 191.
    const double v = std::trunc((zMax - z) * 255.0 / (zMax - zMin));
    if (!(v > 0))
        return 0;
    return v >= 255 ? 255 : static_cast<std::uint8_t>(v);
}

TerrainHeightMap PlaceTerrain(const TerrainSamples& samples, int meshStep)
{
    TerrainHeightMap map(static_cast<std::size_t>(TerrainSide) * TerrainSide, 0);
    const int s = meshStep > 0 ? meshStep : 16;
    const int centre = TerrainSide / 2;
    // Halving drops the odd sample: 63 columns at step 16 give h = 31, so r runs from 16 to 992
    // and places 62.
    const int h = samples.Columns / 2, v = samples.Rows / 2;
    if (samples.Table.size() != static_cast<std::size_t>(samples.Rows) * samples.Columns)
        return map;
    int j = 0;
    for (int r = centre - h * s; r < centre + h * s; r += s, ++j) {
        int i = 0;
        // Runs downwards because sample i counts from the north while the map's column grows
        // northwards.
        for (int c = centre + v * s; c > centre - v * s; c -= s, ++i) {
            if (r < 0 || r >= TerrainSide || c < 0 || c >= TerrainSide)
                continue;
            map[static_cast<std::size_t>(r) * TerrainSide + c] =
                TerrainByte(samples.At(j, i).Z, samples.ZMax, samples.ZMin);
        }
    }
    return map;
}

QImage DrawTerrainPicture(const TerrainHeightMap& map, int meshStep, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const int s = meshStep > 0 ? meshStep : 16;
    if (map.size() != static_cast<std::size_t>(TerrainSide) * TerrainSide || width <= 0 || height <= 0)
        return picture;
    // The side comes from the height alone: 192 pixels give 3 per square at step 16 and 1.5 at
    // step 8, where squares alternate between 1 and 2 pixels. A wider picture keeps black at its
    // right.
    const double side = static_cast<double>(height) / (TerrainSide / s);
    QPainter painter(&picture);
    for (int r = 0; r < TerrainSide; r += s) {
        const int k = r / s;
        const int left = static_cast<int>(std::floor(side * k));
        const int right = static_cast<int>(std::floor(side * (k + 1)));
        for (int c = 0; c < TerrainSide; c += s) {
            const int m = c / s;
            const int bottom = height - static_cast<int>(std::floor(side * m));
            const int top = height - static_cast<int>(std::floor(side * (m + 1)));
            if (right <= left || bottom <= top)
                continue;
            painter.fillRect(left, top, right - left, bottom - top,
                             QColor(0, 0, map[static_cast<std::size_t>(r) * TerrainSide + c]));
        }
    }
    return picture;
}

QString TerrainRawPath() { return ResolvePath(QDir(AppDir()).filePath(QStringLiteral("Terrain.raw"))); }

QString TerrainPicturePath() { return ResolvePath(QDir(AppDir()).filePath(QStringLiteral("Terrain.bmp"))); }

bool WriteTerrainRaw(const TerrainHeightMap& map, const QString& path)
{
    if (map.size() != static_cast<std::size_t>(TerrainSide) * TerrainSide)
        return false;
    return WriteFileDurably(path, QByteArray(reinterpret_cast<const char*>(map.data()),
                                             static_cast<qsizetype>(map.size())));
}

bool WriteTerrainPicture(const QImage& picture, const QString& path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoded in memory first, so a picture that can't be encoded never touches the file.
    return picture.save(&buffer, "BMP") && WriteFileDurably(path, bytes);
}
