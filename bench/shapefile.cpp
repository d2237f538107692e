// Shapefile import: a file of 100 polygons of 1,000 points each (100,000
// points, written by ogr2ogr) made into zones, beside ogrinfo reading and
// listing every feature of the same file.
#include "BenchMain.h"

#include "objects/Zone.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>

namespace {

constexpr int Polygons = 100;
constexpr int PointsPerPolygon = 1000;
constexpr std::int64_t Points = std::int64_t(Polygons) * PointsPerPolygon;

// The test file, made once: empty when ogr2ogr is missing or fails.
const QString& ShapefilePath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString ogr2ogr = QStandardPaths::findExecutable(QStringLiteral("ogr2ogr"));
        if (ogr2ogr.isEmpty() || !dir.isValid())
            return QString();
        QByteArray json = "{\"type\":\"FeatureCollection\",\"features\":[";
        for (int p = 0; p < Polygons; ++p) {
            json += p ? ",{" : "{";
            json += "\"type\":\"Feature\",\"properties\":{\"NAME\":\"area " + QByteArray::number(p) +
                    "\"},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[";
            const double lat0 = -30.0 + (p / 10) * 0.5;
            const double lon0 = -50.0 + (p % 10) * 0.5;
            // a closed, clockwise ring: the last point repeats the first
            for (int i = 0; i < PointsPerPolygon; ++i) {
                const double a = -2.0 * std::numbers::pi * (i % (PointsPerPolygon - 1)) / (PointsPerPolygon - 1);
                json += i ? ",[" : "[";
                json += QByteArray::fromStdString(FormatDecimal(lon0 + 0.2 * std::cos(a), 9)) + "," +
                        QByteArray::fromStdString(FormatDecimal(lat0 + 0.2 * std::sin(a), 9)) + "]";
            }
            json += "]]}}";
        }
        json += "]}";
        QFile source(dir.filePath(QStringLiteral("areas.geojson")));
        if (!source.open(QIODevice::WriteOnly) || source.write(json) != json.size())
            return QString();
        source.close();
        const QString out = dir.filePath(QStringLiteral("areas.shp"));
        QProcess process;
        process.start(ogr2ogr, {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), out, source.fileName()});
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return QString();
        return out;
    }();
    return path;
}

void BM_ImportShapefile(benchmark::State& state)
{
    const QString& path = ShapefilePath();
    if (path.isEmpty()) {
        state.SkipWithError("no test file (ogr2ogr, Debian package gdal-bin)");
        return;
    }
    GeoCanvas view{ViewServices{}};
    for (auto _ : state) {
        if (!view.ImportShapefileLatLon(path)) {
            state.SkipWithError("import failed");
            return;
        }
        state.PauseTiming();
        ZoneList.DeleteAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Points);
}

void BM_OgrinfoReadsShapefile(benchmark::State& state)
{
    const QString ogrinfo = QStandardPaths::findExecutable(QStringLiteral("ogrinfo"));
    const QString& path = ShapefilePath();
    if (ogrinfo.isEmpty() || path.isEmpty()) {
        state.SkipWithError("ogrinfo not installed (Debian package gdal-bin)");
        return;
    }
    const std::string command = "'" + ogrinfo.toStdString() + "' -ro -al '" + path.toStdString() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ogrinfo failed");
            return;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Points);
}

} // namespace

BENCHMARK(BM_ImportShapefile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OgrinfoReadsShapefile)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        reporter.PrintRatio("shapefile of 100,000 points: zones made, beside ogrinfo -al", "BM_ImportShapefile/real_time",
                            "BM_OgrinfoReadsShapefile/real_time", "ogrinfo", "points/s");
    });
}
