#pragma once
// A worker thread's cancellable hand-over to the user-interface thread: the
// worker posts a function and waits until it has run there, while the owner
// may cancel at any time, also from inside the function, so that stopping a
// worker never deadlocks against a hand-over. A cancelled hand-over that is
// still queued never runs; one already running goes on while the worker is
// released, so the function must own what it uses (capture by value).
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class QObject;

class UiHandOver
{
public:
    // Made on the user-interface thread (or before the application exists,
    // when hand-overs run at once on the worker).
    UiHandOver();
    ~UiHandOver();
    UiHandOver(const UiHandOver&) = delete;
    UiHandOver& operator=(const UiHandOver&) = delete;

    // Worker side: runs fn on the user-interface thread and waits until it
    // has run or is cancelled. False when cancelled before it started (fn
    // then never runs).
    bool Deliver(std::function<void()> fn);

    // Owner side: gives up the hand-over in progress and every later one
    // until Reopen. Safe from any thread, also from inside fn.
    void Cancel();
    void Reopen();
    bool Cancelled() const;

    struct Item;

private:
    mutable std::mutex lock_;
    bool cancelled_ = false;
    std::shared_ptr<Item> current_;
    QObject* context_ = nullptr;
};
