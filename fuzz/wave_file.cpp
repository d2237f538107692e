// Fuzz target of the wave reader: any bytes as a waypoint's or zone's own
// sound file.
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "platform/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    WaveSound sound;
    QString why;
    if (ParseWave(bytes, sound, why) && sound.Samples.size() % (sound.Channels * sound.BitsPerSample / 8) != 0)
        __builtin_trap();
    return 0;
}
