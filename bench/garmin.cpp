// Downloading 500 waypoints from a Garmin unit over the serial link, in
// waypoints per second: the scripted unit on a pseudo-terminal holds them,
// and each pass takes them from a fresh unit
//   - with our transfer code, as the transfer dialog runs it without its
//     widgets: the port opened at the Garmin line speed, the reception
//     prepared, the conversation (routes, then waypoints) and the records put
//     into the waypoint list;
//   - with gpsbabel reading the same unit's waypoints into a GPX file thrown
//     away (process start included, as it is part of every download it does).
// Only the download is timed: a unit is made and the lists emptied outside
// the clock. gpsbabel gives up on a unit whose thread answers its first
// request late on a loaded machine; such a pass goes again on a fresh unit,
// up to three times, and the failed tries are not timed. The ratio
// ours / gpsbabel closes the output.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "ObjectListsReset.h"
#include "links/GarminRecords.h"
#include "links/GarminSerialTransfer.h"
#include "links/GarminUnitDouble.h"
#include "links/Serialdevice.h"
#include "links/TransferRules.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr int kWaypoints = 500;
constexpr int kTries = 3;
constexpr int kProcessWaitMs = 120000;
// Fixed pass counts keep the benchmark names free of the locale's decimal
// comma that a minimum time would put in them; about two seconds each.
constexpr int kOurPasses = 12;
constexpr int kPeerPasses = 5;

// A unit with the classic Garmin waypoint layout, which our Garmin kind and
// gpsbabel both read, holding kWaypoints waypoints with names of their own.
const GarminUnitScript& Script()
{
    static const GarminUnitScript script = [] {
        using namespace garmin;
        GarminUnitScript s;
        s.protocols = {{'P', 0}, {'L', 1}, {'A', 10}, {'A', 100}, {'D', 100}};
        std::vector<GarminPacket>& list = s.lists[kCmdWaypoints];
        for (int i = 0; i < kWaypoints; ++i) {
            WaypointRecord w;
            w.name = QStringLiteral("W%1").arg(i, 3, 10, QLatin1Char('0'));
            w.latitude = -23.0 + i * 0.001;
            w.longitude = -43.2 + i * 0.0007;
            w.time = 647192096;
            list.push_back({kPidWaypoint, BuildWaypointRecord(WaypointLayout::Garmin, w)});
        }
        return s;
    }();
    return script;
}

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_OurGarminDownload(benchmark::State& state)
{
    const std::atomic<bool> stop{false};
    for (auto _ : state) {
        testsupport::EmptyObjectLists();
        const GarminUnitDouble unit(Script());
        if (!unit.ok()) {
            state.SkipWithError("no pseudo-terminal for the unit");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        SerialDevice port;
        if (!garmin::OpenGarminPort(port, QString::fromStdString(unit.Path()))) {
            state.SkipWithError("the unit's port did not open");
            return;
        }
        GarminTransferJob job;
        job.mode = TRANSFER_RECEIVE;
        job.kind = GPS_GARMIN;
        job.port = port.Handle();
        job.stop = &stop;
        garmin::GarminSerialTransfer transfer;
        transfer.Prepare(job);
        const bool ran = transfer.Run(job);
        const bool finished = transfer.Finish(job, ran);
        port.Close();
        state.SetIterationTime(SecondsSince(start));
        if (!finished || WaypointList.Count() != kWaypoints) {
            state.SkipWithError(("our download brought " + std::to_string(WaypointList.Count()) + " of "
                                 + std::to_string(kWaypoints) + " waypoints")
                                    .c_str());
            return;
        }
    }
    testsupport::EmptyObjectLists();
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWaypoints);
}
BENCHMARK(BM_OurGarminDownload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kOurPasses);

// One gpsbabel download from the unit; the seconds it took, or a negative
// value when it failed (errors then holds why).
double GpsbabelDownload(const QString& gpsbabel, const GarminUnitDouble& unit, std::string& errors)
{
    const QStringList arguments{"-w", "-i", "garmin", "-f", QString::fromStdString(unit.Path()),
                                "-o", "gpx", "-F", "/dev/null"};
    QProcess p;
    const auto start = std::chrono::steady_clock::now();
    p.start(gpsbabel, arguments);
    if (!p.waitForFinished(kProcessWaitMs)) {
        p.kill();
        p.waitForFinished();
        errors = "gpsbabel did not finish";
        return -1;
    }
    const double seconds = SecondsSince(start);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        errors = "gpsbabel failed: " + QString::fromUtf8(p.readAllStandardError()).trimmed().toStdString();
        return -1;
    }
    return seconds;
}

void BM_GpsbabelGarminDownload(benchmark::State& state)
{
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty()) {
        state.SkipWithError("gpsbabel not installed (Debian package gpsbabel)");
        return;
    }
    for (auto _ : state) {
        double seconds = -1;
        std::string errors;
        std::unique_ptr<GarminUnitDouble> unit;
        for (int attempt = 0; attempt < kTries && seconds < 0; ++attempt) {
            unit = std::make_unique<GarminUnitDouble>(Script());
            if (!unit->ok()) {
                state.SkipWithError("no pseudo-terminal for the unit");
                return;
            }
            seconds = GpsbabelDownload(gpsbabel, *unit, errors);
        }
        if (seconds < 0) {
            state.SkipWithError((errors + " (" + std::to_string(kTries) + " tries)").c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kWaypoints);
}
BENCHMARK(BM_GpsbabelGarminDownload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kPeerPasses);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::string ours = "BM_OurGarminDownload/iterations:" + std::to_string(kOurPasses) + "/manual_time";
    const std::string peer = "BM_GpsbabelGarminDownload/iterations:" + std::to_string(kPeerPasses) + "/manual_time";
    return bench::RunBenchmarks(argc, argv, [&](const bench::RateReporter& reporter) {
        reporter.PrintRatio("500 waypoints downloaded from the unit", ours, peer, "gpsbabel", "waypoints/s");
    });
}
