#include "links/NmeaFeeder.h"

#include "links/Nmea.h"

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
    if (line.isEmpty())
        return;
    output_ << QString() << line;
    if (input)
        input->FeedSentence(line.toLatin1().toStdString());
}

QStringList NmeaFeeder::SampleScript(int which)
{
    if (which == 1)
        return {
            QStringLiteral("!AIVDO,1,1,,,13:Vnr0001LR0HQw;BJ0K0SN0000,0*33"),
            QStringLiteral("!AIVDM,1,1,,B,33aGFRwP000HnkdNKlB3qwvd0000,0*25"),
            QStringLiteral("!AIVDO,1,1,,,13:Vnr0001LR0HQw;BJ0K0SN0000,0*33"),
            QString(),
        };
    return {
        QStringLiteral("$GPRMC,195811,A,5310.8130,N,00525.7037,E,0.0,0.0,160414,0.7,E,A*13"),
        QStringLiteral("$GPGLL,5310.8130,N,00525.7037,E,195812,A*20"),
        QStringLiteral("$GPVTG,45.0,T,44.3,M,5.0,N,9.3,K*43"),
        QStringLiteral("$XXTTM,1,0.5,0.0,T,10.0,180.0"),
        QStringLiteral("$GPWPL,2232.490,S,04549.370,W,000"),
        QStringLiteral("$SDDPT,3.5,0.5*"),
    };
}
