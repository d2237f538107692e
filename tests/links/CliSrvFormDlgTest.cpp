// The sharing window driven offscreen on loopback: the server starts and
// stops with its commands, a client of it shows as a row, a server this
// installation connects to shows "CONECTADO", and the commands of the client
// page, the counters and the log view do what the window says.
#include "MessagesDouble.h"
#include "PtySupport.h"
#include "links/CliSrvSharing.h"
#include "links/ui/TCliSrvFormDlg.h"
#include "platform/Profile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QNetworkInterface>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>

namespace {

const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";

QStringList Rows(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << list->item(i)->text();
    return rows;
}

QStringList Panels(QLabel* const* panels, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << panels[i]->text();
    return texts;
}

bool LogHas(const TCliSrvFormDlg& dlg, const QString& text, bool red)
{
    for (int i = 0; i < dlg.LogList->count(); ++i) {
        const QListWidgetItem* item = dlg.LogList->item(i);
        if (item->text().endsWith(QStringLiteral("  ") + text) &&
            (item->foreground().color() == QColor(Qt::red)) == red)
            return true;
    }
    return false;
}

struct Installation {
    explicit Installation(const QString& ini) : sharing(&input, ini, QString(), [] { return "TCPIP"; })
    {
        sharing.SetConsumerPeriod(CliSrvSharing::kConsumerPeriodMs);
    }
    Nmea input;
    CliSrvSharing sharing;
};

// The settings file of an installation whose server listens on port.
QString ServerSettings(const QTemporaryDir& dir, int port)
{
    EXPECT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("redov.ini"));
    WriteFile(ini, "[ExtItf]\r\nServerPort=" + QByteArray::number(port) + "\r\n");
    return ini;
}

TEST(CliSrvFormDlg, ServerStartsStopsAndShowsItsClients)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int port = FreePort();
    const QString ini = ServerSettings(dir, port);
    Installation a(ini);
    TCliSrvFormDlg dlg(a.sharing);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "Cliente/Servidor");
    EXPECT_TRUE(dlg.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dlg.PortEdit->text(), QString::number(port));
    EXPECT_FALSE(dlg.StartButton->isEnabled());
    EXPECT_FALSE(dlg.PortEdit->isEnabled());
    EXPECT_TRUE(dlg.StopButton->isEnabled());
    EXPECT_EQ(Panels(dlg.ServerPanels, 4), (QStringList{"SRV", QString::number(port), "000", "000000"}));
    EXPECT_EQ(dlg.ServerBar->palette().color(QPalette::Window), QColor(255, 255, 100));
    // what was logged before the window existed shows too
    EXPECT_TRUE(LogHas(dlg, QStringLiteral("Iniciado"), false));
    EXPECT_TRUE(LogHas(dlg, QStringLiteral("[SRV] Pronto na porta %1").arg(port), false));

    QTcpSocket peer;
    peer.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    ASSERT_TRUE(WaitFor([&] { return dlg.ClientsList->count() == 1; }, 10000));
    EXPECT_EQ(dlg.ClientsList->item(0)->text(), QStringLiteral("127.0.0.1;%1").arg(peer.localPort()));
    EXPECT_EQ(dlg.ServerPanels[2]->text(), "001");
    EXPECT_EQ(dlg.ServerBar->palette().color(QPalette::Window), QColor(100, 255, 100));

    // a queued sentence counts and leaves with the send timer
    a.input.FeedSentence(kRmc);
    dlg.Mirror();
    EXPECT_EQ(dlg.QueuedCounterButton->text(), "000001");
    ASSERT_TRUE(WaitFor([&] { return peer.bytesAvailable() >= qint64(kRmc.size() + 2); }, 10000));
    EXPECT_EQ(peer.readAll(), QByteArray::fromStdString(kRmc + "\r\n"));
    QTest::mouseClick(dlg.QueuedCounterButton, Qt::LeftButton);
    EXPECT_EQ(dlg.QueuedCounterButton->text(), "000000");

    // "suspende consumo da entrada" holds the queue
    QTest::mouseClick(dlg.SuspendCheck, Qt::LeftButton);
    a.input.FeedSentence(kRmc);
    a.sharing.SendTick();
    dlg.Mirror();
    EXPECT_EQ(dlg.WaitingLabel->text(), "1");
    EXPECT_EQ(Rows(dlg.TransmitList), QStringList{QString::fromStdString(kRmc)});

    QTest::mouseClick(dlg.StopButton, Qt::LeftButton);
    EXPECT_TRUE(dlg.StartButton->isEnabled());
    EXPECT_TRUE(dlg.PortEdit->isEnabled());
    EXPECT_FALSE(dlg.StopButton->isEnabled());
    EXPECT_EQ(dlg.ClientsList->count(), 0);
    EXPECT_EQ(dlg.ServerPanels[2]->text(), "000");
    EXPECT_EQ(dlg.ServerBar->palette().color(QPalette::Window), QPalette().color(QPalette::Window));
    a.input.FeedSentence(kRmc);
    dlg.Mirror();
    EXPECT_EQ(dlg.WaitingLabel->text(), "1") << "nothing is queued while the server is stopped";

    // a port taken by someone else: red bar, red lines, the commands stay open
    QTcpServer squatter;
    ASSERT_TRUE(squatter.listen(QHostAddress::Any, 0));
    dlg.PortEdit->setText(QString::number(squatter.serverPort()));
    QTest::mouseClick(dlg.StartButton, Qt::LeftButton);
    EXPECT_EQ(dlg.ServerBar->palette().color(QPalette::Window), QColor(255, 100, 100));
    EXPECT_TRUE(LogHas(dlg, QStringLiteral("Erro ao abrir servidor. Porta já ocupada?"), true));
    EXPECT_TRUE(dlg.StartButton->isEnabled());

    // started again on the first port
    dlg.PortEdit->setText(QString::number(port));
    QTest::mouseClick(dlg.StartButton, Qt::LeftButton);
    EXPECT_TRUE(a.sharing.Server().IsListening());
    EXPECT_FALSE(dlg.StartButton->isEnabled());
    EXPECT_EQ(dlg.ServerBar->palette().color(QPalette::Window), QColor(255, 255, 100));

    // closing the window keeps the port in the settings
    dlg.close();
    ForgetProfileFile(ini);
    EXPECT_EQ(GetPrivateProfileString("ExtItf", "ServerPort", "?", 255, ini), QString::number(port));
}

