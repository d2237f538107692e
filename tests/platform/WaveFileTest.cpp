// Wave files: the shipped alarm sounds read, and damaged or foreign files
// refused without reading past their end.
#include "TestSupport.h"
#include "platform/WaveFile.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Builds one RIFF chunk: a four-character id, the body length in little-endian order, then the
// body. An odd body gets a padding byte that the length leaves out: "abc" has length 3 but takes
// 12 bytes in all.
QByteArray Chunk(const char* id, const QByteArray& body)
{
    QByteArray out(id, 4);
    char length[4];
    qToLittleEndian<quint32>(static_cast<quint32>(body.size()), length);
    out.append(length, 4).append(body);
    if (body.size() % 2)
        out.append('\0');
    return out;
}

// Fills the 16-byte PCM format body at its fixed offsets. Two channels of 16 bits at 8000 Hz give
// 32000 bytes per second and 4 bytes per frame.
QByteArray Format(quint16 tag, quint16 channels, quint32 rate, quint16 bits)
{
    QByteArray f(16, '\0');
    qToLittleEndian<quint16>(tag, f.data());
    qToLittleEndian<quint16>(channels, f.data() + 2);
    qToLittleEndian<quint32>(rate, f.data() + 4);
    qToLittleEndian<quint32>(rate * channels * bits / 8, f.data() + 8);
    qToLittleEndian<quint16>(static_cast<quint16>(channels * bits / 8), f.data() + 12);
    qToLittleEndian<quint16>(bits, f.data() + 14);
    return f;
}

// "WAVE" is part of the outer chunk's body, so the outer length counts it.
QByteArray Riff(const QByteArray& chunks)
{
    return Chunk("RIFF", QByteArray("WAVE") + chunks);
}

TEST(WaveFile, ShippedAlarmSoundsAreWavesWePlay)
{
    const QDir folder(testsupport::SourceDir() + QStringLiteral("/resources/sounds"));
    const QStringList files = folder.entryList({QStringLiteral("*.wav")});
    for (const char* name : {"wpt.wav", "xte.wav", "zone.wav", "pma.wav", "gps.wav"})
        EXPECT_TRUE(files.contains(QString::fromLatin1(name))) << name;
    // Any further .wav file in the folder has to meet the same format.
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        WaveSound sound;
        QString why;
        ASSERT_TRUE(ParseWave(f.readAll(), sound, why)) << why.toStdString();
        EXPECT_EQ(sound.Channels, 1);
        EXPECT_EQ(sound.BitsPerSample, 16);
        EXPECT_EQ(sound.SampleRate, 22050);
        // Long enough to be heard, short enough not to hide the next alarm.
        const double seconds = sound.Samples.size() / 2.0 / sound.SampleRate;
        // The division by 2.0 fits 16-bit mono, as expected above: 44100 bytes at 22050 Hz last
        // one second.
        EXPECT_GT(seconds, 0.5);
        EXPECT_LT(seconds, 2.0);
    }
}

TEST(WaveFile, ChunksAndFormats)
{
    const QByteArray pcm = QByteArray(7, '\x10');
    // The odd-sized LIST chunk makes the parser skip both an unknown chunk and its padding to find
    // the data.
    const QByteArray good = Riff(Chunk("fmt ", Format(1, 2, 8000, 16)) + Chunk("LIST", "abc") + Chunk("data", pcm));
    WaveSound sound;
    QString why;
    ASSERT_TRUE(ParseWave(good, sound, why)) << why.toStdString();
    EXPECT_EQ(sound.Channels, 2);
    EXPECT_EQ(sound.SampleRate, 8000);
    // Seven bytes hold one full frame of two 16-bit samples; the other three are dropped.
    EXPECT_EQ(sound.Samples.size(), 4);  // whole 4-byte frames only

    // The cut of three bytes takes the padding and two data bytes, so the chunk claims 7 bytes
    // where 5 remain. The huge length is the largest 32-bit value, which would wrap if added to a
    // 32-bit position.
    const struct {
        const char* name;
        QByteArray bytes;
    } bad[] = {
        {"empty", QByteArray()},
        {"not riff", QByteArray("RIFX") + good.mid(4)},
        {"no data", Riff(Chunk("fmt ", Format(1, 1, 8000, 8)))},
        {"no format", Riff(Chunk("data", pcm))},
        {"short format", Riff(Chunk("fmt ", Format(1, 1, 8000, 8).left(10)) + Chunk("data", pcm))},
        {"compressed", Riff(Chunk("fmt ", Format(2, 1, 8000, 4)) + Chunk("data", pcm))},
        {"three channels", Riff(Chunk("fmt ", Format(1, 3, 8000, 16)) + Chunk("data", pcm))},
        {"24 bits", Riff(Chunk("fmt ", Format(1, 1, 8000, 24)) + Chunk("data", pcm))},
        {"data past the end", good.left(good.size() - 3)},
        {"huge chunk length", Riff(Chunk("fmt ", Format(1, 1, 8000, 8)) + QByteArray("data\xff\xff\xff\xff", 8))},
    };
    for (const auto& b : bad) {
        WaveSound out;
        QString reason;
        EXPECT_FALSE(ParseWave(b.bytes, out, reason)) << b.name;
        // A refusal must also give its reason.
        EXPECT_FALSE(reason.isEmpty()) << b.name;
    }
}

} // namespace
