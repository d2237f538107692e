#pragma once
// What a test reads of an `ogrinfo -al` listing: each feature's polygon
// rings in file order (a ring is its lon, lat tuples).
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace ogrlisting {

using Ring = std::vector<std::pair<double, double>>; // lon, lat
using Polygon = std::vector<Ring>;
using Feature = std::vector<Polygon>;

// The polygon geometries of an ogrinfo listing, one feature a line.
inline std::vector<Feature> ReadWktFeatures(const QString& text)
{
    std::vector<Feature> features;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        const bool multi = line.startsWith(QLatin1String("MULTIPOLYGON"));
        if (!multi && !line.startsWith(QLatin1String("POLYGON")))
            continue;
        Feature feature;
        int depth = 0;
        Polygon polygon;
        QString coordinates;
        const int ringDepth = multi ? 3 : 2;
        for (QChar c : line) {
            if (c == u'(') {
                ++depth;
                coordinates.clear();
            } else if (c == u')') {
                if (depth == ringDepth) {
                    Ring ring;
                    for (const QString& tuple : coordinates.split(QLatin1Char(','))) {
                        const QStringList parts = tuple.simplified().split(QLatin1Char(' '));
                        ring.emplace_back(parts[0].toDouble(), parts[1].toDouble());
                    }
                    polygon.push_back(ring);
                } else if (depth == ringDepth - 1) {
                    feature.push_back(polygon);
                    polygon.clear();
                }
                --depth;
            } else if (depth == ringDepth) {
                coordinates.append(c);
            }
        }
        features.push_back(feature);
    }
    return features;
}

// The features of a listing one text each, from its "OGRFeature(" line to
// the next: a feature without a geometry is one too.
inline QStringList FeatureBlocks(const QString& text)
{
    QStringList blocks;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("OGRFeature(")))
            blocks << QString();
        if (!blocks.isEmpty())
            blocks.back() += line + QLatin1Char('\n');
    }
    return blocks;
}

} // namespace ogrlisting
