/*
 * Runs one outgoing TCP connection per slot and turns what arrives into sentences for a callback.
 * ConnectAll puts each row's host and port into its slot and calls Open, which does not wait; the
 * socket's signals later record the outcome in Connected, Due and RetryAt. Two paths lead back to
 * Open: Refresh, for slots that are due, and the slot's Lost, for a connection that was up and
 * dropped. Refresh passes over a slot while Lost is trying, so the two do not compete.
 */
#include "links/ShareClients.h"

#include "platform/Clock.h"
#include "platform/Log.h"

#include <QTcpSocket>

ShareClients::ShareClients()
{
    for (int i = 0; i < kSlots; ++i) {
        // the connection's outcome comes later, as its events
        slots_[static_cast<std::size_t>(i)].Lost.SetAttempt([this, i] {
            Open(i);
            return false;
        });
    }
}

void ShareClients::SetLinkNotice(LinkRetry::Notice notice)
{
    for (Slot& slot : slots_)
        slot.Lost.SetNotice(notice);
}

bool ShareClients::Retrying(int index) const
{
    return index >= 0 && index < kSlots && slots_[static_cast<std::size_t>(index)].Lost.Trying();
}

// Both the error and the disconnected handler call this; clearing Connected makes the second call
// for the same drop return, so a loss is announced once. An attempt that never connected also
// returns here and is left to Refresh's counted retries.
void ShareClients::Lose(int index)
{
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot.Connected)
        return;
    slot.Connected = false;
    if (!autoReconnect_)
        return;
    const QString link = QStringLiteral("Cliente NMEA %1:%2").arg(slot.Host).arg(slot.Port);
    slot.Lost.Start(QStringLiteral("%1: conexão perdida; tentando de novo a cada %2 s")
                        .arg(link)
                        .arg(LinkRetry::kRetryMs / 1000),
                    QStringLiteral("%1: conectado de novo").arg(link));
}

ShareClients::~ShareClients()
{
    // The callbacks are emptied before the slots close, so none can reach the owner during
    // teardown.
    log_ = nullptr;
    sentence_ = nullptr;
    changed_ = nullptr;
    for (int i = 0; i < kSlots; ++i)
        Close(i);
}

void ShareClients::Log(const QString& text, bool error)
{
    if (log_)
        log_(text, error);
}

void ShareClients::Close(int index)
{
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot.Socket)
        return;
    QTcpSocket* socket = slot.Socket;
    slot.Socket = nullptr;
    slot.Connected = false;
    // The signals are cut before abort, which would otherwise emit disconnected and have the
    // handler mark the slot due and report a loss. deleteLater keeps the object alive until the
    // event loop runs, in case the call came from one of its own signals.
    QObject::disconnect(socket, nullptr, nullptr, nullptr);
    socket->abort();
    socket->deleteLater();
    slot.Splitter.Reset();
}

void ShareClients::Open(int index)
{
    Close(index);
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    // Cleared so that Refresh does not reopen the slot while this attempt is still pending; a
    // failure or a disconnect sets it again.
    slot.Due = false;
    auto* socket = new QTcpSocket;
    slot.Socket = socket;
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, index] { Read(index); });
    QObject::connect(socket, &QTcpSocket::connected, socket, [this, socket, index] {
        Log(QStringLiteral("[CLI] CLIENT CONNECT"));
        Slot& s = slots_[static_cast<std::size_t>(index)];
        s.Connected = true;
        s.Lost.Opened();
        const QString line = QStringLiteral("ClientSocketConnect LocalAddr = %1 LocalPort = %2 RemoteAddr = %3 RemotePort = %4")
                                 .arg(socket->localAddress().toString())
                                 .arg(socket->localPort())
                                 .arg(socket->peerAddress().toString())
                                 .arg(socket->peerPort());
        Log(line);
        WriteLog("%s", line.toUtf8().constData());
        tries_ = 0;
        if (changed_)
            changed_();
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, index] {
        Log(QStringLiteral("[CLI] CLIENT DISCONNECT"));
        Slot& s = slots_[static_cast<std::size_t>(index)];
        s.Due = true;
        // Due from this moment, though Refresh still waits for as long as Lost is trying.
        s.RetryAt = MonotonicMs();
        s.Splitter.Reset();
        Lose(index);
        if (changed_)
            changed_();
    });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [this, index](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            return;  // the disconnect says it
        Slot& s = slots_[static_cast<std::size_t>(index)];
        Lose(index);
        QString line = QStringLiteral("[CLI] CLIENT SOCKET ERROR %1").arg(int(error));
        WriteLog("ClientSocketError %d", int(error));
        // With kRetryMs at 5000, an error at 20000 ms gives 25001, the first time at which Refresh
        // finds the slot due.
        s.Due = true;
        // a refused or failed connection is retried only after a while
        s.RetryAt = MonotonicMs() + kRetryMs + 1;
        if (error == QAbstractSocket::ConnectionRefusedError)
            line += QStringLiteral(" - (%1  %2)").arg(s.Host).arg(s.Port);
        Log(line, true);
    });
    const QString open = QStringLiteral("TCP/IP OPEN %1 %2").arg(slot.Host).arg(slot.Port);
    Log(open);
    WriteLog("%s", open.toUtf8().constData());
    // Must come before the cast to quint16 below, which would turn 65537 into port 1. Due stays
    // false, so Refresh does not retry such a row.
    if (slot.Port < 1 || slot.Port > 65535) {
        // nothing to connect to; the row shows it as not connected
        Log(QStringLiteral("[CLI] CLIENT SOCKET ERROR %1").arg(int(QAbstractSocket::HostNotFoundError)), true);
        return;
    }
    socket->connectToHost(slot.Host, static_cast<quint16>(slot.Port));
}

