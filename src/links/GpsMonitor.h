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

#include <deque>
#include <functional>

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
    const QString& LatitudeText() const { return latitude_; }
    const QString& LongitudeText() const { return longitude_; }
    const QString& TimeText() const { return time_; }
    const QString& StatusText() const { return status_; }
    const QString& NavigationText() const { return navigation_; }
    const QString& LastLine() const { return lastLine_; }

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

private:
    void Notify()
    {
        if (Changed)
            Changed();
    }

    QStringList log_;
    bool writeToProgramLog_ = false;
    QString latitude_, longitude_, time_, navigation_, lastLine_;
    QString status_ = QStringLiteral("RMC");
    std::deque<QString> queue_;
};
