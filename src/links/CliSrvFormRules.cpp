#include "links/CliSrvFormRules.h"

namespace CliSrvForm {

namespace {

constexpr QRgb kGreen = qRgb(100, 255, 100);
constexpr QRgb kYellow = qRgb(255, 255, 100);
constexpr QRgb kRed = qRgb(255, 100, 100);

QString Digits(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

} // namespace

int CountUp(int value)
{
    return value >= kMaxCounter ? kMaxCounter : value + 1;
}

QString CounterText(int value)
{
    return Digits(value < 0 ? 0 : (value > kMaxCounter ? kMaxCounter : value), 6);
}

Bar ServerBar(const QString& portText, bool listening, int connections, int queuedCounter, bool openFailed)
{
    Bar bar;
    bar.Panels << QStringLiteral("SRV") << (portText.isEmpty() ? QStringLiteral("-") : portText)
               << Digits(listening ? connections : 0, 3) << CounterText(queuedCounter);
    if (listening)
        bar.Colour = connections > 0 ? kGreen : kYellow;
    else if (openFailed)
        bar.Colour = kRed;
    return bar;
}

Bar ClientBar(int rows, int connected, bool autoReconnect, int receivedCounter)
{
    Bar bar;
    bar.Panels << QStringLiteral("CLIs") << Digits(rows, 3) << Digits(connected, 3)
               << (autoReconnect ? QStringLiteral("ON") : QStringLiteral("OFF")) << CounterText(receivedCounter);
    if (rows > 0)
        bar.Colour = connected <= 0 ? kRed : (connected < rows ? kYellow : kGreen);
    return bar;
}

ServerEnabling ServerControls(bool listening)
{
    return {!listening, !listening, !listening, listening};
}

ServerReach ReachFromSetting(const QString& value)
{
    return value.startsWith(QLatin1Char('Y')) ? ServerReach::BoatNetwork : ServerReach::ThisComputer;
}

QString ReachSetting(ServerReach reach)
{
    return reach == ServerReach::BoatNetwork ? QStringLiteral("Y") : QStringLiteral("N");
}

QStringList ReachCaptions()
{
    return {QStringLiteral("somente este computador"), QStringLiteral("rede do barco")};
}

QString ReachNote(ServerReach reach)
{
    if (reach == ServerReach::BoatNetwork)
        return QStringLiteral("Outros computadores da rede do barco (ou da marina) podem se conectar "
                              "a este servidor e receber o NMEA.");
    return QStringLiteral("Só programas deste computador podem se conectar a este servidor.");
}

bool CanAddServer(int rows)
{
    return rows < kMaxServers;
}

std::optional<QString> ServerRow(const QString& host, const QString& port)
{
    const QString h = host.trimmed(), p = port.trimmed();
    if (h.isEmpty() || p.isEmpty())
        return std::nullopt;
    return h + QLatin1Char(';') + p;
}

void LogLines::Add(const QString& text, bool error, const QTime& now)
{
    lines_.push_back({now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + text, error});
    if (static_cast<int>(lines_.size()) >= kMaxLines) {
        lines_.clear();
        ++generation_;
    }
}

} // namespace CliSrvForm
