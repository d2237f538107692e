#pragma once
// The sound player of the program: one audio output kept for the run (made
// again only when a sound of another format comes) fed with the decoded wave
// files of the alarms and of the spoken course. A file that does not play is
// written to the log; a machine without sound output is logged once.
#include "platform/SoundPlayer.h"

#include <QBuffer>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <memory>

class QAudioSink;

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

    std::unique_ptr<QAudioSink> sink_;
    QBuffer buffer_;
    int rate_ = 0;
    int channels_ = 0;
    int bits_ = 0;
    // When the sound playing has been heard to its end (monotonic ms); a
    // sound server holds up to this much audio beyond what the sink wrote.
    static constexpr qint64 kServerLatencyMs = 500;
    static constexpr int kTailMs = 300;
    qint64 endMs_ = 0;
    bool alarm_ = false;        // the sound playing is an alarm's
    QString waitingAlarm_;      // follows the spoken word playing
    QStringList voice_;         // spoken words not yet started
    QTimer next_;
    bool noOutputLogged_ = false;
};
