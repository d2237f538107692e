// The import and GPS transfer commands from the main window's menu items,
// offscreen: the KML import into the active chart window, the transfer
// dialog opened with the ports handed over, the track file a reception must
// not take, and the Garmin USB console's transfers page.
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "TestSupport.h"
#include "links/Nmea.h"
#include "links/ui/TGarminUSBCtrlForm.h"
#include "links/ui/TUpLoadDownLoadDlg.h"
#include "objects/Track.h"
#include "objects/Trackmanager.h"
#include "objects/Zone.h"
#include "platform/AppDir.h"
#include "platform/Profile.h"
#include "shell/Globals.h"
#include "shell/ui/MainWindowImportCommands.h"
#include "shell/ui/MainWindowWiring.h"
#include "shell/ui/TMainForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

#include "ShellFiles.h"

namespace {

class ImportGpsCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + "/";
        SetAppDir(folder);
        ASSERT_TRUE(QDir().mkpath(folder + "Data/Import"));
        ASSERT_TRUE(QDir().mkpath(folder + "Data/Tracks"));
        chart = testsupport::SourceDir() + "/demo/11361_3.KAP";
        testsupport::EmptyObjectLists();
        savedSettings = Settings;
    }
    void TearDown() override
    {
        TrackRecorder.Detach();
        testsupport::EmptyObjectLists();
        Settings = savedSettings;
        SetAppDir(QString());
    }

    void WorkingFile(const QByteArray& extra)
    {
        const QString working = folder + "redov.ini";
        shelltest::Write(working, "[Directories]\r\nData=" + (folder + "Data").toUtf8() + "\r\n" + extra);
        ForgetProfileFile(working);
    }

    // The menu items of these commands, here made by hand, then wired.
    static void MakeItems(TMainForm& form)
    {
        for (const char* name : {"ImportarPoligonaisUTM1", "ImportarPoligonaisLatLon1", "ImportardeKML1",
                                 "GPSUpDerrotasWpts", "GPSDownDerrotasWpts", "GPSDownRastro", "UpDownGarminUSB"}) {
            auto* item = new QAction(QString::fromLatin1(name), &form);
            item->setObjectName(QString::fromLatin1(name));
        }
        ConnectImportGpsCommands(form);
    }

    static void ShowWithItems(TMainForm& form)
    {
        form.resize(800, 600);
        form.show();
        MakeItems(form);
    }

    // The next modal file dialog takes file (empty: cancelled); then runs
    // once it has closed (in the next modal dialog's loop, if one opens).
    static void AnswerFileDialog(const QString& file, QString* folderShown = nullptr,
                                 std::function<void()> then = {})
    {
        QTimer::singleShot(0, [file, folderShown, then] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (folderShown)
                *folderShown = dialog->directory().absolutePath();
            if (file.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(file);
            // past the overwrite question of an existing file
            static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
            if (then)
                QTimer::singleShot(0, then);
        });
    }

    // Whether the item's command ran without showing a modal window.
    static bool RunsWithoutDialog(QAction* item)
    {
        bool modal = false;
        QTimer::singleShot(0, [&modal] { modal = QApplication::activeModalWidget() != nullptr; });
        item->trigger();
        QCoreApplication::processEvents();
        return !modal;
    }

    QTemporaryDir dir;
    QString folder;
    QString chart;
    SettingsRecord savedSettings;
    MessagesDouble messages;
};

} // namespace

TEST_F(ImportGpsCommandsTest, KmlItemImportsIntoTheActiveChartWindowOnly)
{
    VELMORA_REQUIRE_DATA(kml, QStringLiteral("kml"));
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    const QString file = folder + "Data/Import/20160516_0013d.kml";
    ASSERT_TRUE(QFile::copy(kml + "/20160516_0013d.kml", file));
    TMainForm form;
    ShowWithItems(form);
    QAction* item = form.MenuItem("ImportardeKML1");
    ASSERT_NE(item, nullptr);

    // no chart window: no dialog, nothing added
    EXPECT_TRUE(RunsWithoutDialog(item));

    form.OpenChartWindow(chart);
    QCoreApplication::processEvents();
    ASSERT_NE(form.ActiveCanvas(), nullptr);
    AnswerFileDialog(QString());
    item->trigger();
    EXPECT_EQ(ZoneList.Count(), 0);

    QString shown;
    AnswerFileDialog(file, &shown);
    item->trigger();
    EXPECT_EQ(shown, QDir(folder + "Data/Import").absolutePath());
    ASSERT_EQ(ZoneList.Count(), 12);
    EXPECT_EQ(ZoneList.GetAt(11)->GetName(), "20160516_0013d - 0 - 12");
    EXPECT_FALSE(ZoneList.GetAt(0)->IsSaved());
    EXPECT_TRUE(messages.Questions().isEmpty());
}

// The shapefile items: the file from the data folder, the UTM zone asked
// with "25M" proposed (a cancelled question imports nothing), one message
// for a file that does not read.
TEST_F(ImportGpsCommandsTest, ShapefileItemsImportIntoTheActiveChartWindow)
{
    VELMORA_REQUIRE_DATA(shp, QStringLiteral("shp"));
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    TMainForm form;
    ShowWithItems(form);
    EXPECT_TRUE(RunsWithoutDialog(form.MenuItem("ImportarPoligonaisLatLon1")));
    form.OpenChartWindow(chart);
    QCoreApplication::processEvents();

    QString shown;
    AnswerFileDialog(shp + "/20160516_0013d.shp", &shown);
    form.MenuItem("ImportarPoligonaisLatLon1")->trigger();
    EXPECT_EQ(shown, QDir(folder + "Data").absolutePath());
    EXPECT_GT(ZoneList.Count(), 0);
    EXPECT_TRUE(messages.Questions().isEmpty());

    testsupport::EmptyObjectLists();
    AnswerFileDialog(shp + "/20160516_0013d.shp");
    messages.QueueInput(false);
    form.MenuItem("ImportarPoligonaisUTM1")->trigger();
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].caption, "Zona UTM");
    EXPECT_EQ(messages.Questions()[0].text, "Digite a zona UTM (ex: 25M)");
    EXPECT_EQ(messages.Questions()[0].proposed, "25M");
    EXPECT_EQ(ZoneList.Count(), 0);

    messages.Clear();
    const QString broken = folder + "Data/broken.shp";
    shelltest::Write(broken, "not a shapefile");
    AnswerFileDialog(broken);
    form.MenuItem("ImportarPoligonaisLatLon1")->trigger();
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text, QString::fromUtf8("Ocorreu um erro na importação do arquivo!"));
    EXPECT_EQ(ZoneList.Count(), 0);
}

