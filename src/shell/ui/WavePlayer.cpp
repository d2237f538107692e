#include "shell/ui/WavePlayer.h"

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
    // The sink has read the whole buffer long before the device has played
    // it out; it turns idle only then.
    return sink_ && sink_->state() == QAudio::ActiveState;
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
    buffer_.setData(sound.Samples);
    buffer_.open(QIODevice::ReadOnly);
    sink_->start(&buffer_);
    return sink_->error() == QAudio::NoError;
}

void WavePlayer::Stop()
{
    if (sink_)
        sink_->stop();
    buffer_.close();
}
