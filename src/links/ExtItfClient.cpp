/*
 * Keeps one outgoing loopback connection that is driven by socket signals. Open stores the port
 * and starts an attempt; a refusal arms a timer that calls Connect again, and other errors reach
 * the failure callback. SendByeAndClose ends the cycle.
 */
#include "links/ExtItfClient.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>

ExtItfClient::ExtItfClient()
    : socket_(std::make_unique<QTcpSocket>()), retry_(std::make_unique<QTimer>())
{
    // Single shot: each refusal arms exactly one further attempt.
    retry_->setSingleShot(true);
    retry_->setInterval(kRetryMs);
    QObject::connect(retry_.get(), &QTimer::timeout, retry_.get(), [this] { Connect(); });
    QObject::connect(socket_.get(), &QTcpSocket::errorOccurred, retry_.get(),
                     [this](QAbstractSocket::SocketError error) {
                         // Without a running_ callback a refusal is not retried but reported like
                         // other errors.
                         if (error == QAbstractSocket::ConnectionRefusedError && running_ && running_()) {
                             retry_->start();
                             return;
                         }
                         if (error != QAbstractSocket::RemoteHostClosedError && failed_)
                             failed_(socket_->errorString());
                     });
}

ExtItfClient::~ExtItfClient()
{
    retry_->stop();
    // Signals are cut before the abort, so no handler runs on a half-destroyed object.
    QObject::disconnect(socket_.get(), nullptr, nullptr, nullptr);
    socket_->abort();
}

bool ExtItfClient::Open(int port)
{
    // Checked before the cast in Connect, where 65536 would wrap to 0.
    if (port < 1 || port > 65535)
        return false;
    port_ = port;
    Connect();
    return true;
}

void ExtItfClient::Connect()
{
    socket_->abort();
    socket_->connectToHost(QHostAddress(QHostAddress::LocalHost), static_cast<quint16>(port_));
}

bool ExtItfClient::IsConnected() const
{
    return socket_->state() == QAbstractSocket::ConnectedState;
}

bool ExtItfClient::SendByeAndClose()
{
    // A pending retry would otherwise reopen the connection after the goodbye.
    retry_->stop();
    if (!IsConnected()) {
        socket_->abort();
        return false;
    }
    socket_->write("BYE");
    // the one wait on the user-interface thread, bounded: the program is ending
    bool sent = true;
    while (sent && socket_->bytesToWrite() > 0)
        sent = socket_->waitForBytesWritten(kByeFlushMs);
    socket_->disconnectFromHost();
    if (socket_->state() != QAbstractSocket::UnconnectedState)
        socket_->waitForDisconnected(kByeFlushMs);
    socket_->abort();
    return sent;
}
