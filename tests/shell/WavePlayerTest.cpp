// The program's sound player: files it must refuse, and what it plays
// recorded from a sound server of the test's own.
#include "TestSupport.h"
#include "platform/Log.h"
#include "platform/ProcessEnd.h"
#include "platform/WaveFile.h"
#include "shell/CourseVoice.h"
#include "shell/ui/WavePlayer.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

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

// A PulseAudio server of the test program's own with a null sink, started
// once: Qt's sound backend keeps its first server for the whole process. A
// recorder takes what the sink plays (16-bit mono at 22050 Hz). The players
// run apart (PlayApart): in their processes the server is the one inherited.
class NullSinkServer
{
public:
    NullSinkServer(const NullSinkServer&) = delete;
    NullSinkServer& operator=(const NullSinkServer&) = delete;

    // The server, with an empty text when it runs, else why not.
    static NullSinkServer& Shared()
    {
        static NullSinkServer server;
        return server;
    }
    const QString& Failure() const { return failure_; }
    bool Missing() const { return missing_; }

    bool StartRecording()
    {
        if (apart_)
            return true;
        // into a file: this process waits for the player's without reading a pipe
        recording_ = dir_->filePath(QStringLiteral("recording.raw"));
        QFile::remove(recording_);
        record_.setProcessEnvironment(env_);
        record_.setStandardOutputFile(recording_);
        record_.start(recorder_, {QStringLiteral("-d"), QStringLiteral("velmora.monitor"), QStringLiteral("--raw"),
                                  QStringLiteral("--format=s16le"), QStringLiteral("--rate=22050"),
                                  QStringLiteral("--channels=1")});
        if (!record_.waitForStarted())
            return false;
        // Recording once the recorder delivers (silence, until a sound plays).
        WaitUntil([&] { return QFileInfo(recording_).size() > 4096; }, 10000);
        recordedFrom_ = QFileInfo(recording_).size();
        return true;
    }

    // Ends the recording; what the sink played since it started.
    QByteArray StopRecording()
    {
        if (apart_)
            return {};
        record_.terminate();
        record_.waitForFinished();
        QFile f(recording_);
        if (!f.open(QIODevice::ReadOnly) || !f.seek(recordedFrom_))
            return {};
        return f.readAll();
    }

    QString Folder() const { return dir_ ? dir_->path() : QString(); }

private:
    // Set for the processes that play apart, which inherit the server.
    static constexpr const char* kApartVariable = "VELMORA_NULL_SINK_APART";

    NullSinkServer()
    {
        if (qEnvironmentVariableIsSet(kApartVariable)) {
            apart_ = true;
            return;
        }
        dir_ = std::make_unique<QTemporaryDir>();
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        recorder_ = QStandardPaths::findExecutable(QStringLiteral("parec"));
        if (daemon.isEmpty() || recorder_.isEmpty()) {
            missing_ = true;
            failure_ = QStringLiteral("pulseaudio and parec are needed (scripts/setup installs them)");
            return;
        }
        if (!dir_->isValid()) {
            failure_ = QStringLiteral("no temporary folder");
            return;
        }
        const QString socket = dir_->filePath(QStringLiteral("pulse.sock"));
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir_->path());
        env_.insert(QStringLiteral("HOME"), dir_->path());
        env_.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket);
        server_.setProcessEnvironment(env_);
        server_.start(daemon, {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
                               QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"),
                               QStringLiteral("-L"),
                               QStringLiteral("module-null-sink sink_name=velmora rate=22050 channels=1"),
                               QStringLiteral("-L"),
                               QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket});
        if (!server_.waitForStarted()) {
            failure_ = QStringLiteral("pulseaudio did not start");
            return;
        }
        WaitUntil([&] { return QFile::exists(socket); }, 10000);
        if (!QFile::exists(socket)) {
            failure_ = QStringLiteral("pulseaudio made no socket");
            return;
        }
        qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toUtf8());
        qputenv(kApartVariable, "1");
    }
    ~NullSinkServer()
    {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            server_.waitForFinished();
        }
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QProcessEnvironment env_;
    QString recorder_;
    QProcess server_;
    QProcess record_;
    QString recording_;
    qint64 recordedFrom_ = 0;
    QString failure_;
    bool missing_ = false;
    bool apart_ = false;
};

