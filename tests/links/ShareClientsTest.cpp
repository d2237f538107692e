// Connections to other installations' servers: sentences joined across
// arrivals, the status rows, and the reconnection rules on a fake clock: a
// refused connection after five seconds, at most twenty tries, and a
// restarted server taken up again; a connection lost after it was up is tried
// every three seconds until its server is back, outside that count.
#include "ClockDouble.h"
#include "PtySupport.h"
#include "links/ShareClients.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";
const std::string kVdm = "!AIVDM,1,1,,B,13u=gHP3CWPlvs2Q8sHW:5fD0h6a,0*1B";

// A server that keeps its connections so the test can write to them.
struct PeerServer {
    bool Listen(quint16 port)
    {
        if (!connected) {
            QObject::connect(&server, &QTcpServer::newConnection, &server, [this] {
                while (QTcpSocket* s = server.nextPendingConnection())
                    peers.push_back(s);
            });
            connected = true;
        }
        return server.listen(QHostAddress(QHostAddress::LocalHost), port);
    }
    void Shut()
    {
        server.close();
        for (QTcpSocket* s : peers) {
            s->abort();
            s->deleteLater();
        }
        peers.clear();
    }
    void Write(const std::string& bytes)
    {
        for (QTcpSocket* s : peers)
            s->write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    QTcpServer server;
    std::vector<QTcpSocket*> peers;
    bool connected = false;
};

class ShareClientsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.Listen(0));
        port = peer.server.serverPort();
        clients.SetLog([this](const QString& text, bool error) {
            if (error)
                ++errors;
            log << text;
        });
        clients.SetSentence([this](const std::string& s) { got.push_back(s); });
    }
    QString Row() const { return QStringLiteral("127.0.0.1;%1").arg(port); }
    QStringList Refresh() { return clients.Refresh(MonotonicMs()); }
    // Refreshes after ms and waits for the outcome of a reconnection, if any.
    void RefusedAfter(qint64 ms)
    {
        clock.Advance(ms);
        const int before = errors;
        const qsizetype logged = log.size();
        Refresh();
        if (log.mid(logged).join(QLatin1Char('\n')).contains(QStringLiteral("Reconectando"))) {
            ASSERT_TRUE(WaitFor([&] { return errors > before; }, 10000));
        }
    }

    ClockDouble clock;
    PeerServer peer;
    quint16 port = 0;
    ShareClients clients;
    QStringList log;
    int errors = 0;
    std::vector<std::string> got;
};

TEST_F(ShareClientsTest, SentencesArriveWholeFromEachServer)
{
    clients.ConnectAll({Row() + ";DESCONECTADO", QStringLiteral("127.0.0.1")});
    ASSERT_TRUE(WaitFor([&] { return clients.ConnectedCount() == 1 && peer.peers.size() == 1; }, 10000));
    EXPECT_EQ(Refresh(), (QStringList{Row() + ";CONECTADO", QStringLiteral("127.0.0.1;0;DESCONECTADO")}));
    peer.Write(kRmc.substr(0, 20));
    RunEvents(50);
    peer.Write(kRmc.substr(20) + "\r\n" + kVdm + "\r\n$GPGGA,bad*00\r\n");
    ASSERT_TRUE(WaitFor([&] { return got.size() == 2; }, 10000));
    EXPECT_EQ(got, (std::vector<std::string>{kRmc, kVdm}));
}