// The transfer dialog opens with the ports closed, dead reckoning off and
// the input's silence excused; afterwards the GPS input keeps its network
// source and dead reckoning comes back. Without a chart window no dialog.
TEST_F(ImportGpsCommandsTest, TransferDialogOpensWithThePortsHandedOver)
{
    WorkingFile("[GPS]\r\nSerialPort=TCPIP\r\nTransferPort=COM12\r\n");
    TMainForm form;
    ShowWithItems(form);
    // the first update loads the options part of the settings
    form.LoadOptions();
    Settings.GpsSerialPort = "TCPIP";
    Settings.DR = true;

    EXPECT_TRUE(RunsWithoutDialog(form.MenuItem("GPSUpDerrotasWpts")));
    EXPECT_TRUE(Settings.DR);

    form.OpenChartWindow(chart);
    QCoreApplication::processEvents();
    const struct {
        const char* item;
        const char* caption;
        int makers;
    } cases[] = {
        {"GPSUpDerrotasWpts", "Envio de wpts e rotas para o GPS", 4},
        {"GPSDownDerrotasWpts", "Recepção de wpts e rotas do GPS", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        QString caption;
        int makers = 0, port = -2, mode = 0;
        bool held = false, deadReckoning = true;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<TUpLoadDownLoadDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            caption = dialog->windowTitle();
            makers = dialog->ListBox2->count();
            port = dialog->ListBox1->currentRow();
            mode = dialog->Mode;
            held = form.NmeaInput().PortsHeld;
            deadReckoning = Settings.DR;
            dialog->reject();
        });
        form.MenuItem(c.item)->trigger();
        EXPECT_EQ(caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(makers, c.makers);
        EXPECT_EQ(port, 11);
        EXPECT_NE(mode, 0);
        EXPECT_TRUE(held);
        EXPECT_FALSE(deadReckoning);
        EXPECT_FALSE(form.NmeaInput().PortsHeld);
        EXPECT_TRUE(Settings.DR);
        EXPECT_EQ(Settings.GpsSerialPort.toQString(), "TCPIP");
    }
    EXPECT_TRUE(messages.Questions().isEmpty());
}

// A track reception never writes into the recorder's file; another file
// opens the dialog for the track log with that file.
TEST_F(ImportGpsCommandsTest, TrackReceptionRefusesTheRecordersFile)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    TMainForm form;
    ShowWithItems(form);
    QAction* item = form.MenuItem("GPSDownRastro");

    // no chart window: nothing asked
    EXPECT_TRUE(RunsWithoutDialog(item));

    form.OpenChartWindow(chart);
    QCoreApplication::processEvents();
    const QString recording = folder + "Data/Tracks/track_20240102_030405.trk";
    Track track(recording);
    TrackRecorder.Attach(&track);
    // the recorder lets go of the track before the track goes
    struct DetachAtEnd
    {
        ~DetachAtEnd() { TrackRecorder.Detach(); }
    } detachAtEnd;
    bool transferShown = false;
    QString shown;
    AnswerFileDialog(recording, &shown, [&] {
        if (auto* dialog = dynamic_cast<TUpLoadDownLoadDlg*>(QApplication::activeModalWidget())) {
            transferShown = true;
            dialog->reject();
        }
    });
    item->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, QDir(folder + "Data/Tracks").absolutePath());
    EXPECT_FALSE(transferShown);
    ASSERT_EQ(messages.Questions().size(), 1);
    EXPECT_EQ(messages.Questions()[0].text, QString::fromUtf8("Este arquivo é de um rastro aberto ou em gravação. "
                                                              "Escolha outro arquivo para o rastro do GPS."));

    const QString other = folder + "Data/Tracks/received.trk";
    QString trackFile;
    int mode = 0;
    QString caption;
    AnswerFileDialog(other, nullptr, [&] {
        auto* dialog = dynamic_cast<TUpLoadDownLoadDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        trackFile = dialog->TrackFileName;
        mode = dialog->Mode;
        caption = dialog->windowTitle();
        dialog->reject();
    });
    item->trigger();
    EXPECT_EQ(trackFile, other);
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(caption, QString::fromUtf8("Recepção do rastro do GPS"));
}

TEST_F(ImportGpsCommandsTest, GarminUsbItemShowsTheConsoleOnItsTransfersPage)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    MainWindow window;
    TMainForm& form = window.Form();
    MakeItems(form);
    TGarminUSBCtrlForm& console = window.Wiring().GarminUSBCtrlForm();
    console.PageControl1->setCurrentIndex(0);
    form.MenuItem("UpDownGarminUSB")->trigger();
    EXPECT_TRUE(console.isVisible());
    EXPECT_FALSE(console.isModal());
    EXPECT_EQ(console.PageControl1->currentWidget()->objectName(), "TabSheet2");
    console.hide();
}
