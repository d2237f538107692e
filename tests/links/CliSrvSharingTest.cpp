// Sharing between two installations over loopback, from their settings
// files: a sentence one reads reaches the other's input; the dispatcher's
// period 0 stops it; the settings keep host and port of each server.
#include "PtySupport.h"
#include "links/CliSrvSharing.h"
#include "links/Sentence.h"
#include "platform/Log.h"
#include "platform/Profile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";

// The settings files of two installations in a folder of their own: a
// serves on a free port, b lists a's server (what follows is each file's rest).
struct TwoSettings {
    QTemporaryDir dir;
    int port = FreePort();
    QString a = dir.filePath(QStringLiteral("a.ini")), b = dir.filePath(QStringLiteral("b.ini"));

    TwoSettings(const QByteArray& restA, const QByteArray& restB)
    {
        WriteFile(a, "[ExtItf]\r\nServerPort=" + QByteArray::number(port) + "\r\n" + restA);
        WriteFile(b, "[ExtItf]\r\nSrv0=127.0.0.1;" + QByteArray::number(port) + restB + "\r\n");
    }
};

TEST(CliSrvSharing, ASentenceReadByOneInstallationReachesTheOther)
{
    TwoSettings files("SaveLOG=Y\r\n", ";CONECTADO\r\nSrv1=\r\nSrv2=x;1");
    ASSERT_TRUE(files.dir.isValid());
    const QTemporaryDir& dir = files.dir;
    const int port = files.port;
    const QString &a = files.a, &b = files.b;
    Nmea inputA, inputB;
    CliSrvSharing sharingA(&inputA, a, dir.filePath(QStringLiteral("tcpiplog.txt")), [] { return "COM1"; });
    CliSrvSharing sharingB(&inputB, b, QString(), [] { return "TCPIP"; });
    EXPECT_TRUE(sharingA.Server().IsListening());
    EXPECT_FALSE(sharingB.Server().IsListening());
    EXPECT_EQ(sharingB.Servers, QStringList{QStringLiteral("127.0.0.1;%1;CONECTADO").arg(port)});
    ASSERT_TRUE(WaitFor([&] { return sharingA.Server().ClientCount() == 1; }, 10000));

    // b is not listening: what its input reads is not queued
    inputB.FeedSentence(kRmc);
    EXPECT_EQ(sharingB.Waiting(), 0u);
    inputB.FixValid = false;

    sharingB.SetConsumerPeriod(0);
    EXPECT_FALSE(sharingB.DispatcherRunning());
    sharingB.SetConsumerPeriod(10);
    EXPECT_TRUE(sharingB.DispatcherRunning());
    inputA.FeedSentence(kRmc);
    EXPECT_EQ(sharingA.Waiting(), 1u);
    ASSERT_TRUE(WaitFor([&] { return inputB.FixValid; }, 10000));
    EXPECT_NEAR(inputB.Latitude, 48.1173, 1e-4);

    // the log file of the installation that keeps one
    QFile log(dir.filePath(QStringLiteral("tcpiplog.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("[SRV] ACCEPT"));

    // saved: host and port, no status, empty keys for the rest
    sharingB.SaveSettings();
    ForgetProfileFile(b);
    EXPECT_EQ(GetPrivateProfileString("ExtItf", "Srv0", "?", 255, b), QStringLiteral("127.0.0.1;%1").arg(port));
    EXPECT_EQ(GetPrivateProfileString("ExtItf", "Srv1", "?", 255, b), QString());
    EXPECT_EQ(GetPrivateProfileString("ExtItf", "OnlyTransfer", "?", 255, b), QStringLiteral("N"));
}

// An idle installation sleeps: its clocks run while sentences wait or a
// server row is listed, and stop once the work is done.
TEST(CliSrvSharing, ItsClocksRunOnlyWhileSomethingWaits)
{
    TwoSettings files("", "");
    ASSERT_TRUE(files.dir.isValid());
    Nmea inputA, inputB;
    CliSrvSharing sharingA(&inputA, files.a, QString(), [] { return "COM1"; });
    sharingA.SetConsumerPeriod(10);
    ASSERT_TRUE(sharingA.Server().IsListening());
    ASSERT_TRUE(WaitFor([&] { return sharingA.Asleep(); }, 10000));

    // a listed server is refreshed until it is removed
    CliSrvSharing sharingB(&inputB, files.b, QString(), [] { return "COM1"; });
    sharingB.SetConsumerPeriod(10);
    ASSERT_TRUE(WaitFor([&] { return sharingA.Server().ClientCount() == 1; }, 10000));
    EXPECT_FALSE(sharingB.Asleep());

    inputA.FeedSentence(kRmc);
    EXPECT_FALSE(sharingA.Asleep());
    ASSERT_TRUE(WaitFor([&] { return sharingB.ReceivedCounter == 1; }, 10000));
    EXPECT_TRUE(WaitFor([&] { return sharingA.Asleep() && sharingB.Received() == 0; }, 10000));
    ASSERT_TRUE(sharingB.RemoveServer(0));
    EXPECT_TRUE(WaitFor([&] { return sharingB.Asleep(); }, 10000));
}

TEST(CliSrvSharing, TheSharingLogMovesToItsBackupAtItsSize)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("redov.ini"));
    const QString logPath = dir.filePath(QStringLiteral("tcpiplog.txt"));
    WriteFile(ini, "[ExtItf]\r\nSaveLOG=Y\r\n");
    WriteFile(logPath, QByteArray(kMaxLogBytes, 'x'));
    Nmea input;
    CliSrvSharing sharing(&input, ini, logPath, [] { return "TCPIP"; });
    sharing.Log(QStringLiteral("depois"));
    QFile log(logPath), backup(dir.filePath(QStringLiteral("tcpiplog.bkp.txt")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.size(), kMaxLogBytes);
    EXPECT_LT(log.size(), 4096);
    EXPECT_TRUE(log.readAll().endsWith("depois\r\n"));
}

} // namespace
