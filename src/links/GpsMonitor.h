#pragma once
// What the NMEA monitor and simulator window shows and does, free of widgets:
// the monitor log (every sentence the input object handles and the lines of
// other parts), the last valid fix, the sentence status, and the simulator's
// queue of sentences fed to the input object one per tick. The log lives for
// the whole run, shown or not.
#include "links/Nmea.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

class GpsMonitor final : public NmeaMonitor
{
public:
    static constexpr int kMaxLogLines = 5000;
    static constexpr int kMaxQueuedChars = 255;
    static constexpr int kTickMs = 100;

    GpsMonitor() = default;

    // ---- NmeaMonitor
    void AddLogLine(const std::string& line) override;
    void ShowLastSentence(const std::string& line) override;
    void ShowStatus(const std::string& status) override;
    void ShowFix(double latitude, double longitude, const QDateTime& time) override;

    void AddLogLine(const QString& line);
    // "grava no log": every monitor line also goes to the program log.
    void SetWriteToProgramLog(bool on) { writeToProgramLog_ = on; }
    bool WritesToProgramLog() const { return writeToProgramLog_; }
    void SetNavigationText(const QString& text);

    const QStringList& LogLines() const { return log_; }
    QString LogText() const { return log_.join(QLatin1Char('\n')); }
    // The last valid fix, written out when asked (a fix comes with every
    // sentence; the window reads it a few times a second).
    QString LatitudeText() const;
    QString LongitudeText() const;
    QString TimeText() const;
    const QString& StatusText() const { return status_; }
    const QString& NavigationText() const { return navigation_; }
    QString LastLine() const;

    // ---- simulator
    void Queue(const QString& sentence);
    // The file's lines, in order; false when it cannot be read.
    bool QueueFile(const QString& path);
    const std::deque<QString>& Queued() const { return queue_; }
    // One tick: the first queued line (at most kMaxQueuedChars characters)
    // to input; false when there was nothing to feed.
    bool Tick(Nmea* input);
    static const QStringList& CannedSentences();

    // Called after every change the window shows.
    std::function<void()> Changed;
    // Counts those changes: a window that shows the monitor compares it with
    // what it last showed, on its own clock, so that a flow of sentences
    // costs it nothing per sentence.
    std::uint64_t Revision() const { return revision_; }
    // How many times the log was emptied to start again.
    std::uint64_t LogRestarts() const { return logRestarts_; }

private:
    void Notify()
    {
        ++revision_;
        if (Changed)
            Changed();
    }

    QStringList log_;
    bool writeToProgramLog_ = false;
    bool haveFix_ = false;
    double fixLatitude_ = 0, fixLongitude_ = 0;
    QDateTime fixTime_;
    QString navigation_;
    std::string lastLine_;
    std::uint64_t revision_ = 0;
    std::uint64_t logRestarts_ = 0;
    QString status_ = QStringLiteral("RMC");
    std::deque<QString> queue_;
};
