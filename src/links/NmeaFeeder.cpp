/*
 * Plays a script one line per Tick: Run rewinds and clears the text, Tick takes the line at the
 * counter, and a tick past the last line feeds nothing but rewinds or ends the run.
 */
#include "links/NmeaFeeder.h"

#include "links/Nmea.h"
#include "links/NmeaFeederSamples.h"

void NmeaFeeder::SetInterval(int ms)
{
    interval_ = ms < 0 ? 0 : (ms > kMaxInterval ? kMaxInterval : ms);
}

void NmeaFeeder::Run()
{
    counter_ = 0;
    running_ = true;
    output_.clear();
}

void NmeaFeeder::End()
{
    output_ << QString() << QStringLiteral("The end!");
    running_ = false;
}

void NmeaFeeder::Stop()
{
    End();
    counter_ = 0;
}

void NmeaFeeder::Tick(Nmea* input)
{
    if (!running_)
        return;
    if (counter_ >= script_.size()) {
        if (repeat_)
            counter_ = 0;
        else
            End();
        return;
    }
    const QString line = script_[counter_].left(kMaxLineChars);
    ++counter_;
    // An empty line uses up its tick but is neither fed nor recorded.
    if (line.isEmpty())
        return;
    output_ << QString() << line;
    if (input)
        input->FeedSentence(line.toLatin1().toStdString());
}

QStringList NmeaFeeder::SampleScript(int which)
{
    return NmeaFeederSample(which);
}
