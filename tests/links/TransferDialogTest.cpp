// The GPS transfer dialog: its rules in tables, then the dialog itself driven
// offscreen over a pseudo-terminal standing behind COM3.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "PtySupport.h"
#include "config/Settings.h"
#include "links/SentenceUpload.h"
#include "links/TransferRules.h"
#include "links/ui/TUpLoadDownLoadDlg.h"
#include "platform/AppDir.h"
#include "platform/Log.h"
#include "platform/Messages.h"

namespace {

// The second line of each failure message; the first one depends on the mode.
const QString kSecondLine = QString::fromUtf8(
    "Verifique conexão dos cabos, configuração do GPS para interface com o PC, opção do fabricante, "
    "porta serial, ...");

TEST(TransferRules, MakerEntriesGiveTheKind)
{
    // Letter case does not matter, but for NMEA the maker's name alone is not enough: "NMEA" gives
    // no kind, "NMEA WPL/RTE" does.
    const struct
    {
        const char* entry;
        int kind;
    } cases[] = {
        {"Garmin", GPS_GARMIN},
        {"Garmin Etrex\xC2\xAE", GPS_ETREX},  // both words: eTrex wins
        {"eTrex Vista", GPS_ETREX},
        {"GARMIN GPSMAP", GPS_GARMIN},
        {"FURUNO", GPS_FURUNO},
        {"Furuno GP-32", GPS_FURUNO},
        {"NMEA WPL/RTE", GPS_NMEA},
        {"nmea wpl/rte", GPS_NMEA},
        {"NMEA", GPS_NONE},
        {"Magellan", GPS_NONE},
        {"", GPS_NONE},
    };
    for (const auto& c : cases) {
        const QString entry = QString::fromUtf8(c.entry);
        EXPECT_EQ(GpsKindOf(&entry), c.kind) << c.entry;
    }
    // A null entry is allowed and gives no kind, like an unknown name.
    EXPECT_EQ(GpsKindOf(nullptr), GPS_NONE);
}

TEST(TransferRules, ModesAndKindsChooseTheTransfer)
{
    // For receiving, a Furuno takes the same action as a Garmin and differs only in speed; its own
    // action exists for sending alone. The speed follows from the kind whatever the mode: 4800 for
    // Furuno and NMEA, 9600 for the rest, no kind included.
    const struct
    {
        int mode;
        int kind;
        TransferAction action;
        int speed;
    } cases[] = {
        {TRANSFER_SEND, GPS_GARMIN, TransferAction::SendGarmin, 9600},
        {TRANSFER_SEND, GPS_ETREX, TransferAction::SendGarmin, 9600},
        {TRANSFER_SEND, GPS_FURUNO, TransferAction::SendFuruno, 4800},
        {TRANSFER_SEND, GPS_NMEA, TransferAction::SendNmea, 4800},
        {TRANSFER_RECEIVE, GPS_FURUNO, TransferAction::ReceiveGarmin, 4800},
        {TRANSFER_RECEIVE, GPS_ETREX, TransferAction::ReceiveGarmin, 9600},
        {TRANSFER_RECEIVE_TRACK, GPS_GARMIN, TransferAction::ReceiveTrack, 9600},
        {0, GPS_GARMIN, TransferAction::None, 9600},
        {TRANSFER_SEND, GPS_NONE, TransferAction::None, 9600},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TransferActionFor(c.mode, c.kind), c.action) << c.mode << " " << c.kind;
        EXPECT_EQ(TransferLineSpeed(c.kind), c.speed) << c.kind;
    }
}

