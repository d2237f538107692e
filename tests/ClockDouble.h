#pragma once
// Test double of the clocks: installed while it lives; time moves only when
// the test sets or advances it.
#include "platform/Clock.h"

#include <atomic>

class ClockDouble final : public ClockSource
{
public:
    explicit ClockDouble(const QDateTime& now = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5, 6)),
                         qint64 monotonicMs = 1000)
        : now_(now), monotonic_(monotonicMs), previous_(SetClockSource(this))
    {
    }
    ~ClockDouble() override { SetClockSource(previous_); }
    ClockDouble(const ClockDouble&) = delete;
    ClockDouble& operator=(const ClockDouble&) = delete;

    void Advance(qint64 ms)
    {
        monotonic_ += ms;
        now_ = now_.addMSecs(ms);
    }
    void SetNow(const QDateTime& now) { now_ = now; }

    qint64 MonotonicMs() override { return monotonic_; }
    QDateTime LocalNow() override { return now_; }

private:
    QDateTime now_;
    std::atomic<qint64> monotonic_;
    ClockSource* previous_;
};
