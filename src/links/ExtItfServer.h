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
#include <QAbstractSocket>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <unordered_map>

class QTcpServer;
class QTcpSocket;

class ExtItfServer
{
public:
    static constexpr int kMinPort = 1;
    static constexpr int kMaxPort = 65535;
    static constexpr int kMaxLine = 5119;

    using LineHandler = std::function<void(const QString& line, bool complete)>;
    // A client connection's error (a client closing its end is no error).
    using ErrorHandler = std::function<void(QAbstractSocket::SocketError error)>;
    // After the lines of one arrival (at least one line delivered).
    using ArrivalHandler = std::function<void()>;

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

    void SetLineHandler(LineHandler handler) { lineHandler_ = std::move(handler); }
    void SetErrorHandler(ErrorHandler handler) { errorHandler_ = std::move(handler); }
    void SetArrivalHandler(ArrivalHandler handler) { arrivalHandler_ = std::move(handler); }

    static bool IsValidPort(int port) { return port >= kMinPort && port <= kMaxPort; }

    // Closes the server and its connections ("TCP Srv close."), then listens
    // on 127.0.0.1 at port ("TCP Srv <port> open..."). A port outside
    // kMinPort..kMaxPort or a listen that fails (the port is taken) leaves the
    // server closed and reports failure, with the reason as the last memo line.
    RestartResult Restart(int port);
    // Stops listening and drops every connection.
    void Close();
    bool IsListening() const;
    // The port listened on; 0 while closed.
    int Port() const;
    int ClientCount() const { return static_cast<int>(clients_.size()); }

private:
    void Accept();
    // Both return whether a line was delivered.
    bool ReadLines(QTcpSocket* socket);
    bool DisconnectLines(QTcpSocket* socket);
    void Deliver(QByteArray line, bool complete);
    void Arrived(bool delivered);

    struct Client {
        QByteArray Pending;    // received after the last LF
        bool Dropping = false; // inside an overlong line, until its LF
    };

    std::unique_ptr<QTcpServer> server_;
    std::unordered_map<QTcpSocket*, Client> clients_;
    LineHandler lineHandler_;
    ErrorHandler errorHandler_;
    ArrivalHandler arrivalHandler_;
};