TEST(TransferRules, PortListHasTheComPortsThenThePresentAdapters)
{
    QTemporaryDir dev;
    ASSERT_TRUE(dev.isValid());
    // Plain files stand in for devices, as the list goes by name. They are created out of order,
    // and three must be left out: "ttyUSBx" and "ttyUSB" have no number, and "ttyS0" is not an
    // adapter name.
    for (const char* name : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyUSBx", "ttyS0", "ttyUSB", "ttyACM1"}) {
        QFile f(dev.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList expected;
    for (int n = 1; n <= 16; ++n)
        expected << QStringLiteral("COM%1").arg(n);
    // Adapters are sorted by number and not as text, where "ttyUSB10" would come before "ttyUSB2".
    // The USB group comes before the ACM group.
    expected << dev.filePath("ttyUSB2") << dev.filePath("ttyUSB10") << dev.filePath("ttyACM0")
             << dev.filePath("ttyACM1");
    EXPECT_EQ(TransferPortNames(dev.path()), expected);
    // A device directory that does not exist is no error: the sixteen COM names remain.
    EXPECT_EQ(TransferPortNames(dev.filePath("absent")).size(), 16);
}

TEST(TransferRules, Texts)
{
    const TransferCaptions c = TransferDialogCaptions();
    EXPECT_EQ(c.port, "GPS em:");
    EXPECT_EQ(c.maker, "Fabricante do GPS:");
    EXPECT_EQ(c.note, QString::fromUtf8("Obs: Certifique-se que o seu GPS está configurado para interface com o PC."));
    EXPECT_EQ(c.start, "Inicia");
    EXPECT_EQ(c.cancel, "Cancela");
    EXPECT_EQ(c.capture, "salva dados brutos recebidos em \"garmindata.dat\"");

    // Success has one text for all modes. A failure names what went wrong by mode, so each of the
    // three modes has its own row.
    const struct
    {
        int mode;
        bool success;
        QString text;
        const char* caption;
        int icon;
    } cases[] = {
        {TRANSFER_SEND, true, QString::fromUtf8("Operação concluída com sucesso!"), "Sucesso", MB_ICONNONE},
        {TRANSFER_RECEIVE, true, QString::fromUtf8("Operação concluída com sucesso!"), "Sucesso", MB_ICONNONE},
        {TRANSFER_SEND, false, "Ocorreu um erro no envio das rotas e waypoints para o GPS!\n" + kSecondLine, "Erro",
         MB_ICONERROR},
        {TRANSFER_RECEIVE_TRACK, false, QString::fromUtf8("Ocorreu um erro na recepção do rastro do GPS!\n") + kSecondLine,
         "Erro", MB_ICONERROR},
        {TRANSFER_RECEIVE, false,
         QString::fromUtf8("Ocorreu um erro na recepção dos wpts e rotas do GPS!\n") + kSecondLine, "Erro",
         MB_ICONERROR},
    };
    for (const auto& c : cases) {
        const TransferMessage m = TransferOutcome(c.mode, c.success);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.caption, c.caption);
        EXPECT_EQ(m.icon, c.icon);
    }
    EXPECT_EQ(NoPortMessage().text, "Indique a porta serial do GPS");
    EXPECT_EQ(NoPortMessage().caption, QString::fromUtf8("Atenção"));
    EXPECT_EQ(PortUnavailableMessage().text, QString::fromUtf8("A porta serial indicada não está disponível!"));
}

// Stands in for the Garmin link: it keeps a copy of each job and answers with result. The capture
// pointer in a kept job may outlive its file, so tests compare it with null and never write
// through it.
class FakeGarmin : public GarminTransfer
{
public:
    bool Run(const GarminTransferJob& job) override
    {
        jobs.push_back(job);
        // capture is null when the box is unticked. This write stops at the first zero byte, so
        // the sample must not contain one.
        if (job.capture)
            job.capture->write("\x10\x0c\x10\x03");
        return result;
    }
    std::vector<GarminTransferJob> jobs;
    bool result = true;
};

class TransferDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The settings file, the log and the raw capture all land in the temporary directory, so
        // tests neither read nor change a real installation's files.
        SetAppDir(dir.path());
        SetLogFilePath(dir.filePath("log.txt"));
        // The waypoint and route lists are global, and a send takes all they hold. Leftovers from
        // another test would change the bytes on the wire.
        testsupport::EmptyObjectLists();
        savedPort = Settings.GpsSerialPort.toQString();
        ASSERT_TRUE(pty.ok());
        QFile ini(dir.filePath("redov.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // COM3 leads to the pseudo-terminal and COM9 to a device that does not exist. The file is
        // flushed and closed when ini goes out of scope, before a test body opens a dialog.
        ini.write("[Ports]\r\nCOM3=" + QByteArray::fromStdString(pty.slavePath())
                  + "\r\nCOM9=/dev/velmora-absent-port\r\n");
    }
    void TearDown() override
    {
        testsupport::EmptyObjectLists();
        // Settings is shared by the whole test program, so a port changed by a failing test must
        // not reach the next one.
        Settings.GpsSerialPort = savedPort;
        SetLogFilePath(QString());
        SetAppDir(QString());
    }
    // The match must be exact: "COM1" is also the start of "COM16", and "Garmin" of "Garmin
    // Etrex®". A failed ASSERT here leaves only this helper; the calling test goes on.
    void Choose(TUpLoadDownLoadDlg& dlg, const QString& port, const QString& maker)
    {
        const auto ports = dlg.ListBox1->findItems(port, Qt::MatchExactly);
        ASSERT_EQ(ports.size(), 1);
        dlg.ListBox1->setCurrentItem(ports[0]);
        const auto makers = dlg.ListBox2->findItems(maker, Qt::MatchExactly);
        ASSERT_EQ(makers.size(), 1);
        dlg.ListBox2->setCurrentItem(makers[0]);
    }

    QTemporaryDir dir;
    Pty pty;
    MessagesDouble messages;
    QString savedPort;
    const QStringList makers = {"Garmin", QString::fromUtf8("Garmin Etrex®"), "FURUNO", "NMEA WPL/RTE"};
};

TEST_F(TransferDialog, CaptionsListsAndKind)
{
    // The temporary directory also serves as the device directory. It holds no adapters, so the
    // port list is the same on every machine.
    TUpLoadDownLoadDlg dlg(nullptr, nullptr, dir.path());
    EXPECT_EQ(dlg.Label1->text(), "GPS em:");
    EXPECT_EQ(dlg.Button1->text(), "Inicia");
    EXPECT_EQ(dlg.Button2->text(), "Cancela");
    EXPECT_EQ(dlg.CheckBox1->text(), "salva dados brutos recebidos em \"garmindata.dat\"");
    ASSERT_EQ(dlg.ListBox1->count(), 16);
    EXPECT_EQ(dlg.ListBox1->item(0)->text(), "COM1");
    EXPECT_EQ(dlg.ListBox1->item(15)->text(), "COM16");
    // Before the makers are set no row is chosen, and the kind is none. Setting them selects the
    // first row, which makes it Garmin at once.
    EXPECT_EQ(dlg.GetDeviceKind(), GPS_NONE);
    dlg.SetMakerEntries(makers);
    EXPECT_EQ(dlg.ListBox2->currentRow(), 0);
    EXPECT_EQ(dlg.GetDeviceKind(), GPS_GARMIN);
    const int kinds[] = {GPS_GARMIN, GPS_ETREX, GPS_FURUNO, GPS_NMEA};
    for (int row = 0; row < 4; ++row) {
        dlg.ListBox2->setCurrentRow(row);
        EXPECT_EQ(dlg.GetDeviceKind(), kinds[row]);
    }
}

TEST_F(TransferDialog, MissingOrUnavailablePortSendsNothing)
{
    TUpLoadDownLoadDlg dlg(nullptr, nullptr, dir.path());
    dlg.Mode = TRANSFER_SEND;
    dlg.SetMakerEntries(makers);
    // A maker is selected by now but no port is, so the port is what the message asks for.
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text, "Indique a porta serial do GPS");

    // COM9 is in the list like any other name; that its device is absent shows only when the
    // transfer tries to open it.
    Choose(dlg, "COM9", "NMEA WPL/RTE");
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    ASSERT_EQ(messages.Questions().size(), 2);
    EXPECT_EQ(messages.Questions()[1].text, QString::fromUtf8("A porta serial indicada não está disponível!"));
    // the transfer keeps its port in its own key: the GPS input's stays
    EXPECT_EQ(Settings.GpsSerialPort.toQString(), savedPort);
    // The choice is stored although the port could not be opened.
    EXPECT_EQ(StoredTransferPort(AppDir() + "redov.ini"), "COM9");
    EXPECT_FALSE(dlg.TransferRunning());
}

