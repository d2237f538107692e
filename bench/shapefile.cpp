// Shapefile reading: a file of 100 polygons of 1,000 points each (100,000
// points, written by ogr2ogr), every point and every shape's name read by our
// reader beside OGR reading the same features in this process; and the
// import that makes the file's zones, timed on its own.
#include "BenchMain.h"

#include "objects/Zone.h"
#include "platform/Numbers.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"
#include "view/ShapefileReader.h"

#include <gdal.h>
#include <ogrsf_frmts.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <numbers>

namespace {

// Measures reading a generated shapefile in three ways: as an import into zones, as a plain read
// by the program's reader, and as a read by OGR. ogr2ogr makes the file on the first request for
// its path, and the benchmarks share it and skip when the path is empty. The two plain reads do
// like work in each pass: open the file, add up the coordinates of the points and fetch the names,
// so their points per second can be compared. main prints that one ratio; the import is timed
// alone.
constexpr int Polygons = 100;
constexpr int PointsPerPolygon = 1000;
constexpr std::int64_t Points = std::int64_t(Polygons) * PointsPerPolygon;

// The test file, made once: empty when ogr2ogr is missing or fails.
const QString& ShapefilePath()
{
    // Declared before path, because path's initializer writes into it. Being static, the folder
    // lasts until the program ends, and its destructor removes the files.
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
            // The areas lie on a grid ten wide with steps of half a degree: p = 37 is centred at
            // latitude -28.5, longitude -46.5. With a radius of 0.2 they do not touch.
            const double lat0 = -30.0 + (p / 10) * 0.5;
            const double lon0 = -50.0 + (p % 10) * 0.5;
            // a closed, clockwise ring: the last point repeats the first
            for (int i = 0; i < PointsPerPolygon; ++i) {
                // The remainder with 999 sends i = 999 back to angle 0, so the last point is
                // written with exactly the digits of the first. The minus sign gives the clockwise
                // turn.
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
        // Closing writes out what is still buffered, before ogr2ogr reads the file.
        source.close();
        const QString out = dir.filePath(QStringLiteral("areas.shp"));
        QProcess process;
        process.start(ogr2ogr, {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), out, source.fileName()});
        // The wait lasts two minutes at most; a program that did not start, did not end in time or
        // returned an error gives the empty path.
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
        // The import fills the global ZoneList. Emptying it between passes, off the clock, keeps
        // zones from piling up and slowing later imports.
        state.PauseTiming();
        ZoneList.DeleteAll();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Points);
}

// Every point and the name of every shape, the import's reading without the
// zones it makes.
void BM_ReadShapefile(benchmark::State& state)
{
    const QString& path = ShapefilePath();
    if (path.isEmpty()) {
        state.SkipWithError("no test file (ogr2ogr, Debian package gdal-bin)");
        return;
    }
    double sum = 0.0;
    for (auto _ : state) {
        // Both files are opened anew in each pass, as OGR's dataset is, so the cost of opening
        // counts on both sides.
        ShapefileReader reader;
        DbfRecords dbf;
        if (!reader.Open(path) || !dbf.Open(ShapefileCompanion(path, QStringLiteral("DBF")))) {
            state.SkipWithError("not opened");
            return;
        }
        ShapeRecord record;
        QString name;
        double x = 0.0;
        double y = 0.0;
        while (reader.NextRecord(record)) {
            dbf.Name(record.Number, name);
            while (reader.ReadPoint(x, y))
                sum += x + y;
        }
        // The record loop also ends when reading fails, so the fault must be checked before the
        // pass counts as a full read.
        if (reader.LastFault() != ShapefileReader::Fault::None) {
            state.SkipWithError("read failed");
            return;
        }
    }
    // Using the sum keeps the compiler from dropping the additions.
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Points);
}

// The same with OGR: each feature's rings point by point and its name.
void BM_OgrReadsShapefile(benchmark::State& state)
{
    const QString& path = ShapefilePath();
    if (path.isEmpty()) {
        state.SkipWithError("no test file (ogr2ogr, Debian package gdal-bin)");
        return;
    }
    GDALAllRegister();
    // The list limits GDALOpenEx to this one driver.
    const char* const drivers[] = {"ESRI Shapefile", nullptr};
    double sum = 0.0;
    for (auto _ : state) {
        auto* dataset = static_cast<GDALDataset*>(
            GDALOpenEx(path.toUtf8().constData(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr));
        if (!dataset || dataset->GetLayerCount() < 1) {
            GDALClose(dataset);
            state.SkipWithError("OGR did not open the file");
            return;
        }
        OGRLayer* layer = dataset->GetLayer(0);
        const int nameField = layer->GetLayerDefn()->GetFieldIndex("NAME");
        for (auto& feature : *layer) {
            benchmark::DoNotOptimize(feature->GetFieldAsString(nameField));
            const OGRGeometry* geometry = feature->GetGeometryRef();
            // wkbFlatten removes the Z and M marks from the type, so such polygons are read too.
            if (!geometry || wkbFlatten(geometry->getGeometryType()) != wkbPolygon)
                continue;
            for (const OGRLinearRing* ring : *geometry->toPolygon())
                for (const OGRPoint& point : *ring)
                    sum += point.getX() + point.getY();
        }
        GDALClose(dataset);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * Points);
}

} // namespace

BENCHMARK(BM_ImportShapefile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadShapefile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OgrReadsShapefile)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        // UseRealTime adds /real_time to the registered names, and these strings must follow it.
        reporter.PrintRatio("shapefile of 100,000 points and its names read, beside OGR in this process",
                            "BM_ReadShapefile/real_time", "BM_OgrReadsShapefile/real_time", "OGR", "points/s");
    });
}
