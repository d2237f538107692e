#pragma once
// The client connection to the companion program on this computer. It
// carries nothing but the word "BYE" when the program ends. A refused
// connection (the companion is still starting) is tried again every
// kRetryMs while the caller says the companion runs.
#include <QString>

#include <functional>
#include <memory>

class QTcpSocket;
class QTimer;

class ExtItfClient
{
public:
    static constexpr int kRetryMs = 1000;
    static constexpr int kByeFlushMs = 1000;

    // Whether the companion program is running.
    using Running = std::function<bool()>;
    // A connection that failed for good (not a refusal retried).
    using Failed = std::function<void(const QString& error)>;

    ExtItfClient();
    ~ExtItfClient();
    ExtItfClient(const ExtItfClient&) = delete;
    ExtItfClient& operator=(const ExtItfClient&) = delete;

    void SetRunning(Running running) { running_ = std::move(running); }
    void SetFailed(Failed failed) { failed_ = std::move(failed); }

    // Connects to 127.0.0.1 at port; false for a port outside 1..65535.
    bool Open(int port);
    bool IsConnected() const;
    // Sends "BYE" and waits at most kByeFlushMs for it to leave, then closes.
    // False when there was no connection or the bytes did not leave.
    bool SendByeAndClose();

private:
    void Connect();

    std::unique_ptr<QTcpSocket> socket_;
    std::unique_ptr<QTimer> retry_;
    int port_ = 0;
    Running running_;
    Failed failed_;
};
