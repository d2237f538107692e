// Tracks of 100,000 records: appending them (as the recorder does, without a
// sync, with a sync of every record as the black box does, and with a mirror
// copy) beside plain writes of the same lines; loading the file beside
// reading its lines; painting the whole track on a 1920 x 1080 picture.
#include "objects/Track.h"
#include "platform/DeviceContext.h"
#include "shell/Globals.h"

#include "BenchMain.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Times appending, loading and painting of a 100,000-record track, with raw file operations as
// floors for the first two. The record texts are built once and shared: the append runs write them
// into fresh temporary directories, while loading, line reading and painting use one file made
// from the same texts. The append and file-reading benchmarks count records by wall-clock time, so
// main can divide one rate by another.
constexpr int kRecords = 100000;

// A run along a coast: one record a second at 6 knots with a slowly turning course.
const std::vector<QString>& Bodies()
{
    // A function-local static, so the list is built on the first call and later callers get the
    // same texts.
    static const std::vector<QString> bodies = [] {
        std::vector<QString> list;
        list.reserve(kRecords);
        GeoPoint p(-23.0, -43.0);
        for (int i = 0; i < kRecords; ++i) {
            // Integer division holds the course for 600 records, then turns it 37 degrees: record
            // 6000 gives 10 * 37 = 370, wrapped to 10.
            const int course = (i / 600 * 37) % 360;
            // Six knots for one second is 6/3600 of a nautical mile. The point moves in place, so
            // each record starts from the one before.
            p.RhumbDestination(6.0 / 3600, course);
            // Record 3661 reads 010101. Hours wrap at 24, so record 86400 reads 000000 again under
            // the same date.
            const QString time = QStringLiteral("%1%2%3")
                                     .arg(i / 3600 % 24, 2, 10, QLatin1Char('0'))
                                     .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                                     .arg(i % 60, 2, 10, QLatin1Char('0'));
            list.push_back(Track::BuildRecordBody(QStringLiteral("01022024"), time, p.Lat.Degrees(), p.Lon.Degrees(),
                                                  6.0, course, QStringLiteral(" "), true, 12.5));
        }
        return list;
    }();
    return bodies;
}

