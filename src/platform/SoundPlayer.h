#pragma once
// The program's sound output: one player for the whole run, one sound at a
// time. A sound asked for while another plays stays silent, so an alarm never
// cuts another short; Stop ends the one playing.
#include <QString>

class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // Starts the wave file unless a sound is playing; false when nothing
    // starts (playing already, the file missing or not a wave we play).
    virtual bool PlayFile(const QString& path) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
};
