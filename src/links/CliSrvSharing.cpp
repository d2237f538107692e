/*
 * Moves NMEA sentences between the input object and TCP in both directions. Sentences from the
 * input enter sendQueue_ through QueueSentence, and SendTick gathers them for the server's
 * broadcast. Sentences from the client connections enter received_, and DispatchTick hands them to
 * the dispatcher, which may also relay them into sendQueue_. The sender and the dispatcher share
 * echo_. Queueing wakes the timer that empties the queue, and a tick that finds no more work stops
 * it, so code that adds to a queue must also wake its timer.
 */
#include "links/CliSrvSharing.h"

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Profile.h"
#include "platform/Text.h"

#include <QFile>

#include <algorithm>

namespace {

const QString kSection = QStringLiteral("ExtItf");

bool Yes(const QString& value)
{
    return value.startsWith(QLatin1Char('Y'));
}

} // namespace

// The member order in the class matters: the queues and echo_ are declared before sender_ and
// dispatcher_, which are built from them. input may be null, but otherwise it must outlive this
// object, since the destructor still calls it.
CliSrvSharing::CliSrvSharing(Nmea* input, QString settingsFile, QString logFile,
                             std::function<std::string()> gpsPort)
    : input_(input), settingsFile_(std::move(settingsFile)), logFile_(std::move(logFile)),
      gpsPort_(std::move(gpsPort)),
      sendQueue_("Buffer de entrada muito cheio!", [this](const std::string& t) { Log(QString::fromStdString(t), true); }),
      received_("[CLI] Quantidade de dados recebidos muito grande. Truncado.!",
                [this](const std::string& t) { Log(QString::fromStdString(t), true); }),
      sender_(sendQueue_, echo_, [this](const std::string& t) { Log(QString::fromStdString(t), true); }),
      dispatcher_(received_, echo_)
{
    server_.SetLog([this](const QString& text, bool error) { Log(text, error); });
    clients_.SetLog([this](const QString& text, bool error) { Log(text, error); });
    clients_.SetSentence([this](const std::string& s) {
        ReceivedCounter = CliSrvForm::CountUp(ReceivedCounter);
        received_.Add(s);
        WakeDispatcher();
    });
    // a connection's own signal must not see its socket replaced by a
    // reconnection: the refresh runs once that signal is over
    const auto later = [this] { QTimer::singleShot(0, &refreshTimer_, [this] { RefreshConnections(); }); };
    server_.SetChanged(later);
    clients_.SetChanged(later);
    QObject::connect(&sendTimer_, &QTimer::timeout, [this] { SendTick(); });
    QObject::connect(&dispatchTimer_, &QTimer::timeout, [this] { DispatchTick(); });
    QObject::connect(&refreshTimer_, &QTimer::timeout, [this] { RefreshConnections(); });
    // SaveLog is still false here and until LoadSettings reads it, so these first lines go to
    // logLines_ and not to the file.
    Log(QStringLiteral("Iniciado"));
    // Must come before StartServer and ConnectAll, which work from the port, reach and server list
    // it reads.
    LoadSettings();
    SetSendPeriod(kSendPeriodMs);
    StartServer();
    // a failure at start is told by the log only
    ServerOpenFailed = false;
    ConnectAll();
    // Done last, so the input gets a pointer to an object whose settings and queues are ready.
    if (input_)
        input_->SetRebroadcast(this);
}

CliSrvSharing::~CliSrvSharing()
{
    // Cleared first, so that whatever is still reported while closing down does not reach the
    // window's callbacks.
    changed_ = nullptr;
    logView_ = nullptr;
    if (input_)
        input_->SetRebroadcast(nullptr);
    Stop();
}

void CliSrvSharing::Log(const QString& text, bool error)
{
    // The line is kept in memory and shown before the file is tried, so a file that cannot be
    // opened costs only the file's copy.
    logLines_.Add(text, error, LocalNow().time());
    if (logView_)
        logView_(text, error);
    if (!SaveLog || logFile_.isEmpty())
        return;
    RotateLogAtSize(logFile_);
    // Opened anew for each line, after the rotation, so the line goes to the file that bears the
    // name now.
    QFile file(logFile_);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append))
        return;
    const QString line = LocalNow().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QLatin1Char(' ') + text;
    file.write(ToCp1252(line) + "\r\n");
}

