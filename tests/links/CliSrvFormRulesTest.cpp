// The sharing window's rules without the window: counters, status bars and
// their colours, which server commands are open, added rows, the log view.
#include "links/CliSrvFormRules.h"

#include <gtest/gtest.h>

namespace {

using namespace CliSrvForm;

// The counter saturates instead of wrapping: CountUp turns 999998 into 999999 and leaves 999999 as
// it is, so the text keeps its six digits and does not fall back to 000000.
TEST(CliSrvFormRules, CountersShowSixDigitsAndStopAtTheTop)
{
    struct Case {
        int value;
        int next;
        // The text belongs to value, not to next: 41 reads "000041" although CountUp gives 42.
        const char* text;
    } cases[] = {
        {0, 1, "000000"}, {41, 42, "000041"}, {999998, 999999, "999998"}, {999999, 999999, "999999"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountUp(c.value), c.next) << c.value;
        EXPECT_EQ(CounterText(c.value), c.text) << c.value;
    }
    // CountUp is fed its own result here, as a running counter would do, so the top has to hold
    // over repeated counts.
    EXPECT_EQ(CounterText(CountUp(CountUp(999999))), "999999");
}

// Listening is decided first: with a connection the bar is green, without one yellow. Only a
// server that is not listening looks at failed, which gives red, or no colour when the start did
// not fail. An empty port shows as "-", and a queue count of 1000000 is capped to "999999" by the
// bar itself.
TEST(CliSrvFormRules, ServerBarTextsAndColours)
{
    // qRgb sets alpha to 255 and the comparison covers the whole value, so the same colour with
    // another alpha would fail.
    const QRgb green = qRgb(100, 255, 100), yellow = qRgb(255, 255, 100), red = qRgb(255, 100, 100);
    struct Case {
        QString port;
        bool listening;
        int connections;
        int queued;
        bool failed;
        QStringList panels;
        // No value means that the bar asks for no colour of its own, which is different from any
        // colour, black included.
        std::optional<QRgb> colour;
    } cases[] = {
        {"8000", true, 2, 17, false, {"SRV", "8000", "002", "000017"}, green},
        {"8000", true, 0, 0, false, {"SRV", "8000", "000", "000000"}, yellow},
        // not listening: no connections counted, whatever the socket still had
        {"8000", false, 3, 5, false, {"SRV", "8000", "000", "000005"}, std::nullopt},
        {"8000", false, 0, 0, true, {"SRV", "8000", "000", "000000"}, red},
        {"", false, 0, 0, false, {"SRV", "-", "000", "000000"}, std::nullopt},
        // a failed start that a later start mended shows the listening colours
        {"8001", true, 1, 1000000, true, {"SRV", "8001", "001", "999999"}, green},
    };
    for (const Case& c : cases) {
        const Bar bar = ServerBar(c.port, c.listening, c.connections, c.queued, c.failed);
        // The panels label the failing case, but the second and fourth cases share theirs; only
        // the colour tells those two apart.
        EXPECT_EQ(bar.Panels, c.panels) << c.panels.join(' ').toStdString();
        EXPECT_EQ(bar.Colour, c.colour) << c.panels.join(' ').toStdString();
    }
}

// The colour compares connected with rows: 0 of 2 is red, 1 of 2 yellow, 10 of 10 green. An empty
// list has to be handled before the "all connected" case, because 0 of 0 would otherwise count as
// complete and turn green.
TEST(CliSrvFormRules, ClientBarTextsAndColours)
{
    const QRgb green = qRgb(100, 255, 100), yellow = qRgb(255, 255, 100), red = qRgb(255, 100, 100);
    struct Case {
        int rows, connected;
        bool reconnect;
        int received;
        QStringList panels;
        std::optional<QRgb> colour;
    } cases[] = {
        {0, 0, true, 0, {"CLIs", "000", "000", "ON", "000000"}, std::nullopt},
        {2, 0, true, 3, {"CLIs", "002", "000", "ON", "000003"}, red},
        {2, 1, false, 3, {"CLIs", "002", "001", "OFF", "000003"}, yellow},
        {10, 10, true, 999999, {"CLIs", "010", "010", "ON", "999999"}, green},
    };
    for (const Case& c : cases) {
        const Bar bar = ClientBar(c.rows, c.connected, c.reconnect, c.received);
        EXPECT_EQ(bar.Panels, c.panels) << c.panels.join(' ').toStdString();
        EXPECT_EQ(bar.Colour, c.colour) << c.panels.join(' ').toStdString();
    }
}

TEST(CliSrvFormRules, StartAndStopAreOpenByTurns)
{
    const ServerEnabling stopped = ServerControls(false), listening = ServerControls(true);
    // Port and reach follow Start: they can be changed only while the server is stopped.
    EXPECT_TRUE(stopped.Start && stopped.Port && stopped.Reach && !stopped.Stop);
    EXPECT_TRUE(!listening.Start && !listening.Port && !listening.Reach && listening.Stop);
}

// The first character decides, untrimmed and case-sensitive: "Yes" opens the server to the
// network, while " Y" and "y" do not. An empty setting falls to the narrower reach.
TEST(CliSrvFormRules, OnlyAStoredYesServesTheBoatNetwork)
{
    struct Case {
        QString stored;
        ServerReach reach;
    };
    const Case cases[] = {
        {"", ServerReach::ThisComputer},  {"N", ServerReach::ThisComputer},   {"y", ServerReach::ThisComputer},
        {" Y", ServerReach::ThisComputer}, {"sim", ServerReach::ThisComputer}, {"Y", ServerReach::BoatNetwork},
        {"Yes", ServerReach::BoatNetwork},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReachFromSetting(c.stored), c.reach) << c.stored.toStdString();
    // What ReachSetting writes must read back as the same choice, or a saved reach would change at
    // the next load.
    for (ServerReach reach : {ServerReach::ThisComputer, ServerReach::BoatNetwork})
        EXPECT_EQ(ReachFromSetting(ReachSetting(reach)), reach);
    // The order matters as well as the words: the window's list is chosen by index, with 1 for the
    // boat's network.
    EXPECT_EQ(ReachCaptions(), (QStringList{"somente este computador", "rede do barco"}));
    EXPECT_TRUE(ReachNote(ServerReach::BoatNetwork).contains("Outros computadores"));
    EXPECT_TRUE(ReachNote(ServerReach::ThisComputer).contains("deste computador"));
}

TEST(CliSrvFormRules, AddedServerRows)
{
    // The argument is the number of rows already listed, so 9 still leaves room for the tenth.
    EXPECT_TRUE(CanAddServer(0));
    EXPECT_TRUE(CanAddServer(9));
    EXPECT_FALSE(CanAddServer(10)) << "the eleventh server is not added";
    const struct {
        const char* host;
        const char* port;
        const char* row; // null: refused
        // The faulty field as a number, or -1 when both are accepted.
        int field;
    } cases[] = {
        {"127.0.0.1", "8000", "127.0.0.1;8000", -1},
        {" barco.local ", " 10110 ", "barco.local;10110", -1},
        {"servidor-2", "65535", "servidor-2;65535", -1},
        {"10.0.0.255", "1", "10.0.0.255;1", -1},
        {"", "8000", nullptr, int(ServerField::Host)},
        {"999.1.1.1", "8000", nullptr, int(ServerField::Host)},
        {"1.2.3", "8000", nullptr, int(ServerField::Host)},
        {"1.2.3.4.5", "8000", nullptr, int(ServerField::Host)},
        {"192.168.0.01234", "8000", nullptr, int(ServerField::Host)},
        {"-barco", "8000", nullptr, int(ServerField::Host)},
        {"barco..local", "8000", nullptr, int(ServerField::Host)},
        {"barco local", "8000", nullptr, int(ServerField::Host)},
        {"barco;1", "8000", nullptr, int(ServerField::Host)},
        {"999.1.1.1", "abc", nullptr, int(ServerField::Host)},
        {"127.0.0.1", " ", nullptr, int(ServerField::Port)},
        {"127.0.0.1", "abc", nullptr, int(ServerField::Port)},
        {"127.0.0.1", "0", nullptr, int(ServerField::Port)},
        {"127.0.0.1", "65536", nullptr, int(ServerField::Port)},
        {"127.0.0.1", "80,5", nullptr, int(ServerField::Port)},
    };
    for (const auto& c : cases) {
        const FormProblem problem = ServerRowProblem(c.host, c.port);
        EXPECT_EQ(problem.Field, c.field) << c.host << ' ' << c.port << ": " << problem.Message.toStdString();
        // The null test comes before the conversion: a null pointer made into a QString would give
        // an optional holding an empty text, which is not equal to nullopt.
        EXPECT_EQ(ServerRow(c.host, c.port), c.row ? std::optional<QString>(c.row) : std::nullopt) << c.host;
    }
    EXPECT_EQ(ServerRowProblem("999.1.1.1", "8000").Message,
              QStringLiteral("Endereço do servidor: \"999.1.1.1\" não é um endereço IPv4 (quatro números de 0 a 255) "
                             "nem um nome de computador."));
    // A host of blanks counts as missing after trimming, so the message asks for one instead of
    // quoting a bad address.
    EXPECT_EQ(ServerRowProblem(" ", "8000").Message,
              QStringLiteral("Endereço do servidor: digite o endereço IP ou o nome do servidor."));
    // A whole number outside the range gets the range message with the number in it, not the one
    // for text that is no number.
    EXPECT_EQ(ServerRowProblem("barco", "70000").Message,
              QStringLiteral("Porta TCP do servidor: 70000 fora da faixa de 1 a 65535."));
}

// Reaching the limit empties the list and raises Generation by one, so a reader can tell a fresh
// start from a list that merely grew.
TEST(CliSrvFormRules, LogViewStampsLinesAndStartsAgainAtFiveHundred)
{
    LogLines log;
    // The time is passed in, which makes the stamp predictable; its single digits check the
    // padding to "07:05:09".
    const QTime t(7, 5, 9);
    log.Add("Iniciado", false, t);
    log.Add("OPEN Exception", true, t);
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].Text, "07:05:09  Iniciado");
    EXPECT_FALSE(log.Lines()[0].Error);
    EXPECT_TRUE(log.Lines()[1].Error);
    // Two lines are already in, and i runs from 2 to 498, adding 497: that makes 499, one short of
    // the limit.
    for (int i = 2; i < LogLines::kMaxLines - 1; ++i)
        log.Add(QString::number(i), false, t);
    EXPECT_EQ(log.Lines().size(), 499u);
    EXPECT_EQ(log.Generation(), 0u);
    // The 500th line is dropped along with the others; it does not become the first line of the
    // new list.
    log.Add("quinhentas", false, t);
    EXPECT_TRUE(log.Lines().empty()) << "the view never holds 500 lines";
    EXPECT_EQ(log.Generation(), 1u);
    log.Add("depois", false, t);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].Text, "07:05:09  depois");
}

} // namespace
