/*
 * Accepts local TCP clients on a thread of its own and passes their text on as lines. Reader owns
 * the sockets and cuts the bytes at LF, then pushes lines and socket errors into one bounded
 * queue, whose handlers call the user's callbacks in batches. ExtItfServer reaches Reader only
 * through OnReader, which blocks until the work is done on the reading thread. Restart and Close
 * stop the reader first and then discard what is still queued.
 */
#include "links/ExtItfServer.h"

#include "links/ServerLimits.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Text.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <unordered_map>
#include <vector>

namespace {

// Why a listen failed, in the user's words.
QString ListenFailure(const QTcpServer& server)
{
    switch (server.serverError()) {
    case QAbstractSocket::AddressInUseError:
        return QStringLiteral("porta em uso");
    case QAbstractSocket::SocketAccessError:
        return QStringLiteral("sem permissão");
    default:
        // Other errors use Qt's own text, or the bare error number when there is none.
        return server.errorString().isEmpty() ? QStringLiteral("erro %1").arg(int(server.serverError()))
                                              : server.errorString();
    }
}

} // namespace

// The reading side: the listening socket and its clients, all on the
// server's thread.
class ExtItfServer::Reader
{
public:
    // The server and the timer are children of home_, so moving home_ to the thread takes both
    // along. The connections use server_ as context, which makes their handlers run on that
    // thread.
    Reader(UiBatchQueue<Received>& queue, std::atomic<int>& port, std::atomic<int>& clientCount)
        : queue_(queue), port_(port), clientCount_(clientCount), home_(std::make_unique<QObject>()),
          server_(new QTcpServer(home_.get())), idleCheck_(new QTimer(home_.get()))
    {
        QObject::connect(server_, &QTcpServer::newConnection, server_, [this] { Accept(); });
        QObject::connect(idleCheck_, &QTimer::timeout, server_, [this] { DropIdle(); });
    }

    // What runs work on the reading thread: moved there with the server.
    QObject* Home() const { return home_.get(); }
    // On the reading thread, before it ends: the server and its clients go.
    void Shut()
    {
        // Clients go before the server because the sockets it hands out are its children. home_
        // and the timer stay until the reader is deleted.
        Close();
        delete server_;
        server_ = nullptr;
    }

    RestartResult Restart(int port);
    void Close();

private:
    struct Client {
        QByteArray Pending;    // received after the last LF
        bool Dropping = false; // inside an overlong line, until its LF
        std::uint64_t Lines = 0, MaxQueued = 0, QueueFull = 0, TooLong = 0;
    };

    void Accept();
    void DropIdle();
    void ReadLines(QTcpSocket* socket);
    void Disconnected(QTcpSocket* socket);
    void Queue(Client& client, QByteArray line, bool complete);
    void LogCounts(const Client& client) const;

    // These three refer to members of ExtItfServer, so the reader must be deleted before they are.
    UiBatchQueue<Received>& queue_;
    std::atomic<int>& port_;
    std::atomic<int>& clientCount_;
    std::unique_ptr<QObject> home_;  // deleted once the thread has ended
    QTcpServer* server_;             // a child of home_
    QTimer* idleCheck_;              // a child of home_
    // An entry here means the socket is still served; the handlers look it up first and do nothing
    // when it is gone.
    std::unordered_map<QTcpSocket*, Client> clients_;
    ServerLimits::IdleClients idle_;
};

ExtItfServer::RestartResult ExtItfServer::Reader::Restart(int port)
{
    RestartResult result;
    // The old port is closed before the new one is checked, so a failed restart leaves the server
    // closed, with port_ at 0.
    Close();
    result.MemoLines << QStringLiteral("TCP Srv close.");
    QString reason;
    if (!IsValidPort(port))
        reason = QStringLiteral("porta inválida (%1 a %2)").arg(kMinPort).arg(kMaxPort);
    else if (!server_->listen(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port)))
        reason = ListenFailure(*server_);
    else
        result.Ok = true;
    if (result.Ok) {
        port_ = server_->serverPort();
        idleCheck_->start(ServerLimits::kIdleCheckMs);
        result.MemoLines << QStringLiteral("TCP Srv %1 open...").arg(port);
    } else {
        const QString number = QString::number(port);
        result.MemoLines << QStringLiteral("TCP Srv %1 não abriu: %2").arg(number, reason);
        result.Error = QStringLiteral("Não foi possível abrir a porta TCP %1: %2").arg(number, reason);
    }
    return result;
}

