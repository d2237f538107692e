#pragma once
// The external-interface server: the TCP server on which a companion program
// on the same computer sends its text lines. It listens on 127.0.0.1 only and
// serves at most ServerLimits::kMaxClients clients (one more is told so and
// closed); what a line asks for is the receiver's business, this class
// delivers lines, and says when the lines of one arrival are all delivered.
//
// Lines end in LF. A line is cut at its first CR (CR LF endings give the plain
// line), decoded from Windows-1252 and handed to the line handler with
// complete = true; a line split over several arrivals is joined first. What a
// client sent after its last LF is handed over with complete = false when it
// disconnects. A line longer than kMaxLine characters is dropped whole, up to
// its LF, rather than handed over cut.
//
// The sockets are read on a thread of the server's own, which cuts and
// decodes the lines and queues them; the handlers run on the user-interface
// thread, which takes the queue a few times a second, so no sender holds the
// window. A full queue drops what comes and counts it; each client's counts
// go to the program log when it leaves.
#include "platform/UiBatchQueue.h"

#include <QAbstractSocket>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class QThread;

class ExtItfServer
{
public:
    static constexpr int kMinPort = 1;
    static constexpr int kMaxPort = 65535;
    static constexpr int kMaxLine = 5119;
    // The window takes the queue this often at most.
    static constexpr int kBatchIntervalMs = 200;
    // Lines the queue holds before it drops: some seconds of the busiest
    // companion.
    static constexpr std::size_t kQueueBound = 20000;

    using LineHandler = std::function<void(const QString& line, bool complete)>;
    // A client connection's error (a client closing its end is no error).
    using ErrorHandler = std::function<void(QAbstractSocket::SocketError error)>;
    // After the lines taken from the queue at once (at least one line).
    using ArrivalHandler = std::function<void()>;
    // Lines dropped, the queue being full: how many since the last report.
    using DropHandler = std::function<void(std::uint64_t dropped)>;

    // What a restart did: the lines for the log memo in their order and,
    // when it failed, the text that tells the user why.
    struct RestartResult {
        bool Ok = false;
        QStringList MemoLines;
        QString Error;
    };

    ExtItfServer();
    ~ExtItfServer();
    ExtItfServer(const ExtItfServer&) = delete;
    ExtItfServer& operator=(const ExtItfServer&) = delete;

    // The handlers run on the user-interface thread.
    void SetLineHandler(LineHandler handler) { handlers_->Line = std::move(handler); }
    void SetErrorHandler(ErrorHandler handler) { handlers_->Error = std::move(handler); }
    void SetArrivalHandler(ArrivalHandler handler) { handlers_->Arrival = std::move(handler); }
    void SetDropHandler(DropHandler handler) { handlers_->Drop = std::move(handler); }

    static bool IsValidPort(int port) { return port >= kMinPort && port <= kMaxPort; }

    // Closes the server and its connections ("TCP Srv close."), then listens
    // on 127.0.0.1 at port ("TCP Srv <port> open..."). A port outside
    // kMinPort..kMaxPort or a listen that fails (the port is taken) leaves the
    // server closed and reports failure, with the reason as the last memo line.
    RestartResult Restart(int port);
    // Stops listening and drops every connection; lines still queued are
    // not delivered.
    void Close();
    bool IsListening() const { return port_ != 0; }
    // The port listened on; 0 while closed.
    int Port() const { return port_; }
    int ClientCount() const { return clientCount_; }

    // What the reading thread hands over: a line, or a connection's error.
    struct Received {
        QString Line;
        bool Complete = true;
        int Error = -1;  // a QAbstractSocket::SocketError; -1: a line
    };
    class Reader;

private:
    struct Handlers {
        LineHandler Line;
        ErrorHandler Error;
        ArrivalHandler Arrival;
        DropHandler Drop;
        bool Delivered = false;  // a line of the batch being handled was
    };

    // Runs work on the reading thread and waits for it.
    void OnReader(const std::function<void()>& work);

    std::shared_ptr<Handlers> handlers_;
    std::atomic<int> port_{0};
    std::atomic<int> clientCount_{0};
    UiBatchQueue<Received> queue_;
    std::unique_ptr<QThread> thread_;
    Reader* reader_ = nullptr;  // lives on thread_
};
