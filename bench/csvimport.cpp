// Importing a CSV of 1,000,000 waypoints: our import (the program's own path,
// reading the file and appending to the waypoint list) beside gpsbabel reading
// the same file into GPX, each as a whole process, timed the same way. Each
// prints its rate and its memory per waypoint: the peak resident size of the
// process less that of the same process on the file without waypoints, over
// the number of waypoints.
#include "geo/Linkedlist.h"
#include "objects/Waypoint.h"
#include "shell/CsvWaypoints.h"
#include "shell/Globals.h"

#include "BenchMain.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kWaypoints = 1000000;

struct Files {
    Files()
    {
        // a header line names the columns for gpsbabel's unicsv; our reader
        // takes only the lines tagged "W" and passes over it uncounted
        const QByteArray header = "tag,name,lat,lon,radius,xte\r\n";
        QFile none(dir.filePath(QStringLiteral("none.csv")));
        none.open(QIODevice::WriteOnly);
        none.write(header);
        QFile all(dir.filePath(QStringLiteral("all.csv")));
        all.open(QIODevice::WriteOnly);
        all.write(header);
        std::uint64_t seed = 57;
        auto next = [&seed] {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            return double(seed >> 11) / double(1ULL << 53);
        };
        // the Brazilian coast and its offing, a few thousand to a square degree
        QByteArray block;
        char line[96];
        for (int i = 0; i < kWaypoints; ++i) {
            const int n = std::snprintf(line, sizeof line, "W,WPT%07d,%.6f,%.6f,0.10,0.20\r\n", i,
                                        -35.0 + 30.0 * next(), -50.0 + 20.0 * next());
            block.append(line, n);
            if (block.size() > (1 << 20)) {
                all.write(block);
                block.clear();
            }
        }
        all.write(block);
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

Files& TheFiles()
{
    static Files files;
    return files;
}

struct Run {
    bool ok = false;
    double seconds = 0;
    long peakKb = 0;
};

// One whole process, its wall time and peak resident size.
Run Spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.peakKb = usage.ru_maxrss;
    return run;
}

std::map<std::string, double> BytesPerWaypoint;
std::map<std::string, double> PeakMb;

void TimeProcess(benchmark::State& state, const std::string& name,
                 const std::function<std::vector<std::string>(const QString&)>& command)
{
    const Run empty = Spawn(command(TheFiles().Path("none.csv")));
    if (!empty.ok) {
        state.SkipWithError((name + " did not run").c_str());
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        const Run run = Spawn(command(TheFiles().Path("all.csv")));
        if (!run.ok) {
            state.SkipWithError((name + " failed").c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakKb);
    }
    BytesPerWaypoint[name] = double(peak - empty.peakKb) * 1024.0 / kWaypoints;
    PeakMb[name] = double(peak) / 1024.0;
    state.counters["bytes_per_waypoint"] = BytesPerWaypoint[name];
    state.counters["peak_MB"] = PeakMb[name];
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWaypoints);
}

std::string Self;

void BM_ImportOurs(benchmark::State& state)
{
    TimeProcess(state, "ours", [](const QString& path) {
        return std::vector<std::string>{Self, "--import", path.toStdString()};
    });
}
BENCHMARK(BM_ImportOurs)->Unit(benchmark::kSecond)->Iterations(2)->UseManualTime();

void BM_ImportGpsbabel(benchmark::State& state)
{
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty()) {
        state.SkipWithError("gpsbabel not installed (Debian package gpsbabel)");
        return;
    }
    TimeProcess(state, "gpsbabel", [&gpsbabel](const QString& path) {
        return std::vector<std::string>{gpsbabel.toStdString(), "-i", "unicsv", "-f", path.toStdString(),
                                        "-o", "gpx", "-F", "/dev/null"};
    });
}
BENCHMARK(BM_ImportGpsbabel)->Unit(benchmark::kSecond)->Iterations(2)->UseManualTime();

// The child: the import as the program runs it, and out without freeing (the
// peak is what is measured).
int ImportOnly(const char* path)
{
    QFile file(QString::fromLocal8Bit(path));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const CsvImportResult read = ImportCsvWaypoints(file, WaypointList);
    std::fprintf(stdout, "%d %d\n", read.Appended, WaypointList.Count());
    std::fflush(stdout);
    _exit(read.Read ? 0 : 1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--import") == 0)
        return ImportOnly(argv[2]);
    char self[4096] = {};
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    Self = n > 0 ? std::string(self, std::size_t(n)) : std::string(argv[0]);
    return bench::RunBenchmarks(argc, argv, [](const bench::RateReporter& reporter) {
        reporter.PrintRatio("CSV import of 1,000,000 waypoints, whole process", "BM_ImportOurs/iterations:2/manual_time",
                            "BM_ImportGpsbabel/iterations:2/manual_time", "gpsbabel", "waypoints/s");
        for (const auto& [name, bytes] : BytesPerWaypoint)
            std::printf("memory per waypoint, %s: %.0f bytes (peak %.0f MB)\n", name.c_str(), bytes, PeakMb[name]);
    });
}