void ExtItfServer::Reader::Close()
{
    server_->close();
    idleCheck_->stop();
    idle_.Clear();
    port_ = 0;
    for (auto& [socket, client] : clients_) {
        LogCounts(client);
        // Disconnected first, because abort can emit the disconnected signal, and its handler
        // would erase from clients_ while this loop walks it.
        QObject::disconnect(socket, nullptr, server_, nullptr);
        socket->abort();
        delete socket;
    }
    clients_.clear();
    clientCount_ = 0;
}

void ExtItfServer::Reader::Accept()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // At the limit, clients that have gone idle are dropped to make room; the newcomer is
        // refused only if that frees no place.
        if (static_cast<int>(clients_.size()) >= ServerLimits::kMaxClients)
            DropIdle();
        if (static_cast<int>(clients_.size()) >= ServerLimits::kMaxClients) {
            ServerLimits::Refuse(socket, ServerLimits::kMaxClients);
            continue;
        }
        clients_.emplace(socket, Client{});
        // Connecting counts as activity, so a new client gets the full idle time to send its first
        // line.
        idle_.Seen(socket, MonotonicMs());
        clientCount_ = static_cast<int>(clients_.size());
        QObject::connect(socket, &QTcpSocket::readyRead, server_, [this, socket] { ReadLines(socket); });
        QObject::connect(socket, &QTcpSocket::disconnected, server_, [this, socket] { Disconnected(socket); });
        QObject::connect(socket, &QTcpSocket::errorOccurred, server_,
                         [this](QAbstractSocket::SocketError error) {
                             // a client closing its end is no error
                             if (error != QAbstractSocket::RemoteHostClosedError)
                                 queue_.Push({QString(), true, int(error)});
                         });
        // bytes may have come with the connection itself
        if (socket->bytesAvailable() > 0)
            ReadLines(socket);
    }
}

void ExtItfServer::Reader::DropIdle()
{
    for (QTcpSocket* socket : idle_.Idle(MonotonicMs())) {
        const auto it = clients_.find(socket);
        if (it == clients_.end())
            continue;
        WriteLog("TCP Srv %d: cliente desconectado, %lld s sem uma linha completa", int(port_),
                 static_cast<long long>(ServerLimits::kIdleMs / 1000));
        LogCounts(it->second);
        // The client is forgotten before its socket is aborted, and its signals are cut, so
        // Disconnected does not run for it as well.
        clients_.erase(it);
        idle_.Forget(socket);
        clientCount_ = static_cast<int>(clients_.size());
        QObject::disconnect(socket, nullptr, server_, nullptr);
        socket->abort();
        socket->deleteLater();
    }
}

// Cuts arriving bytes into lines, whatever the packet boundaries. "AB" LF "CD" queues "AB" and
// keeps "CD" in Pending; a later "E" LF then queues "CDE".
void ExtItfServer::Reader::ReadLines(QTcpSocket* socket)
{
    const auto it = clients_.find(socket);
    if (it == clients_.end())
        return;
    Client& client = it->second;
    const QByteArray data = socket->readAll();
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype lf = data.indexOf('\n', start);
        const qsizetype end = lf < 0 ? data.size() : lf;
        if (!client.Dropping) {
            client.Pending.append(data.constData() + start, end - start);
            // Exactly kMaxLine bytes still pass, a CR included. Beyond that the text is discarded
            // and Dropping skips the rest up to the LF, so the tail is never taken for a line and
            // Pending stays bounded.
            if (client.Pending.size() > kMaxLine) {
                client.Pending.clear();
                client.Dropping = true;
                ++client.TooLong;
            }
        }
        if (lf < 0)
            break;
        // Only an LF renews the idle clock, even one that ends an overlong line. A client that
        // sends bytes without LF still becomes idle.
        idle_.Seen(socket, MonotonicMs());
        start = lf + 1;
        const bool dropped = client.Dropping;
        client.Dropping = false;
        QByteArray line;
        // The swap takes the text and leaves Pending empty for the next line.
        line.swap(client.Pending);
        if (!dropped)
            Queue(client, std::move(line), true);
    }
}

void ExtItfServer::Reader::Disconnected(QTcpSocket* socket)
{
    // Bytes still in the socket are read first, so that complete lines are queued before the
    // unfinished remainder.
    if (socket->bytesAvailable() > 0)
        ReadLines(socket);
    const auto it = clients_.find(socket);
    if (it == clients_.end())
        return;
    Client& client = it->second;
    // what came after the last LF is still a line
    if (!client.Dropping && !client.Pending.isEmpty())
        Queue(client, std::move(client.Pending), false);
    LogCounts(client);
    clients_.erase(it);
    idle_.Forget(socket);
    clientCount_ = static_cast<int>(clients_.size());
    // This runs inside the socket's own signal, so the socket must not be deleted until control is
    // back in the event loop.
    socket->deleteLater();
}