// Whether a machine other than this one could reach the port: tried on every
// non-loopback IPv4 address of this computer; none to try gives nullopt.
std::optional<bool> ReachableFromOutside(int port)
{
    std::optional<bool> reachable;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.protocol() != QAbstractSocket::IPv4Protocol)
            continue;
        QTcpSocket outside;
        outside.connectToHost(address, static_cast<quint16>(port));
        reachable = reachable.value_or(false) || outside.waitForConnected(5000);
    }
    return reachable;
}

TEST(CliSrvFormDlg, ServerServesThisComputerUnlessTheBoatNetworkIsChosen)
{
    QTemporaryDir dir;
    const int port = FreePort();
    const QString ini = ServerSettings(dir, port);
    Installation a(ini);
    TCliSrvFormDlg dlg(a.sharing);
    dlg.show();

    // the default: this computer only, said beside the choice, fixed while listening
    EXPECT_EQ(dlg.ReachCombo->currentText(), "somente este computador");
    EXPECT_EQ(dlg.ReachNote->text(), CliSrvForm::ReachNote(CliSrvForm::ServerReach::ThisComputer));
    EXPECT_FALSE(dlg.ReachCombo->isEnabled());
    EXPECT_TRUE(LogHas(dlg, QStringLiteral("[SRV] Aceita conexões somente deste computador"), false));
    QTcpSocket local;
    local.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
    EXPECT_TRUE(local.waitForConnected(5000));
    const std::optional<bool> outsideBefore = ReachableFromOutside(port);
    if (outsideBefore) {
        EXPECT_FALSE(*outsideBefore);
    }

    // the boat's network: the note says others may connect; applied at the next start
    QTest::mouseClick(dlg.StopButton, Qt::LeftButton);
    ASSERT_TRUE(dlg.ReachCombo->isEnabled());
    dlg.ReachCombo->setCurrentIndex(1);
    EXPECT_TRUE(dlg.ReachNote->text().contains("Outros computadores"));
    QTest::mouseClick(dlg.StartButton, Qt::LeftButton);
    ASSERT_TRUE(a.sharing.Server().IsListening());
    EXPECT_TRUE(LogHas(dlg, QStringLiteral("[SRV] Aceita conexões da rede do barco"), false));
    const std::optional<bool> outsideAfter = ReachableFromOutside(port);
    if (outsideAfter) {
        EXPECT_TRUE(*outsideAfter);
    }

    // kept in the settings and read back at the next start
    dlg.close();
    ForgetProfileFile(ini);
    EXPECT_EQ(GetPrivateProfileString("ExtItf", "ServerNetwork", "?", 255, ini), "Y");
    a.sharing.StopServer();
    Installation b(ini);
    EXPECT_EQ(b.sharing.Reach, CliSrvForm::ServerReach::BoatNetwork);
    if (!outsideBefore || !outsideAfter)
        GTEST_SKIP() << "reached from another machine: not checked, this host has no address but loopback";
}

