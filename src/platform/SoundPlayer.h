#pragma once
// The program's sound output: one player for the whole run, one sound at a
// time, fed from the alarms and from the spoken course. An alarm asked for
// while another alarm plays stays silent, so an alarm never cuts another
// short; one asked for while a spoken word plays follows it. Spoken words
// queue behind each other and behind the alarms: none is cut off.
#include <QString>

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // An alarm's wave file: starts it, or lets it follow the spoken word
    // playing; false when nothing will play (an alarm playing or waiting
    // already, the file missing or not a wave we play).
    virtual bool PlayFile(const QString& path) = 0;
    // Ends the alarm sound playing or waiting; the spoken words go on.
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // A spoken word: played once the sounds before it have been heard.
    virtual void QueueVoice(const QString& path) = 0;
    // True while an alarm sound is heard or waits for its turn.
    virtual bool AlarmPlaying() const = 0;
    // True while spoken words are heard or wait for their turn.
    virtual bool VoicePending() const = 0;
};
