/*
 * Merges bursts of Request calls into single drains on the application's thread, spaced by an
 * interval. Request sets a flag and queues a call, which waits out what is left of the interval
 * before RunDrain clears the flag and drains. Queued calls share ownership of the state, so they
 * can outlive the pump.
 */
#include "platform/UiBatchPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <mutex>

struct UiBatchPump::State
{
    std::mutex lock;
    bool cancelled = false;
    bool requested = false;
    bool drained = false;  // a drain has run: the next waits out the interval
    QElapsedTimer sinceDrain;
    int intervalMs = 0;
    std::function<void()> drain;
};

namespace {

void RunDrain(const std::shared_ptr<UiBatchPump::State>& state)
{
    std::function<void()> drain;
    {
        std::lock_guard<std::mutex> guard(state->lock);
        if (state->cancelled)
            return;
        // Cleared before the drain runs, so a Request made during it queues another.
        state->requested = false;
        state->drained = true;
        // The interval runs from the start of a drain, not its end.
        state->sinceDrain.start();
        drain = state->drain;  // its own copy: the pump may go while it runs
    }
    // Called with the mutex released, as the drain may itself call Request or Cancel, which lock
    // it.
    drain();
}

} // namespace

UiBatchPump::UiBatchPump(std::function<void()> drain, int intervalMs) : state_(std::make_shared<State>())
{
    state_->drain = std::move(drain);
    state_->intervalMs = std::max(0, intervalMs);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        context_ = new QObject;
        context_->moveToThread(app->thread());
    }
}

UiBatchPump::~UiBatchPump()
{
    Cancel();
    // Later, not now: this may be destroyed from inside its own drain.
    if (context_)
        context_->deleteLater();
}

void UiBatchPump::Request()
{
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        if (state_->cancelled || state_->requested)
            return;
        state_->requested = true;
    }
    // Without an application object the drain runs at once on the caller's thread, with no
    // interval.
    if (!context_) {
        RunDrain(state_);
        return;
    }
    QObject* context = context_;
    QMetaObject::invokeMethod(
        context,
        [state = state_, context] {
            int wait = 0;
            {
                std::lock_guard<std::mutex> guard(state->lock);
                // With an interval of 100 and 30 ms gone, the wait is 70; the first drain never
                // waits.
                if (state->drained)
                    wait = static_cast<int>(
                        std::max<qint64>(0, state->intervalMs - state->sinceDrain.elapsed()));
            }
            if (wait == 0)
                RunDrain(state);
            else
                QTimer::singleShot(wait, context, [state] { RunDrain(state); });
        },
        Qt::QueuedConnection);
}

void UiBatchPump::Cancel()
{
    std::lock_guard<std::mutex> guard(state_->lock);
    // Nothing resets this; a drain already past its check still runs.
    state_->cancelled = true;
}
