// The client connection to the companion program: a peer gets exactly "BYE",
// a refused connection is tried again while the companion runs, ports out of
// range are refused; and the companion runs in its folder until we close it.
#include "PtySupport.h"
#include "links/ExtItfClient.h"
#include "links/ExtItfCompanion.h"

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Peer {
    bool Listen(int port)
    {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            socket.reset(server.nextPendingConnection());
            QObject::connect(socket.get(), &QTcpSocket::readyRead, [this] { got += socket->readAll(); });
            QObject::connect(socket.get(), &QTcpSocket::disconnected, [this] { closed = true; });
        });
        return server.listen(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
    }
    QTcpServer server;
    std::unique_ptr<QTcpSocket> socket;
    QByteArray got;
    bool closed = false;
};

TEST(ExtItfClient, APeerGetsExactlyByeAndTheConnectionCloses)
{
    Peer peer;
    const int port = FreePort();
    ASSERT_TRUE(peer.Listen(port));
    ExtItfClient client;
    ASSERT_TRUE(client.Open(port));
    ASSERT_TRUE(WaitFor([&] { return client.IsConnected() && peer.socket; }, 10000));
    EXPECT_TRUE(client.SendByeAndClose());
    ASSERT_TRUE(WaitFor([&] { return peer.closed; }, 10000));
    EXPECT_EQ(peer.got, QByteArray("BYE"));
    EXPECT_FALSE(client.SendByeAndClose());
}

TEST(ExtItfClient, RefusedConnectionsAreRetriedWhileTheCompanionRuns)
{
    const int port = FreePort();
    bool running = true;
    QStringList failures;
    ExtItfClient client;
    client.SetRunning([&] { return running; });
    client.SetFailed([&](const QString& e) { failures << e; });
    ASSERT_TRUE(client.Open(port));
    RunEvents(ExtItfClient::kRetryMs / 2);
    Peer peer;
    ASSERT_TRUE(peer.Listen(port));  // the companion got going
    ASSERT_TRUE(WaitFor([&] { return client.IsConnected(); }, 20000));
    EXPECT_TRUE(failures.isEmpty());
    EXPECT_TRUE(client.SendByeAndClose());

    // once the companion is gone a refusal is final
    peer.server.close();
    running = false;
    ExtItfClient late;
    late.SetRunning([&] { return running; });
    late.SetFailed([&](const QString& e) { failures << e; });
    ASSERT_TRUE(late.Open(port));
    ASSERT_TRUE(WaitFor([&] { return !failures.isEmpty(); }, 10000));
    EXPECT_FALSE(late.IsConnected());
}

TEST(ExtItfClient, PortsOutsideTheRangeAreRefused)
{
    ExtItfClient client;
    for (int port : {0, -1, 65536})
        EXPECT_FALSE(client.Open(port)) << port;
}

TEST(ExtItfCompanion, RunsInItsFolderUntilClosed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("companion.sh"));
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // written aside and renamed: the test may look between the file's making and its text
    f.write("#!/bin/sh\npwd > where.tmp && mv where.tmp where.txt\nexec sleep 60\n");
    f.close();
    f.setPermissions(f.permissions() | QFile::ExeOwner);

    ExtItfCompanion companion;
    EXPECT_FALSE(companion.Launch(QString()));
    {
        // a missing program may fail at once or a moment later; it never runs
        ExtItfCompanion missing;
        missing.Launch(dir.filePath(QStringLiteral("missing")));
        EXPECT_TRUE(WaitFor([&] { return !missing.IsRunning(); }, 10000));
    }
    ASSERT_TRUE(companion.Launch(script));
    EXPECT_FALSE(companion.Launch(script));  // once
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(dir.filePath(QStringLiteral("where.txt"))); }, 10000));
    QFile where(dir.filePath(QStringLiteral("where.txt")));
    ASSERT_TRUE(where.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(where.readAll()).trimmed(), QDir(dir.path()).canonicalPath());
    EXPECT_TRUE(companion.IsRunning());
    companion.Close();
    EXPECT_FALSE(companion.IsRunning());
}

} // namespace
