// The chart catalogue: a scan of 2,000 chart headers, and the best chart at a
// position among 2,000 entries of which 50 are skewed (tested on their opened
// chart), with the opened charts forgotten before every call (each call loads
// the 50) and kept from call to call.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "charts/Atlas.h"
#include "platform/Log.h"

namespace {

// Writes a grid of chart headers into a temporary folder once, then times Atlas on them. The first
// benchmark to ask for the shared fixture creates the files before its timed loop starts; later
// ones reuse them. The scan is timed on a new Atlas per pass, while the two lookup benchmarks
// build theirs beforehand and time the queries.
constexpr int Charts = 2000;
constexpr int Skewed = 50;

// A BSB/KAP header without raster: 40 x 50 charts of 0.5 degree, every 40th
// skewed.
void WriteHeaders(const QString& folder)
{
    for (int i = 0; i < Charts; ++i) {
        // Column i % 40, row i / 40: chart 41 has its north-west corner at -5.5, -49.5.
        const double west = -50 + (i % 40) * 0.5, north = -5 - (i / 40) * 0.5;
        const double east = west + 0.5, south = north - 0.5;
        // 2000 / 50 = 40 equals the column count, so the skewed charts are exactly the westernmost
        // column, one in each row.
        const bool skewed = i % (Charts / Skewed) == 0;
        QString t = QStringLiteral("VER/3.0\r\nBSB/NA=CHART %1,NU=%1,RA=2000,2000,DU=254\r\n"
                                   "KNP/SC=%2,GD=WGS84,PR=MERCATOR,PP=0,PI=0,SP=,SK=%3\r\n"
                                   "    TA=90,UN=METERS,SD=\r\nCED/SE=1,RE=1,ED=01/01/2004\r\n"
                                   "OST/1\r\nIFM/4\r\nRGB/1,0,0,0\r\n")
                        .arg(i)
                        .arg(20000 + (i % 7) * 10000)
                        .arg(skewed ? 10.0 : 0.0);
        // Pixel x, y, then latitude, longitude, clockwise from the north-west; 1999 is the last
        // pixel of the RA size 2000.
        const double pts[4][4] = {{0, 0, north, west}, {1999, 0, north, east},
                                  {1999, 1999, south, east}, {0, 1999, south, west}};
        for (int k = 0; k < 4; ++k)
            t += QStringLiteral("REF/%1,%2,%3,%4,%5\r\n")
                     .arg(k + 1)
                     .arg(pts[k][0])
                     .arg(pts[k][1])
                     .arg(pts[k][2], 0, 'f', 6)
                     .arg(pts[k][3], 0, 'f', 6);
        for (int k = 0; k < 4; ++k)
            t += QStringLiteral("PLY/%1,%2,%3\r\n").arg(k + 1).arg(pts[k][2], 0, 'f', 6).arg(pts[k][3], 0, 'f', 6);
        QFile f(QDir(folder).filePath(QStringLiteral("C%1.kap").arg(i, 4, 10, QLatin1Char('0'))));
        if (f.open(QIODevice::WriteOnly))
            f.write(t.toLatin1() + "\x1A");
    }
}

struct Fixture {
    QTemporaryDir dir;
    Fixture()
    {
        WriteHeaders(dir.path());
        SetLogFilePath(dir.filePath(QStringLiteral("log.txt")));
    }
};

Fixture& Shared()
{
    // Built on first use and kept until the program exits, when QTemporaryDir removes the folder.
    static Fixture fixture;
    return fixture;
}

void BM_AtlasBuild(benchmark::State& state)
{
    Fixture& f = Shared();
    for (auto _ : state) {
        Atlas atlas;
        atlas.AddDirectory(f.dir.path());
        benchmark::DoNotOptimize(atlas.Build(false));
    }
    state.SetItemsProcessed(state.iterations() * Charts);
}
BENCHMARK(BM_AtlasBuild)->Unit(benchmark::kMillisecond);

void BestChart(benchmark::State& state, bool keep)
{
    Fixture& f = Shared();
    Atlas atlas;
    atlas.AddDirectory(f.dir.path());
    atlas.Build(false);
    int i = 0;
    for (auto _ : state) {
        // Runs inside the timed loop, so the forgetting counts in the figure too.
        if (!keep)
            atlas.ForgetOpenedCharts();
        // A point 0.2 degree inside a chart's north and west edges. Row and column advance
        // together, so the positions repeat after 200 calls, and every 40th falls in the skewed
        // column.
        const double lat = -5.2 - (i % 50) * 0.5, lon = -49.8 + (i % 40) * 0.5;
        benchmark::DoNotOptimize(atlas.BestChartAt(lat, lon));
        ++i;
    }
}

void BM_BestChartLoadingEveryCall(benchmark::State& state)
{
    BestChart(state, false);
}
BENCHMARK(BM_BestChartLoadingEveryCall)->Unit(benchmark::kMicrosecond);

void BM_BestChartWithOpenedChartsKept(benchmark::State& state)
{
    BestChart(state, true);
}
BENCHMARK(BM_BestChartWithOpenedChartsKept)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
