#pragma once
// The alarm monitor's memory across updates, shared by every chart window:
// the ring of recently raised alarm texts that keeps a raised alarm from
// repeating at every update, and the depth sounder's failure, which the
// sounder reports for one update only and the monitor holds until a fresh
// depth comes.
#include <QString>
#include <QtGlobal>

#include <array>

struct AlarmRingEntry {
    QString Text;      // at most MaxTextLength characters
    qint64 Time = 0;   // monotonic milliseconds of the raise
    bool Used = false; // an entry that holds a raise (any time, 0 included)
};

class AlarmRingTable {
public:
    static constexpr int Size = 20;
    static constexpr int MaxTextLength = 255;

    // Whether the text (case ignored) was raised less than intervalMs before now.
    bool RecentlyRaised(const QString& text, qint64 now, qint64 intervalMs) const;
    // When the text (case ignored) was raised last; false when no entry holds it.
    bool LastRaised(const QString& text, qint64& time) const;
    // Stores the raise in the entry at the write index, which then advances
    // and wraps: the oldest entry is overwritten.
    void Remember(const QString& text, qint64 now);
    // Forgets every raise (a new chart view opens); the write index stays.
    void ClearTimes();

    // The sounder's failure flag of one update: a failure that comes with a
    // depth is held; a depth without the flag ends it. A flag without any
    // depth means no sounder is connected and changes nothing.
    void NoteSounder(bool depthKnown, bool failure);
    bool SounderFailed() const { return sounderFailed_; }

private:
    std::array<AlarmRingEntry, Size> entries_;
    int writeIndex_ = 0;
    bool sounderFailed_ = false;
};

// The alarm monitor's recently raised alarms and the sounder's held failure.
extern AlarmRingTable AlarmRing;
