#pragma once
// Runs a drain function on the user-interface thread when a worker asks,
// a few times a second at most: a worker that queues items asks after each
// one, the requests made before the drain runs come to one, and a drain
// starts no sooner than the interval after the one before (at once when that
// is past). The worker never waits for the user-interface thread.
//
// Cancelling (also from inside the drain) keeps every later drain from
// starting; a drain already running goes on, so it must own what it uses.
#include <functional>
#include <memory>

class QObject;

class UiBatchPump
{
public:
    // Made on the user-interface thread (or before the application exists:
    // a request then drains at once on the thread that asks).
    UiBatchPump(std::function<void()> drain, int intervalMs);
    ~UiBatchPump();
    UiBatchPump(const UiBatchPump&) = delete;
    UiBatchPump& operator=(const UiBatchPump&) = delete;

    // Any thread: the drain runs on the user-interface thread soon.
    void Request();
    // Any thread: no drain starts after this.
    void Cancel();

    struct State;

private:
    std::shared_ptr<State> state_;
    QObject* context_ = nullptr;
};