void CliSrvSharing::LoadSettings()
{
    Log(QStringLiteral("Carregando parâmetros..."));
    Log(QStringLiteral("Servidores:"));
    Servers.clear();
    for (int i = 0; i < ShareClients::kSlots; ++i) {
        const QString value = GetPrivateProfileString(kSection, QStringLiteral("Srv%1").arg(i), QString(), 255,
                                                      settingsFile_);
        // The first empty slot ends the list, so rows after a gap are not read; SaveSettings
        // writes them without gaps.
        if (value.isEmpty())
            break;
        Log(QStringLiteral(" Srv%1 - %2").arg(i).arg(value));
        Servers << value;
    }
    SaveLog = Yes(GetPrivateProfileString(kSection, QStringLiteral("SaveLOG"), QStringLiteral("N"), 255, settingsFile_));
    ServerPort = GetPrivateProfileString(kSection, QStringLiteral("ServerPort"), QString(), 255, settingsFile_);
    Reach = CliSrvForm::ReachFromSetting(
        GetPrivateProfileString(kSection, QStringLiteral("ServerNetwork"), QStringLiteral("N"), 255, settingsFile_));
    OnlyTransfer =
        Yes(GetPrivateProfileString(kSection, QStringLiteral("OnlyTransfer"), QStringLiteral("N"), 255, settingsFile_));
}

void CliSrvSharing::SaveSettings()
{
    // Every slot is written, the unused ones with an empty value. With two servers Srv2 becomes
    // empty, which ends the next load there and keeps removed rows from coming back.
    for (int i = 0; i < ShareClients::kSlots; ++i) {
        QString value;
        if (i < Servers.size()) {
            // Only host and port are stored: "barco.local;10110;CONECTADO" is saved as
            // "barco.local;10110". value() gives an empty text for a missing field.
            const QStringList fields = Servers[i].split(QLatin1Char(';'));
            value = fields.value(0) + QLatin1Char(';') + fields.value(1);
        }
        WritePrivateProfileString(kSection, QStringLiteral("Srv%1").arg(i), value, settingsFile_);
    }
    WritePrivateProfileString(kSection, QStringLiteral("SaveLOG"), SaveLog ? "Y" : "N", settingsFile_);
    WritePrivateProfileString(kSection, QStringLiteral("OnlyTransfer"), OnlyTransfer ? "Y" : "N", settingsFile_);
    WritePrivateProfileString(kSection, QStringLiteral("ServerPort"), ServerPort, settingsFile_);
    WritePrivateProfileString(kSection, QStringLiteral("ServerNetwork"), CliSrvForm::ReachSetting(Reach), settingsFile_);
}

// Without a port it returns false and leaves ServerOpenFailed as it was, because no start was
// tried. A port text that is no number is passed on as 0.
bool CliSrvSharing::StartServer()
{
    if (ServerPort.trimmed().isEmpty())
        return false;
    bool ok = false;
    const int port = ServerPort.trimmed().toInt(&ok);
    ServerOpenFailed = !server_.Start(ok ? port : 0, Reach == CliSrvForm::ServerReach::BoatNetwork);
    if (changed_)
        changed_();
    return !ServerOpenFailed;
}

void CliSrvSharing::ConnectAll()
{
    clients_.ConnectAll(Servers);
    // A running timer is left alone, so connecting again does not put off the next refresh.
    if (clients_.RowCount() > 0 && !refreshTimer_.isActive())
        refreshTimer_.start(kRefreshMs);
}

// The row is taken as it is; its form is checked by CliSrvForm::ServerRow, not here.
bool CliSrvSharing::AddServer(const QString& row)
{
    if (!CliSrvForm::CanAddServer(static_cast<int>(Servers.size())))
        return false;
    Servers << row;
    ConnectAll();
    RefreshConnections();
    return true;
}