// The shared server recording, or why the test cannot run.
#define VELMORA_START_RECORDING(server)                                                                  \
    NullSinkServer& server = NullSinkServer::Shared();                                                   \
    if (server.Missing())                                                                                \
        GTEST_SKIP() << qPrintable(server.Failure());                                                    \
    ASSERT_TRUE(server.Failure().isEmpty()) << qPrintable(server.Failure());                            \
    ASSERT_TRUE(server.StartRecording())

// Plays in a process of its own that ends as the program ends: the sound
// backend's connections go with the process, whose teardown in Qt 6.4 races
// its own thread. The checks made while it plays decide its exit code; the
// recording stays with this process.
template <class Play>
void PlayApart(Play play)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            play();
            EndProcess(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace

// Recorded from a PulseAudio null sink: the first alarm sound plays whole, a
// second asked for meanwhile stays silent, the one after it plays whole.
TEST(WavePlayer, AnAlarmSoundPlaysToTheEndAndTheNextWaits)
{
    VELMORA_START_RECORDING(server);

    const QString sounds = testsupport::SourceDir() + QStringLiteral("/resources/sounds/");
    PlayApart([&] {
        WavePlayer player;
        ASSERT_TRUE(player.PlayFile(sounds + QStringLiteral("wpt.wav")));
        WaitUntil([&] { return player.IsPlaying(); }, 5000);
        EXPECT_FALSE(player.PlayFile(sounds + QStringLiteral("xte.wav")));
        WaitUntil([&] { return !player.IsPlaying(); }, 10000);
        ASSERT_TRUE(player.PlayFile(sounds + QStringLiteral("gps.wav")));
        WaitUntil([&] { return player.IsPlaying(); }, 5000);
        WaitUntil([&] { return !player.IsPlaying(); }, 10000);
        QTest::qWait(300);
    });
    const QByteArray recorded = server.StopRecording();

    const int expected = Loud(ShippedSamples("wpt.wav")) + Loud(ShippedSamples("gps.wav"));
    ASSERT_GT(expected, 0);
    // On a loaded machine the recorder drops up to a third of what the sink
    // played (26 % seen beside two builds): the bounds still tell both sounds
    // whole (100 %) from one of them alone (44 or 56 %) and from the refused
    // sound played too (133 %).
    const int heard = Loud(recorded);
    EXPECT_GE(heard, expected * 0.65);
    EXPECT_LE(heard, expected * 1.05);
}

namespace {

// The voiced length of a wave file in seconds: sox trims the silence at both
// ends (below 1 % of full scale).
double VoicedSeconds(const QString& wave, const QString& folder)
{
    const QString trimmed = folder + QStringLiteral("/trimmed.wav");
    if (QProcess::execute(QStringLiteral("sox"), {wave, trimmed, QStringLiteral("silence"), QStringLiteral("1"),
                                                  QStringLiteral("0.01"), QStringLiteral("1%"),
                                                  QStringLiteral("reverse"), QStringLiteral("silence"),
                                                  QStringLiteral("1"), QStringLiteral("0.01"), QStringLiteral("1%"),
                                                  QStringLiteral("reverse")})
        != 0)
        return -1;
    QFile f(trimmed);
    WaveSound sound;
    QString why;
    if (!f.open(QIODevice::ReadOnly) || !ParseWave(f.readAll(), sound, why))
        return -1;
    return static_cast<double>(sound.Samples.size()) / 2.0 / sound.SampleRate;
}

// The spoken words the build made beside the program.
QString BuiltSounds()
{
    return QStringLiteral(VELMORA_BUILD_DIR "/SOUNDS/");
}

} // namespace

// A 047 degree announcement at 1-s updates, recorded from the null sink and
// cut by sox at the pauses: five words of the files' voiced lengths, in
// order, none cut short by the word after it.
TEST(WavePlayer, SpokenCourseIsHeardWordByWord)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        GTEST_SKIP() << "sox is needed (scripts/setup installs it)";
    if (!QFile::exists(BuiltSounds() + QStringLiteral("course.wav")))
        GTEST_SKIP() << "the build made no spoken words (espeak-ng missing)";
    VELMORA_START_RECORDING(server);

    const QStringList spoken {"course.wav", "bb.wav", "0.wav", "4.wav", "7.wav"};
    PlayApart([&] {
        QStringList queued;
        WavePlayer player;
        CourseVoice voice;
        const VoiceSettings settings {0, 20, 0};
        static const int destination = 0;
        VoiceUpdate update;
        update.Valid = true;
        update.Bearing = 47.6;
        update.Deviation = 25;
        update.Destination = &destination;
        update.ElapsedMs = 1000;
        for (int i = 0; i < 12 && queued.size() < 5; ++i) {
            update.AlarmPlaying = player.AlarmPlaying();
            update.VoicePending = player.VoicePending();
            const QString file = voice.Step(update, settings);
            if (!file.isEmpty()) {
                queued << file;
                player.QueueVoice(BuiltSounds() + file);
            }
            QTest::qWait(1000);
        }
        WaitUntil([&] { return !player.VoicePending(); }, 20000);
        EXPECT_FALSE(player.VoicePending());
        EXPECT_EQ(queued, spoken);
        QTest::qWait(300);
    });
    if (HasFailure())
        return;
    const QByteArray recorded = server.StopRecording();

    const QString raw = server.Folder() + QStringLiteral("/heard.raw");
    {
        QFile f(raw);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(recorded);
    }
    // A new file at every pause of a quarter second: the words have none
    // that long inside, and between them lie the files' own trailing silence
    // and the player's tail.
    const QString words = server.Folder() + QStringLiteral("/word.wav");
    ASSERT_EQ(QProcess::execute(QStringLiteral("sox"),
                                {QStringLiteral("-t"), QStringLiteral("raw"), QStringLiteral("-r"),
                                 QStringLiteral("22050"), QStringLiteral("-e"), QStringLiteral("signed"),
                                 QStringLiteral("-b"), QStringLiteral("16"), QStringLiteral("-c"), QStringLiteral("1"),
                                 raw, words, QStringLiteral("silence"), QStringLiteral("1"), QStringLiteral("0.01"),
                                 QStringLiteral("1%"), QStringLiteral("1"), QStringLiteral("0.25"),
                                 QStringLiteral("1%"), QStringLiteral(":"), QStringLiteral("newfile"),
                                 QStringLiteral(":"), QStringLiteral("restart")}),
              0);
    QStringList pieces = QDir(server.Folder()).entryList({QStringLiteral("word*.wav")}, QDir::Files, QDir::Name);
    // sox ends with an empty file once the recording's last silence is cut
    std::vector<double> heard;
    for (const QString& piece : pieces) {
        const double seconds = VoicedSeconds(server.Folder() + QLatin1Char('/') + piece, server.Folder());
        if (seconds > 0.05)
            heard.push_back(seconds);
    }
    ASSERT_EQ(heard.size(), 5u) << qPrintable(pieces.join(QLatin1Char(' ')));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(qPrintable(spoken[i]));
        const double expected = VoicedSeconds(BuiltSounds() + spoken[i], server.Folder());
        ASSERT_GT(expected, 0.2);
        EXPECT_NEAR(heard[static_cast<size_t>(i)], expected, 0.030);
    }
}

