#pragma once
// The sharing window's connections to other installations' servers: up to
// kSlots, slot i for row i of the server list. Each connection has its own
// line splitter, so sentences of different servers never mix and a sentence
// cut by the network is joined before it is used.
//
// Reconnection: a slot whose connection dropped is due at once, one whose
// connection was refused is due kRetryMs later; a refresh reconnects due
// slots while automatic reconnection is on, at most kMaxTries times in a row
// before it switches itself off. A successful connection starts the count
// again.
//
// A connection that was up and is lost (the server closed it or went away)
// is another matter: the feed it carried (the GPS, with the port "TCPIP")
// must come back by itself. While automatic reconnection is on it is tried
// again every LinkRetry::kRetryMs until it connects, outside that count; the
// loss and the return go to the program log and to the notice.
#include "links/LinkRetry.h"
#include "links/ShareLineSplitter.h"

#include <QAbstractSocket>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTcpSocket;

class ShareClients
{
public:
    static constexpr int kSlots = 10;
    static constexpr std::int64_t kRetryMs = 5000;
    static constexpr int kMaxTries = 20;

    using LogLine = std::function<void(const QString& text, bool error)>;
    using Sentence = std::function<void(const std::string& sentence)>;

    ShareClients();
    ~ShareClients();
    ShareClients(const ShareClients&) = delete;
    ShareClients& operator=(const ShareClients&) = delete;

    void SetLog(LogLine log) { log_ = std::move(log); }
    void SetSentence(Sentence sentence) { sentence_ = std::move(sentence); }
    // A connection was made or lost.
    void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }
    // What the navigator is told of a lost connection and its return.
    void SetLinkNotice(LinkRetry::Notice notice);
    // Slot index's lost connection is being tried again.
    bool Retrying(int index) const;

    // Rows "host;port" (more fields are ignored). Connects them all again.
    void ConnectAll(const QStringList& rows);
    void DisconnectAll();

    bool AutoReconnect() const { return autoReconnect_; }
    void SetAutoReconnect(bool on);
    int Tries() const { return tries_; }

    // Rebuilds the rows' status ("CONECTADO", "DESCONECTADO", "?") and
    // reconnects due slots. now: the monotonic clock.
    QStringList Refresh(std::int64_t now);
    int ConnectedCount() const;
    int RowCount() const { return static_cast<int>(rows_.size()); }

private:
    struct Slot {
        QString Host;
        int Port = 0;
        QTcpSocket* Socket = nullptr;
        ShareLineSplitter Splitter;
        bool Due = false;
        std::int64_t RetryAt = 0;  // monotonic ms
        bool Connected = false;    // the socket connected (a loss is told)
        LinkRetry Lost;
    };
    void Open(int index);
    void Close(int index);
    void Lose(int index);
    void Read(int index);
    void Log(const QString& text, bool error = false);

    std::array<Slot, kSlots> slots_;
    QStringList rows_;
    bool autoReconnect_ = true;
    int tries_ = 0;
    LogLine log_;
    Sentence sentence_;
    std::function<void()> changed_;
};
