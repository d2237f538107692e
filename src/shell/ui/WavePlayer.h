#pragma once
// The sound player of the program: one audio output kept for the run (made
// again only when a sound of another format comes) fed with the decoded wave
// file. A file that does not play is written to the log.
#include "platform/SoundPlayer.h"

#include <QBuffer>
#include <QObject>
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

private:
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
};