void ExtItfServer::Reader::Queue(Client& client, QByteArray line, bool complete)
{
    // Cuts at the first CR wherever it stands, not only at the end: "A" CR "B" becomes "A".
    const qsizetype cr = line.indexOf('\r');
    if (cr >= 0)
        line.truncate(cr);
    // The bytes are decoded from Windows-1252. The -1 marks an entry as a line; socket errors use
    // the same queue with a code of 0 or more.
    const auto pushed = queue_.Push({FromCp1252(line), complete, -1});
    if (pushed.outcome == UiBatchQueue<Received>::Outcome::Dropped)
        ++client.QueueFull;
    else if (pushed.outcome == UiBatchQueue<Received>::Outcome::Queued)
        ++client.Lines;
    // Keeps the longest queue this client has met, for the count logged when it leaves.
    client.MaxQueued = std::max<std::uint64_t>(client.MaxQueued, pushed.queued);
}

void ExtItfServer::Reader::LogCounts(const Client& c) const
{
    WriteLog("TCP Srv %d: %llu linhas à janela, fila máxima %llu, %llu descartadas (fila cheia %llu, longas %llu)",
             int(port_), static_cast<unsigned long long>(c.Lines), static_cast<unsigned long long>(c.MaxQueued),
             static_cast<unsigned long long>(c.QueueFull + c.TooLong), static_cast<unsigned long long>(c.QueueFull),
             static_cast<unsigned long long>(c.TooLong));
}

// ---- ExtItfServer

ExtItfServer::ExtItfServer()
    : handlers_(std::make_shared<Handlers>()), queue_(kQueueBound, kBatchIntervalMs, 0),
      thread_(std::make_unique<QThread>())
{
    // the queue's handlers hold the handlers, not the server: a batch may be
    // handled after the server went
    queue_.SetHandlers(
        [h = handlers_](Received& r) {
            if (r.Error >= 0) {
                if (h->Error)
                    h->Error(static_cast<QAbstractSocket::SocketError>(r.Error));
                return;
            }
            // Set by lines only, so a batch that holds nothing but errors causes no Arrival.
            h->Delivered = true;
            if (h->Line)
                h->Line(r.Line, r.Complete);
        },
        [h = handlers_](std::uint64_t dropped) {
            if (dropped > 0 && h->Drop)
                h->Drop(dropped);
            // The flag is copied and cleared before Arrival is called, so each batch with lines
            // gives one Arrival, after all its lines.
            const bool delivered = h->Delivered;
            h->Delivered = false;
            if (delivered && h->Arrival)
                h->Arrival();
        });
    // The reader is built on the calling thread and moved before the thread starts. A QObject can
    // be moved away only from the thread it currently lives in.
    reader_ = new Reader(queue_, port_, clientCount_);
    thread_->setObjectName(QStringLiteral("ExtItfServer"));
    reader_->Home()->moveToThread(thread_.get());
    thread_->start();
}

ExtItfServer::~ExtItfServer()
{
    // no handler runs for the connections torn down with the server
    queue_.Stop();
    // Order matters: Shut needs the thread's event loop still running, and the reader may be
    // deleted only once wait has returned, since home_ belongs to that thread.
    OnReader([this] { reader_->Shut(); });
    thread_->quit();
    thread_->wait();
    delete reader_;
}

void ExtItfServer::OnReader(const std::function<void()>& work)
{
    // Blocks until the work has run, so callers may capture locals by reference. Calling it from
    // the reading thread itself would deadlock.
    QMetaObject::invokeMethod(reader_->Home(), work, Qt::BlockingQueuedConnection);
}

ExtItfServer::RestartResult ExtItfServer::Restart(int port)
{
    RestartResult result;
    OnReader([&] { result = reader_->Restart(port); });
    // the lines of the connections just dropped are not delivered
    queue_.Discard();
    // Cleared along with the queue, or the next batch could report an Arrival for lines of the old
    // connections.
    handlers_->Delivered = false;
    return result;
}

void ExtItfServer::Close()
{
    // When this returns the reader has no clients left, so nothing from them can enter the queue
    // after the Discard.
    OnReader([this] { reader_->Close(); });
    queue_.Discard();
    handlers_->Delivered = false;
}
