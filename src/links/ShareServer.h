#pragma once
// The sharing window's rebroadcast server: every connected client gets each
// send whole. A client that does not read is not buffered without end: once
// more than kMaxPendingBytes of its earlier sends wait, it is dropped, and the
// others go on. It serves at most ServerLimits::kMaxClients clients; one more
// is told so and closed. A client that for ServerLimits::kIdleMs has neither
// sent a complete line nor taken any of what it was sent is dropped, so idle
// connections cannot keep the others out (an installation reading a server
// that has nothing to share connects again on its own).
#include "links/ServerLimits.h"

#include <QAbstractSocket>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTcpServer;
class QTcpSocket;
class QTimer;

class ShareServer
{
public:
    static constexpr int kMinPort = 1;
    static constexpr int kMaxPort = 65535;
    static constexpr qint64 kMaxPendingBytes = 256 * 1024;

    // A line for the sharing log; error lines are shown in red.
    using LogLine = std::function<void(const QString& text, bool error)>;
    // A client came or went.
    using Changed = std::function<void()>;

    ShareServer();
    ~ShareServer();
    ShareServer(const ShareServer&) = delete;
    ShareServer& operator=(const ShareServer&) = delete;

    void SetLog(LogLine log) { log_ = std::move(log); }
    void SetChanged(Changed changed) { changed_ = std::move(changed); }

    // Listens at port, after closing what was open: on 127.0.0.1 only, or on
    // every interface when boatNetwork (other machines may then connect). A
    // port outside kMinPort..kMaxPort, or one that is taken, fails with the
    // log's "OPEN Exception" lines.
    bool Start(int port, bool boatNetwork = false);
    // Stops listening and drops every client.
    void Stop();
    bool IsListening() const;
    int Port() const;
    int ClientCount() const { return static_cast<int>(clients_.size()); }
    // "address;port" of each client.
    QStringList ClientRows() const;

    void Broadcast(const QByteArray& bytes);
    // Clients dropped for not reading what they were sent.
    std::uint64_t DeafDropped() const { return deafDropped_; }
    // The most bytes any client has waiting in this process.
    qint64 LargestPending() const;

private:
    void Accept();
    void Drop(QTcpSocket* socket);
    // Drops a client the server gives up on, with the reason in the log.
    void Expel(QTcpSocket* socket, const QString& why);
    void ExpelIdle();
    QString AddressLine(const QTcpSocket& socket) const;
    void Log(const QString& text, bool error = false);

    std::unique_ptr<QTcpServer> server_;
    std::unique_ptr<QTimer> idleCheck_;
    std::vector<QTcpSocket*> clients_;
    ServerLimits::IdleClients idle_;
    LogLine log_;
    Changed changed_;
    std::uint64_t deafDropped_ = 0;
};
