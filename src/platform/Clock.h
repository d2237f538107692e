#pragma once
// The program's clocks: a 64-bit monotonic millisecond count (intervals,
// timeouts, elapsed time) and the local date and time (time stamps).
// Tests install a ClockSource of their own to drive both.
#include <QDateTime>
#include <QtGlobal>

qint64 MonotonicMs();
QDateTime LocalNow();

class ClockSource
{
public:
    virtual ~ClockSource() = default;
    virtual qint64 MonotonicMs() = 0;
    virtual QDateTime LocalNow() = 0;
};

// Installs a replacement for both clocks (nullptr returns to the system
// clocks) and gives back the one it replaces. The caller keeps ownership and
// must restore the previous source before destroying its own.
ClockSource* SetClockSource(ClockSource* source);