void Append(benchmark::State& state, bool sync, bool mirror)
{
    // Fetched before the timed loop, which keeps the building of the texts out of the figure.
    const std::vector<QString>& bodies = Bodies();
    for (auto _ : state) {
        // Declared before the track, so it is destroyed after it and the directory is removed only
        // once the track is gone. A new directory each pass means every pass starts with no
        // existing file.
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("mirror"));
        Track t(dir.filePath(QStringLiteral("bench.trk")));
        // Twice the number appended, leaving room above the 100,000 records of a pass.
        t.SetMaxRecords(kRecords * 2);
        t.SetSyncEveryRecord(sync);
        if (mirror)
            t.SetMirrorDir(dir.filePath(QStringLiteral("mirror")));
        for (const QString& body : bodies)
            t.AppendRecord('G', body, true);
        // Waiting inside the loop charges outstanding mirror work to this pass, and it comes
        // before the file is closed.
        t.WaitForMirror();
        t.CloseFile();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_AppendNoSync(benchmark::State& state)
{
    Append(state, false, false);
}
// Wall-clock time includes waits on the disk, which CPU time would miss. The fixed iteration count
// also becomes part of the reported name that main looks up.
BENCHMARK(BM_AppendNoSync)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AppendSyncEach(benchmark::State& state)
{
    Append(state, true, false);
}
BENCHMARK(BM_AppendSyncEach)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_AppendMirror(benchmark::State& state)
{
    Append(state, false, true);
}
BENCHMARK(BM_AppendMirror)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor: the same lines, one write() each, to a file opened for appending.
void BM_PlainWriteLines(benchmark::State& state)
{
    // Conversion to bytes happens before timing, so the loop measures only directory, open, write
    // and close costs.
    std::vector<QByteArray> lines;
    for (const QString& body : Bodies())
        lines.push_back("G," + body.toLatin1() + "\r\n");
    for (auto _ : state) {
        QTemporaryDir dir;
        const int fd = ::open(QFile::encodeName(dir.filePath(QStringLiteral("plain.trk"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        for (const QByteArray& line : lines)
            benchmark::DoNotOptimize(::write(fd, line.constData(), static_cast<size_t>(line.size())));
        ::close(fd);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PlainWriteLines)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

// Owns the temporary directory along with the path into it; the file lasts as long as this object.
struct TrackFile {
    QTemporaryDir dir;
    QString path;
    TrackFile()
    {
        path = dir.filePath(QStringLiteral("load.trk"));
        QFile f(path);
        // The QFile is local to the constructor, so its buffered data is flushed and closed before
        // a caller can read the path.
        if (f.open(QIODevice::WriteOnly))
            for (const QString& body : Bodies())
                f.write("G," + body.toLatin1() + "\r\n");
    }
};

// Created on first use and kept until the process exits, so its users all read the same file.
TrackFile& File()
{
    static TrackFile file;
    return file;
}

void BM_LoadTrack(benchmark::State& state)
{
    for (auto _ : state) {
        Track t;
        t.LoadFromFile(File().path);
        benchmark::DoNotOptimize(t.RecordCount());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_LoadTrack)->UseRealTime()->Unit(benchmark::kMillisecond);

// The floor: the lines of the same file read with fgets.
void BM_ReadLines(benchmark::State& state)
{
    // Each record line is far shorter than 512 bytes, so one fgets call takes one line and n
    // counts lines.
    char line[512];
    for (auto _ : state) {
        FILE* f = std::fopen(QFile::encodeName(File().path).constData(), "re");
        int n = 0;
        while (f && std::fgets(line, sizeof line, f))
            ++n;
        if (f)
            std::fclose(f);
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ReadLines)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_PaintWholeTrack(benchmark::State& state)
{
    Track t;
    t.LoadFromFile(File().path);
    t.SetShownCount(0);
    // Limits start inverted so that the first valid point replaces all four.
    double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
    for (int i = 0; i < t.RecordCount(); ++i) {
        double lat = 0, lon = 0;
        if (t.GetPoint(i, lat, lon)) {
            minLat = std::min(minLat, lat), maxLat = std::max(maxLat, lat);
            minLon = std::min(minLon, lon), maxLon = std::max(maxLon, lon);
        }
    }
    std::vector<QPoint> points;
    // The projection is done once, ahead of timing, and covers just the shown range, so points[0]
    // is the first shown point.
    for (int i = t.GetFirstShownPoint(); i < t.GetShownPointEnd(); ++i) {
        double lat = 0, lon = 0;
        t.GetPoint(i, lat, lon);
        // Scales the track's extent into the picture with a margin: x runs from 10 to 1910 and y
        // from 10 to 1070. Latitude is subtracted from the maximum because screen y grows
        // downwards, so the northernmost point lands at y 10.
        points.emplace_back(static_cast<int>((lon - minLon) / (maxLon - minLon) * 1900 + 10),
                            static_cast<int>((maxLat - lat) / (maxLat - minLat) * 1060 + 10));
    }
    DeviceContext dc(1920, 1080);
    for (auto _ : state) {
        // The last two arguments are the final pixel column and row of the 1920 x 1080 picture,
        // not its size.
        t.DrawShape(dc, points.data(), static_cast<int>(points.size()), 0, 0, 1919, 1079);
        dc.Flush();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_PaintWholeTrack)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Set before any benchmark runs, because Bodies() keeps the texts from its first call and a
    // later change of settings would not alter them.
    Settings.CoordinatesDecPlaces = 3;
    Settings.TrackColor = 255;
    return bench::RunOffscreenBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        // The library appends the iteration count and real_time to the registered name. Changing
        // Iterations or UseRealTime on a benchmark means changing the matching string here.
        const std::string floor = "BM_PlainWriteLines/iterations:3/real_time";
        reporter.PrintRatio("Appending 100k records, no sync", "BM_AppendNoSync/iterations:3/real_time", floor,
                            "plain writes", "records/s");
        reporter.PrintRatio("Appending 100k records, each synced", "BM_AppendSyncEach/iterations:1/real_time", floor,
                            "plain writes", "records/s");
        reporter.PrintRatio("Appending 100k records with a mirror", "BM_AppendMirror/iterations:3/real_time", floor,
                            "plain writes", "records/s");
        reporter.PrintRatio("Loading a 100k-line track", "BM_LoadTrack/real_time", "BM_ReadLines/real_time",
                            "reading its lines", "lines/s");
    });
}