TEST_F(TransferDialog, NmeaUploadGoesOutOnThePortAndIntoThePane)
{
    std::vector<WayPoint*> ws;
    // The names run Boia 0, 5, 10, 15, 20, so the second waypoint is "Boia 5", as checked at the
    // end.
    for (int i = 0; i < 5; ++i) {
        ws.push_back(new WayPoint(-22.5 - i / 10.0, -43.2 - i / 10.0, 2, QStringLiteral("Boia %1").arg(i * 5)));
        WaypointList.Append(ws.back());
    }
    auto* route = new Route;
    route->SetName("Volta");
    for (WayPoint* w : ws)
        route->AddWaypoint(w);
    RouteList.Append(route);
    RouteList.Append(new Route);  // empty: nothing to send
    // The expected bytes come from the same planner, so this test covers how a plan is sent and
    // shown. The sentences' own format is not checked here.
    const UploadPlan plan = SentenceUpload(WaypointList, RouteList).Plan(UploadKind::Nmea);
    QByteArray expected;
    QStringList lines;
    for (const UploadItem& item : plan.items)
        for (const QByteArray& s : item.sentences) {
            expected += s + "\r\n";
            lines << QString::fromLatin1(s);
        }
    // Fixes the plan's size, so an empty or shortened plan can't make the comparisons below pass.
    ASSERT_EQ(lines.size(), 8);

    TUpLoadDownLoadDlg dlg(nullptr, nullptr, dir.path());
    dlg.Mode = TRANSFER_SEND;
    dlg.SetMakerEntries(makers);
    Choose(dlg, "COM3", "NMEA WPL/RTE");
    // Old text in the pane must be gone once the transfer has written its sentences: the
    // comparison below allows no other line.
    dlg.Memo2->setPlainText("antigo");
    std::vector<bool> finished;
    dlg.OnTransferFinished = [&](bool ok) { finished.push_back(ok); };
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    // the transfer keeps its port in its own key: the GPS input's stays
    EXPECT_EQ(Settings.GpsSerialPort.toQString(), savedPort);
    EXPECT_EQ(StoredTransferPort(AppDir() + "redov.ini"), "COM3");
    // The click returns while the upload is still going on, so the bytes are read here before the
    // outcome is waited for.
    const std::string wire = pty.Read(static_cast<std::size_t>(expected.size()), 30000);
    EXPECT_EQ(QByteArray::fromStdString(wire), expected);
    ASSERT_TRUE(WaitFor([&] { return !finished.empty(); }, 30000));
    EXPECT_TRUE(finished[0]);
    EXPECT_EQ(dlg.Memo2->toPlainText().split('\n'), lines);
    // The bar stops one short of its maximum even when all went well, so its value can't be used
    // to tell that the transfer is complete.
    EXPECT_EQ(dlg.ProgressBar1->maximum(), 2);
    EXPECT_EQ(dlg.ProgressBar1->value(), 1);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text, QString::fromUtf8("Operação concluída com sucesso!"));
    EXPECT_EQ(messages.Questions()[0].caption, "Sucesso");
    EXPECT_FALSE(dlg.TransferRunning());
    EXPECT_TRUE(dlg.Button1->isEnabled());
    // The upload must leave the waypoints themselves as they were.
    EXPECT_EQ(WaypointList.GetAt(1)->GetName(), "Boia 5");
}

