#pragma once
// TspRun: one route optimisation on a worker thread, so that the route
// editor stays responsive. Progress reaches the user-interface thread queued
// (the worker never waits for it); the question whether to go on after a long
// pass is asked there while the worker waits for the answer. Stop is safe from
// any thread and ends the solve between two orders of a window; the tour
// reached so far is returned. Destroying the run stops and joins it.
#include "objects/TravellingSalesman.h"
#include "platform/UiHandOver.h"

#include <QPointer>
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

struct TspNode {
    double Latitude = 0.0;
    double Longitude = 0.0;
};

class TspRun
{
public:
    struct Options {
        QString logDirectory; // empty: no penalties, no log
        bool debug = false;
        int maxWindow = 0;
    };
    // Every handler runs on the thread of the context object, and only while
    // it exists.
    struct Port {
        std::function<void()> inserted;
        std::function<void(const QString& text)> improved;
        std::function<void(int windowSize, int position, int positions, double length)> window;
        std::function<bool()> goOn; // false ends the improvement phase
        // ok false: the tour is not whole (the legs stay as they were).
        std::function<void(bool ok, const std::vector<int>& tour)> finished;
    };

    TspRun(QObject* context, std::vector<TspNode> nodes, Options options, Port port);
    ~TspRun();
    TspRun(const TspRun&) = delete;
    TspRun& operator=(const TspRun&) = delete;

    void Start();
    void Stop();
    // Waits for the worker (the finished handler may still be queued).
    void Join();
    bool Done() const { return done_.load(); }
    std::uint64_t Evaluations() const { return solver_.Evaluations(); }

private:
    static std::int32_t Event(void* user, std::int32_t kind, void* data);
    void Post(std::function<void()> fn);
    void Work();

    QPointer<QObject> context_;
    std::vector<TspNode> nodes_;
    Options options_;
    Port port_;
    TravellingSalesman solver_;
    UiHandOver handOver_;
    std::thread worker_;
    std::atomic<bool> done_{false};
};
