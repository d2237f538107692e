// The external-interface server on 127.0.0.1: restarting on a port with its
// memo lines, refused and busy ports reported as failures, and the lines of
// several clients delivered whole whatever the arrivals, read while the
// window is busy and handed over in batches, what a full queue drops counted.
#include "PtySupport.h"
#include "links/ExtItfServer.h"
#include "ServerBound.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Received {
    QString line;
    bool complete;
    bool operator==(const Received&) const = default;
};

// The reading thread reads the clock: a test's clock double outlives the
// server's sockets.
struct ClosedFirst {
    ExtItfServer& server;
    ~ClosedFirst() { server.Close(); }
};

class ServerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.SetLineHandler([this](const QString& line, bool complete) { got.push_back({line, complete}); });
        port = FreePort();
        ASSERT_NE(port, 0);
        const ExtItfServer::RestartResult r = server.Restart(port);
        ASSERT_TRUE(r.Ok) << r.Error.toStdString();
    }
    // A client connected to the server and seen by it.
    std::unique_ptr<QTcpSocket> Connect()
    {
        auto socket = std::make_unique<QTcpSocket>();
        const int before = server.ClientCount();
        socket->connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
        EXPECT_TRUE(socket->waitForConnected(10000));
        EXPECT_TRUE(WaitFor([&] { return server.ClientCount() == before + 1; }));
        return socket;
    }
    // Waits up to 20 s, running no event of this thread (the window's), for
    // the reader to see every client leave.
    bool ReaderDoneWithoutTheWindow()
    {
        for (int i = 0; i < 200 && server.ClientCount() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return server.ClientCount() == 0;
    }
    void Send(QTcpSocket& socket, const QByteArray& bytes)
    {
        socket.write(bytes);
        ASSERT_TRUE(socket.waitForBytesWritten(10000));
    }

    ExtItfServer server;
    int port = 0;
    std::vector<Received> got;
};

TEST_F(ServerFixture, RestartWritesItsMemoLinesAndListensOnLoopbackOnly)
{
    EXPECT_TRUE(server.IsListening());
    EXPECT_EQ(server.Port(), port);
    const int other = FreePort();
    const ExtItfServer::RestartResult r = server.Restart(other);
    ASSERT_TRUE(r.Ok);
    EXPECT_EQ(r.MemoLines, (QStringList{"TCP Srv close.", QStringLiteral("TCP Srv %1 open...").arg(other)}));
    EXPECT_TRUE(r.Error.isEmpty());
    EXPECT_EQ(server.Port(), other);

    // the old port is free again
    QTcpServer reuse;
    EXPECT_TRUE(reuse.listen(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port)));

    // only the loopback address: another address of this machine refuses
    port = other;
    auto socket = Connect();
    EXPECT_EQ(socket->peerAddress(), QHostAddress(QHostAddress::LocalHost));
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        QTcpSocket outside;
        outside.connectToHost(address, static_cast<quint16>(other));
        EXPECT_FALSE(outside.waitForConnected(5000)) << address.toString().toStdString();
    }
}

TEST_F(ServerFixture, PortsOutOfRangeAndBusyPortsFail)
{
    for (int bad : {0, -1, 65536, 70000}) {
        const ExtItfServer::RestartResult r = server.Restart(bad);
        EXPECT_FALSE(r.Ok) << bad;
        EXPECT_FALSE(server.IsListening()) << bad;
        EXPECT_EQ(server.Port(), 0) << bad;
        ASSERT_EQ(r.MemoLines.size(), 2) << bad;
        EXPECT_EQ(r.MemoLines[0], QStringLiteral("TCP Srv close."));
        EXPECT_FALSE(r.MemoLines[1].contains(QStringLiteral("open..."))) << bad;
        EXPECT_TRUE(r.MemoLines[1].startsWith(QStringLiteral("TCP Srv %1 ").arg(bad))) << bad;
        EXPECT_FALSE(r.Error.isEmpty()) << bad;
    }
    // the edges of the range are ports
    EXPECT_TRUE(ExtItfServer::IsValidPort(1));
    EXPECT_TRUE(ExtItfServer::IsValidPort(65535));

    // a port another listener holds
    const int busy = FreePort();
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(busy)));
    const ExtItfServer::RestartResult r = server.Restart(busy);
    EXPECT_FALSE(r.Ok);
    EXPECT_FALSE(server.IsListening());
    ASSERT_EQ(r.MemoLines.size(), 2);
    EXPECT_EQ(r.MemoLines[1], QStringLiteral("TCP Srv %1 não abriu: porta em uso").arg(busy));
    EXPECT_TRUE(r.Error.contains(QString::number(busy)));
    // once it is free the same port opens
    holder.close();
    EXPECT_TRUE(server.Restart(busy).Ok);
}

