#pragma once
// The 35 lights of the NOAA cell US1AK90M (updates applied) in the order of
// GDAL's dump beside the cell: a real set of waypoints for route optimisation.
// Shared by the tests and the benchmarks.
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <utility>
#include <vector>

// Latitude, longitude pairs from the data root's s57/reference folder; empty
// when the data is absent.
inline std::vector<std::pair<double, double>> AlaskaLightsUnder(const QString& dataRoot)
{
    std::vector<std::pair<double, double>> lights;
    QFile file(dataRoot + QStringLiteral("/s57/reference/US1AK90M_LIGHTS_ogrinfo.txt"));
    if (dataRoot.isEmpty() || !file.open(QIODevice::ReadOnly))
        return lights;
    static const QRegularExpression point(QStringLiteral("^\\s*POINT \\((\\S+) (\\S+)\\)"));
    while (!file.atEnd()) {
        const auto match = point.match(QString::fromUtf8(file.readLine()));
        if (match.hasMatch())
            lights.emplace_back(match.captured(2).toDouble(), match.captured(1).toDouble());
    }
    return lights;
}
