#pragma once
// The sound player of the program: one audio output kept for the run (made
// again only when a sound of another format comes) fed with the decoded wave
// files of the alarms and of the spoken course. A file that does not play is
// written to the log; a machine without sound output is logged once.
#include "platform/SoundPlayer.h"

#include <QIODevice>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

class QAudioSink;

// What the audio output reads: the samples of the sound playing, then
// silence for as long as it runs. The output never runs dry, so the sound
// server neither holds a short sound back nor drops the end of one.
class SoundStream final : public QIODevice
{
public:
    // The next sound's samples and the value of a silent sample byte.
    void Feed(const QByteArray& samples, char silence);
    void Clear();
    bool HasSamples() const { return pos_ < samples_.size(); }
    // When the output read the last sample (monotonic ms), 0 while some remain.
    qint64 HandedOutMs() const { return handedOutMs_; }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray samples_;
    qsizetype pos_ = 0;
    char silence_ = 0;
    qint64 handedOutMs_ = 0;
};

class WavePlayer final : public QObject, public SoundPlayer
{
public:
    WavePlayer();
    ~WavePlayer() override;
    bool PlayFile(const QString& path) override;
    void Stop() override;
    bool IsPlaying() const override;
    void QueueVoice(const QString& path) override;
    bool AlarmPlaying() const override;
    bool VoicePending() const override;

private:
    // Starts the file now; false when it cannot play.
    bool Start(const QString& path);
    // Once the sound playing has been heard: the waiting alarm, else the
    // next spoken word.
    void Advance();
    void StopAll();
    // The output stops once nothing more is heard: silence costs nothing then.
    void Idle();

    std::unique_ptr<QAudioSink> sink_;
    SoundStream stream_;
    int rate_ = 0;
    int channels_ = 0;
    int bits_ = 0;
    // A sound server holds up to this much audio beyond what the output
    // wrote, and the output its own buffer.
    static constexpr qint64 kServerLatencyMs = 500;
    qint64 latencyMs_ = kServerLatencyMs;
    // Polls the end of the sound playing, to start the next one.
    static constexpr int kPollMs = 50;
    bool alarm_ = false;        // the sound playing is an alarm's
    QString waitingAlarm_;      // follows the spoken word playing
    QStringList voice_;         // spoken words not yet started
    QTimer next_;
    bool noOutputLogged_ = false;
};
