#pragma once
// NMEA sharing over TCP without its window: the settings of section ExtItf,
// the rebroadcast server fed by the NMEA input, the connections to other
// installations' servers, and the three clocks of the work: the send timer,
// the dispatcher's timer (a period of 0 or less stops it: Qt would run a 0
// timer without pause) and the refresh that reconnects. Each clock runs only
// while it has work (sentences waiting, servers listed), so that an idle
// program sleeps.
#include "links/CliSrvFormRules.h"
#include "links/Nmea.h"
#include "links/ShareClients.h"
#include "links/ShareDispatcher.h"
#include "links/ShareQueues.h"
#include "links/ShareServer.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

class CliSrvSharing final : public SentenceRebroadcast
{
public:
    static constexpr int kSendPeriodMs = 100;
    static constexpr int kConsumerPeriodMs = 100;
    static constexpr int kRefreshMs = 2000;

    // settingsFile: redov.ini of the program folder; logFile: tcpiplog.txt.
    // gpsPort: the GPS port setting, read at each dispatch.
    CliSrvSharing(Nmea* input, QString settingsFile, QString logFile, std::function<std::string()> gpsPort);
    ~CliSrvSharing() override;

    // The log view's lines (text, error), besides the file.
    void SetLogView(std::function<void(const QString&, bool)> view) { logView_ = std::move(view); }

    // Called after the connections or the server changed (queued, never
    // from inside a socket's own signal).
    void SetChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    void LoadSettings();
    void SaveSettings();
    bool StartServer();
    void StopServer();
    void ConnectAll();
    // "Adicionar": false once kMaxServers rows exist. Connects all again.
    bool AddServer(const QString& row);
    // Removes row `index` and connects the remaining rows again.
    bool RemoveServer(int index);
    // Every line of the file offered for sending, in order; false when it
    // cannot be read.
    bool QueueFile(const QString& path);
    // Rebuilds the rows' status and reconnects due slots (the refresh timer's
    // tick), then tells the window.
    void RefreshConnections();
    // The server rows as the last refresh showed them ("host;port;CONECTADO").
    const QStringList& ShownRows() const { return shownRows_; }
    // The dispatcher's period; 0 or less stops it.
    void SetConsumerPeriod(int milliseconds);
    bool DispatcherRunning() const { return consumerPeriod_ > 0; }
    void SetSendPeriod(int milliseconds);
    // No clock runs: nothing waits to be sent or dispatched, no server row
    // to refresh.
    bool Asleep() const
    {
        return !sendTimer_.isActive() && !dispatchTimer_.isActive() && !refreshTimer_.isActive();
    }
    // The end of the run: timers stopped, connections closed.
    void Stop();

    // ---- SentenceRebroadcast: queued only while the server listens.
    void QueueSentence(const std::string& text) override;

    // What the window shows and sets.
    QStringList Servers;      // "host;port"
    QString ServerPort;       // empty: no server
    // Who may connect to the server; applied at its next start.
    CliSrvForm::ServerReach Reach = CliSrvForm::ServerReach::ThisComputer;
    bool SaveLog = false;
    bool OnlyTransfer = false;
    int SentPerTick = ShareSender::kDefaultPerTick;
    int DispatchedPerTick = ShareDispatcher::kDefaultPerTick;
    // "suspende consumo da entrada": the send timer sends nothing.
    bool SuspendSending = false;
    // The last "Iniciar" failed (not a failure at construction).
    bool ServerOpenFailed = false;
    // Sentences queued for sending and sentences received, up to 999999.
    int QueuedCounter = 0;
    int ReceivedCounter = 0;

    ShareServer& Server() { return server_; }
    ShareClients& Clients() { return clients_; }
    std::size_t Waiting() const { return sendQueue_.Size(); }
    std::size_t Received() const { return received_.Size(); }
    const std::deque<std::string>& WaitingItems() const { return sendQueue_.Items(); }
    const std::deque<std::string>& ReceivedItems() const { return received_.Items(); }
    void Log(const QString& text, bool error = false);
    const CliSrvForm::LogLines& LogView() const { return logLines_; }

    // One tick of each clock, for the timers and for tests.
    void SendTick();
    void DispatchTick();

private:
    // Start a clock that has work and a period.
    void WakeSender();
    void WakeDispatcher();
    // The dispatcher keeps ticking while the network is the GPS and its fix
    // is valid: its silence is told by the tick.
    bool WatchingNetworkGps() const;

    Nmea* input_;
    QString settingsFile_;
    QString logFile_;
    std::function<std::string()> gpsPort_;
    std::function<void(const QString&, bool)> logView_;
    std::function<void()> changed_;
    CliSrvForm::LogLines logLines_;
    QStringList shownRows_;
    ShareSentenceQueue sendQueue_;
    ShareSentenceQueue received_;
    ShareEchoFilter echo_;
    ShareSender sender_;
    ShareDispatcher dispatcher_;
    ShareServer server_;
    ShareClients clients_;
    QTimer sendTimer_, dispatchTimer_, refreshTimer_;
    int sendPeriod_ = 0;
    int consumerPeriod_ = 0;
};
