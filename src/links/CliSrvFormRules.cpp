/*
 * Holds the decisions behind the sharing window as functions of their arguments, so they can be
 * used without any widget or socket. The bar functions turn counts and flags into panel texts and
 * a colour, and the row functions check a typed host and port and join them into the text stored
 * for a server. LogLines is the part that keeps state: a bounded list of lines and a number that
 * tells a mirror when the list was emptied.
 */
#include "links/CliSrvFormRules.h"

#include "platform/TypedEntry.h"

namespace CliSrvForm {

namespace {

constexpr QRgb kGreen = qRgb(100, 255, 100);
constexpr QRgb kYellow = qRgb(255, 255, 100);
constexpr QRgb kRed = qRgb(255, 100, 100);

// The width is a minimum: 7 at width 3 gives "007", while 1234 stays "1234".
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
    // Clamped at both ends so the panel keeps six digits: 42 gives "000042", -5 gives "000000" and
    // 1000000 gives "999999".
    return Digits(value < 0 ? 0 : (value > kMaxCounter ? kMaxCounter : value), 6);
}

Bar ServerBar(const QString& portText, bool listening, int connections, int queuedCounter, bool openFailed)
{
    Bar bar;
    bar.Panels << QStringLiteral("SRV") << (portText.isEmpty() ? QStringLiteral("-") : portText)
               << Digits(listening ? connections : 0, 3) << CounterText(queuedCounter);
    // openFailed counts only while the server is not listening; stopped without a failure, the bar
    // has no colour.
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
    // With 3 rows, 0 connected is red, 2 is yellow and 3 is green; without rows the colour stays
    // unset.
    if (rows > 0)
        bar.Colour = connected <= 0 ? kRed : (connected < rows ? kYellow : kGreen);
    return bar;
}

ServerEnabling ServerControls(bool listening)
{
    // Filled by position as Start, Port, Reach, Stop, so a change of the struct's field order must
    // be made here too.
    return {!listening, !listening, !listening, listening};
}

ServerReach ReachFromSetting(const QString& value)
{
    // Only the first letter counts and case matters: "Yes" opens the server to the network, "y"
    // does not.
    return value.startsWith(QLatin1Char('Y')) ? ServerReach::BoatNetwork : ServerReach::ThisComputer;
}

QString ReachSetting(ServerReach reach)
{
    return reach == ServerReach::BoatNetwork ? QStringLiteral("Y") : QStringLiteral("N");
}

QStringList ReachCaptions()
{
    // The order is that of the ServerReach enumerators; keep both in step.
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

namespace {

constexpr int kMinPort = 1;
constexpr int kMaxPort = 65535;
// The usual length limits of a DNS name and of one of its labels.
constexpr qsizetype kMaxHostChars = 253;
constexpr qsizetype kMaxLabelChars = 63;

bool Ipv4Address(const QString& host)
{
    const QStringList parts = host.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        // At most three digits also keeps toInt far from overflow. Leading zeros pass, so "010" is
        // read as 10.
        if (part.isEmpty() || part.size() > 3)
            return false;
        // Compared with the ASCII range because QChar::isDigit would also accept digits of other
        // scripts.
        for (QChar c : part)
            if (c < u'0' || c > u'9')
                return false;
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

// Letters, digits and inner hyphens in labels of 1 to 63 characters; a name
// whose last label is all digits would be a mistyped address.
bool HostName(const QString& host)
{
    if (host.isEmpty() || host.size() > kMaxHostChars)
        return false;
    const QStringList labels = host.split(QLatin1Char('.'));
    for (const QString& label : labels) {
        // split keeps empty parts, so a doubled, leading or trailing dot ("barco.") is refused
        // here.
        if (label.isEmpty() || label.size() > kMaxLabelChars || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (QChar c : label)
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-')
                return false;
    }
    bool digits = true;
    for (QChar c : labels.last())
        digits = digits && c.isDigit();
    return !digits;
}

} // namespace

QString ServerFieldName(ServerField field)
{
    return field == ServerField::Host ? QStringLiteral("Endereço do servidor") : QStringLiteral("Porta TCP do servidor");
}

// The host is trimmed before the check, as ServerRow trims it before storing. An empty host gets a
// message asking for one instead of the message that quotes the wrong text.
FormProblem ServerRowProblem(const QString& host, const QString& port)
{
    const QString h = host.trimmed();
    const QString hostName = ServerFieldName(ServerField::Host);
    return FirstProblem({
        {static_cast<int>(ServerField::Host), hostName, h,
         ReadRule([](const QString& t) { return Ipv4Address(t) || HostName(t); },
                  h.isEmpty() ? QStringLiteral("%1: digite o endereço IP ou o nome do servidor.").arg(hostName)
                              : QStringLiteral("%1: \"%2\" não é um endereço IPv4 (quatro números de 0 a 255) "
                                               "nem um nome de computador.")
                                    .arg(hostName, h))},
        {static_cast<int>(ServerField::Port), ServerFieldName(ServerField::Port), port,
         WholeRule(kMinPort, kMaxPort)},
    });
}

std::optional<QString> ServerRow(const QString& host, const QString& port)
{
    if (ServerRowProblem(host, port).Failed())
        return std::nullopt;
    // The port has already passed its rule above, so the result of the read is not tested. A host
    // that passed holds only ASCII letters, digits, dots and hyphens, so the ';' cannot be
    // mistaken for part of it.
    long long number = 0;
    ReadTypedWholeEntry(port, number);
    return host.trimmed() + QLatin1Char(';') + QString::number(number);
}

void LogLines::Add(const QString& text, bool error, const QTime& now)
{
    lines_.push_back({now.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + text, error});
    // The line that brings the count to 500 is cleared with the others, so Lines() is empty right
    // after it and holds at most 499.
    if (static_cast<int>(lines_.size()) >= kMaxLines) {
        lines_.clear();
        ++generation_;
    }
}

} // namespace CliSrvForm
