/*
 * Tells a surplus client why it is refused and closes its connection, and picks out the clients
 * that have been silent too long.
 */
#include "links/ServerLimits.h"

#include "platform/Text.h"

#include <QTcpSocket>

namespace ServerLimits {

QString RefusalText(int maxClients)
{
    return QStringLiteral("Servidor ocupado: já atende %1 clientes. Tente mais tarde.").arg(maxClients);
}

void Refuse(QTcpSocket* socket, int maxClients)
{
    // Connected before the write and the close, so the socket frees itself whenever the text has
    // gone out and the connection ends.
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    socket->write(ToCp1252(RefusalText(maxClients)) + "\r\n");
    socket->disconnectFromHost();
    // with nothing left to write the close happened at once
    if (socket->state() == QAbstractSocket::UnconnectedState)
        socket->deleteLater();
}

std::vector<QTcpSocket*> IdleClients::Idle(qint64 now) const
{
    std::vector<QTcpSocket*> idle;
    for (const auto& [client, seen] : seen_)
        if (now - seen >= kIdleMs)
            idle.push_back(client);
    return idle;
}

} // namespace ServerLimits
