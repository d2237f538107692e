/*
 * Runs a TCP server that sends the same bytes to its connected clients. A new connection passes
 * through Accept, which either refuses it or enters it in clients_ and idle_ and wires its
 * signals; Broadcast then writes to it, and the lambdas refresh its time in idle_. Drop takes a
 * client out of both tables, and Expel adds a logged reason and an immediate abort. All signal
 * handlers use server_ as their context object, which lets Drop and Stop cut a socket's handlers
 * with one disconnect call.
 */
#include "links/ShareServer.h"

#include "platform/Clock.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

ShareServer::ShareServer()
    : server_(std::make_unique<QTcpServer>()), idleCheck_(std::make_unique<QTimer>())
{
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { Accept(); });
    QObject::connect(idleCheck_.get(), &QTimer::timeout, server_.get(), [this] { ExpelIdle(); });
}

ShareServer::~ShareServer()
{
    // The callbacks go first, so that nothing run by Stop can call into an owner that may itself
    // be going away.
    log_ = nullptr;
    changed_ = nullptr;
    Stop();
}

void ShareServer::Log(const QString& text, bool error)
{
    if (log_)
        log_(text, error);
}

bool ShareServer::Start(int port, bool boatNetwork)
{
    Log(QStringLiteral("Criando servidor..."));
    // Closing comes before the port check, so a refused port number still leaves the earlier
    // server stopped.
    Stop();
    Log(QStringLiteral("OPEN %1").arg(port));
    if (port < kMinPort || port > kMaxPort) {
        Log(QStringLiteral("Porta %1 fora da faixa: use um número de %2 a %3.").arg(port).arg(kMinPort).arg(kMaxPort),
            true);
        return false;
    }
    const QHostAddress address = boatNetwork ? QHostAddress(QHostAddress::Any) : QHostAddress(QHostAddress::LocalHost);
    // The range check above keeps the cast exact: 65536 would wrap to 0, which asks the system for
    // a free port of its choice.
    if (server_->listen(address, static_cast<quint16>(port))) {
        Log(QStringLiteral("[SRV] Pronto na porta %1").arg(server_->serverPort()));
        Log(boatNetwork ? QStringLiteral("[SRV] Aceita conexões da rede do barco")
                        : QStringLiteral("[SRV] Aceita conexões somente deste computador"));
        idleCheck_->start(ServerLimits::kIdleCheckMs);
        return true;
    }
    Log(QStringLiteral("OPEN Exception"), true);
    Log(QStringLiteral("Erro ao abrir servidor. Porta já ocupada?"), true);
    return false;
}

void ShareServer::Stop()
{
    server_->close();
    idleCheck_->stop();
    idle_.Clear();
    // The list is emptied before the sockets are touched, so clients_ no longer holds a socket
    // that is being closed.
    std::vector<QTcpSocket*> sockets;
    sockets.swap(clients_);
    for (QTcpSocket* socket : sockets) {
        // abort() can emit disconnected, so the handlers are cut first; otherwise each client
        // would log a disconnect and run Drop during the loop.
        QObject::disconnect(socket, nullptr, server_.get(), nullptr);
        socket->abort();
        socket->deleteLater();
    }
}

bool ShareServer::IsListening() const
{
    return server_->isListening();
}

int ShareServer::Port() const
{
    return server_->isListening() ? server_->serverPort() : 0;
}

namespace {

// Listening on every interface, an IPv4 peer shows as "::ffff:a.b.c.d":
// shown the way the user typed it.
QString Shown(const QHostAddress& address)
{
    bool v4 = false;
    const quint32 ip = address.toIPv4Address(&v4);
    return v4 ? QHostAddress(ip).toString() : address.toString();
}

} // namespace

QString ShareServer::AddressLine(const QTcpSocket& socket) const
{
    return QStringLiteral(" LocalAddr = %1 LocalPort = %2 RemoteAddr = %3 RemotePort = %4")
        .arg(Shown(socket.localAddress()))
        .arg(socket.localPort())
        .arg(Shown(socket.peerAddress()))
        .arg(socket.peerPort());
}

QStringList ShareServer::ClientRows() const
{
    QStringList rows;
    for (const QTcpSocket* socket : clients_)
        rows << QStringLiteral("%1;%2").arg(Shown(socket->peerAddress())).arg(socket->peerPort());
    return rows;
}

