#include "links/ExtItfServer.h"

#include "links/ServerLimits.h"
#include "platform/Text.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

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
        return server.errorString().isEmpty() ? QStringLiteral("erro %1").arg(int(server.serverError()))
                                              : server.errorString();
    }
}

} // namespace

ExtItfServer::ExtItfServer()
    : server_(std::make_unique<QTcpServer>())
{
    QObject::connect(server_.get(), &QTcpServer::newConnection, server_.get(), [this] { Accept(); });
}

ExtItfServer::~ExtItfServer()
{
    // no handler runs for the connections torn down with the server
    lineHandler_ = nullptr;
    errorHandler_ = nullptr;
    arrivalHandler_ = nullptr;
    Close();
}

ExtItfServer::RestartResult ExtItfServer::Restart(int port)
{
    RestartResult result;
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
        result.MemoLines << QStringLiteral("TCP Srv %1 open...").arg(port);
    } else {
        const QString number = QString::number(port);
        result.MemoLines << QStringLiteral("TCP Srv %1 não abriu: %2").arg(number, reason);
        result.Error = QStringLiteral("Não foi possível abrir a porta TCP %1: %2").arg(number, reason);
    }
    return result;
}

void ExtItfServer::Close()
{
    server_->close();
    // take the table first: aborting a socket may run its disconnect handling
    std::vector<QTcpSocket*> sockets;
    for (const auto& entry : clients_)
        sockets.push_back(entry.first);
    clients_.clear();
    for (QTcpSocket* socket : sockets) {
        QObject::disconnect(socket, nullptr, server_.get(), nullptr);
        socket->abort();
        socket->deleteLater();
    }
}

bool ExtItfServer::IsListening() const
{
    return server_->isListening();
}

int ExtItfServer::Port() const
{
    return server_->isListening() ? server_->serverPort() : 0;
}

void ExtItfServer::Accept()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        if (static_cast<int>(clients_.size()) >= ServerLimits::kMaxClients) {
            ServerLimits::Refuse(socket, ServerLimits::kMaxClients);
            continue;
        }
        clients_.emplace(socket, Client{});
        QObject::connect(socket, &QTcpSocket::readyRead, server_.get(), [this, socket] { Arrived(ReadLines(socket)); });
        QObject::connect(socket, &QTcpSocket::disconnected, server_.get(),
                         [this, socket] { Arrived(DisconnectLines(socket)); });
        QObject::connect(socket, &QTcpSocket::errorOccurred, server_.get(),
                         [this](QAbstractSocket::SocketError error) {
                             if (error != QAbstractSocket::RemoteHostClosedError && errorHandler_)
                                 errorHandler_(error);
                         });
        // bytes may have come with the connection itself
        if (socket->bytesAvailable() > 0)
            Arrived(ReadLines(socket));
    }
}

void ExtItfServer::Arrived(bool delivered)
{
    if (delivered && arrivalHandler_)
        arrivalHandler_();
}

bool ExtItfServer::ReadLines(QTcpSocket* socket)
{
    const auto found = clients_.find(socket);
    if (found == clients_.end())
        return false;
    bool delivered = false;
    const QByteArray data = socket->readAll();
    qsizetype start = 0;
    while (start < data.size()) {
        // the handler may close the server: look the client up again each time
        const auto it = clients_.find(socket);
        if (it == clients_.end())
            return delivered;
        Client& client = it->second;
        const qsizetype lf = data.indexOf('\n', start);
        const qsizetype end = lf < 0 ? data.size() : lf;
        if (!client.Dropping) {
            client.Pending.append(data.constData() + start, end - start);
            if (client.Pending.size() > kMaxLine) {
                client.Pending.clear();
                client.Dropping = true;
            }
        }
        if (lf < 0)
            break;
        start = lf + 1;
        const bool dropped = client.Dropping;
        client.Dropping = false;
        QByteArray line;
        line.swap(client.Pending);
        if (!dropped) {
            Deliver(std::move(line), true);
            delivered = true;
        }
    }
    return delivered;
}

bool ExtItfServer::DisconnectLines(QTcpSocket* socket)
{
    bool delivered = socket->bytesAvailable() > 0 && ReadLines(socket);
    const auto it = clients_.find(socket);
    if (it == clients_.end())
        return delivered;
    // what came after the last LF is still a line
    QByteArray rest = std::move(it->second.Pending);
    const bool dropped = it->second.Dropping;
    clients_.erase(it);
    socket->deleteLater();
    if (!dropped && !rest.isEmpty()) {
        Deliver(std::move(rest), false);
        delivered = true;
    }
    return delivered;
}

void ExtItfServer::Deliver(QByteArray line, bool complete)
{
    const qsizetype cr = line.indexOf('\r');
    if (cr >= 0)
        line.truncate(cr);
    if (lineHandler_)
        lineHandler_(FromCp1252(line), complete);
}
