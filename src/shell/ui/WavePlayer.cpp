#include "shell/ui/WavePlayer.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/WaveFile.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>

WavePlayer::WavePlayer() = default;

WavePlayer::~WavePlayer()
{
    Stop();
}

bool WavePlayer::IsPlaying() const
{
    // The sink turns idle once it has handed the last sample to the sound
    // server, which still holds its own buffer: stopping then would cut the
    // sound's end. It has played out when its whole length has passed too.
    return sink_ && (sink_->state() == QAudio::ActiveState || MonotonicMs() < endMs_);
}

bool WavePlayer::PlayFile(const QString& path)
{
    if (IsPlaying())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    WaveSound sound;
    QString why;
    if (!ParseWave(file.readAll(), sound, why)) {
        WriteLog("Som recusado %s: %s", qUtf8Printable(path), qUtf8Printable(why));
        return false;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    if (!sink_ || rate_ != sound.SampleRate || channels_ != sound.Channels || bits_ != sound.BitsPerSample) {
        QAudioFormat format;
        format.setSampleRate(sound.SampleRate);
        format.setChannelCount(sound.Channels);
        format.setSampleFormat(sound.BitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        if (!device.isFormatSupported(format)) {
            WriteLog("Som recusado %s: formato sem saída", qUtf8Printable(path));
            return false;
        }
        Stop();
        sink_ = std::make_unique<QAudioSink>(device, format);
        rate_ = sound.SampleRate;
        channels_ = sound.Channels;
        bits_ = sound.BitsPerSample;
    }
    sink_->stop();
    buffer_.close();
    // The sink hands the server its last samples only as it runs dry, and
    // the server drops what it still holds once the sink idles: silence at
    // the end lets the sound itself be heard whole.
    const qsizetype frame = sound.Channels * sound.BitsPerSample / 8;
    const qsizetype tail = sound.SampleRate * kTailMs / 1000 * frame;
    buffer_.setData(sound.Samples + QByteArray(tail, sound.BitsPerSample == 8 ? '\x80' : '\0'));
    buffer_.open(QIODevice::ReadOnly);
    sink_->start(&buffer_);
    const qint64 frames = sound.Samples.size() / frame;
    endMs_ = MonotonicMs() + frames * 1000 / sound.SampleRate + kServerLatencyMs;
    return sink_->error() == QAudio::NoError;
}

void WavePlayer::Stop()
{
    endMs_ = 0;
    if (sink_)
        sink_->stop();
    buffer_.close();
}
