// Links that lose their device or connection while in use and get it back by
// themselves: a pseudo-terminal closed and made again at the same path (an
// adapter unplugged and plugged in again) under the GPS port, an extra input
// and the autopilot output, and a TCP source that closes and listens again
// under the sharing client. The loss is seen at once, the device is tried
// again until it is back, the feed goes on, and the log and the notice say
// both.
#include "PtySupport.h"
#include "TestSupport.h"
#include "links/AutoPilot.h"
#include "links/CliSrvSharing.h"
#include "links/LinkRetry.h"
#include "links/Nmea.h"
#include "objects/Waypoint.h"
#include "platform/AppDir.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "traffic/Vessel.h"

#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

// The demo's receiver log, whole lines with CR LF.
std::vector<std::string> DemoLines()
{
    QFile f(testsupport::SourceDir() + QStringLiteral("/demo/humminbird-M37-11361_3.nmea"));
    std::vector<std::string> lines;
    if (!f.open(QIODevice::ReadOnly))
        return lines;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine().trimmed();
        if (line.startsWith('$'))
            lines.push_back(line.toStdString() + "\r\n");
    }
    return lines;
}

std::vector<std::string> FirstHalf(const std::vector<std::string>& lines)
{
    return {lines.begin(), lines.begin() + static_cast<long>(lines.size() / 2)};
}

std::vector<std::string> SecondHalf(const std::vector<std::string>& lines)
{
    return {lines.begin() + static_cast<long>(lines.size() / 2), lines.end()};
}

// Whether the last RMC the input took is one of these lines' (each RMC of
// the log has a time of its own).
bool LastRmcIsOneOf(const std::vector<std::string>& lines)
{
    const std::string& last = LastSentenceText[LAST_RMC];
    for (const std::string& line : lines)
        if (line.compare(3, 3, "RMC") == 0 && last.find(line.substr(3, 11)) != std::string::npos)
            return true;
    return false;
}

// A serial device that can be unplugged and plugged in again: a
// pseudo-terminal linked at a fixed path, fed with lines in a loop from a
// thread of its own, as a receiver sends whether or not anyone reads.
class Receiver
{
public:
    explicit Receiver(std::string link) : link_(std::move(link)) {}
    ~Receiver() { Unplug(); }

