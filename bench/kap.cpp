// BSB/KAP charts: whole-chart decoding beside GDAL decoding the same charts in
// this process (CPU time of both), tiles at the decimations the chart view asks for, the polynomial
// conversion, the fitted conversion of a conic chart, and writing a 10,000 x 10,000 chart.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "charts/Imagereader.h"
#include "charts/Kapgen.h"
#include "charts/Noaamap.h"
#include "BenchMain.h"

#include <gdal.h>

namespace {

QString ChartPath(const char* name)
{
    for (const char* ext : {".KAP", ".kap"}) {
        const QString p = bench::DataRoot() + QStringLiteral("/kap/") + QLatin1String(name) + QLatin1String(ext);
        if (QFileInfo(p).isFile())
            return p;
    }
    return {};
}

// Every pixel's colour index, as a first open of the chart reads them.
void DecodeWhole(benchmark::State& state, const char* name)
{
    NoaaMap chart;
    const QString path = ChartPath(name);
    if (path.isEmpty() || !chart.Load(path.toLocal8Bit().constData())) {
        state.SkipWithError("chart not found");
        return;
    }
    const int w = static_cast<int>(chart.ImageWidth), h = static_cast<int>(chart.ImageHeight);
    std::vector<std::uint8_t> raster(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (auto _ : state) {
        chart.ImageReader.DiscardRowIndex(); // every run reads the chart as a first open does
        if (chart.ImageReader.DecodeIndices(chart.GetFilePath(), 0, 0, w, h, 1, chart.Depth,
                                            chart.RowStep, w, h, raster.data(), w)
            != NoaaImageReader::DecodeOk)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(raster.data());
    }
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(w) * h / 1e6,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

// The same indices through GDAL's BSB driver, opened anew each run so that
// it reads the chart as a first open does, each row decoded straight into
// the picture as ours is: through GDALRasterIO every row would first go
// into a block of GDAL's cache, be copied out and be freed at the close, a
// second copy and the page faults of a fresh cache on every run that our
// decode never makes. The picture is made before the clock runs, as ours is.
void GdalDecodeWhole(benchmark::State& state, const char* name)
{
    const QString path = ChartPath(name);
    GDALAllRegister();
    const char* const drivers[] = {"BSB", nullptr};
    const auto open = [&] {
        return path.isEmpty() ? nullptr
                              : GDALOpenEx(path.toLocal8Bit().constData(), GDAL_OF_RASTER | GDAL_OF_READONLY,
                                           drivers, nullptr, nullptr);
    };
    GDALDatasetH dataset = open();
    if (!dataset) {
        state.SkipWithError("chart not found or not opened by GDAL");
        return;
    }
    const int w = GDALGetRasterXSize(dataset), h = GDALGetRasterYSize(dataset);
    int blockWidth = 0, blockHeight = 0;
    GDALGetBlockSize(GDALGetRasterBand(dataset, 1), &blockWidth, &blockHeight);
    GDALClose(dataset);
    if (blockWidth != w || blockHeight != 1) {
        state.SkipWithError("GDAL does not read this chart a row at a time");
        return;
    }
    std::vector<std::uint8_t> raster(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (auto _ : state) {
        dataset = open();
        GDALRasterBandH band = dataset ? GDALGetRasterBand(dataset, 1) : nullptr;
        for (int y = 0; band && y < h; ++y)
            if (GDALReadBlock(band, 0, y, raster.data() + static_cast<size_t>(y) * static_cast<size_t>(w)) != CE_None)
                band = nullptr;
        if (!band)
            state.SkipWithError("GDAL decode failed");
        benchmark::DoNotOptimize(raster.data());
        if (dataset)
            GDALClose(dataset);
    }
    state.counters["Mpx/s"] = benchmark::Counter(static_cast<double>(w) * h / 1e6,
                                                 benchmark::Counter::kIsIterationInvariantRate);
}

void Window(benchmark::State& state, int size, int decimation)
{
    NoaaMap chart;
    const QString path = ChartPath("14771_1");
    if (path.isEmpty() || !chart.Load(path.toLocal8Bit().constData())) {
        state.SkipWithError("chart not found");
        return;
    }
    const int w = static_cast<int>(chart.ImageWidth), h = static_cast<int>(chart.ImageHeight);
    const int x0 = (w - size) / 2, y0 = (h - size) / 2;
    const int out = size / decimation;
    std::vector<std::uint8_t> pixels(static_cast<size_t>(out) * static_cast<size_t>(out));
    for (auto _ : state) {
        // A window never shown before: the row index is known, the window's
        // rows are not (a reader notes where their runs stand as it decodes
        // them), so the index is read again with one pixel of the first row.
        state.PauseTiming();
        chart.ImageReader.DiscardRowIndex();
        std::uint8_t first = 0;
        chart.ImageReader.DecodeIndices(chart.GetFilePath(), 0, 0, 1, 1, 1, chart.Depth, chart.RowStep, w, h, &first,
                                        1);
        state.ResumeTiming();
        if (chart.ImageReader.DecodeIndices(chart.GetFilePath(), x0, y0, size, size, decimation,
                                            chart.Depth, chart.RowStep, w, h, pixels.data(), out)
            != NoaaImageReader::DecodeOk)
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(pixels.data());
    }
}

// The chart as fitted in the Mercator plane, as a Mercator chart is.
struct MercatorFitted : NoaaMap {
    bool Load(const char* path) override
    {
        HeaderState st;
        ResetHeaderState(st);
        if (!NoaaMap::Load(path) || !ScanHeaderFile(path, st, false))
            return false;
        Plane = ChartPlane();
        return FitReferenceTransforms(st.refs, PixelToPositionFit, PositionToPixelFit);
    }
};

// A million positions of a grid from (south, west), steps apart, through the
// chart's GeoToPixel.
void MillionPositions(benchmark::State& state, NoaaMap& chart, double south, double west,
                      double latitudeStep, double longitudeStep)
{
    for (auto _ : state) {
        double sx = 0;
        for (int i = 0; i < 1000000; ++i) {
            double x, y;
            chart.GeoToPixel(south + (i % 1000) * latitudeStep, west + (i / 1000) * longitudeStep, x, y);
            sx += x + y;
        }
        benchmark::DoNotOptimize(sx);
    }
}

// The fit of a chart without polynomials: the conic chart through its cone,
// and the same chart fitted in the Mercator plane for comparison.
template <class Chart>
void GeoToPixelFitted(benchmark::State& state)
{
    Chart chart;
    const QString path = ChartPath("australia4c");
    if (path.isEmpty() || !chart.Load(path.toLocal8Bit().constData()) || chart.PolynomialFlag) {
        state.SkipWithError("conic chart without polynomials not found");
        return;
    }
    MillionPositions(state, chart, -40, 110, 0.032, 0.05);
}

void GeoToPixelPolynomials(benchmark::State& state)
{
    NoaaMap chart;
    const QString path = ChartPath("14771_1");
    if (path.isEmpty() || !chart.Load(path.toLocal8Bit().constData()) || !chart.PolynomialFlag) {
        state.SkipWithError("chart with polynomials not found");
        return;
    }
    MillionPositions(state, chart, 44.38, -75.91, 1.4e-4, 2e-4);
}

void WriteLargeChart(benchmark::State& state)
{
    QTemporaryDir dir;
    const int size = 10000;
    // A chart-like picture: bands of 12 colours with runs of varied length.
    QImage img(size, size, QImage::Format_RGB888);
    for (int y = 0; y < size; ++y) {
        uchar* row = img.scanLine(y);
        for (int x = 0; x < size; ++x) {
            const int c = ((x / (7 + y % 50)) + y / 40) % 12;
            row[3 * x] = static_cast<uchar>(c * 20);
            row[3 * x + 1] = static_cast<uchar>(255 - c * 20);
            row[3 * x + 2] = static_cast<uchar>(c * 7);
        }
    }
    const QString bmp = dir.filePath(QStringLiteral("big.bmp"));
    if (!img.save(bmp, "BMP")) {
        state.SkipWithError("cannot write the bitmap");
        return;
    }
    img = QImage();
    KapGen gen;
    gen.BitmapPath = bmp.toUtf8().constData();
    gen.Title = "BENCH";
    gen.ChartNumber = "B1";
    gen.Scale = "50000";
    gen.Datum = "WGS84";
    gen.Projection = "MERCATOR";
    gen.Edition = "1";
    gen.Revision = "1";
    gen.EditionDate = "01/12/2026";
    gen.RefPoints[0] = {-22.9, -43.2, 0, 0};
    gen.RefPoints[1] = {-22.9, -43.1, 9999, 0};
    gen.RefPoints[2] = {-23.0, -43.1, 9999, 9999};
    gen.RefPointCount = 3;
    gen.PlyPoints[0] = {-22.9, -43.2};
    gen.PlyPointCount = 1;
    const QByteArray out = dir.filePath(QStringLiteral("big.kap")).toUtf8();
    for (auto _ : state) {
        if (gen.WriteKap(out.constData()) != KapGen::Ok)
            state.SkipWithError("write failed");
    }
}

} // namespace

BENCHMARK_CAPTURE(DecodeWhole, 14771_1, "14771_1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GdalDecodeWhole, 14771_1, "14771_1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DecodeWhole, NZ61401, "NZ61401")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(GdalDecodeWhole, NZ61401, "NZ61401")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Window, tile_400_d1, 400, 1)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Window, area_800_d3, 800, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Window, area_3200_d8, 3200, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK(GeoToPixelPolynomials)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(GeoToPixelFitted, NoaaMap)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(GeoToPixelFitted, MercatorFitted)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteLargeChart)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        for (const char* name : {"14771_1", "NZ61401"})
            reporter.PrintCpuRatio(("whole-chart decode " + std::string(name)).c_str(),
                                   "DecodeWhole/" + std::string(name), "GdalDecodeWhole/" + std::string(name),
                                   "GDAL");
    });
}
