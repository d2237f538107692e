/*
 * Runs the tour solver on one worker thread and turns its numbered callbacks into handler calls on
 * the context object's thread. Start fills the solver before the thread exists; Work then solves
 * and posts the tour. Event runs inside the solve: it queues progress, but for kind 3 it waits for
 * an answer. Queued calls carry copies of the handler and its values, so they need neither the run
 * nor the event data when they execute.
 */
#include "objects/TspRun.h"

#include <QMetaObject>
#include <memory>

TspRun::TspRun(QObject* context, std::vector<TspNode> nodes, Options options, Port port)
    : context_(context), nodes_(std::move(nodes)), options_(std::move(options)), port_(std::move(port))
{
}

TspRun::~TspRun()
{
    // Cancel comes before Join: a worker waiting in event 3 for an answer from this very thread
    // could otherwise never reach its end while this thread waits for it.
    Stop();
    handOver_.Cancel();
    Join();
}

void TspRun::Start()
{
    if (worker_.joinable())
        return;
    solver_.SetCallback(&TspRun::Event, this);
    solver_.SetLogDirectory(options_.logDirectory);
    solver_.Debug = options_.debug;
    solver_.MaxWindow = options_.maxWindow;
    for (const TspNode& node : nodes_)
        solver_.AddNode(node.Latitude, node.Longitude);
    worker_ = std::thread([this] { Work(); });
}

void TspRun::Stop()
{
    solver_.RequestStop();
}

void TspRun::Join()
{
    if (worker_.joinable())
        worker_.join();
}

void TspRun::Post(std::function<void()> fn)
{
    QObject* context = context_.data();
    if (!context || !fn)
        return;
    QMetaObject::invokeMethod(context, std::move(fn), Qt::QueuedConnection);
}

void TspRun::Work()
{
    const bool ok = solver_.Solve();
    std::vector<int> tour;
    if (ok)
        for (int k = 0; k < solver_.TourCount(); ++k)
            tour.push_back(solver_.TourNodeAt(k));
    // Set before the post, so Done() already holds when the finished handler runs.
    done_.store(true);
    if (port_.finished) {
        auto finished = port_.finished;
        Post([finished, ok, tour] { finished(ok, tour); });
    }
}

std::int32_t TspRun::Event(void* user, std::int32_t kind, void* data)
{
    auto* run = static_cast<TspRun*>(user);
    const Port& port = run->port_;
    switch (kind) {
    case 1:
        if (port.inserted)
            run->Post(port.inserted);
        break;
    case 2:
        if (port.improved) {
            const QString text = static_cast<GraphImprovementEvent*>(data)->Text;
            auto improved = port.improved;
            run->Post([improved, text] { improved(text); });
        }
        break;
    case 3: {
        // Shared with the queued question, so the flag outlives this call if the wait ends first.
        auto goOn = std::make_shared<std::atomic<bool>>(true);
        auto ask = port.goOn;
        QPointer<QObject> context = run->context_;
        const bool asked = ask && run->handOver_.Deliver([ask, goOn, context] {
            if (context)
                goOn->store(ask());
        });
        // A question that could not be delivered counts as a no; without a goOn handler the solve
        // goes on.
        const bool stop = ask && (!asked || !goOn->load());
        *static_cast<std::uint8_t*>(data) = stop ? 1 : 0;
        if (stop)
            run->solver_.RequestStop();
        break;
    }
    case 4:
        if (port.window) {
            const auto* e = static_cast<GraphWindowEvent*>(data);
            auto window = port.window;
            const int w = e->WindowSize, position = e->Position, positions = e->Positions;
            const double length = e->TourLength;
            run->Post([window, w, position, positions, length] { window(w, position, positions, length); });
        }
        break;
    default:
        break;
    }
    return 1;
}