TEST(CliSrvFormDlg, ConnectedServerRowsAndClientCommands)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int port = FreePort();
    const QString iniA = dir.filePath(QStringLiteral("a.ini")), iniB = dir.filePath(QStringLiteral("b.ini"));
    WriteFile(iniA, "[ExtItf]\r\nServerPort=" + QByteArray::number(port) + "\r\n");
    WriteFile(iniB, "[ExtItf]\r\nSrv0=127.0.0.1;" + QByteArray::number(port) + "\r\n");
    Installation a(iniA), b(iniB);
    TCliSrvFormDlg dlg(b.sharing);
    dlg.show();
    MessagesDouble messages;
    const QString row = QStringLiteral("127.0.0.1;%1").arg(port);

    ASSERT_TRUE(WaitFor([&] { return Rows(dlg.ServerList) == QStringList{row + ";CONECTADO"}; }, 10000));
    EXPECT_EQ(Panels(dlg.ClientPanels, 5), (QStringList{"CLIs", "001", "001", "ON", "000000"}));
    EXPECT_EQ(dlg.ClientBar->palette().color(QPalette::Window), QColor(100, 255, 100));
    EXPECT_TRUE(LogHas(dlg, QStringLiteral("[CLI] CLIENT CONNECT"), false));

    // what a sends arrives, counted, and reaches b's input
    a.input.FeedSentence(kRmc);
    ASSERT_TRUE(WaitFor([&] { return b.input.FixValid; }, 10000));
    dlg.Mirror();
    EXPECT_EQ(dlg.ReceivedCounterButton->text(), "000001");
    QTest::mouseClick(dlg.ReceivedCounterButton, Qt::LeftButton);
    EXPECT_EQ(dlg.ReceivedCounterButton->text(), "000000");

    // a consumer period of 0 stops the dispatcher: what comes waits in the list
    dlg.ConsumerPeriodEdit->setValue(0);
    EXPECT_FALSE(b.sharing.DispatcherRunning());
    a.input.FeedSentence(kRmc);
    ASSERT_TRUE(WaitFor([&] { return b.sharing.Received() == 1; }, 10000));
    dlg.Mirror();
    EXPECT_EQ(dlg.ReceivedWaitingLabel->text(), "1");
    EXPECT_EQ(dlg.ReceivedList->count(), 1);
    dlg.ConsumerPeriodEdit->setValue(20);
    EXPECT_TRUE(b.sharing.DispatcherRunning());

    // the server goes away: the row shows it, the bar turns red
    a.sharing.StopServer();
    ASSERT_TRUE(WaitFor([&] { return Rows(dlg.ServerList) == QStringList{row + ";DESCONECTADO"}; }, 10000));
    EXPECT_EQ(dlg.ClientPanels[2]->text(), "000");
    EXPECT_EQ(dlg.ClientBar->palette().color(QPalette::Window), QColor(255, 100, 100));
    // and comes back: the due slot reconnects at a refresh
    a.sharing.StartServer();
    ASSERT_TRUE(WaitFor([&] { return Rows(dlg.ServerList) == QStringList{row + ";CONECTADO"}; }, 20000));

    // "Desconectar" closes the connections and switches reconnection off
    QTest::mouseClick(dlg.DisconnectButton, Qt::LeftButton);
    EXPECT_FALSE(dlg.ReconnectCheck->isChecked());
    EXPECT_EQ(dlg.ClientPanels[3]->text(), "OFF");
    EXPECT_EQ(Rows(dlg.ServerList), QStringList{row + ";DESCONECTADO"});
    QTest::mouseClick(dlg.ReconnectCheck, Qt::LeftButton);
    EXPECT_TRUE(b.sharing.Clients().AutoReconnect());
    // "Conectar" connects them all again
    QTest::mouseClick(dlg.ConnectButton, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return Rows(dlg.ServerList) == QStringList{row + ";CONECTADO"}; }, 10000));

    // "Adicionar": two questions with their presets; a cancelled one adds nothing
    messages.QueueInput(true, QStringLiteral("127.0.0.1"));
    messages.QueueInput(false);
    QTest::mouseClick(dlg.AddButton, Qt::LeftButton);
    ASSERT_EQ(messages.Questions().size(), 2);
    EXPECT_EQ(messages.Questions()[0].caption, "Novo servidor");
    EXPECT_EQ(messages.Questions()[0].text, "Digite o endereço IP do servidor");
    EXPECT_EQ(messages.Questions()[1].text, "Digite a porta TCP do servidor");
    EXPECT_EQ(b.sharing.Servers.size(), 1);
    // a faulty answer is said what is wrong with and asked again as typed; the
    // settings never see it
    messages.Clear();
    messages.QueueInput(true, QStringLiteral("999.1.1.1"));
    messages.QueueInput(true, QStringLiteral("barco.local"));
    messages.QueueInput(true, QStringLiteral("abc"));
    messages.QueueInput(true, QStringLiteral("0"));
    messages.QueueInput(false);
    QTest::mouseClick(dlg.AddButton, Qt::LeftButton);
    const QStringList asked = [&] {
        QStringList texts;
        for (const auto& q : messages.Questions())
            texts << (q.buttons == -1 ? QStringLiteral("? %1 [%2]").arg(q.text, q.proposed) : q.text);
        return texts;
    }();
    EXPECT_EQ(asked, (QStringList{
                         "? Digite o endereço IP do servidor [127.0.0.1]",
                         "Endereço do servidor: \"999.1.1.1\" não é um endereço IPv4 (quatro números de 0 a 255) "
                         "nem um nome de computador.",
                         "? Digite o endereço IP do servidor [999.1.1.1]",
                         "? Digite a porta TCP do servidor [8000]",
                         "Porta TCP do servidor: \"abc\" não é um número inteiro.",
                         "? Digite a porta TCP do servidor [abc]",
                         "Porta TCP do servidor: 0 fora da faixa de 1 a 65535.",
                         "? Digite a porta TCP do servidor [0]",
                     }));
    EXPECT_EQ(b.sharing.Servers.size(), 1);
    b.sharing.SaveSettings();
    ForgetProfileFile(iniB);
    EXPECT_EQ(GetPrivateProfileString("ExtItf", "Srv1", "", 255, iniB), QString());
    for (int i = 1; i < 10; ++i) {
        messages.QueueInput(true, QStringLiteral("127.0.0.1"));
        messages.QueueInput(true, QString::number(FreePort()));
        QTest::mouseClick(dlg.AddButton, Qt::LeftButton);
    }
    EXPECT_EQ(b.sharing.Servers.size(), 10);
    EXPECT_EQ(dlg.ServerList->count(), 10);
    messages.Clear();
    QTest::mouseClick(dlg.AddButton, Qt::LeftButton);
    EXPECT_TRUE(messages.Questions().isEmpty()) << "the eleventh server is not even asked for";
    EXPECT_EQ(dlg.ClientPanels[1]->text(), "010");
    // every row connects again: one of ten connected
    EXPECT_TRUE(WaitFor([&] { return dlg.ClientBar->palette().color(QPalette::Window) == QColor(255, 255, 100); },
                        10000));

    // the Delete key removes the selected row; the rest connect again
    dlg.ServerList->setCurrentRow(0);
    QTest::keyClick(dlg.ServerList, Qt::Key_Delete);
    EXPECT_EQ(b.sharing.Servers.size(), 9);
    EXPECT_EQ(dlg.ServerList->count(), 9);
    EXPECT_FALSE(b.sharing.Servers.contains(row));
    b.sharing.SaveSettings();
    ForgetProfileFile(iniB);
    EXPECT_EQ(GetPrivateProfileString("ExtItf", "Srv9", "?", 255, iniB), QString());
    EXPECT_NE(GetPrivateProfileString("ExtItf", "Srv8", "", 255, iniB), QString());
}