TEST_F(ServerFixture, LinesOfSeveralClientsArriveWhole)
{
    auto a = Connect();
    auto b = Connect();
    Send(*a, "OBJ=NAVE,LAT=-23.5\r\nOBJ=ALVO,NOME=T1\n");
    ASSERT_TRUE(WaitFor([&] { return got.size() == 2; }));
    // a line split over arrivals, with the other client's line in between
    Send(*a, "OBJ=ALVO,NO");
    RunEvents(50);
    Send(*b, "OBJ=AREA\n");
    ASSERT_TRUE(WaitFor([&] { return got.size() == 3; }));
    Send(*a, "ME=T2,LAT=-23\n\nCMDO=X\rjunk after CR\nCARTA \xE9\n");
    ASSERT_TRUE(WaitFor([&] { return got.size() == 7; }));
    // a client that leaves without a final LF: its rest is a line, not a listed one
    Send(*b, "OBJ=WPT");
    b->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return got.size() == 8; }));
    EXPECT_TRUE(WaitFor([&] { return server.ClientCount() == 1; }));

    const std::vector<Received> want{
        {"OBJ=NAVE,LAT=-23.5", true}, {"OBJ=ALVO,NOME=T1", true},  {"OBJ=AREA", true},
        {"OBJ=ALVO,NOME=T2,LAT=-23", true}, {"", true},              {"CMDO=X", true},
        {QStringLiteral("CARTA é"), true},  {"OBJ=WPT", false},
    };
    EXPECT_EQ(got, want);
}

TEST_F(ServerFixture, ServesABoundedNumberOfClientsAndTellsTheNextOneWhy)
{
    ExpectClientsBounded(port, [&] { return server.ClientCount(); });
}

TEST(ExtItfServerIdle, IdleClientsAreDroppedAndANewClientIsServed)
{
    ClockDouble clock;
    ExtItfServer server;
    const int port = FreePort();
    ASSERT_TRUE(server.Restart(port).Ok);
    const ClosedFirst closed{server};
    ExpectIdleClientsMakeRoom(port, [&] { return server.ClientCount(); }, clock);
}

TEST_F(ServerFixture, AClientThatSendsLinesStaysWhileAnIdleOneIsDropped)
{
    auto talking = Connect();
    auto idle = Connect();
    // the clock installed after these connected: they were seen at its start
    ClockDouble clock(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)), MonotonicMs());
    const ClosedFirst closed{server};
    clock.Advance(ServerLimits::kIdleMs - 1000);
    Send(*talking, "OBJ=NAVE\r\n");
    ASSERT_TRUE(WaitFor([&] { return got.size() == 1; }));
    clock.Advance(2000);
    EXPECT_TRUE(WaitFor([&] { return idle->state() == QAbstractSocket::UnconnectedState; }, 20000));
    EXPECT_EQ(server.ClientCount(), 1);
    EXPECT_EQ(talking->state(), QAbstractSocket::ConnectedState);
}

TEST_F(ServerFixture, TheLinesOfOneArrivalEndWithOneSignal)
{
    int arrivals = 0;
    std::size_t linesAtArrival = 0;
    server.SetArrivalHandler([&] {
        ++arrivals;
        linesAtArrival = got.size();
    });
    auto a = Connect();
    // ten lines in one write reach the server in one read on loopback
    QByteArray ten;
    for (int i = 0; i < 10; ++i)
        ten += "OBJ=ALVO,NOME=T" + QByteArray::number(i) + "\n";
    Send(*a, ten);
    ASSERT_TRUE(WaitFor([&] { return got.size() == 10; }));
    RunEvents(50);
    EXPECT_GE(arrivals, 1);
    EXPECT_LE(arrivals, 2) << "one signal per arrival, not per line";
    EXPECT_EQ(linesAtArrival, 10u);
    // a part of a line is no arrival yet; the rest left at disconnection is
    arrivals = 0;
    Send(*a, "OBJ=WP");
    RunEvents(50);
    EXPECT_EQ(arrivals, 0);
    a->disconnectFromHost();
    ASSERT_TRUE(WaitFor([&] { return got.size() == 11; }));
    RunEvents(50);
    EXPECT_EQ(arrivals, 1);
    EXPECT_EQ(got.back(), (Received{"OBJ=WP", false}));
}