void ShareServer::Accept()
{
    // One newConnection signal can stand for several waiting connections, so the queue is drained
    // here.
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        // A full table is first cleared of idle clients, and the newcomer is refused only if that
        // freed no place.
        if (static_cast<int>(clients_.size()) >= ServerLimits::kMaxClients)
            ExpelIdle();
        if (static_cast<int>(clients_.size()) >= ServerLimits::kMaxClients) {
            Log(QStringLiteral("[SRV] RECUSADO: limite de %1 clientes").arg(ServerLimits::kMaxClients), true);
            Log(AddressLine(*socket), true);
            ServerLimits::Refuse(socket, ServerLimits::kMaxClients);
            continue;
        }
        clients_.push_back(socket);
        // The idle time counts from the accept, so a client that has sent nothing yet still gets
        // its full allowance.
        idle_.Seen(socket, MonotonicMs());
        Log(QStringLiteral("[SRV] ACCEPT"));
        Log(AddressLine(*socket));
        // what clients send is not used: a complete line only shows the
        // client is there
        QObject::connect(socket, &QTcpSocket::readyRead, server_.get(), [this, socket] {
            // The data is read away even without a line end; a line split over two reads counts
            // when the piece with the newline arrives.
            if (socket->readAll().contains('\n'))
                idle_.Seen(socket, MonotonicMs());
        });
        // A client that only listens stays connected as long as the data queued for it keeps
        // moving.
        QObject::connect(socket, &QTcpSocket::bytesWritten, server_.get(),
                         [this, socket] { idle_.Seen(socket, MonotonicMs()); });
        QObject::connect(socket, &QTcpSocket::disconnected, server_.get(), [this, socket] {
            Log(QStringLiteral("[SRV] CLIENT DISCONNECT"));
            Log(AddressLine(*socket));
            Drop(socket);
        });
        QObject::connect(socket, &QTcpSocket::errorOccurred, server_.get(),
                         [this, socket](QAbstractSocket::SocketError error) {
                             // The peer closing also brings the disconnected signal, whose handler
                             // logs it and drops the client, so it is not reported as an error
                             // too.
                             if (error == QAbstractSocket::RemoteHostClosedError)
                                 return;
                             Log(QStringLiteral("[SRV] CLIENT ERROR %1").arg(int(error)), true);
                             Log(AddressLine(*socket), true);
                         });
        if (changed_)
            changed_();
    }
}

void ShareServer::Drop(QTcpSocket* socket)
{
    // A socket no longer in the list is ignored, so a second Drop neither deletes it twice nor
    // calls changed_ again.
    const auto it = std::find(clients_.begin(), clients_.end(), socket);
    if (it == clients_.end())
        return;
    clients_.erase(it);
    idle_.Forget(socket);
    QObject::disconnect(socket, nullptr, server_.get(), nullptr);
    // Drop can run inside the socket's own disconnected signal, so deletion waits for the event
    // loop.
    socket->deleteLater();
    if (changed_)
        changed_();
}

void ShareServer::Expel(QTcpSocket* socket, const QString& why)
{
    Log(why, true);
    // The address is logged while the connection still exists, as abort() clears the peer's
    // address and port.
    Log(AddressLine(*socket), true);
    Drop(socket);
    // Drop has already cut the handlers, so this logs no second disconnect; the socket is still
    // valid because deleteLater has not run yet.
    socket->abort();
}

void ShareServer::ExpelIdle()
{
    for (QTcpSocket* socket : idle_.Idle(MonotonicMs()))
        Expel(socket, QStringLiteral("[SRV] DESCONECTADO: %1 s sem uma linha nem leitura")
                          .arg(ServerLimits::kIdleMs / 1000));
}

void ShareServer::Broadcast(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return;
    // Expel erases from clients_, which would break the loop over it, so the clients to drop are
    // gathered first.
    std::vector<QTcpSocket*> deaf;
    for (QTcpSocket* socket : clients_) {
        if (socket->state() != QAbstractSocket::ConnectedState)
            continue;
        // The limit is tested before the write: a client with exactly 262144 bytes waiting still
        // gets this send whole, and is dropped at a later one if more than that still waits.
        if (socket->bytesToWrite() > kMaxPendingBytes) {
            deaf.push_back(socket);
            continue;
        }
        socket->write(bytes);
    }
    for (QTcpSocket* socket : deaf) {
        ++deafDropped_;
        Expel(socket, QStringLiteral("[SRV] DESCONECTADO: não lê o que recebe"));
    }
}

qint64 ShareServer::LargestPending() const
{
    qint64 largest = 0;
    for (const QTcpSocket* socket : clients_)
        largest = std::max(largest, socket->bytesToWrite());
    return largest;
}