TEST(CliSrvFormDlg, LoadQueuesEveryLineOfTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("redov.ini"));
    WriteFile(ini, "[ExtItf]\r\nServerPort=" + QByteArray::number(FreePort()) + "\r\n");
    Installation a(ini);
    TCliSrvFormDlg dlg(a.sharing);
    dlg.show();
    dlg.SuspendCheck->setChecked(true);
    const QString file = dir.filePath(QStringLiteral("feed.txt"));
    WriteFile(file, "$GPGLL,5310.8130,N,00525.7037,E,195812,A*20\r\n" + QByteArray::fromStdString(kRmc) + "\r\n");
    dlg.ChooseFile = [&] { return file; };
    ASSERT_TRUE(a.sharing.Server().IsListening());
    QTest::mouseClick(dlg.LoadButton, Qt::LeftButton);
    EXPECT_EQ(Rows(dlg.TransmitList),
              (QStringList{"$GPGLL,5310.8130,N,00525.7037,E,195812,A*20", QString::fromStdString(kRmc)}));
    EXPECT_EQ(dlg.WaitingLabel->text(), "2");
    EXPECT_EQ(dlg.QueuedCounterButton->text(), "000002");
    dlg.ChooseFile = [] { return QString(); };
    QTest::mouseClick(dlg.LoadButton, Qt::LeftButton);
    EXPECT_EQ(dlg.WaitingLabel->text(), "2") << "no file chosen, nothing queued";

    // the log view follows the sharing's log and starts again below 500 lines
    for (int i = 0; i < 600; ++i)
        a.sharing.Log(QString::number(i));
    EXPECT_LT(dlg.LogList->count(), 500);
    EXPECT_TRUE(LogHas(dlg, QStringLiteral("599"), false));
}

} // namespace
