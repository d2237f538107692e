// CSV waypoints: 100,000 lines written from the waypoint list and read back
// into it, beside gpsbabel reading (and writing) the same file with an xcsv
// style, its start (a file without waypoints) taken from its reading and its
// reading from its writing, both sides timed by their CPU time in user mode;
// and the export package of the cell's named points, routes, zones and
// a track beside plainly copying the object files it holds (the floor).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "BenchMain.h"
#include "Us1ak90mPoints.h"
#include "geo/Linkedlist.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "platform/AppDir.h"
#include "platform/Files.h"
#include "shell/CsvWaypoints.h"
#include "shell/ExportPackage.h"
#include "shell/Globals.h"
#include "view/Geocanvas.h"

namespace {

// The one count behind all the CSV figures: the lines written to the file, the number each import
// must report as appended, and the items per pass from which rates are worked out.
constexpr int kLines = 100000;

// Prepares once, outside all timing, the three files the CSV benchmarks share: the waypoints, an
// empty file and the gpsbabel style. They live in a temporary directory that goes when the object
// is destroyed.
struct Files {
    Files()
    {
        points = US1AK90MNamedPointsUnder(bench::DataRoot());
        // One point at least is needed, since the loop below takes i modulo the number of points.
        if (points.empty())
            points.push_back({QStringLiteral("Ponto"), -23.5, -46.25});
        std::vector<CsvWaypoint> waypoints;
        for (int i = 0; i < kLines; ++i) {
            const NamedPoint& p = points[static_cast<std::size_t>(i) % points.size()];
            CsvWaypoint w;
            w.Name = p.Name + QStringLiteral(" %1").arg(i);
            w.Latitude = p.Latitude;
            w.Longitude = p.Longitude;
            w.ArrivalRadius = 0.05;
            w.MaxXte = 0.1;
            waypoints.push_back(w);
        }
        csv = dir.filePath("ours.csv");
        empty = dir.filePath("empty.csv");
        // Opening for writing is enough to create the file with no content; the temporary QFile
        // closes it at once.
        QFile(empty).open(QIODevice::WriteOnly);
        style = dir.filePath("velmora.style");
        QFile c(csv);
        if (c.open(QIODevice::WriteOnly))
            c.write(CsvWaypointFile(waypoints, QStringLiteral(".")));
        QFile s(style);
        // Tells gpsbabel the column order: a constant W, name, latitude, longitude. With no OFIELD
        // lines the same order serves for its writing, so a change of the CSV layout has to be
        // matched here.
        if (s.open(QIODevice::WriteOnly))
            s.write("DESCRIPTION Velmora waypoints\nEXTENSION csv\nFIELD_DELIMITER COMMA\n"
                    "RECORD_DELIMITER CRNEWLINE\nFIELD_ENCLOSER DOUBLEQUOTE\nENCODING WINDOWS-1252\n"
                    "IFIELD CONSTANT,\"W\",\"%s\"\nIFIELD SHORTNAME,\"\",\"%s\"\n"
                    "IFIELD LAT_DECIMAL,\"\",\"%f\"\nIFIELD LON_DECIMAL,\"\",\"%f\"\n");
    }
    QTemporaryDir dir;
    std::vector<NamedPoint> points;
    QString csv;
    QString empty;
    QString style;
};

// Built on the first call and kept until the program ends, so all benchmarks read the same files.
Files& Data()
{
    static Files files;
    return files;
}

// gpsbabel reading our file with its style, and writing it again where out
// is given: a process per pass, timed as ours is by TimeUserCpu.
void Babel(benchmark::State& state, const QString& in, const QString& out = QString())
{
    const Files& f = Data();
    std::vector<std::string> arguments{"-i", "xcsv,style=" + f.style.toStdString(), "-f", in.toStdString()};
    // Without an output file gpsbabel only reads, which is what the import and start benchmarks
    // need.
    if (!out.isEmpty())
        arguments.insert(arguments.end(), {"-o", "xcsv,style=" + f.style.toStdString(), "-F", out.toStdString()});
    bench::RunToolUserTime(state, "gpsbabel", "gpsbabel", arguments, QStringLiteral("/dev/null"), kLines);
}

void BM_CsvExport(benchmark::State& state)
{
    Files& f = Data();
    // WaypointList is global, so it is emptied first; the export then covers exactly the kLines
    // waypoints imported next.
    WaypointList.DeleteAll();
    QFile in(f.csv);
    if (!in.open(QIODevice::ReadOnly) || ImportCsvWaypoints(in, WaypointList).Appended != kLines) {
        state.SkipWithError("the waypoints to export not imported");
        return;
    }
    const QString out = f.dir.filePath("export.csv");
    bool written = true;
    bench::TimeUserCpu(state, [&] {
        // Times the whole path from list to file: collecting the waypoints, formatting them and
        // writing. Once a write fails, && skips the work in later passes and the failure is
        // reported after the loop.
        written = written && WriteFileDurably(out, CsvWaypointFile(CsvWaypointsOf(WaypointList), QStringLiteral(".")));
    });
    if (!written)
        state.SkipWithError("not written");
    WaypointList.DeleteAll();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kLines);
}
BENCHMARK(BM_CsvExport)->Unit(benchmark::kMillisecond)->UseManualTime();

