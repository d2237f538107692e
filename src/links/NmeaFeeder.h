#pragma once
// The test feeder, free of widgets: plays a script of sentences into the
// input object, one line per tick of its clock, once or repeating, and keeps
// the text of what it fed. The window runs its timer at Interval() while
// Running(); an interval of 0 means no ticks at all.
#include <QString>
#include <QStringList>

class Nmea;

class NmeaFeeder
{
public:
    static constexpr int kMaxLineChars = 255;
    static constexpr int kMaxInterval = 30000;
    static constexpr int kDefaultInterval = 500;

    void SetScript(const QStringList& lines) { script_ = lines; }
    const QStringList& Script() const { return script_; }
    void SetRepeat(bool on) { repeat_ = on; }
    bool Repeat() const { return repeat_; }
    // Limited to 0..kMaxInterval.
    void SetInterval(int ms);
    int Interval() const { return interval_; }

    void Run();
    void Stop();
    // One tick; does nothing unless running.
    void Tick(Nmea* input);

    bool Running() const { return running_; }
    // Whether the clock ticks: running with an interval above 0.
    bool Ticking() const { return running_ && interval_ > 0; }
    int NextLine() const { return counter_; }
    // Memo2: an empty line before every fed line and before "The end!".
    QString Output() const { return output_.join(QLatin1Char('\n')); }

    static QStringList SampleScript(int which);

private:
    void End();

    QStringList script_;
    QStringList output_;
    int counter_ = 0;
    int interval_ = kDefaultInterval;
    bool repeat_ = false;
    bool running_ = false;
};
