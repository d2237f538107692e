#pragma once
// What a benchmark program needs to set its figures beside a peer tool's in
// the same run: the peer run once per pass on a file from its standard input,
// and a reporter that keeps every rate for the closing ratio.
#include <benchmark/benchmark.h>

#include <QStandardPaths>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench {

// Runs tool < path > /dev/null once per pass; items are what one pass handles.
inline void RunToolOnFile(benchmark::State& state, const char* tool, const char* package,
                          const QString& path, std::int64_t items)
{
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (found.isEmpty()) {
        state.SkipWithError((std::string(tool) + " not installed (Debian package " + package + ")").c_str());
        return;
    }
    if (path.isEmpty() || items <= 0) {
        state.SkipWithError("no input for the peer tool");
        return;
    }
    const std::string command = "'" + found.toStdString() + "' < '" + path.toStdString() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError((std::string(tool) + " failed").c_str());
            return;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * items);
}

class RateReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto it = run.counters.find("items_per_second");
            if (!run.error_occurred && it != run.counters.end())
                rates_[run.benchmark_name()] = it->second;
            if (!run.error_occurred && run.iterations > 0)
                milliseconds_[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // "what: ours N unit, peer N unit, ratio R" from two benchmarks' rates.
    void PrintRatio(const char* what, const std::string& ours, const std::string& peer,
                    const char* peerName, const char* unit) const
    {
        const auto o = rates_.find(ours);
        const auto p = rates_.find(peer);
        if (o == rates_.end() || p == rates_.end() || p->second <= 0) {
            std::printf("%s: no ratio (a benchmark did not run)\n", what);
            return;
        }
        std::printf("%s: ours %.0f %s, %s %.0f %s, ratio %.2f\n", what, o->second, unit, peerName, p->second,
                    unit, o->second / p->second);
    }

    // "what: N ms, floor (name) N ms, ratio R (goal)" from two benchmarks'
    // times per iteration, the floor taken in the same run.
    void PrintFloorRatio(const char* what, const std::string& ours, const std::string& floor,
                         const char* floorName, const char* goal) const
    {
        const auto o = milliseconds_.find(ours);
        const auto f = milliseconds_.find(floor);
        if (o == milliseconds_.end() || f == milliseconds_.end() || f->second <= 0) {
            std::printf("%s: no ratio (a benchmark did not run)\n", what);
            return;
        }
        std::printf("%s: %.2f ms, floor %s %.2f ms, ratio %.2f (goal %s)\n", what, o->second, floorName,
                    f->second, o->second / f->second, goal);
    }

private:
    std::map<std::string, double> rates_;
    std::map<std::string, double> milliseconds_;
};

} // namespace bench
