// Vector charts: the depth under the ship beside an OGR spatial-filter query
// of the same cell, the overview cell drawn at 1920 x 1080 beside GDAL's
// rasterizing of its depth areas and land, the catalogue and the guard zone;
// warm (cells in memory) and cold (read again).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QGuiApplication>
#include <chrono>
#include <cstdio>
#include <gdal.h>
#include <gdal_alg.h>
#include <map>
#include <ogr_api.h>
#include <string>

#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "vector/S57kernel.h"
#include "vector/VectorKernel.h"
#include "BenchMain.h"

namespace {

QString Cells() { return bench::DataRoot() + QStringLiteral("/s57"); }

QString CellPath(const char* name)
{
    QDirIterator it(Cells(), {QString::fromLatin1(name) + QStringLiteral(".000")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? it.next() : QString();
}

std::map<std::string, double>& Means()
{
    static std::map<std::string, double> means;
    return means;
}

bool Start()
{
    static const bool started = [] {
        if (!S57Kernel.LoadModule() || !S57Kernel.LoadProcs())
            return false;
        S57KernelActive = true;
        S57KernelStart();
        return S57Kernel.Dictionary && S57ReadCatalogue(Cells().toUtf8().constData());
    }();
    return started;
}

template <typename F> void Measure(benchmark::State& state, const std::string& key, F&& body)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        body();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    Means()[key] = s / static_cast<double>(state.iterations());
}

constexpr double Lat = 68.37991, Lon = -166.51639;

void DepthWarm(benchmark::State& state)
{
    if (!Start())
        return state.SkipWithError("no kernel or no cells");
    double depth = 0;
    Measure(state, "depth warm", [&] {
        benchmark::DoNotOptimize(S57DepthAt(Lat, Lon, Lat - 0.5, Lon - 1, Lat + 0.5, Lon + 1, 0, depth));
    });
}

void DepthCold(benchmark::State& state)
{
    if (!Start())
        return state.SkipWithError("no kernel or no cells");
    const std::string path = CellPath("US1AK90M").toStdString();
    double depth = 0;
    Measure(state, "depth cold", [&] {
        S57Kernel.Forget(path);
        benchmark::DoNotOptimize(S57DepthAt(Lat, Lon, Lat - 0.5, Lon - 1, Lat + 0.5, Lon + 1, 0, depth));
    });
}

// What an OGR user would write: open the cell, filter the depth areas, land
// and soundings by the point's neighbourhood and read what the filter gives.
void OgrQuery(benchmark::State& state, bool keepOpen)
{
    if (!Start())
        return state.SkipWithError("no kernel or no cells");
    const std::string path = CellPath("US1AK90M").toStdString();
    GDALDatasetH kept = keepOpen ? GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr)
                                 : nullptr;
    Measure(state, keepOpen ? "ogr warm" : "ogr cold", [&] {
        GDALDatasetH d = kept ? kept : GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
        if (!d)
            return;
        double least = 1e9;
        for (const char* name : {"LNDARE", "DEPARE", "SOUNDG"}) {
            OGRLayerH layer = GDALDatasetGetLayerByName(d, name);
            if (!layer)
                continue;
            OGR_L_SetSpatialFilterRect(layer, Lon - 0.01, Lat - 0.004, Lon + 0.01, Lat + 0.004);
            OGR_L_ResetReading(layer);
            while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
                const int i = OGR_F_GetFieldIndex(f, "DRVAL1");
                if (i >= 0 && OGR_F_IsFieldSetAndNotNull(f, i))
                    least = std::min(least, OGR_F_GetFieldAsDouble(f, i));
                OGR_F_Destroy(f);
            }
        }
        benchmark::DoNotOptimize(least);
        if (!kept)
            GDALClose(d);
    });
    if (kept)
        GDALClose(kept);
}

