// The rebroadcast server over loopback: every sentence a serial port reads
// reaches every client byte for byte, a client that never reads is dropped
// rather than buffered without end, and idle clients make room.
#include "PtySupport.h"
#include "ReceiverLog.h"
#include "TestSupport.h"
#include "links/Nmea.h"
#include "links/Rthread.h"
#include "links/Sentence.h"
#include "links/Serialdevice.h"
#include "links/ShareQueues.h"
#include "links/ShareServer.h"
#include "ServerBound.h"
#include "platform/Clock.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A client that reads everything into got.
struct Reader {
    // The connection is made later by the event loop, so attaching the handler after connectToHost
    // misses nothing. The handler keeps this, so a Reader must stay where it was built.
    explicit Reader(int port)
    {
        socket.connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port));
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { got += socket.readAll(); });
    }
    QTcpSocket socket;
    QByteArray got;
};

// A connection whose owner never reads.
struct Deaf {
    // A plain blocking socket, outside Qt's event loop, so nothing reads from it behind the test's
    // back. The kernel completes the connection as soon as the server listens; the server takes it
    // up later, when events run.
    explicit Deaf(int port)
    {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Deaf()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int fd = -1;
    bool connected = false;
};

struct Rebroadcast final : SentenceRebroadcast {
    // The result of Add is ignored, so a full queue would lose sentences. The sender in the test
    // has to keep up with the port.
    void QueueSentence(const std::string& text) override { queue.Add(text); }
    ShareSentenceQueue queue{"Buffer de entrada muito cheio!", nullptr};
};

TEST(ShareServer, RefusesPortsOutOfRangeAndTakenPorts)
{
    QStringList log;
    ShareServer server;
    server.SetLog([&](const QString& text, bool error) { log << (error ? "!" : "") + text; });
    // The values just outside the range at both ends, and a negative one.
    for (int port : {0, -1, 65536}) {
        log.clear();
        EXPECT_FALSE(server.Start(port)) << port;
        EXPECT_FALSE(server.IsListening());
        EXPECT_EQ(log.last(), QStringLiteral("!Porta %1 fora da faixa: use um número de 1 a 65535.").arg(port));
    }
    QTcpServer taken;
    // Port 0 lets the system pick a free port, which this listener then holds for the rest of the
    // test.
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    log.clear();
    EXPECT_FALSE(server.Start(taken.serverPort()));
    // Only the last two lines are compared, so the log may hold others before them.
    EXPECT_EQ(log.mid(log.size() - 2),
              (QStringList{"!OPEN Exception", "!Erro ao abrir servidor. Porta já ocupada?"}));
    const int port = FreePort();
    // The same server object starts after four refused attempts, so a failed start leaves nothing
    // behind that blocks a later one.
    ASSERT_TRUE(server.Start(port));
    EXPECT_EQ(server.Port(), port);
    EXPECT_TRUE(log.contains(QStringLiteral("[SRV] Pronto na porta %1").arg(port)));
}

TEST(ShareServer, ServesABoundedNumberOfClientsAndTellsTheNextOneWhy)
{
    QStringList errors;
    ShareServer server;
    server.SetLog([&](const QString& text, bool error) {
        if (error)
            errors << text;
    });
    const int port = FreePort();
    ASSERT_TRUE(server.Start(port));
    ExpectClientsBounded(port, [&] { return server.ClientCount(); });
    EXPECT_TRUE(errors.contains(QStringLiteral("[SRV] RECUSADO: limite de %1 clientes").arg(ServerLimits::kMaxClients)));
}

TEST(ShareServer, IdleClientsAreDroppedAndANewClientIsServed)
{
    ClockDouble clock;
    ShareServer server;
    const int port = FreePort();
    ASSERT_TRUE(server.Start(port));
    ExpectIdleClientsMakeRoom(port, [&] { return server.ClientCount(); }, clock);
}

TEST(ShareServer, EveryGpsdLogThroughAPtyReachesThreeClientsByteForByte)
{
    VELMORA_REQUIRE_DATA(gpsd, "nmea/gpsd");
    const QStringList logs = QDir(gpsd).entryList({QStringLiteral("*.log")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(logs.isEmpty());
    for (const QString& name : logs) {
        const std::vector<std::string> lines = ReceiverLogLines(gpsd + "/" + name);
        std::string input;
        QByteArray expected;
        for (const std::string& line : lines) {
            input += line + "\r\n";
            // Only recognised lines are expected, cut from the first "$" or "!": "xx!AIVDM..."
            // must reach the clients without its "xx".
            if (RecogniseLine(line + "\r\n").verdict == LineVerdict::Sentence)
                expected += QByteArray::fromStdString(line.substr(line.find_first_of("$!")) + "\r\n");
        }
        // With nothing expected, the wait and the comparisons below would pass without testing the
        // server.
        ASSERT_FALSE(expected.isEmpty()) << name.toStdString();

        ShareServer server;
        const int port = FreePort();
        ASSERT_TRUE(server.Start(port));
        Reader a(port), b(port), c(port);
        // All three are in before the first broadcast, so each is due the log from its first byte.
        ASSERT_TRUE(WaitFor([&] { return server.ClientCount() == 3; }, 10000));

        Rebroadcast rebroadcast;
        ShareEchoFilter echo;
        ShareSender sender(rebroadcast.queue, echo, nullptr);
        QTimer send;
        QObject::connect(&send, &QTimer::timeout, [&] {
            // The count is set far above the default of ten so that the queue drains faster than
            // the port fills it.
            server.Broadcast(QByteArray::fromStdString(sender.Gather(1000, MonotonicMs())));
        });
        send.start(1);

        Pty pty;
        ASSERT_TRUE(pty.ok());
        Nmea nmea;
        nmea.SetRebroadcast(&rebroadcast);
        QString portName = QString::fromStdString(pty.slavePath());
        ASSERT_TRUE(nmea.OpenPort(portName, 4800));
        // Hands the port's events to the input, which passes each sentence on to the rebroadcast
        // queue.
        nmea.GpsPort()->Thread()->SetCallback(
            [&](int code, const SentenceEvent& e) { return nmea.OnPortMessage(code, e); });
        // Written in the background because this thread must keep running the event loop: the
        // timer, the server and the three readers all depend on it.
        pty.WriteInBackground(input);
        const bool all = WaitFor(
            [&] {
                // At least the expected size, not exactly: surplus bytes must end the wait too,
                // and then fail the comparison.
                return a.got.size() >= expected.size() && b.got.size() >= expected.size()
                       && c.got.size() >= expected.size();
            },
            120000);
        RunEvents(50);  // anything doubled would arrive now
        // The writer stops first, then the port closes, and only then is the queue detached, so no
        // sentence is on its way when these locals are destroyed.
        pty.StopWriter();
        nmea.ClosePorts();
        nmea.SetRebroadcast(nullptr);
        EXPECT_TRUE(all) << name.toStdString();
        // EXPECT and not ASSERT, so that one failing log does not keep the others from being
        // tried.
        EXPECT_TRUE(a.got == expected) << name.toStdString();
        EXPECT_TRUE(b.got == expected) << name.toStdString();
        EXPECT_TRUE(c.got == expected) << name.toStdString();
    }
}

TEST(ShareServer, AClientThatNeverReadsIsDroppedWhileTheOthersGetAll)
{
    VELMORA_REQUIRE_DATA(raw, "nmea/raw");
    std::vector<QByteArray> batches;
    QByteArray all;
    QByteArray batch;
    // Hakefjord twice over: more than a loopback socket's buffers hold
    for (int round = 0; round < 2; ++round) {
        for (const std::string& line : ReceiverLogLines(raw + "/Hakefjord.log")) {
            batch += QByteArray::fromStdString(line + "\r\n");
            // A batch closes with the line that takes it past 2000 bytes, so it is longer by less
            // than one line. What remains after the last full batch goes into neither all nor
            // batches, which keeps the two equal.
            if (batch.size() > 2000) {
                all += batch;
                batches.push_back(std::move(batch));
                // After the move the contents of batch are unspecified; clear gives it a known
                // empty state before the next line is added.
                batch.clear();
            }
        }
    }
    // With too little data the system's socket buffers could swallow everything sent to the deaf
    // client, and it would never be dropped.
    ASSERT_GT(all.size(), 8000000);

    ShareServer server;
    const int port = FreePort();
    ASSERT_TRUE(server.Start(port));
    Reader a(port), b(port);
    Deaf deaf(port);
    ASSERT_TRUE(deaf.connected);
    ASSERT_TRUE(WaitFor([&] { return server.ClientCount() == 3; }, 10000));

    qint64 largest = 0;
    for (const QByteArray& bytes : batches) {
        server.Broadcast(bytes);
        // Measured right after the broadcast and before events run, when the most is waiting.
        largest = std::max(largest, server.LargestPending());
        // Lets the sockets write and the two readers read between batches. Without it their data
        // would pile up like the deaf client's.
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(WaitFor([&] { return a.got.size() >= all.size() && b.got.size() >= all.size(); }, 120000));
    EXPECT_TRUE(a.got == all);
    EXPECT_TRUE(b.got == all);
    EXPECT_EQ(server.DeafDropped(), 1u);
    EXPECT_EQ(server.ClientCount(), 2);
    // The limit may be passed by the batch that causes the drop, a little over 2000 bytes, hence
    // the allowance of 2100.
    EXPECT_LE(largest, ShareServer::kMaxPendingBytes + 2100);
}

} // namespace