TEST_F(TransferDialog, FurunoUploadEndsWithTheClosingSentence)
{
    auto* ab = new WayPoint(-22.5, -43.2, 2, "ab");
    // Holds the characters that need care: an accented letter, and the comma and asterisk that
    // have a meaning of their own in a sentence.
    ab->SetComment(QString::fromUtf8("bóia, lado*sul"));
    WaypointList.Append(ab);
    TUpLoadDownLoadDlg dlg(nullptr, nullptr, dir.path());
    dlg.Mode = TRANSFER_SEND;
    dlg.SetMakerEntries(makers);
    Choose(dlg, "COM3", "FURUNO");
    std::vector<bool> finished;
    dlg.OnTransferFinished = [&](bool ok) { finished.push_back(ok); };
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    // The name "ab" is put in capitals and padded to six characters. In the comment, comma and
    // asterisk both become "-", and "ó" goes out as the single Latin-1 byte D3 of its capital. The
    // position -22.5, -43.2 becomes 2230.000,S and 04312.000,W: degrees followed by minutes.
    const QByteArray expected = "$PFEC,GPwpl,2230.000,S,04312.000,W,AB    ,,@rB\xD3IA- LADO-SUL  ,A,,,,\r\n"
                                "$PFEC,GPxfr,CTL,E\r\n";
    EXPECT_EQ(pty.Read(static_cast<std::size_t>(expected.size()), 30000), expected.toStdString());
    ASSERT_TRUE(WaitFor([&] { return !finished.empty(); }, 30000));
    EXPECT_TRUE(finished[0]);
    // The pane shows the same sentences as readable text, with "Ó" instead of the raw byte and a
    // plain line feed between them.
    EXPECT_EQ(dlg.Memo2->toPlainText(),
              QString::fromUtf8("$PFEC,GPwpl,2230.000,S,04312.000,W,AB    ,,@rBÓIA- LADO-SUL  ,A,,,,\n$PFEC,GPxfr,CTL,E"));
    // Capitals and replacements apply to the outgoing text alone; the stored comment keeps its
    // comma and asterisk.
    EXPECT_EQ(ab->GetComment(), QString::fromUtf8("bóia, lado*sul"));
}

