// The program's sound player: files it must refuse, and what it plays
// recorded from a sound server of the test's own.
#include "TestSupport.h"
#include "platform/Log.h"
#include "platform/WaveFile.h"
#include "shell/ui/WavePlayer.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

TEST(WavePlayer, RefusesMissingAndForeignFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    SetLogFilePath(dir.filePath(QStringLiteral("log.txt")));
    {
        QFile f(dir.filePath(QStringLiteral("texto.wav")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é um som");
    }
    WavePlayer player;
    EXPECT_FALSE(player.PlayFile(dir.filePath(QStringLiteral("falta.wav"))));
    EXPECT_FALSE(player.PlayFile(dir.filePath(QStringLiteral("texto.wav"))));
    EXPECT_FALSE(player.IsPlaying());
    player.Stop();
    QFile log(dir.filePath(QStringLiteral("log.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Som recusado"));
    SetLogFilePath(QString());
}

namespace {

// The samples of a 16-bit mono recording louder than the silence between
// tones.
int Loud(const QByteArray& pcm)
{
    int loud = 0;
    for (qsizetype i = 0; i + 1 < pcm.size(); i += 2) {
        const auto sample = static_cast<qint16>(static_cast<quint8>(pcm[i]) | (static_cast<quint8>(pcm[i + 1]) << 8));
        loud += std::abs(static_cast<int>(sample)) > 2000;
    }
    return loud;
}

QByteArray ShippedSamples(const char* name)
{
    QFile f(testsupport::SourceDir() + QStringLiteral("/resources/sounds/") + QLatin1String(name));
    WaveSound sound;
    QString why;
    if (!f.open(QIODevice::ReadOnly) || !ParseWave(f.readAll(), sound, why))
        return {};
    return sound.Samples;
}

template <class Done>
void WaitUntil(Done done, int limitMs)
{
    for (int waited = 0; !done() && waited < limitMs; waited += 20)
        QTest::qWait(20);
}

} // namespace

// Recorded from a PulseAudio null sink: the first alarm sound plays whole, a
// second asked for meanwhile stays silent, the one after it plays whole.
TEST(WavePlayer, AnAlarmSoundPlaysToTheEndAndTheNextWaits)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    const QString recorder = QStandardPaths::findExecutable(QStringLiteral("parec"));
    if (daemon.isEmpty() || recorder.isEmpty())
        GTEST_SKIP() << "pulseaudio and parec are needed (scripts/setup installs them)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString socket = dir.filePath(QStringLiteral("pulse.sock"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    env.insert(QStringLiteral("HOME"), dir.path());
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
    QProcess server;
    server.setProcessEnvironment(env);
    server.start(daemon, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                          QStringLiteral("--use-pid-file=no"), QStringLiteral("-L"),
                          QStringLiteral("module-null-sink sink_name=velmora rate=22050 channels=1"),
                          QStringLiteral("-L"),
                          QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
    ASSERT_TRUE(server.waitForStarted());
    WaitUntil([&] { return QFile::exists(socket); }, 10000);
    ASSERT_TRUE(QFile::exists(socket));
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toUtf8());

    QProcess record;
    record.setProcessEnvironment(env);
    record.start(recorder, {QStringLiteral("-d"), QStringLiteral("velmora.monitor"), QStringLiteral("--raw"),
                            QStringLiteral("--format=s16le"), QStringLiteral("--rate=22050"),
                            QStringLiteral("--channels=1")});
    ASSERT_TRUE(record.waitForStarted());
    // Recording once the recorder delivers (silence, until a sound plays).
    WaitUntil([&] { return record.bytesAvailable() > 4096; }, 10000);

    const QString sounds = testsupport::SourceDir() + QStringLiteral("/resources/sounds/");
    {
        WavePlayer player;
        ASSERT_TRUE(player.PlayFile(sounds + QStringLiteral("wpt.wav")));
        WaitUntil([&] { return player.IsPlaying(); }, 5000);
        EXPECT_FALSE(player.PlayFile(sounds + QStringLiteral("xte.wav")));
        WaitUntil([&] { return !player.IsPlaying(); }, 10000);
        ASSERT_TRUE(player.PlayFile(sounds + QStringLiteral("gps.wav")));
        WaitUntil([&] { return player.IsPlaying(); }, 5000);
        WaitUntil([&] { return !player.IsPlaying(); }, 10000);
        QTest::qWait(300);
    }
    record.terminate();
    record.waitForFinished();
    server.terminate();
    server.waitForFinished();
    qunsetenv("PULSE_SERVER");

    const int expected = Loud(ShippedSamples("wpt.wav")) + Loud(ShippedSamples("gps.wav"));
    ASSERT_GT(expected, 0);
    // On a loaded machine the recorder drops up to a third of what the sink
    // played (26 % seen beside two builds): the bounds still tell both sounds
    // whole (100 %) from one of them alone (44 or 56 %) and from the refused
    // sound played too (133 %).
    const int heard = Loud(record.readAllStandardOutput());
    EXPECT_GE(heard, expected * 0.65);
    EXPECT_LE(heard, expected * 1.05);
}
