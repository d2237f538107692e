// Vector charts: the depth under the ship beside an OGR spatial-filter query
// of the same cell, the nearest sounding from the cell's latitude-sorted
// index beside the plain scan of its sounding features, the overview cell drawn at 1920 x 1080 beside GDAL's
// rasterizing of every layer of it, the catalogue and the guard zone;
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
#include <ogr_geometry.h>
#include <string>
#include <vector>

#include "geo/Sailings.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"
#include "vector/S57cell.h"
#include "vector/S57kernel.h"
#include "vector/VectorKernel.h"
#include "BenchMain.h"

namespace {

// Runs the chart kernel's queries, drawing and catalogue reading on the test cells, with GDAL, OGR
// and a plain scan doing comparable work as peers. Start brings the kernel up once, and the
// benchmarks that use it skip when that failed. Measure times each loop itself and leaves the mean
// seconds in a shared map under a text key. After the runs, main looks the keys up in pairs and
// prints the ratios, so a key must be spelt the same in both places.
QString Cells() { return bench::DataRoot() + QStringLiteral("/s57"); }

// Searches all folders below the cell root for the name with .000 added and takes the first hit.
// The result is empty when there is none.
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

// The lambda runs on the first call only and its result is kept, so a failure is not tried again.
// False covers a missing dictionary and an unread catalogue as well as a failed load.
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

// The clock spans the whole loop and the total is divided by the iteration count. The library may
// call a benchmark several times with growing counts; each call overwrites the key, so the last
// one supplies the mean. For example, 0.5 s over 1000 iterations is stored as 0.0005.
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
        // Forgetting the cell inside the timed body makes each pass pay for reading it again.
        S57Kernel.Forget(path);
        benchmark::DoNotOptimize(S57DepthAt(Lat, Lon, Lat - 0.5, Lon - 1, Lat + 0.5, Lon + 1, 0, depth));
    });
}

// Points a little north of soundings spread over the whole cell, each with
// soundings within reach.
std::vector<S57Sounding> NearSoundings(const S57Cell& cell)
{
    std::vector<S57Sounding> points;
    const std::size_t n = cell.Soundings.size();
    // The n > 0 test leaves the list empty for a cell without soundings. The index i * n / 256
    // spreads the picks evenly: with 1000 soundings, i = 1 takes number 3 and i = 255 number 996.
    // Below 256 soundings some are taken more than once.
    for (std::size_t i = 0; n > 0 && i < 256; ++i) {
        S57Sounding p = cell.Soundings[i * n / 256];
        // p is a copy, so the cell's own soundings stay as they are. 0.001 degrees is 0.06
        // nautical miles, well inside ReachNm.
        p.Latitude += 0.001;
        points.push_back(p);
    }
    return points;
}

constexpr double ReachNm = 0.25;

// Runs nearest(cell, point) at every point once per iteration.
template <typename F> void NearestSoundings(benchmark::State& state, const std::string& key, F&& nearest)
{
    const auto cell = Start() ? S57Kernel.Cell(CellPath("US1AK90M").toStdString()) : nullptr;
    if (!cell)
        return state.SkipWithError("no kernel or no cell");
    // The points are chosen before the clock starts, and the choice depends on the cell alone, so
    // the index and the scan answer the same questions.
    const auto points = NearSoundings(*cell);
    Measure(state, key, [&] {
        for (const S57Sounding& p : points)
            benchmark::DoNotOptimize(nearest(*cell, p));
    });
}

void SoundingIndex(benchmark::State& state)
{
    NearestSoundings(state, "index", [](const S57Cell& cell, const S57Sounding& p) {
        double distance = -1, depth = 0;
        cell.NearestSounding(p.Latitude, p.Longitude, ReachNm, distance, depth);
        return depth;
    });
}

// The peer: every sounding feature whose box meets the point's neighbourhood,
// each of its points measured; what the depth under a point did before the
// cell kept its soundings sorted.
void SoundingScan(benchmark::State& state)
{
    NearestSoundings(state, "scan", [](const S57Cell& cell, const S57Sounding& p) {
        const double dLat = ReachNm / 60;
        // A degree of longitude shrinks with the cosine of the latitude, so the box must widen: at
        // 68.4 degrees, 0.0042 becomes about 0.0113. The lower bound of 1e-6 keeps the division
        // finite at the poles.
        const double dLon = dLat / std::max(std::cos(p.Latitude * M_PI / 180), 1e-6);
        double distance = -1, depth = 0;
        const auto consider = [&](const OGRPoint& s) {
            if (!s.Is3D())
                return;
            const double d = RhumbLength(p.Latitude, p.Longitude, s.getY(), s.getX());
            // A negative distance means nothing found yet, so the first point within reach is
            // taken. At equal distance the earlier one stays.
            if (d <= ReachNm && (distance < 0 || d < distance)) {
                distance = d;
                depth = s.getZ();
            }
        };
        for (const S57Feature& f : cell.Features) {
            // The box test is only a coarse sieve; a feature that passes can still have no point
            // within ReachNm, which consider decides.
            if (f.Class != "SOUNDG" || !f.Geometry || f.Box.MaxY < p.Latitude - dLat
                || f.Box.MinY > p.Latitude + dLat || f.Box.MaxX < p.Longitude - dLon
                || f.Box.MinX > p.Longitude + dLon)
                continue;
            if (const auto* many = dynamic_cast<const OGRMultiPoint*>(f.Geometry.get())) {
                for (const OGRPoint* s : *many)
                    consider(*s);
            } else if (const auto* one = dynamic_cast<const OGRPoint*>(f.Geometry.get())) {
                consider(*one);
            }
        }
        return depth;
    });
}

