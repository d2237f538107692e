#pragma once
// Wave files as the sounds are shipped: RIFF "WAVE" with PCM samples of 8 or
// 16 bits, one or two channels. Every chunk length is checked against the
// bytes there are.
#include <QByteArray>
#include <QString>

struct WaveSound
{
    int SampleRate = 0;
    int Channels = 0;
    int BitsPerSample = 0;
    QByteArray Samples;  // the data chunk, whole frames only
};

// False, with the reason, for anything else.
bool ParseWave(const QByteArray& bytes, WaveSound& out, QString& why);