// An alarm asked for while a word is spoken follows it, and words wait for
// an alarm: nothing is cut, and the player says what is pending.
TEST(WavePlayer, AlarmsAndWordsTakeTurns)
{
    if (!QFile::exists(BuiltSounds() + QStringLiteral("course.wav")))
        GTEST_SKIP() << "the build made no spoken words (espeak-ng missing)";
    VELMORA_START_RECORDING(server);
    const QString alarms = testsupport::SourceDir() + QStringLiteral("/resources/sounds/");
    PlayApart([&] {
        WavePlayer player;
        player.QueueVoice(BuiltSounds() + QStringLiteral("course.wav"));
        ASSERT_TRUE(player.VoicePending());
        EXPECT_FALSE(player.AlarmPlaying());
        // follows the word; a second alarm meanwhile stays silent
        EXPECT_TRUE(player.PlayFile(alarms + QStringLiteral("wpt.wav")));
        EXPECT_FALSE(player.PlayFile(alarms + QStringLiteral("xte.wav")));
        EXPECT_TRUE(player.AlarmPlaying());
        player.QueueVoice(BuiltSounds() + QStringLiteral("bb.wav"));
        WaitUntil([&] { return !player.VoicePending() && !player.AlarmPlaying(); }, 20000);
        EXPECT_FALSE(player.AlarmPlaying());
        EXPECT_FALSE(player.VoicePending());
        QTest::qWait(300);
    });
    const QByteArray recorded = server.StopRecording();
    const int expected = Loud(ShippedSamples("wpt.wav"));
    ASSERT_GT(expected, 0);
    // the words and the alarm, not the refused alarm (xte adds more than wpt)
    const int heard = Loud(recorded);
    EXPECT_GE(heard, expected * 0.65);
    EXPECT_LE(heard, expected + Loud(ShippedSamples("xte.wav")) * 0.5 + 30000);
}