TEST_F(ShareClientsTest, ReconnectionRetriesRefusedAfterFiveSecondsAndStopsAfterTwenty)
{
    // the server is not there yet: the connection is refused
    peer.Shut();
    clients.ConnectAll({Row()});
    ASSERT_TRUE(WaitFor([&] { return errors > 0; }, 10000));
    EXPECT_TRUE(log.last().endsWith(QStringLiteral(" - (127.0.0.1  %1)").arg(port))) << log.last().toStdString();
    EXPECT_EQ(Refresh(), QStringList{Row() + ";DESCONECTADO"});
    EXPECT_FALSE(clients.Retrying(0)) << "a connection that never was up is not a lost one";

    // a refused connection waits more than five seconds
    RefusedAfter(ShareClients::kRetryMs);
    EXPECT_EQ(clients.Tries(), 0);
    RefusedAfter(1);
    EXPECT_EQ(clients.Tries(), 1);
    for (int t = 2; t <= ShareClients::kMaxTries; ++t)
        RefusedAfter(ShareClients::kRetryMs + 1);
    EXPECT_FALSE(clients.AutoReconnect());
    EXPECT_EQ(clients.Tries(), 0);
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Há cliente com conexão pendente há algum tempo! Reconectando... (20/20)")));
    RefusedAfter(60000);
    EXPECT_FALSE(clients.AutoReconnect());

    // the server is back and reconnection is asked for again
    ASSERT_TRUE(peer.Listen(port));
    clients.SetAutoReconnect(true);
    clock.Advance(ShareClients::kRetryMs + 1);
    Refresh();
    ASSERT_TRUE(WaitFor([&] { return clients.ConnectedCount() == 1 && peer.peers.size() == 1; }, 10000));
    EXPECT_EQ(clients.Tries(), 0);
    peer.Write(kVdm + "\r\n");
    ASSERT_TRUE(WaitFor([&] { return got.size() == 1; }, 10000));
}

TEST_F(ShareClientsTest, ALostConnectionIsTriedEveryThreeSecondsUntilItsServerIsBack)
{
    std::vector<std::pair<QString, bool>> notices;
    clients.SetLinkNotice([&notices](const QString& text, bool down) { notices.emplace_back(text, down); });
    clients.ConnectAll({Row()});
    ASSERT_TRUE(WaitFor([&] { return clients.ConnectedCount() == 1; }, 10000));

    peer.Shut();
    ASSERT_TRUE(WaitFor([&] { return clients.Retrying(0); }, 2000));
    // refused tries of a lost connection do not count towards the limit
    for (int t = 0; t < ShareClients::kMaxTries + 5; ++t)
        RefusedAfter(ShareClients::kRetryMs + 1);
    RunEvents(2 * LinkRetry::kRetryMs);
    EXPECT_EQ(clients.Tries(), 0);
    EXPECT_TRUE(clients.AutoReconnect());
    EXPECT_TRUE(clients.Retrying(0));

    ASSERT_TRUE(peer.Listen(port));
    ASSERT_TRUE(WaitFor([&] { return clients.ConnectedCount() == 1 && peer.peers.size() == 1; },
                        2 * LinkRetry::kRetryMs));
    EXPECT_FALSE(clients.Retrying(0));
    peer.Write(kVdm + "\r\n");
    ASSERT_TRUE(WaitFor([&] { return got.size() == 1; }, 10000));
    const QString link = QStringLiteral("Cliente NMEA 127.0.0.1:%1").arg(port);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_TRUE(notices[0].first.startsWith(link + QStringLiteral(": conexão perdida"))) << notices[0].first.toStdString();
    EXPECT_TRUE(notices[0].second);
    EXPECT_EQ(notices[1], std::make_pair(link + QStringLiteral(": conectado de novo"), false));
}

TEST_F(ShareClientsTest, DisconnectingAllStopsReconnection)
{
    clients.ConnectAll({Row()});
    ASSERT_TRUE(WaitFor([&] { return clients.ConnectedCount() == 1; }, 10000));
    clients.DisconnectAll();
    EXPECT_FALSE(clients.AutoReconnect());
    EXPECT_TRUE(log.contains(QStringLiteral("TCP/IP CLOSE 127.0.0.1 %1").arg(port)));
    clock.Advance(60000);
    EXPECT_EQ(Refresh(), QStringList{Row() + ";DESCONECTADO"});
    EXPECT_EQ(clients.Tries(), 0);
}

} // namespace