TEST_F(ServerFixture, OverlongLinesAreDroppedWhole)
{
    auto a = Connect();
    const QByteArray longest(ExtItfServer::kMaxLine, 'x');
    Send(*a, longest + "\n");
    Send(*a, QByteArray(ExtItfServer::kMaxLine - 10, 'y'));
    Send(*a, QByteArray(20, 'y'));
    Send(*a, "zzz\nOK\n");
    ASSERT_TRUE(WaitFor([&] { return got.size() == 2; }));
    RunEvents(50);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].line, QString::fromLatin1(longest));
    EXPECT_EQ(got[1].line, QStringLiteral("OK"));
}

TEST_F(ServerFixture, RestartDropsTheConnectionsAndHandlersMayCloseTheServer)
{
    auto a = Connect();
    ASSERT_TRUE(server.Restart(port).Ok);
    EXPECT_EQ(server.ClientCount(), 0);
    EXPECT_TRUE(WaitFor([&] { return a->state() == QAbstractSocket::UnconnectedState; }));

    // a client that goes away is forgotten, and its leaving is no error
    std::vector<QAbstractSocket::SocketError> errors;
    server.SetErrorHandler([&](QAbstractSocket::SocketError e) { errors.push_back(e); });
    auto b = Connect();
    b->abort();
    EXPECT_TRUE(WaitFor([&] { return server.ClientCount() == 0; }));
    EXPECT_TRUE(errors.empty());

    // a handler may close the server while a line is delivered
    server.SetLineHandler([&](const QString& line, bool) {
        got.push_back({line, true});
        server.Close();
    });
    auto c = Connect();
    Send(*c, "one\ntwo\n");
    ASSERT_TRUE(WaitFor([&] { return !got.empty(); }));
    RunEvents(50);
    EXPECT_EQ(got.size(), 1u);
    EXPECT_FALSE(server.IsListening());
}

TEST_F(ServerFixture, AWindowThatFallsBehindLosesCountedLinesNeverTheReader)
{
    std::vector<int> arrivals;  // lines handed over by each batch's end
    std::uint64_t dropped = 0;
    server.SetArrivalHandler([&] { arrivals.push_back(static_cast<int>(got.size())); });
    server.SetDropHandler([&](std::uint64_t n) { dropped += n; });
    auto a = Connect();
    const int extra = 5000;
    const int total = static_cast<int>(ExtItfServer::kQueueBound) + extra;
    QByteArray lines;
    for (int i = 0; i < total; ++i)
        lines += "OBJ=ALVO,NOME=T" + QByteArray::number(i) + "\r\n";
    // the window is busy: nothing here runs its events while the reader reads
    Send(*a, lines);
    a->disconnectFromHost();
    EXPECT_TRUE(ReaderDoneWithoutTheWindow());
    ASSERT_TRUE(WaitFor([&] { return dropped > 0; }));
    RunEvents(ExtItfServer::kBatchIntervalMs * 2);
    // the first lines, in their order, and the rest counted
    ASSERT_EQ(got.size(), ExtItfServer::kQueueBound);
    EXPECT_EQ(got.front().line, QStringLiteral("OBJ=ALVO,NOME=T0"));
    EXPECT_EQ(got.back().line, QStringLiteral("OBJ=ALVO,NOME=T%1").arg(ExtItfServer::kQueueBound - 1));
    EXPECT_EQ(dropped, static_cast<std::uint64_t>(extra));
    // the queue was taken at once: one batch, not a signal per line
    EXPECT_EQ(arrivals, (std::vector<int>{static_cast<int>(ExtItfServer::kQueueBound)}));
}

TEST_F(ServerFixture, RandomBytesAreReadWhileTheWindowIsBusy)
{
    auto a = Connect();
    std::mt19937 random(57);
    QByteArray bytes(2 * 1024 * 1024, Qt::Uninitialized);
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    const qsizetype lfs = bytes.count('\n');
    Send(*a, bytes);
    a->disconnectFromHost();
    // all read and cut into lines before the window takes any
    EXPECT_TRUE(ReaderDoneWithoutTheWindow());
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(WaitFor([&] { return got.size() >= static_cast<std::size_t>(lfs) - 1; }));
    RunEvents(ExtItfServer::kBatchIntervalMs * 2);
    // every LF ends a line, bar those inside overlong ones; the rest at the end is one more
    EXPECT_LE(got.size(), static_cast<std::size_t>(lfs) + 1);
    for (const Received& r : got)
        EXPECT_FALSE(r.line.contains(QLatin1Char('\n')));
}

} // namespace