TEST_F(TransferDialog, GarminKindsGoThroughTheLinkInterface)
{
    FakeGarmin garmin;
    TUpLoadDownLoadDlg dlg(nullptr, &garmin, dir.path());
    dlg.Mode = TRANSFER_RECEIVE_TRACK;
    dlg.TrackFileName = dir.filePath("gps.trk");
    dlg.SetMakerEntries(makers);
    Choose(dlg, "COM3", QString::fromUtf8("Garmin Etrex®"));
    dlg.CheckBox1->setChecked(true);
    QFile old(dir.filePath("garmindata.dat"));
    // The old file is longer than the four new bytes. If the capture wrote over it without
    // emptying it first, the old tail would remain and the comparison below would fail.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old capture, longer than the new one");
    old.close();
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    // The message comes once the run is over, so after this wait the recorded job and the capture
    // file can be read.
    ASSERT_TRUE(WaitFor([&] { return messages.Questions().size() == 1; }, 30000));
    ASSERT_EQ(garmin.jobs.size(), 1u);
    EXPECT_EQ(garmin.jobs[0].mode, TRANSFER_RECEIVE_TRACK);
    EXPECT_EQ(garmin.jobs[0].kind, GPS_ETREX);
    EXPECT_GE(garmin.jobs[0].port, 0);
    EXPECT_EQ(garmin.jobs[0].trackFile, dir.filePath("gps.trk"));
    EXPECT_NE(garmin.jobs[0].capture, nullptr);
    QFile capture(dir.filePath("garmindata.dat"));
    ASSERT_TRUE(capture.open(QIODevice::ReadOnly));
    EXPECT_EQ(capture.readAll(), QByteArray("\x10\x0c\x10\x03"));
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].caption, "Sucesso");

    // unticked: no capture handed over; a failed reception says so
    dlg.CheckBox1->setChecked(false);
    // The same dialog is used again, so a finished transfer must leave it ready for another with
    // new settings.
    dlg.Mode = TRANSFER_RECEIVE;
    garmin.result = false;
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return messages.Questions().size() == 2; }, 30000));
    ASSERT_EQ(garmin.jobs.size(), 2u);
    EXPECT_EQ(garmin.jobs[1].capture, nullptr);
    ASSERT_EQ(messages.Questions().size(), 2);
    EXPECT_TRUE(messages.Questions()[1].text.startsWith(QString::fromUtf8("Ocorreu um erro na recepção dos wpts")));
    EXPECT_EQ(messages.Questions()[1].icon, MB_ICONERROR);
}

TEST_F(TransferDialog, AGarminSendNoUnitAnswersReportsFailure)
{
    WaypointList.Append(new WayPoint(-22.5, -43.2, 2, "ab"));
    TUpLoadDownLoadDlg dlg(nullptr, nullptr, dir.path());
    dlg.Mode = TRANSFER_SEND;
    dlg.SetMakerEntries(makers);
    // No link was passed to this dialog, so the Garmin send goes out on the real port, here the
    // pseudo-terminal.
    Choose(dlg, "COM3", "Garmin");
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    // the records packet announcing the one waypoint, then nothing answers it
    EXPECT_EQ(pty.Read(8, 5000), std::string("\x10\x1b\x02\x01\x00\xe2\x10\x03", 8));
    // The failure shows only after the transfer has given up waiting for an answer, hence the long
    // limit.
    ASSERT_TRUE(WaitFor([&] { return !messages.Questions().isEmpty(); }, 30000));
    EXPECT_EQ(messages.Questions()[0].caption, "Erro");
    EXPECT_TRUE(messages.Questions()[0].text.startsWith(QString::fromUtf8("Ocorreu um erro no envio")));
}

TEST_F(TransferDialog, CancelStopsARunningUpload)
{
    // far more than the pseudo-terminal holds while nobody reads it
    for (int i = 0; i < 2000; ++i)
        WaypointList.Append(new WayPoint(-22.5, -43.2, 2, QStringLiteral("P%1").arg(i)));
    TUpLoadDownLoadDlg dlg(nullptr, nullptr, dir.path());
    dlg.Mode = TRANSFER_SEND;
    dlg.SetMakerEntries(makers);
    Choose(dlg, "COM3", "NMEA WPL/RTE");
    QTest::mouseClick(dlg.Button1, Qt::LeftButton);
    // Nobody reads the other end, so the upload gets stuck on a full buffer and is sure to be
    // running here.
    EXPECT_TRUE(dlg.TransferRunning());
    QTest::mouseClick(dlg.Button2, Qt::LeftButton);
    // Checked with no wait in between: by the time the click on cancel returns, the transfer must
    // have ended.
    EXPECT_FALSE(dlg.TransferRunning());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // Delivers whatever the stopped transfer may still have queued. A cancelled upload must show
    // neither success nor failure.
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.Questions().isEmpty());
}

} // namespace