    // A new pseudo-terminal at the path, sending the lines over and over.
    bool Plug(const std::vector<std::string>& lines)
    {
        pty_ = std::make_unique<Pty>();
        if (!pty_->ok())
            return false;
        ::unlink(link_.c_str());
        if (::symlink(pty_->slavePath().c_str(), link_.c_str()) != 0)
            return false;
        const int master = pty_->master();
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        stop_ = false;
        if (lines.empty())
            return true;
        feeder_ = std::thread([this, master, lines] {
            for (std::size_t i = 0; !stop_; i = (i + 1) % lines.size()) {
                // nobody reading: the line is lost, as on a serial line
                [[maybe_unused]] const ssize_t n = ::write(master, lines[i].data(), lines[i].size());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        return true;
    }
    // The device goes away: its path and its terminal.
    void Unplug()
    {
        stop_ = true;
        if (feeder_.joinable())
            feeder_.join();
        ::unlink(link_.c_str());
        pty_.reset();
    }
    Pty& pty() { return *pty_; }

private:
    std::string link_;
    std::unique_ptr<Pty> pty_;
    std::thread feeder_;
    std::atomic<bool> stop_{false};
};

struct Notice
{
    QString text;
    bool down;
};

// A program folder whose [Ports] maps COM1 to COM3 onto links inside it.
class LinkLoss : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        SetAppDir(dir.path());
        SetLogFilePath(dir.filePath(QStringLiteral("log.txt")));
        ini = "[Ports]\r\n";
        for (int n = 1; n <= 3; ++n)
            ini += QStringLiteral("COM%1=%2\r\n").arg(n).arg(Link(n)).toUtf8();
        WriteFile(dir.filePath(QStringLiteral("redov.ini")), ini);
        lines = DemoLines();
        ASSERT_GT(lines.size(), 60u);
    }
    void TearDown() override
    {
        SetLogFilePath(QString());
        SetAppDir(QString());
    }
    QString Link(int n) const { return dir.filePath(QStringLiteral("com%1.pty").arg(n)); }
    QString Log() const
    {
        QFile f(dir.filePath(QStringLiteral("log.txt")));
        f.open(QIODevice::ReadOnly);
        return FromCp1252(f.readAll());
    }
    LinkRetry::Notice Recorder()
    {
        return [this](const QString& text, bool down) { notices.push_back({text, down}); };
    }
    // The loss and the return, each in the log and told once, in order.
    void ExpectLostAndBack(const QString& link)
    {
        EXPECT_TRUE(Log().contains(LinkRetry::LostText(link))) << Log().toStdString();
        EXPECT_TRUE(Log().contains(LinkRetry::BackText(link))) << Log().toStdString();
        ASSERT_EQ(notices.size(), 2u);
        EXPECT_EQ(notices[0].text, LinkRetry::LostText(link));
        EXPECT_TRUE(notices[0].down);
        EXPECT_EQ(notices[1].text, LinkRetry::BackText(link));
        EXPECT_FALSE(notices[1].down);
        QFile settings(dir.filePath(QStringLiteral("redov.ini")));
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
        EXPECT_EQ(settings.readAll(), ini) << "a loss changes no setting";
    }

    QTemporaryDir dir;
    QByteArray ini;
    std::vector<std::string> lines;
    std::vector<Notice> notices;
};

// A device is away for longer than one attempt: the first finds nothing.
constexpr int kAwayMs = 4000;
constexpr int kNoticeMs = 2000;
constexpr int kBackMs = 5000;

TEST_F(LinkLoss, AnInputPortUnpluggedAndPluggedInAgainFeedsTheFixAgain)
{
    struct Case
    {
        const char* what;
        int slot;  // -1: the GPS port
        const char* link;
    };
    const Case cases[] = {{"the GPS port", -1, "GPS COM1"}, {"an extra input", 2, "NMEA COM3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        notices.clear();
        const int n = c.slot < 0 ? 1 : 3;
        Receiver receiver(Link(n).toStdString());
        ASSERT_TRUE(receiver.Plug(FirstHalf(lines)));
        Nmea nmea;
        nmea.SetLinkNotice(Recorder());
        QString name = QStringLiteral("COM%1").arg(n);
        ASSERT_TRUE(c.slot < 0 ? nmea.OpenPort(name, 4800) : nmea.OpenAuxPort(c.slot, name, 4800));
        ASSERT_TRUE(WaitFor([&] { return nmea.FixValid && LastRmcIsOneOf(FirstHalf(lines)); }, 10000));

        receiver.Unplug();
        ASSERT_TRUE(WaitFor([&] { return !notices.empty(); }, kNoticeMs)) << "the loss is seen at once";
        EXPECT_TRUE(nmea.Retrying(c.slot));
        EXPECT_EQ(c.slot < 0 ? nmea.GpsPort() : nmea.AuxPort(c.slot), nullptr) << "the dead device is closed";
        RunEvents(kAwayMs);
        EXPECT_TRUE(nmea.Retrying(c.slot)) << "nothing at the path: still trying";

        // the second half of the log, so that a fix from it is one of the device that came back
        ASSERT_TRUE(receiver.Plug(SecondHalf(lines)));
        ASSERT_TRUE(WaitFor([&] { return LastRmcIsOneOf(SecondHalf(lines)); }, kBackMs));
        EXPECT_TRUE(nmea.FixValid);
        EXPECT_FALSE(nmea.Retrying(c.slot));
        ExpectLostAndBack(QString::fromUtf8(c.link));
        nmea.ClosePorts();
        receiver.Unplug();
        QFile::remove(dir.filePath(QStringLiteral("log.txt")));
    }
}

TEST_F(LinkLoss, AClosedPortIsNotTriedAgain)
{
    Receiver receiver(Link(1).toStdString());
    ASSERT_TRUE(receiver.Plug(lines));
    Nmea nmea;
    nmea.SetLinkNotice(Recorder());
    QString name = QStringLiteral("COM1");
    ASSERT_TRUE(nmea.OpenPort(name, 4800));
    receiver.Unplug();
    ASSERT_TRUE(WaitFor([&] { return nmea.Retrying(-1); }, kNoticeMs));
    // the user chose no port meanwhile
    nmea.ClosePorts();
    EXPECT_FALSE(nmea.Retrying(-1));
    ASSERT_TRUE(receiver.Plug(lines));
    RunEvents(LinkRetry::kRetryMs + 500);
    EXPECT_EQ(nmea.GpsPort(), nullptr);
    EXPECT_EQ(notices.size(), 1u);
}

TEST_F(LinkLoss, TheAutopilotPortUnpluggedAndPluggedInAgainTakesTheSentencesAgain)
{
    Vessel ship;
    ship.SetPosition(-22.9, -43.1, 4);
    ship.SetLegOrigin(-23.0, -43.2);
    ship.SetCourse(45);
    ship.SetSpeed(6.5);
    WayPoint destination{-22.5, -42.8, 0, QStringLiteral("Cabo Frio")};
    NavigationInput input;
    input.Ship = &ship;
    input.Destination = &destination;
    input.Utc = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);
    std::string set;
    ASSERT_TRUE(BuildNavigationSentences(input, set));

    // the autopilot listens and sends nothing
    Receiver autopilot(Link(2).toStdString());
    ASSERT_TRUE(autopilot.Plug({}));
    AutoPilot pilot;
    pilot.SetLinkNotice(Recorder());
    ASSERT_TRUE(pilot.Open(QStringLiteral("COM2"), QStringLiteral("4800")));
    ASSERT_TRUE(pilot.Send(input));
    EXPECT_EQ(autopilot.pty().Read(set.size(), 5000), set);

    // no period writes meanwhile: the watch sees it
    autopilot.Unplug();
    ASSERT_TRUE(WaitFor([&] { return !notices.empty(); }, kNoticeMs));
    EXPECT_FALSE(pilot.IsOpen());
    EXPECT_TRUE(pilot.Send(input)) << "a period without a port sends nothing and fails nothing";
    RunEvents(kAwayMs);
    ASSERT_TRUE(autopilot.Plug({}));
    ASSERT_TRUE(WaitFor([&] { return pilot.IsOpen(); }, kBackMs));
    ASSERT_TRUE(pilot.Send(input));
    EXPECT_EQ(autopilot.pty().Read(set.size(), 5000), set);
    ExpectLostAndBack(QStringLiteral("Piloto automático COM2"));
    pilot.Close();
}

// A source of sentences on TCP (a receiver's network bridge): it sends the
// demo's lines to whoever connects, and can close and listen again.
class TcpSource
{
public:
    TcpSource()
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection())
                clients_.push_back(s);
        });
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            if (lines_.empty())
                return;
            for (QTcpSocket* s : clients_)
                s->write(QByteArray::fromStdString(lines_[next_]));
            next_ = (next_ + 1) % lines_.size();
        });
        tick_.start(20);
    }
    bool Listen(int port, std::vector<std::string> lines)
    {
        lines_ = std::move(lines);
        next_ = 0;
        return server_.listen(QHostAddress::LocalHost, static_cast<quint16>(port));
    }
    // The server goes away with its connections.
    void Close()
    {
        server_.close();
        for (QTcpSocket* s : clients_) {
            s->abort();
            s->deleteLater();
        }
        clients_.clear();
    }

