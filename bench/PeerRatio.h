#pragma once
// What a benchmark program needs to set its figures beside a peer tool's in
// the same run: the peer run once per pass on a file from its standard input,
// and a reporter that keeps every rate for the closing ratio.
#include <benchmark/benchmark.h>

#include <QStandardPaths>
#include <QString>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench {

// The CPU time this thread has spent in user mode, in seconds.
inline double ThreadUserSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) * 1e-6;
}

// Times body() once per pass by the CPU time this thread spends in user mode
// (set with UseManualTime), as RunToolUserTime times a peer's process: what
// the kernel spends reading a file, a block at a time for us and a sentence
// at a time for gpsd's lexer, is left out of both.
// prepare() runs before each pass, off the clock.
template <class Body, class Prepare = void (*)()>
void TimeUserCpu(benchmark::State& state, Body&& body, Prepare&& prepare = [] {})
{
    for (auto _ : state) {
        prepare();
        const double start = ThreadUserSeconds();
        body();
        state.SetIterationTime(ThreadUserSeconds() - start);
    }
}

// Runs tool args < input > /dev/null as a process of its own; the CPU time it
// spent in user mode, in seconds, or a negative number when it failed.
inline double ToolUserSeconds(const std::string& tool, const std::vector<std::string>& args,
                              const std::string& input)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    if (spawned != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_utime.tv_sec) + static_cast<double>(usage.ru_utime.tv_usec) * 1e-6;
}

// Runs tool args < path > /dev/null once per pass, each pass timed by the
// process's CPU time in user mode (set with UseManualTime); items are what one
// pass handles. On /dev/null with items 1 it times the tool's start, to take
// from its figure where ours has no process to start.
inline void RunToolUserTime(benchmark::State& state, const char* tool, const char* package,
                            const std::vector<std::string>& args, const QString& path, std::int64_t items)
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
    const std::string input = path.toStdString();
    for (auto _ : state) {
        const double seconds = ToolUserSeconds(found.toStdString(), args, input);
        if (seconds < 0) {
            state.SkipWithError((std::string(tool) + " failed").c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * items);
}

class RateReporter : public benchmark::ConsoleReporter
{
public:
    // Keeps each benchmark's figures under its name: with repetitions the
    // median of them (it comes after the runs), else the one run.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            const std::string name = run.run_name.str();
            const auto it = run.counters.find("items_per_second");
            if (!run.error_occurred && it != run.counters.end())
                rates_[name] = it->second;
            if (!run.error_occurred && run.iterations > 0) {
                milliseconds_[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
                cpuMilliseconds_[name] =
                    run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
            }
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

    // "what: ours N ms, peer N ms less its start N ms, peer/ours R": a peer
    // that runs as a process of its own, its start taken away, beside our
    // in-process figure for the same input, both timed the same way (their
    // CPU time in user mode, as RunToolUserTime and TimeUserCpu time them).
    // less: what the peer's figure less the third one leaves out.
    void PrintRatioWithoutStart(const char* what, const std::string& ours, const std::string& peer,
                                const std::string& peerStart, const char* peerName,
                                const char* less = "its start") const
    {
        const auto o = milliseconds_.find(ours);
        const auto p = milliseconds_.find(peer);
        const auto s = milliseconds_.find(peerStart);
        if (o == milliseconds_.end() || p == milliseconds_.end() || s == milliseconds_.end() || o->second <= 0) {
            std::printf("%s: no ratio (a benchmark did not run)\n", what);
            return;
        }
        std::printf("%s: ours %.2f ms, %s %.2f ms less %s %.2f ms (CPU time in user mode), %s/ours %.2f\n",
                    what, o->second, peerName, p->second, less, s->second, peerName,
                    (p->second - s->second) / o->second);
    }

    // "what: ours N ms, peer N ms of CPU time, peer/ours R" from two
    // in-process benchmarks' CPU times per iteration: what a peer spends
    // beside the work (threads, output) is counted where it is spent.
    void PrintCpuRatio(const char* what, const std::string& ours, const std::string& peer,
                       const char* peerName) const
    {
        const auto o = cpuMilliseconds_.find(ours);
        const auto p = cpuMilliseconds_.find(peer);
        if (o == cpuMilliseconds_.end() || p == cpuMilliseconds_.end() || o->second <= 0) {
            std::printf("%s: no ratio (a benchmark did not run)\n", what);
            return;
        }
        std::printf("%s: ours %.2f ms, %s %.2f ms of CPU time, %s/ours %.2f\n", what, o->second, peerName,
                    p->second, peerName, p->second / o->second);
    }

private:
    std::map<std::string, double> rates_;
    std::map<std::string, double> milliseconds_;
    std::map<std::string, double> cpuMilliseconds_;
};

} // namespace bench
