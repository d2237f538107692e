/*
 * Plays one sound at a time, alarm or spoken word, through an output that pulls its bytes from a
 * SoundStream. PlayFile and QueueVoice start a sound through Start or leave it waiting. While the
 * output runs, a timer calls Advance, which waits until the sound has been heard, then tries the
 * waiting alarm before the spoken words and idles the output when nothing is left. The alarm flag
 * tells the two kinds apart and counts only while IsPlaying holds.
 */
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
#include <cstring>
#include <utility>

void SoundStream::Feed(const QByteArray& samples, char silence)
{
    samples_ = samples;
    pos_ = 0;
    silence_ = silence;
    // Zero means samples remain. An empty sound is stamped here, since readData stamps only after
    // copying something.
    handedOutMs_ = samples.isEmpty() ? MonotonicMs() : 0;
}

void SoundStream::Clear()
{
    samples_.clear();
    pos_ = 0;
    // An earlier stamp is kept, so clearing a sound already read out does not prolong it.
    if (handedOutMs_ == 0)
        handedOutMs_ = MonotonicMs();
}

qint64 SoundStream::readData(char* data, qint64 maxSize)
{
    if (maxSize <= 0)
        return 0;
    const qint64 left = samples_.size() - pos_;
    const qint64 take = std::min(left, maxSize);
    if (take > 0) {
        std::memcpy(data, samples_.constData() + pos_, static_cast<size_t>(take));
        pos_ += static_cast<qsizetype>(take);
        if (pos_ >= samples_.size())
            handedOutMs_ = MonotonicMs();
    }
    // The rest is filled up and the full size returned: with 300 bytes left and 1000 asked for,
    // 300 are copied and 700 are silence. Later reads copy nothing and leave the stamp alone.
    std::memset(data + take, silence_, static_cast<size_t>(maxSize - take));
    return maxSize;
}

WavePlayer::WavePlayer()
{
    next_.setInterval(kPollMs);
    QObject::connect(&next_, &QTimer::timeout, this, [this] { Advance(); });
}

// Members are destroyed in reverse order, stream_ before sink_, so the output must stop reading
// first.
WavePlayer::~WavePlayer()
{
    StopAll();
}

bool WavePlayer::IsPlaying() const
{
    // The sink turns idle once it has handed the last sample to the sound
    // server, which still holds its own buffer: stopping then would cut the
    // sound's end. It has played out when its whole length has passed too.
    return sink_ && sink_->state() == QAudio::ActiveState
        && (stream_.HasSamples() || MonotonicMs() < stream_.HandedOutMs() + latencyMs_);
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
        // True here means accepted, not started: the file is parsed only when Advance reaches it.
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
    if (IsPlaying())
        return;
    if (!waitingAlarm_.isEmpty()) {
        // The slot is emptied before the start, so a file that fails is dropped, not tried again
        // at each poll.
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
    Idle();
}

void WavePlayer::Idle()
{
    next_.stop();
    if (sink_)
        sink_->stop();
    stream_.close();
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
        Idle();
        sink_ = std::make_unique<QAudioSink>(device, format);
        rate_ = sound.SampleRate;
        channels_ = sound.Channels;
        bits_ = sound.BitsPerSample;
    }
    // Fed before the output starts, so its first read finds the sound. Unsigned 8-bit samples rest
    // at 0x80, signed 16-bit ones at 0.
    stream_.Feed(sound.Samples, sound.BitsPerSample == 8 ? '\x80' : '\0');
    // An output still running on silence in the same format just goes on reading and finds the new
    // samples.
    if (sink_->state() != QAudio::ActiveState) {
        sink_->stop();
        stream_.close();
        stream_.open(QIODevice::ReadOnly);
        sink_->start(&stream_);
        const QAudioFormat format = sink_->format();
        // durationForBytes gives microseconds: a buffer of 100000 becomes 100 ms, 600 ms with the
        // server's share.
        latencyMs_ = kServerLatencyMs + format.durationForBytes(static_cast<qint32>(sink_->bufferSize())) / 1000;
    }
    if (sink_->error() != QAudio::NoError) {
        Idle();
        return false;
    }
    next_.start();
    return true;
}

// Drops the waiting alarm and cuts a playing one; a spoken word plays on.
void WavePlayer::Stop()
{
    waitingAlarm_.clear();
    if (!alarm_ || !IsPlaying())
        return;
    Idle();
    stream_.Clear();
    alarm_ = false;
    // Idle stopped the timer, so words queued behind the alarm have to be started from here.
    Advance();
}

void WavePlayer::StopAll()
{
    waitingAlarm_.clear();
    voice_.clear();
    Idle();
}
