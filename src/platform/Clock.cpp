#include "platform/Clock.h"

#include <atomic>
#include <ctime>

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
    return QDateTime::currentDateTime();
}

ClockSource* SetClockSource(ClockSource* source)
{
    return installed.exchange(source);
}
