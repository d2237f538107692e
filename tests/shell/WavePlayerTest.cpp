// The program's sound player on files it must refuse: nothing plays, the
// reason goes to the log, and the next sound is not held up.
#include "platform/Log.h"
#include "shell/ui/WavePlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