void DrawOverview(benchmark::State& state, bool cold)
{
    if (!Start())
        return state.SkipWithError("no kernel or no cells");
    const std::string path = CellPath("US1AK90M").toStdString();
    DeviceContext dc(1920, 1080);
    Measure(state, cold ? "draw cold" : "draw warm", [&] {
        S57EndView();
        if (cold)
            S57Kernel.Forget(path);
        benchmark::DoNotOptimize(S57DrawView(dc, 1920, 1080, 69.5, -156.5, 4.6 * 60, 0, 3));
    });
}

// GDAL's rasterizer burning the same two layers into a 1920 x 1080 byte band.
void GdalRasterize(benchmark::State& state)
{
    const std::string path = CellPath("US1AK90M").toStdString();
    GDALAllRegister();
    GDALDatasetH cell = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    GDALDriverH mem = GDALGetDriverByName("MEM");
    if (!cell || !mem)
        return state.SkipWithError("no cell or no MEM driver");
    OGRLayerH layers[] = {GDALDatasetGetLayerByName(cell, "DEPARE"),
                          GDALDatasetGetLayerByName(cell, "LNDARE")};
    Measure(state, "gdal rasterize", [&] {
        GDALDatasetH raster = GDALCreate(mem, "", 1920, 1080, 1, GDT_Byte, nullptr);
        double transform[6] = {-166, 9.2 * 1.77 / 1920, 0, 74.1, 0, -9.2 / 1080};
        GDALSetGeoTransform(raster, transform);
        int band = 1;
        double values[] = {1, 2};
        GDALRasterizeLayers(raster, 1, &band, 2, reinterpret_cast<OGRLayerH*>(layers), nullptr, nullptr,
                            values, nullptr, nullptr, nullptr);
        GDALClose(raster);
    });
    GDALClose(cell);
}

void Catalogue(benchmark::State& state, bool cold)
{
    if (!Start())
        return state.SkipWithError("no kernel or no cells");
    Measure(state, cold ? "catalogue cold" : "catalogue warm", [&] {
        S57FreeCatalogues();
        if (cold) {
            S57Kernel.Facts.clear();
            S57Kernel.SetCacheLimit(0);
            S57Kernel.SetCacheLimit(std::size_t(512) << 20);
            for (const char* name : {"US1AK90M", "AA400001", "AA400008", "AA500006"})
                S57Kernel.Forget(CellPath(name).toStdString());
        }
        benchmark::DoNotOptimize(S57ReadCatalogue(Cells().toUtf8().constData()));
    });
}

void GuardZone(benchmark::State& state)
{
    if (!Start())
        return state.SkipWithError("no kernel or no cells");
    Measure(state, "guard zone", [&] {
        benchmark::DoNotOptimize(S57CheckGuardZone(70.4, -148.5, 0, 20, 10, 10, 40));
    });
}

} // namespace

BENCHMARK(DepthWarm)->Unit(benchmark::kMicrosecond);
BENCHMARK(DepthCold)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(OgrQuery, warm, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OgrQuery, cold, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(DrawOverview, warm, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawOverview, cold, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GdalRasterize)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Catalogue, warm, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Catalogue, cold, true)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GuardZone)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    // the drawing measures its texts with the application's fonts
    return bench::RunOffscreenBenchmarks(argc, argv, [&](const bench::RateReporter&) {
        const auto& m = Means();
        const auto ratio = [&](const char* what, const char* ours, const char* peer) {
            const auto o = m.find(ours), p = m.find(peer);
            if (o == m.end() || p == m.end() || o->second <= 0)
                std::printf("%s: no ratio (a benchmark did not run)\n", what);
            else
                std::printf("%s: ours %.3f ms, %s %.3f ms, peer/ours = %.2f\n", what, o->second * 1e3, peer,
                            p->second * 1e3, p->second / o->second);
        };
        ratio("depth under the ship, cells in memory", "depth warm", "ogr warm");
        ratio("depth under the ship, cell read again", "depth cold", "ogr cold");
        ratio("US1AK90M at 1920 x 1080 (drawn vs rasterized)", "draw warm", "gdal rasterize");
        ratio("catalogue, facts kept vs read again", "catalogue warm", "catalogue cold");
    });
}
