#pragma once
// What the sharing window shows, free of widgets: the six-digit counters,
// the two status bars with their colours, which server commands are open,
// the server rows the user adds, and the window's own log view, which keeps
// fewer than kMaxLines lines by starting again when it reaches them.
#include "platform/FormFields.h"

#include <QRgb>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>
#include <optional>
#include <vector>

namespace CliSrvForm {

constexpr int kMaxCounter = 999999;
constexpr int kMaxServers = 10;
constexpr int kMaxSentPerTick = 10;
constexpr int kMaxDispatchedPerTick = 20;

// The counters stop at kMaxCounter.
int CountUp(int value);
QString CounterText(int value);

// A status bar: its panels and its colour (none: the window's face colour).
struct Bar {
    QStringList Panels;
    std::optional<QRgb> Colour;
};

Bar ServerBar(const QString& portText, bool listening, int connections, int queuedCounter, bool openFailed);
// rows: the server list's rows; connected: how many of them are connected.
Bar ClientBar(int rows, int connected, bool autoReconnect, int receivedCounter);

// Which server commands are open: "Iniciar", the port field and the choice of
// who may connect while it does not listen, "Terminar" while it does.
struct ServerEnabling {
    bool Start = true;
    bool Port = true;
    bool Reach = true;
    bool Stop = false;
};
ServerEnabling ServerControls(bool listening);

// Who may connect to the server: this computer only (the default), or the
// other machines of the boat's network as well.
enum class ServerReach { ThisComputer, BoatNetwork };
// The stored value of the choice ("Y": the boat's network); anything else,
// a missing key included, keeps the server on this computer.
ServerReach ReachFromSetting(const QString& value);
QString ReachSetting(ServerReach reach);
// The choice's captions, in the order the window lists them.
QStringList ReachCaptions();
// What the window says beside the choice.
QString ReachNote(ServerReach reach);

bool CanAddServer(int rows);
// The two answers of "Adicionar", as its questions name them.
enum class ServerField { Host, Port };
QString ServerFieldName(ServerField field);
// What is wrong with the answers: a host that is neither an IPv4 address
// (four numbers of 0 to 255) nor a host name ("barco.local"), a port that is
// no whole number of 1 to 65535. None when the row may be added.
FormProblem ServerRowProblem(const QString& host, const QString& port);
// The row a confirmed "Adicionar" adds; none while ServerRowProblem finds one.
std::optional<QString> ServerRow(const QString& host, const QString& port);

class LogLines
{
public:
    static constexpr int kMaxLines = 500;

    struct Line {
        QString Text;
        bool Error = false;
    };

    // "hh:mm:ss", two blanks and the text; the view starts again once it
    // holds kMaxLines lines.
    void Add(const QString& text, bool error, const QTime& now);
    const std::vector<Line>& Lines() const { return lines_; }
    // Counts the times the view started again, so a mirror knows to clear.
    std::uint64_t Generation() const { return generation_; }

private:
    std::vector<Line> lines_;
    std::uint64_t generation_ = 0;
};

} // namespace CliSrvForm