void ShareClients::ConnectAll(const QStringList& rows)
{
    rows_ = rows.mid(0, kSlots);
    // the rows as given now: a connection of the old ones is not waited for
    for (Slot& slot : slots_)
        slot.Lost.Stop();
    // Slots beyond the new list lose their sockets: with three rows, slots 3 to 9 are closed. The
    // others are closed by Open as it replaces them.
    for (int i = rows_.size(); i < kSlots; ++i)
        Close(i);
    if (rows_.isEmpty())
        return;
    Log(QStringLiteral("Conectando clientes..."));
    for (int i = 0; i < rows_.size(); ++i) {
        const QStringList fields = rows_[i].split(QLatin1Char(';'));
        Slot& slot = slots_[static_cast<std::size_t>(i)];
        // value() gives an empty string for a missing field, so a row with only a host ends up
        // with port 0, which Open does not try to connect.
        slot.Host = fields.value(0).trimmed();
        bool ok = false;
        slot.Port = fields.value(1).trimmed().toInt(&ok);
        if (!ok)
            slot.Port = 0;
        Open(i);
    }
    tries_ = 0;
}

void ShareClients::DisconnectAll()
{
    SetAutoReconnect(false);
    Log(QStringLiteral("Desconectando clientes..."));
    for (int i = 0; i < kSlots; ++i) {
        Slot& slot = slots_[static_cast<std::size_t>(i)];
        if (slot.Socket && slot.Socket->state() == QAbstractSocket::ConnectedState) {
            const QString line = QStringLiteral("TCP/IP CLOSE %1 %2")
                                     .arg(slot.Socket->peerAddress().toString())
                                     .arg(slot.Socket->peerPort());
            Log(line);
            WriteLog("%s", line.toUtf8().constData());
            // The aborted socket stays in its slot without handlers: no loss is reported, and
            // Refresh shows DESCONECTADO instead of the question mark until the next Open replaces
            // it.
            QObject::disconnect(slot.Socket, nullptr, nullptr, nullptr);
            slot.Socket->abort();
            slot.Splitter.Reset();
        }
    }
}

// The attempt set in the constructor does not look at autoReconnect_, so switching off has to stop
// each slot's Lost as well.
void ShareClients::SetAutoReconnect(bool on)
{
    if (!on)
        for (Slot& slot : slots_)
            slot.Lost.Stop();
    autoReconnect_ = on;
    tries_ = 0;
}

int ShareClients::ConnectedCount() const
{
    int n = 0;
    for (int i = 0; i < rows_.size(); ++i) {
        const Slot& slot = slots_[static_cast<std::size_t>(i)];
        n += slot.Socket && slot.Socket->state() == QAbstractSocket::ConnectedState;
    }
    return n;
}

QStringList ShareClients::Refresh(std::int64_t now)
{
    QStringList shown;
    for (int i = 0; i < rows_.size(); ++i) {
        Slot& slot = slots_[static_cast<std::size_t>(i)];
        QString row = QStringLiteral("%1;%2").arg(slot.Host).arg(slot.Port);
        if (!slot.Socket) {
            row += QStringLiteral(";?");
        } else if (slot.Socket->state() == QAbstractSocket::ConnectedState) {
            row += QStringLiteral(";CONECTADO");
        } else {
            row += QStringLiteral(";DESCONECTADO");
            if (autoReconnect_ && slot.Due && now >= slot.RetryAt && !slot.Lost.Trying()) {
                // The count is shared by the slots: two unreachable rows use up the 20 tries in
                // ten rounds, and automatic reconnection then goes off for every row.
                ++tries_;
                Log(QStringLiteral("Há cliente com conexão pendente há algum tempo! Reconectando... (%1/%2)")
                        .arg(tries_, 2, 10, QLatin1Char('0'))
                        .arg(kMaxTries, 2, 10, QLatin1Char('0')));
                Open(i);
                if (tries_ >= kMaxTries)
                    SetAutoReconnect(false);
            }
        }
        shown << row;
    }
    return shown;
}

void ShareClients::Read(int index)
{
    Slot& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot.Socket)
        return;
    const QByteArray bytes = slot.Socket->readAll();
    std::vector<std::string> sentences;
    slot.Splitter.Append(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), sentences);
    // The loop reads a local list, so a callback that closes this slot does not disturb it.
    for (const std::string& s : sentences)
        if (sentence_)
            sentence_(s);
}