// Without a sound server nothing plays, the log says so once, and nothing
// waits for ever. In a program of its own: Qt's sound backend keeps the
// server it first found.
TEST(WavePlayerDeathTest, WithoutAServerNothingPlaysAndTheLogSaysSoOnce)
{
    if (!QFile::exists(BuiltSounds() + QStringLiteral("course.wav")))
        GTEST_SKIP() << "the build made no spoken words (espeak-ng missing)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString logPath = dir.filePath(QStringLiteral("log.txt"));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            SetLogFilePath(logPath);
            qputenv("PULSE_SERVER", (QStringLiteral("unix:") + dir.filePath(QStringLiteral("nenhum.sock"))).toUtf8());
            bool stuck = false;
            {
                WavePlayer player;
                for (const char* name : {"course.wav", "bb.wav", "0.wav"})
                    player.QueueVoice(BuiltSounds() + QLatin1String(name));
                player.PlayFile(testsupport::SourceDir() + QStringLiteral("/resources/sounds/wpt.wav"));
                player.QueueVoice(BuiltSounds() + QStringLiteral("4.wav"));
                WaitUntil([&] { return !player.VoicePending() && !player.AlarmPlaying(); }, 10000);
                stuck = player.VoicePending() || player.AlarmPlaying();
            }
            SetLogFilePath(QString());
            EndProcess(stuck ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
    QFile log(logPath);
    if (log.open(QIODevice::ReadOnly)) {
        EXPECT_LE(log.readAll().count("Sem saída de som"), 1);
    }
}

// The build's spoken words: 22050 Hz mono 16-bit, each voiced about 0.23 to 0.56 s,
// the same bytes at every run, and a recording already in the folder kept.
TEST(WavePlayer, TheBuildSpeaksTheWordsAlikeAndKeepsRecordingsThere)
{
    const QString espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    if (espeak.isEmpty() || cmake.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        GTEST_SKIP() << "espeak-ng, cmake and sox are needed (scripts/setup installs them)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = testsupport::SourceDir() + QStringLiteral("/cmake/SpokenCourseSounds.cmake");
    auto speak = [&](const QString& folder) {
        return QProcess::execute(cmake, {QStringLiteral("-DESPEAK=") + espeak, QStringLiteral("-DOUT=") + folder,
                                         QStringLiteral("-P"), script});
    };
    const QString first = dir.filePath(QStringLiteral("um"));
    const QString second = dir.filePath(QStringLiteral("dois"));
    ASSERT_EQ(speak(first), 0);
    QDir().mkpath(second);
    {
        QFile own(second + QStringLiteral("/bb.wav"));
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("minha gravação");
    }
    ASSERT_EQ(speak(second), 0);

    const QStringList names = {"course.wav", "bb.wav", "be.wav", "0.wav", "1.wav", "2.wav", "3.wav",
                               "4.wav", "5.wav", "6.wav", "7.wav", "8.wav", "9.wav"};
    for (const QString& name : names) {
        SCOPED_TRACE(qPrintable(name));
        QFile a(first + QLatin1Char('/') + name);
        QFile b(second + QLatin1Char('/') + name);
        ASSERT_TRUE(a.open(QIODevice::ReadOnly));
        ASSERT_TRUE(b.open(QIODevice::ReadOnly));
        const QByteArray bytes = a.readAll();
        if (name == QStringLiteral("bb.wav"))
            EXPECT_EQ(b.readAll(), QByteArray("minha gravação"));
        else
            EXPECT_EQ(b.readAll(), bytes);
        WaveSound sound;
        QString why;
        ASSERT_TRUE(ParseWave(bytes, sound, why)) << qPrintable(why);
        EXPECT_EQ(sound.SampleRate, 22050);
        EXPECT_EQ(sound.Channels, 1);
        EXPECT_EQ(sound.BitsPerSample, 16);
        const double voiced = VoicedSeconds(a.fileName(), dir.path());
        // "rumo" 0.229 s to "bombordo" 0.564 s
        EXPECT_GE(voiced, 0.225);
        EXPECT_LE(voiced, 0.57);
    }
    EXPECT_TRUE(QDir(second).entryList({QStringLiteral("*.part")}, QDir::Files).isEmpty());
}