// gpsbabel cannot write waypoints it has not read: its writing is this less
// its reading alone (BM_GpsbabelImport), both timed in the same run.
void BM_GpsbabelExport(benchmark::State& state)
{
    Babel(state, Data().csv, Data().dir.filePath("babel.csv"));
}
BENCHMARK(BM_GpsbabelExport)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CsvImport(benchmark::State& state)
{
    Files& f = Data();
    bool imported = true;
    bench::TimeUserCpu(
        state,
        [&] {
            QFile file(f.csv);
            // Appended must equal kLines in every pass; after one failure the file is not even
            // opened again, and the error is set at the end.
            imported = imported && file.open(QIODevice::ReadOnly)
                       && ImportCsvWaypoints(file, WaypointList).Appended == kLines;
        },
        [] { WaypointList.DeleteAll(); });
    WaypointList.DeleteAll();
    if (!imported)
        state.SkipWithError("not every waypoint imported");
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kLines);
}
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_GpsbabelImport(benchmark::State& state)
{
    Babel(state, Data().csv);
}
BENCHMARK(BM_GpsbabelImport)->Unit(benchmark::kMillisecond)->UseManualTime();

// gpsbabel's start: the same reading of a file without waypoints.
void BM_GpsbabelStart(benchmark::State& state)
{
    Babel(state, Data().empty);
}
BENCHMARK(BM_GpsbabelStart)->Unit(benchmark::kMillisecond)->UseManualTime();

// The cell's named points as saved waypoints of the data folder, with a route.
struct PackageScene {
    // Lays out a program folder and a data folder side by side in a temporary directory, points
    // the application directory at the first, and fills both the global lists and the object files
    // from the same points.
    PackageScene()
    {
        SetAppDir(dir.filePath("program"));
        QDir().mkpath(dir.filePath("program"));
        QDir().mkpath(dir.filePath("data/Waypoints"));
        // The CSV benchmarks use the same global list, so anything left in it would end up among
        // the scene's waypoints.
        WaypointList.DeleteAll();
        RouteList.DeleteAll();
        int n = 0;
        for (const NamedPoint& p : Data().points) {
            auto* w = new WayPoint(p.Latitude, p.Longitude, 2, p.Name);
            // Files are numbered p0.wpt, p1.wpt and so on, so points that share a name do not
            // overwrite each other.
            w->SaveToFile(dir.filePath(QStringLiteral("data/Waypoints/p%1.wpt").arg(n++)));
            WaypointList.Append(w);
        }
        auto* route = new Route();
        route->SetName(QStringLiteral("Rota1"));
        // The route takes the first ten waypoints, or fewer if the list is shorter: with the
        // fallback point alone it has one.
        for (int i = 0; i < WaypointList.Count() && i < 10; ++i)
            route->AddWaypoint(WaypointList.GetAt(i));
        route->SaveToFile(dir.filePath("data/Waypoints/Rota1.rte"));
        RouteList.Append(route);
        view = std::make_unique<GeoCanvas>(services);
    }
    ~PackageScene()
    {
        RouteList.DeleteAll();
        WaypointList.DeleteAll();
        // Takes back the application directory while the temporary folder still exists; dir is
        // removed only after this body.
        SetAppDir(QString());
    }
    QTemporaryDir dir;
    // Declared before view, which is built on it, so that it outlives view.
    ViewServices services;
    std::unique_ptr<GeoCanvas> view;
};

void BM_PackageExport(benchmark::State& state)
{
    PackageScene scene;
    int n = 0;
    for (auto _ : state) {
        // Each pass writes to a new folder, pkg0, pkg1 and so on, so none meets the output of the
        // one before.
        if (ExportPackage(*scene.view, scene.dir.filePath(QStringLiteral("pkg%1").arg(n++)))
            != PackageExportResult::Written) {
            state.SkipWithError("package not written");
            // SkipWithError does not leave the loop by itself.
            break;
        }
    }
}
BENCHMARK(BM_PackageExport)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor for BM_PackageExport: the same object files copied one by one, with nothing else done
// to them.
void BM_CopyObjectFiles(benchmark::State& state)
{
    PackageScene scene;
    // Listed once before the loop, so the search is not timed. The copies go to folders outside
    // data/Waypoints and never join the list.
    const QList<FoundFile> files = FindFiles(scene.dir.filePath("data/Waypoints/*.*"));
    int n = 0;
    for (auto _ : state) {
        const QString target = scene.dir.filePath(QStringLiteral("copy%1").arg(n++));
        QDir().mkpath(target);
        for (const FoundFile& file : files)
            if (!CopyFile(file.path, target + QLatin1Char('/') + file.name)) {
                state.SkipWithError("not copied");
                // Leaves both loops at once; a break would end only the inner one.
                return;
            }
    }
}
BENCHMARK(BM_CopyObjectFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return bench::RunBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        // Google Benchmark adds /manual_time to names registered with UseManualTime and /real_time
        // to those with UseRealTime, so the strings must carry these endings. The third name is
        // the time taken off gpsbabel's figure: if its export took 300 ms and its import 200 ms,
        // 100 ms would count as writing.
        reporter.PrintRatioWithoutStart("CSV export of 100,000 waypoints", "BM_CsvExport/manual_time",
                                        "BM_GpsbabelExport/manual_time", "BM_GpsbabelImport/manual_time",
                                        "gpsbabel", "its reading");
        reporter.PrintRatioWithoutStart("CSV import of 100,000 waypoints", "BM_CsvImport/manual_time",
                                        "BM_GpsbabelImport/manual_time", "BM_GpsbabelStart/manual_time",
                                        "gpsbabel");
        reporter.PrintFloorRatio("Export package of the cell's named points", "BM_PackageExport/real_time",
                                 "BM_CopyObjectFiles/real_time", "copying the object files", "as near 1 as may be");
    });
}
