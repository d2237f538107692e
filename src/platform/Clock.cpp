#include "platform/Clock.h"

#include <atomic>
#include <climits>
#include <ctime>
#include <mutex>

namespace {

std::atomic<ClockSource*> installed{nullptr};

} // namespace

qint64 MonotonicMs()
{
    if (ClockSource* source = installed.load())
        return source->MonotonicMs();
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

QDateTime LocalNow()
{
    if (ClockSource* source = installed.load())
        return source->LocalNow();
    // Reading the local time consults the time-zone files each time, and a
    // busy AIS channel stamps thousands of reports a second: the offset from
    // UTC is read again once a second, the time itself always comes fresh.
    static std::mutex lock;
    static qint64 offsetReadMs = LLONG_MIN;
    static int offsetSeconds = 0;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const qint64 monotonic = static_cast<qint64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    std::lock_guard<std::mutex> guard(lock);
    if (offsetReadMs == LLONG_MIN || monotonic - offsetReadMs >= 1000 || monotonic < offsetReadMs) {
        const QDateTime local = QDateTime::currentDateTime();
        offsetSeconds = local.offsetFromUtc();
        offsetReadMs = monotonic;
        return local;
    }
    return QDateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch(), Qt::OffsetFromUTC, offsetSeconds);
}

ClockSource* SetClockSource(ClockSource* source)
{
    return installed.exchange(source);
}
