#include "shell/ui/WavePlayer.h"

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/WaveFile.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>

#include <algorithm>
#include <utility>

WavePlayer::WavePlayer()
{
    next_.setSingleShot(true);
    QObject::connect(&next_, &QTimer::timeout, this, [this] { Advance(); });
}

WavePlayer::~WavePlayer()
{
    StopAll();
}

bool WavePlayer::IsPlaying() const
{
    // The sink turns idle once it has handed the last sample to the sound
    // server, which still holds its own buffer: stopping then would cut the
    // sound's end. It has played out when its whole length has passed too.
    return sink_ && (sink_->state() == QAudio::ActiveState || MonotonicMs() < endMs_);
}

bool WavePlayer::AlarmPlaying() const
{
    return (alarm_ && IsPlaying()) || !waitingAlarm_.isEmpty();
}

bool WavePlayer::VoicePending() const
{
    return (!alarm_ && IsPlaying()) || !voice_.isEmpty();
}

bool WavePlayer::PlayFile(const QString& path)
{
    if (IsPlaying()) {
        if (alarm_ || !waitingAlarm_.isEmpty() || !QFile::exists(path))
            return false;
        // A spoken word is short: the alarm follows it rather than cut it.
        waitingAlarm_ = path;
        return true;
    }
    if (!Start(path))
        return false;
    alarm_ = true;
    return true;
}

void WavePlayer::QueueVoice(const QString& path)
{
    voice_.append(path);
    if (!IsPlaying() && waitingAlarm_.isEmpty())
        Advance();
}

void WavePlayer::Advance()
{
    if (IsPlaying()) {
        next_.start(static_cast<int>(std::max<qint64>(endMs_ - MonotonicMs(), 20)));
        return;
    }
    if (!waitingAlarm_.isEmpty()) {
        const QString path = std::exchange(waitingAlarm_, QString());
        if (Start(path)) {
            alarm_ = true;
            return;
        }
    }
    while (!voice_.isEmpty()) {
        if (Start(voice_.takeFirst())) {
            alarm_ = false;
            return;
        }
    }
}

bool WavePlayer::Start(const QString& path)
{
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
    if (device.isNull()) {
        if (!noOutputLogged_)
            WriteLog("Sem saída de som: os sons não tocam");
        noOutputLogged_ = true;
        return false;
    }
    if (!sink_ || rate_ != sound.SampleRate || channels_ != sound.Channels || bits_ != sound.BitsPerSample) {
        QAudioFormat format;
        format.setSampleRate(sound.SampleRate);
        format.setChannelCount(sound.Channels);
        format.setSampleFormat(sound.BitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        if (!device.isFormatSupported(format)) {
            WriteLog("Som recusado %s: formato sem saída", qUtf8Printable(path));
            return false;
        }
        if (sink_)
            sink_->stop();
        buffer_.close();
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
    const qint64 lengthMs = frames * 1000 / sound.SampleRate + kServerLatencyMs;
    endMs_ = MonotonicMs() + lengthMs;
    if (sink_->error() != QAudio::NoError) {
        endMs_ = 0;
        return false;
    }
    next_.start(static_cast<int>(lengthMs));
    return true;
}

void WavePlayer::Stop()
{
    waitingAlarm_.clear();
    if (!alarm_ || !IsPlaying())
        return;
    endMs_ = 0;
    if (sink_)
        sink_->stop();
    buffer_.close();
    alarm_ = false;
    Advance();
}

void WavePlayer::StopAll()
{
    next_.stop();
    waitingAlarm_.clear();
    voice_.clear();
    endMs_ = 0;
    if (sink_)
        sink_->stop();
    buffer_.close();
}
