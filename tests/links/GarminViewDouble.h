/*
 * Implements the console view in memory, so console code can run without a window. What the
 * console shows lands in public fields, and its questions are answered from other public fields,
 * which a test may change between calls. The log lines and the highest progress build up over a
 * run; the other fields hold just the last value given.
 */
#pragma once
// The Garmin USB console window as the stream and the console see it: it
// records what they show and answers their switches as a test sets them.
#include "links/GarminUsbConsole.h"

#include <QStringList>

#include <algorithm>

class GarminViewDouble final : public GarminConsoleView
{
public:
    void Log(const QString& text) override { Lines << text; }
    void SetStatus(const QString& text) override { Status = text; }
    void ShowPosition(const QString& latitude, const QString& longitude, const QString& course,
                      const QString& speed) override
    {
        Position = {latitude, longitude, course, speed};
    }
    void SetTimeText(const QString& text) override { Time = text; }
    void SetCounters(int restarts, int losses) override
    {
        Restarts = restarts;
        Losses = losses;
    }
    bool DetailedLog() const override { return Detailed; }
    bool AutoRestart() const override { return Auto; }
    bool PositionsEnabled() const override { return Enabled; }
    void SetProgressRange(int maximum) override { Range = maximum; }
    void SetProgress(int position) override
    {
        Progress = position;
        // Keeps the peak when the position goes back: after 10, 50 and 0, Progress is 0 and
        // Highest is 50.
        Highest = std::max(Highest, position);
    }
    void EnableButtons(bool on) override { ButtonsOn = on; }
    bool PreserveNames() const override { return Preserve; }
    QString WaypointFormat() const override { return Format; }

    QStringList Lines;
    QString Status, Time;
    QStringList Position;
    int Restarts = 0, Losses = 0;
    // Starting Range and Progress at -1 tells a call never made from one that passed 0.
    int Range = -1, Progress = -1, Highest = 0;
    bool ButtonsOn = true;
    bool Detailed = false, Auto = true, Enabled = true, Preserve = true;
    QString Format = QStringLiteral("D110");
};
