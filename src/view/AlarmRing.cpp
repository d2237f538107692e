/*
 * Remembers raised alarm texts with their times in a fixed ring, so a caller can ask whether a
 * text was raised recently. Texts are cut to the same length when stored and when looked up, so
 * long ones still match.
 */
#include "view/AlarmRing.h"

bool AlarmRingTable::LastRaised(const QString& text, qint64& time) const
{
    const QString stored = text.left(MaxTextLength);
    bool found = false;
    for (const AlarmRingEntry& entry : entries_) {
        if (!entry.Used || entry.Text.compare(stored, Qt::CaseInsensitive) != 0)
            continue;
        // the same text raised again takes a new entry: the latest counts
        if (!found || entry.Time > time)
            time = entry.Time;
        found = true;
    }
    return found;
}

bool AlarmRingTable::RecentlyRaised(const QString& text, qint64 now, qint64 intervalMs) const
{
    qint64 time = 0;
    // Raised at 1000 with an interval of 5000, a text counts as recent at 5999 but not at 6000.
    return LastRaised(text, time) && now - time < intervalMs;
}

void AlarmRingTable::Remember(const QString& text, qint64 now)
{
    // After the last slot the index equals Size and wraps here.
    if (writeIndex_ < 0 || writeIndex_ >= Size)
        writeIndex_ = 0;
    AlarmRingEntry& entry = entries_[static_cast<std::size_t>(writeIndex_)];
    entry.Text = text.left(MaxTextLength);
    entry.Time = now;
    entry.Used = true;
    ++writeIndex_;
}

void AlarmRingTable::ClearTimes()
{
    for (AlarmRingEntry& entry : entries_) {
        entry.Time = 0;
        entry.Used = false;
    }
}

void AlarmRingTable::NoteSounder(bool depthKnown, bool failure)
{
    if (!depthKnown)
        return;
    sounderFailed_ = failure;
}

AlarmRingTable AlarmRing;
