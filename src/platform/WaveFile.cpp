/*
 * Walks the chunks of a RIFF file held in memory, keeps the format fields and the sample bytes,
 * and then accepts only sounds within its limits. Results gather in a local sound, so the caller's
 * is replaced only on success.
 */
#include "platform/WaveFile.h"

#include <QtEndian>

namespace {

quint32 U32(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 U16(const QByteArray& b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

} // namespace

bool ParseWave(const QByteArray& bytes, WaveSound& out, QString& why)
{
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        why = QStringLiteral("não é RIFF WAVE");
        return false;
    }
    WaveSound sound;
    bool haveFormat = false;
    bool haveData = false;
    qsizetype at = 12;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail ends the walk.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 length = U32(bytes, at + 4);
        const qsizetype body = at + 8;
        // Compared in 64 bits before the length is used, so a huge value cannot wrap; the reads
        // below rely on it.
        if (length > static_cast<quint64>(bytes.size() - body)) {
            why = QStringLiteral("bloco %1 além do fim").arg(QString::fromLatin1(id));
            return false;
        }
        if (id == "fmt ") {
            // The last field read starts at offset 14 and takes two bytes, hence 16.
            if (length < 16) {
                why = QStringLiteral("bloco fmt curto");
                return false;
            }
            if (U16(bytes, body) != 1) {
                why = QStringLiteral("não é PCM");
                return false;
            }
            sound.Channels = U16(bytes, body + 2);
            sound.SampleRate = static_cast<int>(U32(bytes, body + 4));
            sound.BitsPerSample = U16(bytes, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            sound.Samples = bytes.mid(body, static_cast<qsizetype>(length));
            haveData = true;
        }
        // Chunks are padded to an even length.
        at = body + static_cast<qsizetype>(length) + (length & 1);
    }
    if (!haveFormat || !haveData) {
        why = QStringLiteral("sem bloco fmt ou data");
        return false;
    }
    if ((sound.Channels != 1 && sound.Channels != 2) || (sound.BitsPerSample != 8 && sound.BitsPerSample != 16)
        || sound.SampleRate < 1000 || sound.SampleRate > 192000) {
        why = QStringLiteral("formato não tocado");
        return false;
    }
    // Bytes per frame: two channels of 16 bits make 4, so 10 bytes of samples are cut to 8.
    const qsizetype frame = sound.Channels * sound.BitsPerSample / 8;
    sound.Samples.truncate(sound.Samples.size() - sound.Samples.size() % frame);
    out = std::move(sound);
    return true;
}