bool CliSrvSharing::RemoveServer(int index)
{
    if (index < 0 || index >= Servers.size())
        return false;
    Servers.removeAt(index);
    // The whole list is handed over again because the rows after the removed one have moved up by
    // one.
    ConnectAll();
    RefreshConnections();
    return true;
}

// True tells only that the file was read: QueueSentence drops the lines while the server is not
// listening.
bool CliSrvSharing::QueueFile(const QString& path)
{
    QList<QByteArray> lines;
    if (!ReadFileLines(path, lines))
        return false;
    for (const QByteArray& line : lines)
        QueueSentence(line.toStdString());
    return true;
}

void CliSrvSharing::RefreshConnections()
{
    shownRows_ = clients_.Refresh(MonotonicMs());
    // After the last row is removed there is nothing to reconnect; ConnectAll starts the timer
    // again when a row exists.
    if (clients_.RowCount() == 0)
        refreshTimer_.stop();
    if (changed_)
        changed_();
}

void CliSrvSharing::StopServer()
{
    server_.Stop();
    if (changed_)
        changed_();
}

// The constructor does not call this, so the period starts at 0 and received sentences wait in
// received_ until a period is set.
void CliSrvSharing::SetConsumerPeriod(int milliseconds)
{
    consumerPeriod_ = std::max(milliseconds, 0);
    dispatchTimer_.stop();
    // one tick to look: a network GPS is watched from the start
    if (consumerPeriod_ > 0)
        dispatchTimer_.start(consumerPeriod_);
}

void CliSrvSharing::SetSendPeriod(int milliseconds)
{
    sendPeriod_ = std::max(milliseconds, 0);
    // WakeSender leaves an active timer alone, so without this stop a new period would not take
    // effect while sentences wait.
    sendTimer_.stop();
    WakeSender();
}

void CliSrvSharing::WakeSender()
{
    // Starting an active timer again would begin its period anew: with a sentence every 50 ms and
    // a period of 100 ms it would never fire.
    if (sendPeriod_ > 0 && !sendQueue_.Empty() && !sendTimer_.isActive())
        sendTimer_.start(sendPeriod_);
}

void CliSrvSharing::WakeDispatcher()
{
    if (consumerPeriod_ > 0 && !dispatchTimer_.isActive())
        dispatchTimer_.start(consumerPeriod_);
}

bool CliSrvSharing::WatchingNetworkGps() const
{
    return input_ && input_->FixValid && ShareDispatcher::IsNetworkGps(gpsPort_ ? gpsPort_() : std::string());
}

void CliSrvSharing::Stop()
{
    sendTimer_.stop();
    dispatchTimer_.stop();
    refreshTimer_.stop();
}

void CliSrvSharing::QueueSentence(const std::string& text)
{
    // Only sentences the queue accepts are counted.
    if (server_.IsListening() && sendQueue_.Add(text)) {
        QueuedCounter = CliSrvForm::CountUp(QueuedCounter);
        WakeSender();
    }
}

void CliSrvSharing::SendTick()
{
    // while suspended, what waits keeps waiting and the clock with it
    if (SuspendSending)
        return;
    server_.Broadcast(QByteArray::fromStdString(sender_.Gather(SentPerTick, MonotonicMs())));
    if (sendQueue_.Empty())
        sendTimer_.stop();
}

void CliSrvSharing::DispatchTick()
{
    // Built anew at each tick, so a change of GPS port, of OnlyTransfer or of the server's state
    // counts from the next tick.
    ShareDispatcher::Targets targets;
    targets.Input = input_;
    targets.GpsSerialPort = gpsPort_ ? gpsPort_() : std::string();
    targets.RelayOnly = OnlyTransfer;
    // As in QueueSentence, nothing is offered for sending while the server is not listening.
    targets.SendQueue = server_.IsListening() ? &sendQueue_ : nullptr;
    dispatcher_.DispatchReceived(targets, DispatchedPerTick, MonotonicMs());
    // relayed sentences wait for the sender
    WakeSender();
    // An empty queue alone does not stop the clock, since the loss of a network GPS shows as no
    // sentences coming in.
    if (received_.Empty() && !WatchingNetworkGps())
        dispatchTimer_.stop();
}
