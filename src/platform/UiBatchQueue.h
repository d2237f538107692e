#pragma once
// A bounded queue from a reading thread to the user-interface thread. The
// reader pushes each item it made and goes on; the user-interface thread
// takes what is queued a few times a second (a UiBatchPump) and runs the
// item handler on each item in the order they came, then the batch handler
// once, with the number of items dropped since the batch before. A full
// queue makes the reader wait for the window at most fullWaitMs, then drops
// what comes and counts it.
//
// Discarding (also from inside a handler) empties the queue and ends the
// batch being handled; stopping discards for good. The handlers are copied
// into the drain, which may outlive the queue: they must own what they use.
#include "platform/UiBatchPump.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

template <class T>
class UiBatchQueue
{
public:
    using ItemHandler = std::function<void(T& item)>;
    using BatchHandler = std::function<void(std::uint64_t dropped)>;

    enum class Outcome { Queued, Dropped, Stopped };
    struct Pushed {
        Outcome outcome = Outcome::Stopped;
        std::size_t queued = 0;  // items waiting once this one was queued
    };

    // Made on the user-interface thread.
    UiBatchQueue(std::size_t bound, int intervalMs, int fullWaitMs)
        : state_(std::make_shared<State>()), pump_([state = state_] { Drain(state); }, intervalMs)
    {
        state_->bound = std::max<std::size_t>(1, bound);
        state_->fullWaitMs = std::max(0, fullWaitMs);
    }
    ~UiBatchQueue() { Stop(); }
    UiBatchQueue(const UiBatchQueue&) = delete;
    UiBatchQueue& operator=(const UiBatchQueue&) = delete;

    void SetHandlers(ItemHandler item, BatchHandler batch)
    {
        std::lock_guard<std::mutex> guard(state_->lock);
        state_->item = std::move(item);
        state_->batch = std::move(batch);
    }

    // Any thread.
    Pushed Push(T item)
    {
        Pushed result;
        {
            std::unique_lock<std::mutex> guard(state_->lock);
            State& s = *state_;
            if (s.queue.size() >= s.bound && !s.overflowing && s.fullWaitMs > 0) {
                // a source faster than the window waits for it a while, as a
                // slow line would; a window that stays away loses what comes
                s.drained.wait_for(guard, std::chrono::milliseconds(s.fullWaitMs),
                                   [&s] { return s.queue.size() < s.bound || s.stopped; });
            }
            if (s.stopped)
                return result;
            if (s.queue.size() >= s.bound) {
                s.overflowing = true;
                ++s.dropped;
                result.outcome = Outcome::Dropped;
                return result;
            }
            s.overflowing = false;
            s.queue.push_back(std::move(item));
            result.outcome = Outcome::Queued;
            result.queued = s.queue.size();
        }
        pump_.Request();
        return result;
    }

    // Empties the queue and ends the batch being handled; later pushes are
    // queued again.
    void Discard()
    {
        {
            std::lock_guard<std::mutex> guard(state_->lock);
            state_->queue.clear();
            ++state_->generation;
        }
        state_->drained.notify_all();
    }

    // No item is handed over after this; a reader waiting for room returns.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> guard(state_->lock);
            state_->stopped = true;
            state_->queue.clear();
            ++state_->generation;
        }
        state_->drained.notify_all();
        pump_.Cancel();
    }

private:
    struct State {
        std::mutex lock;
        std::condition_variable drained;  // the window took the queue, or it was emptied
        std::vector<T> queue;
        std::size_t bound = 1;
        int fullWaitMs = 0;
        bool overflowing = false;  // full since the reader last waited for the window
        bool stopped = false;
        std::uint64_t generation = 0;  // counts discards: a batch of an older one ends
        std::uint64_t dropped = 0;     // all told
        std::uint64_t reported = 0;    // of those, given to the batch handler
        ItemHandler item;
        BatchHandler batch;

        bool Current(std::uint64_t gen)
        {
            std::lock_guard<std::mutex> guard(lock);
            return !stopped && generation == gen;
        }
    };

    static void Drain(const std::shared_ptr<State>& state)
    {
        std::vector<T> taken;
        ItemHandler item;
        BatchHandler batch;
        std::uint64_t dropped = 0;
        std::uint64_t gen = 0;
        {
            std::lock_guard<std::mutex> guard(state->lock);
            taken.swap(state->queue);
            item = state->item;
            batch = state->batch;
            dropped = state->dropped - state->reported;
            state->reported = state->dropped;
            gen = state->generation;
        }
        state->drained.notify_all();
        if (taken.empty() && dropped == 0)
            return;
        for (T& t : taken) {
            if (!state->Current(gen))
                return;
            if (item)
                item(t);
        }
        if (batch && state->Current(gen))
            batch(dropped);
    }

    std::shared_ptr<State> state_;
    UiBatchPump pump_;
};