private:
    std::vector<std::string> lines_;
    QTcpServer server_;
    std::vector<QTcpSocket*> clients_;
    QTimer tick_;
    std::size_t next_ = 0;
};

TEST_F(LinkLoss, ATcpSourceThatClosesAndComesBackFeedsTheFixAgain)
{
    const int port = FreePort();
    ASSERT_GT(port, 0);
    const QString settings = dir.filePath(QStringLiteral("sharing.ini"));
    WriteFile(settings, "[ExtItf]\r\nSrv0=127.0.0.1;" + QByteArray::number(port) + "\r\n");
    TcpSource source;
    ASSERT_TRUE(source.Listen(port, FirstHalf(lines)));
    Nmea nmea;
    CliSrvSharing sharing(&nmea, settings, QString(), [] { return "TCPIP"; });
    sharing.Clients().SetLinkNotice(Recorder());
    sharing.SetConsumerPeriod(CliSrvSharing::kConsumerPeriodMs);
    ASSERT_TRUE(WaitFor([&] { return nmea.FixValid && LastRmcIsOneOf(FirstHalf(lines)); }, 10000));

    source.Close();
    ASSERT_TRUE(WaitFor([&] { return !notices.empty(); }, kNoticeMs));
    EXPECT_TRUE(sharing.Clients().Retrying(0));
    RunEvents(kAwayMs);
    ASSERT_TRUE(source.Listen(port, SecondHalf(lines)));
    ASSERT_TRUE(WaitFor([&] { return LastRmcIsOneOf(SecondHalf(lines)); }, kBackMs));
    EXPECT_TRUE(nmea.FixValid);
    EXPECT_EQ(sharing.Clients().ConnectedCount(), 1);
    const QString link = QStringLiteral("Cliente NMEA 127.0.0.1:%1").arg(port);
    EXPECT_TRUE(Log().contains(link + QStringLiteral(": conexão perdida"))) << Log().toStdString();
    EXPECT_TRUE(Log().contains(link + QStringLiteral(": conectado de novo"))) << Log().toStdString();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_TRUE(notices[0].down);
    EXPECT_FALSE(notices[1].down);
}

} // namespace