// What an OGR user would write: open the cell, filter the depth areas, land
// and soundings by the point's neighbourhood and read what the filter gives.
void OgrQuery(benchmark::State& state, bool keepOpen)
{
    if (!Start())
        return state.SkipWithError("no kernel or no cells");
    const std::string path = CellPath("US1AK90M").toStdString();
    // In the cold case kept stays null and each pass opens and closes its own dataset; in the warm
    // case the one opened here is used again.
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
            // The half sizes, 0.004 and 0.01 degrees, come to about 0.24 and 0.22 nautical miles
            // at this latitude, near the reach of the sounding search.
            OGR_L_SetSpatialFilterRect(layer, Lon - 0.01, Lat - 0.004, Lon + 0.01, Lat + 0.004);
            // The read position lives in the layer, which a kept dataset hands out again, so
            // reading must restart.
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
        // Called before each drawing in the warm case as well, so the two variants differ only in
        // the Forget call.
        S57EndView();
        if (cold)
            S57Kernel.Forget(path);
        benchmark::DoNotOptimize(S57DrawView(dc, 1920, 1080, 69.5, -156.5, 4.6 * 60, 0, 3));
    });
}

// GDAL's rasterizer burning every layer of the cell that holds geometry (the
// features the drawing draws) into a 1920 x 1080 byte band.
void GdalRasterize(benchmark::State& state)
{
    const std::string path = CellPath("US1AK90M").toStdString();
    GDALAllRegister();
    GDALDatasetH cell = GDALOpenEx(path.c_str(), GDAL_OF_VECTOR, nullptr, nullptr, nullptr);
    GDALDriverH mem = GDALGetDriverByName("MEM");
    if (!cell || !mem)
        return state.SkipWithError("no cell or no MEM driver");
    std::vector<OGRLayerH> layers;
    for (int i = 0; i < GDALDatasetGetLayerCount(cell); ++i) {
        OGRLayerH layer = GDALDatasetGetLayer(cell, i);
        // Layers without geometry or without features are left out, so the counter shows how many
        // are passed to the rasterizer.
        if (OGR_L_GetGeomType(layer) != wkbNone && OGR_L_GetFeatureCount(layer, TRUE) > 0)
            layers.push_back(layer);
    }
    state.counters["layers"] = static_cast<double>(layers.size());
    std::vector<double> values(layers.size(), 1.0);
    Measure(state, "gdal rasterize", [&] {
        // The raster is made anew in each pass and its creation is part of the time, while the
        // cell was opened before the clock started.
        GDALDatasetH raster = GDALCreate(mem, "", 1920, 1080, 1, GDT_Byte, nullptr);
        // Top left corner and pixel size in degrees, north up. The height of 9.2 runs from 74.1
        // down to 64.9, with its middle at 69.5, the latitude DrawOverview passes. The factor 1.77
        // is close to 1920 / 1080, so pixels are nearly square in degrees.
        double transform[6] = {-166, 9.2 * 1.77 / 1920, 0, 74.1, 0, -9.2 / 1080};
        GDALSetGeoTransform(raster, transform);
        int band = 1;
        GDALRasterizeLayers(raster, 1, &band, static_cast<int>(layers.size()), layers.data(), nullptr, nullptr,
                            values.data(), nullptr, nullptr, nullptr);
        GDALClose(raster);
    });
    GDALClose(cell);
}

void Catalogue(benchmark::State& state, bool cold)
{
    if (!Start())
        return state.SkipWithError("no kernel or no cells");
    Measure(state, cold ? "catalogue cold" : "catalogue warm", [&] {
        // Dropped in both cases. The warm pass keeps the kernel's Facts, while the cold one clears
        // them and forgets the cells too.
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
BENCHMARK(SoundingIndex)->Unit(benchmark::kMicrosecond);
BENCHMARK(SoundingScan)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OgrQuery, warm, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(OgrQuery, cold, false)->Unit(benchmark::kMillisecond)->Iterations(5);
// The flag means cold here, so warm passes false; for OgrQuery it means keepOpen and warm passes
// true.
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
            // A benchmark that was filtered out or skipped may have left no mean, and its pair is
            // then reported without a ratio. The test for a positive mean keeps the division
            // defined. A ratio above 1 means ours took less time: 2 ms against a peer's 6 ms
            // prints 3.00.
            const auto o = m.find(ours), p = m.find(peer);
            if (o == m.end() || p == m.end() || o->second <= 0)
                std::printf("%s: no ratio (a benchmark did not run)\n", what);
            else
                std::printf("%s: ours %.3f ms, %s %.3f ms, peer/ours = %.2f\n", what, o->second * 1e3, peer,
                            p->second * 1e3, p->second / o->second);
        };
        ratio("depth under the ship, cells in memory", "depth warm", "ogr warm");
        ratio("depth under the ship, cell read again", "depth cold", "ogr cold");
        ratio("nearest sounding at 256 points of US1AK90M", "index", "scan");
        ratio("US1AK90M at 1920 x 1080 (drawn vs rasterized)", "draw warm", "gdal rasterize");
        ratio("catalogue, facts kept vs read again", "catalogue warm", "catalogue cold");
    });
}
