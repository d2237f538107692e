// The main window offscreen: the deferred start opening the last run's work
// areas and the ports, and the GPS port that cannot be opened.
#include "ClockDouble.h"
#include "CyclePortDouble.h"
#include "MessagesDouble.h"
#include "ObjectListsReset.h"
#include "TestSupport.h"
#include "config/OptionsModel.h"
#include "config/SettingsTable.h"
#include "links/CliSrvSharing.h"
#include "links/Nmea.h"
#include "objects/ActiveLeg.h"
#include "objects/ObjectDialogs.h"
#include "objects/ObjectLists.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "platform/AppDir.h"
#include "platform/Numbers.h"
#include "platform/Log.h"
#include "platform/Profile.h"
#include "platform/StagedFiles.h"
#include "platform/WrittenBeside.h"
#include "shell/GpsPortRetry.h"
#include "shell/Globals.h"
#include "shell/PortOpening.h"
#include "shell/NightVision.h"
#include "shell/ui/AlarmForm.h"
#include "shell/ui/AlarmHistoryForm.h"
#include "shell/ui/MainWindowWiring.h"
#include "shell/MainMenuTree.h"
#include "shell/ui/TMainForm.h"
#include "shell/ui/TInstrumentForm.h"
#include "shell/ui/TPasswordPromptForm.h"
#include "config/ui/TPreferDlg.h"
#include "links/ui/TGpsTestDlg.h"
#include "shell/ui/MsgWindow.h"
#include "platform/MessageWindow.h"
#include "view/ui/ChildWin.h"
#include "charts/ui/TOpenChartDlg.h"
#include "charts/ui/TOziMap2KapForm.h"
#include "view/Geocanvas.h"
#include "view/ui/TScreenPrintParmDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QCursor>
#include <QFontMetrics>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QTimer>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>

#include "DeferredStartHold.h"
#include "ShellFiles.h"
#include "links/PtySupport.h"
#include "charts/ui/TOmniForm.h"
#include "traffic/ui/TCtrlPMAForm.h"
#include "traffic/ui/TCtrlRadarForm.h"
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include "platform/StringTable.h"
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QThread>
#include "shell/Plugins.h"

using shelltest::Write;

namespace {

// "$body*hh", or "!body*hh" for a body that starts with "!".
std::string WithChecksum(const std::string& body)
{
    if (body.front() == '!')
        return body + "*" + NmeaChecksum(body.substr(1));
    return "$" + body + "*" + NmeaChecksum(body);
}

class TMainFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shelltest::ProgramFolder(dir, folder);
        chart = testsupport::SourceDir() + "/demo/11361_3.KAP";
    }
    void TearDown() override
    {
        SetAppDir(QString());
    }

    void WorkingFile(const QByteArray& extra) { shelltest::WorkingSettings(folder, extra); }

    // One update tick after more than the update period, its events handled.
    static void Update(MainWindow& window, ClockDouble& clock)
    {
        clock.Advance(1100);
        window.Wiring().Timer2Tick();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The window shown with its tool windows, after its first update.
    static TMainForm& Shown(MainWindow& window, ClockDouble& clock)
    {
        TMainForm& form = window.Form();
        form.resize(800, 600);
        form.show();
        form.CreateToolWindows();
        Update(window, clock);
        return form;
    }

    // The start the first update asks for, run to its end.
    static void DeferredStart(TMainForm& form)
    {
        form.PostDeferredStart();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    QString folder;
    QString chart;
    MessagesDouble messages;
};

} // namespace

TEST_F(TMainFormTest, TwoWorkAreasInTheAutoloadFolderOpenTwoChartWindows)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    for (const char* name : {"a.wka", "b.wka"})
        Write(folder + "Data/autoload/" + name, "[Chart]\r\nFileName=" + chart.toUtf8() + "\r\n");
    TMainForm form;
    form.resize(800, 600);
    form.show();
    DeferredStart(form);
    EXPECT_EQ(form.ChartWindows().size(), 2);
    EXPECT_NE(form.ActiveCanvas(), nullptr);
    EXPECT_TRUE(messages.Questions().isEmpty());
}

// Each work area's chart window shows the centre the work area kept, also
// the one un-maximised when the next window opens maximised over it: a view
// moved off its chart would be saved at the close as the bare grid.
TEST_F(TMainFormTest, EveryAutoloadedWindowShowsItsWorkAreasCentre)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    const struct { const char* name; double latitude, longitude; } areas[] = {
        {"a.wka", 28.99, -89.13}, {"b.wka", 28.985, -89.14}};
    for (const auto& a : areas)
        Write(folder + "Data/autoload/" + a.name,
              "[Chart]\r\nFileName=" + chart.toUtf8() + "\r\nLatitude=" + QByteArray::number(a.latitude)
                  + "\r\nLongitude=" + QByteArray::number(a.longitude) + "\r\n");
    TMainForm form;
    form.resize(1000, 700);
    form.show();
    DeferredStart(form);
    const QList<TMDIChild*> windows = form.ChartWindows();
    ASSERT_EQ(windows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(areas[i].name);
        GeoCanvas* view = windows[i]->Canvas();
        const ViewRect& r = view->ClientRect();
        double latitude = 0, longitude = 0;
        ASSERT_TRUE(view->ScreenToGeo((r.Left + r.Right) * 0.5, (r.Top + r.Bottom) * 0.5, latitude, longitude, r));
        EXPECT_NEAR(latitude, areas[i].latitude, 5e-4);
        EXPECT_NEAR(longitude, areas[i].longitude, 5e-4);
    }
}

TEST_F(TMainFormTest, WithoutWorkAreasTheShipsChartOpensCentredOnTheShip)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    TMainForm form;
    form.resize(800, 600);
    form.show();
    double latitude = 0, longitude = 0;
    ASSERT_TRUE(OwnVessel.GetPositionDegrees(latitude, longitude));
    DeferredStart(form);
    ASSERT_EQ(form.ChartWindows().size(), 1);
    EXPECT_TRUE(form.ActiveCanvas()->GetAutoChart());
}

TEST_F(TMainFormTest, ToolWindowsAreMadeOnceWhateverTheActivations)
{
    WorkingFile("");
    int made = 0;
    TMainForm::Hooks hooks;
    hooks.MakeAlarmBanner = [&made](QWidget* parent) {
        ++made;
        return new QWidget(parent);
    };
    TMainForm form(hooks);
    for (int i = 0; i < 3; ++i)
        form.PostUserMessage(TMainForm::WM_TOOL_WINDOWS);
    QCoreApplication::processEvents();
    EXPECT_EQ(made, 1);
    EXPECT_EQ(form.AlarmBanner()->parentWidget(), &form);
}

TEST_F(TMainFormTest, TheDeferredStartHandlesItsMessagesInOrder)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n[ExtItf]\r\nEnabled=Y\r\nStartApp=Y\r\n");
    QStringList order;
    TMainForm::Hooks hooks;
    hooks.LaunchExtApp = [&order] { order << "app"; };
    hooks.OpenExtSockets = [&order] { order << "sockets"; };
    TMainForm form(hooks);
    DeferredStart(form);
    EXPECT_EQ(order, QStringList({"app", "sockets"}));
    EXPECT_NE(form.Options(), nullptr);
    Settings.StartApp = false;
    Settings.ExtItfEnabled = false;
}

TEST_F(TMainFormTest, ScreenModeOneOrRestrictedModeGiveTheTouchLayoutWithoutMenus)
{
    struct Case { QByteArray screen; bool restricted; bool touch; };
    const Case cases[] = {
        {"[Screen]\r\nMode=1\r\n", false, true},
        {"[Screen]\r\nMode=0\r\n", false, false},
        {"[Screen]\r\nMode=2\r\n", false, false},
        {"", false, false},
        {"[Screen]\r\nMode=0\r\n", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.toStdString() + (c.restricted ? " restricted" : ""));
        WorkingFile(c.screen);
        RestrictedMode = c.restricted;
        TMainForm form;
        EXPECT_EQ(TouchScreenMode, c.touch);
        EXPECT_EQ(form.menuBar()->isHidden(), c.touch);
    }
    RestrictedMode = false;
    TouchScreenMode = false;
}

TEST_F(TMainFormTest, EmptyFolderKeysGetTheProgramFoldersNamedFolders)
{
    const QString working = folder + "redov.ini";
    Write(working, "[Directories]\r\nData=\r\nLog=/var/tmp/velmora-log\r\n");
    ForgetProfileFile(working);
    TMainForm form;
    EXPECT_EQ(GetPrivateProfileString("Directories", "Data", "", 253, working), folder + "Data");
    EXPECT_EQ(GetPrivateProfileString("Directories", "Omni", "", 253, working), folder + "Omni");
    EXPECT_EQ(GetPrivateProfileString("Directories", "Log", "", 253, working), "/var/tmp/velmora-log");
}

// The window joined to the navigation cycle, the NMEA events and the alarm
// banner: the first update starts it, a fix fed to its input places the ship,
// an AIS report makes a target, a silent port's alarm reaches the banner.
TEST_F(TMainFormTest, UpdatesDriveTheWindowAndTheInputFeedsShipAndTargets)
{
    WorkingFile("[GPS]\r\nSerialPort=TCPIP\r\n[Chart]\r\nAlarms=Y\r\n");
    ClockDouble clock;
    testsupport::EmptyObjectLists();
    OwnVessel.SetPosition(28.99, -89.13, 10);
    OwnVessel.SetPositionMode(4);
    const auto update = [&](MainWindow& window) { Update(window, clock); };
    MainWindow window;
    TMainForm& form = Shown(window, clock);
    // the deferred start: the options, then the chart at the ship
    ASSERT_NE(form.Options(), nullptr);
    ASSERT_EQ(form.ChartWindows().size(), 1);
    ASSERT_NE(form.ActiveCanvas(), nullptr);
    EXPECT_TRUE(window.Wiring().Cycle().FirstUpdateDone);

    // a fix fed to the input moves the ship at the next update
    Nmea& input = form.NmeaInput();
    ASSERT_TRUE(FeedLine(input, WithChecksum("GPRMC,120000,A,2859.3535,N,08908.0094,W,5.2,77.3,160906,,")));
    update(window);
    double lat = 0, lon = 0;
    ASSERT_TRUE(OwnVessel.GetPositionDegrees(lat, lon));
    EXPECT_NEAR(lat, 28 + 59.3535 / 60, 1e-6);
    EXPECT_NEAR(lon, -(89 + 8.0094 / 60), 1e-6);
    EXPECT_EQ(form.GpsState(), 2);
    // the readouts of that update, in the user's units with the options' separator
    const MainWindowReadouts& readouts = window.Wiring().Readouts();
    const QString separator = ReadoutSeparator(form.Options()->DecimalSeparatorText());
    EXPECT_EQ(readouts.Latest().Speed, "5" + separator + "20 " + Settings.SpeedUnitLabel.toQString());
    EXPECT_EQ(readouts.PanelText(PanelLabel::Sog), readouts.Latest().Speed);
    EXPECT_TRUE(readouts.Latest().Course.startsWith(QStringLiteral("077°"))) << readouts.Latest().Course.toStdString();
    EXPECT_EQ(readouts.Latest().Destination, QStringLiteral("sem destino"));
    EXPECT_EQ(form.SpeedButton23->toolTip(), QStringLiteral("GPS"));

    // an AIS position report makes a target through the chart window's view
    ASSERT_TRUE(FeedLine(input, WithChecksum("!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0")));
    EXPECT_EQ(TargetList.Count(), 1);

    // a silent port: the no-data alarm reaches the banner
    for (int i = 0; i < 12; ++i)
        update(window);
    auto* banner = dynamic_cast<TAlarmForm*>(form.AlarmBanner());
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->isVisible());
    testsupport::EmptyObjectLists();
    OwnVessel.SetPositionMode(2);
    FillSettingsDefaults(Settings);
}

// The GPS adapter pulled out while the program reads it (the pseudo-terminal's
// other side closes), the updates running on: the position, speed and course
// dim in their windows at once; past the no-data time the red banner says so
// naming the port, its line heads the alarm history, and the readouts stay
// dimmed on the last fix.
TEST_F(TMainFormTest, ADeadGpsPortRaisesTheNoDataAlarmAndDimsTheReadouts)
{
    Pty gps;
    ASSERT_TRUE(gps.ok());
    WorkingFile("[GPS]\r\nSerialPort=COM1\r\nSerialSpeed=4800\r\n[Chart]\r\nAlarms=Y\r\n[Ports]\r\nCOM1="
                + QByteArray::fromStdString(gps.slavePath()) + "\r\n");
    ClockDouble clock;
    testsupport::EmptyObjectLists();
    OwnVessel.SetPosition(28.99, -89.13, 10);
    OwnVessel.SetPositionMode(4);
    auto update = [&](MainWindow& window) {
        RunEvents(20);
        clock.Advance(1000);
        window.Wiring().Timer2Tick();
        QCoreApplication::processEvents();
    };
    {
        MainWindow window;
        TMainForm& form = window.Form();
        form.resize(1024, 768);
        form.show();
        form.CreateToolWindows();
        update(window);
        RunEvents(50);
        Nmea& input = form.NmeaInput();
        ASSERT_NE(input.GpsPort(), nullptr);
        ASSERT_NE(SOGCtrlForm, nullptr);
        SOGCtrlForm->show();
        LatLonCtrlForm->show();
        const auto valueColour = [](const TInstrumentForm* window) {
            return window->Label2->palette().color(window->Label2->foregroundRole());
        };
        for (int second = 0; second < 3; ++second) {
            gps.WriteInBackground(WithChecksum("GPRMC,12000" + std::to_string(second)
                                               + ",A,2859.348,N,08908.009,W,5.0,45.0,160906,,")
                                  + "\r\n");
            ASSERT_TRUE(WaitFor([&] { return input.PendingFix == Nmea::FixNews::Valid; }, 10000));
            update(window);
        }
        ASSERT_EQ(form.GpsState(), 2);
        // the GPS button's glyph: green for a fix, as on the touch panel
        const auto glyph = [&form] {
            return form.SpeedButton23->icon().pixmap(24, 24).toImage().pixelColor(6, 12);
        };
        EXPECT_EQ(glyph(), QColor(Qt::green));
        const QString speed = SOGCtrlForm->Label2->text();
        EXPECT_EQ(SOGCtrlForm->Look(), FixLook::Current);
        EXPECT_EQ(valueColour(SOGCtrlForm), QColor(0, 0, 255));

        gps.StopWriter();
        gps.CloseMaster();
        ASSERT_TRUE(WaitFor([&] { return !input.FixValid; }, 10000));
        update(window);
        EXPECT_EQ(SOGCtrlForm->Look(), FixLook::Stale);
        EXPECT_EQ(LatLonCtrlForm->Look(), FixLook::Stale);
        EXPECT_EQ(valueColour(SOGCtrlForm), QColor(128, 128, 128));
        EXPECT_EQ(SOGCtrlForm->Label2->text(), speed);
        // the heading is no part of the fix
        EXPECT_EQ(HDGCtrlForm->Look(), FixLook::Current);

        auto* banner = dynamic_cast<TAlarmForm*>(form.AlarmBanner());
        ASSERT_NE(banner, nullptr);
        const QString text = QStringLiteral("Sem dados na interface! - COM1");
        const auto shown = [&] { return banner->isVisible() && banner->RichEdit1->toPlainText() == text; };
        for (int second = 0; second < 12 && !shown(); ++second)
            update(window);
        ASSERT_TRUE(banner->isVisible());
        EXPECT_EQ(banner->RichEdit1->toPlainText(), text);
        EXPECT_EQ(banner->BackgroundColour(), QColor(255, 0, 0));
        const QStringList& history = window.Wiring().AlarmHistoryForm()->History().Lines();
        ASSERT_FALSE(history.isEmpty());
        EXPECT_TRUE(history.front().endsWith(QStringLiteral(" - ") + text)) << history.front().toStdString();
        EXPECT_EQ(form.GpsState(), 1);
        EXPECT_EQ(glyph(), QColor(Qt::red));
        for (int second = 0; second < 30; ++second)
            update(window);
        int lines = 0;
        for (const QString& line : history)
            lines += line.endsWith(text) ? 1 : 0;
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(SOGCtrlForm->Look(), FixLook::Stale);
        EXPECT_EQ(valueColour(LatLonCtrlForm), QColor(128, 128, 128));
    }
    testsupport::EmptyObjectLists();
    OwnVessel.SetPositionMode(2);
    FillSettingsDefaults(Settings);
}

// "Abrir Carta": the chart chosen in the dialog opens in a new chart window
// with automatic charts off; with a window open, in the active window.
// The history is one of several dialogs the main window owns: its menu item
// must find it and no other (the NMEA monitor is made before it).
TEST_F(TMainFormTest, AlarmHistoryItemOpensTheAlarmHistory)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    MainWindow window;
    TMainForm& form = window.Form();
    QAction* item = form.MenuItem(QStringLiteral("Alarmeshistria1"));
    ASSERT_NE(item, nullptr);
    QWidget* shown = nullptr;
    QTimer::singleShot(0, [&] {
        shown = QApplication::activeModalWidget();
        if (shown)
            static_cast<QDialog*>(shown)->reject();
    });
    item->trigger();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, static_cast<QWidget*>(window.Wiring().AlarmHistoryForm()));
    EXPECT_EQ(shown->windowTitle(), LoadStr(kAlarmHistoryCaptionId));
}

// "Testa NMEA" has its only entry in the modal options dialog: the monitor is
// lent to the dialog so it answers at once and stacks above it, and goes back
// to the main window, still open, when the dialog closes.
TEST_F(TMainFormTest, TheMonitorOpenedFromOptionsIsUsableAboveIt)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    MainWindow window;
    TMainForm& form = window.Form();
    form.resize(800, 600);
    form.show();
    QWidget* owner = nullptr;
    bool shown = false;
    QTimer::singleShot(0, [&] {
        TPreferDlg* options = form.PreferDlg();
        ASSERT_NE(options, nullptr);
        ASSERT_EQ(QApplication::activeModalWidget(), options);
        options->Button7->click();
        owner = form.GpsTestDlg()->parentWidget();
        shown = form.GpsTestDlg()->isVisible();
        options->reject();
    });
    form.ShowOptions();
    EXPECT_EQ(owner, form.PreferDlg()) << "a window of the modal dialog is not blocked by it";
    EXPECT_TRUE(shown);
    EXPECT_EQ(form.GpsTestDlg()->parentWidget(), &form);
    EXPECT_TRUE(form.GpsTestDlg()->isVisible());
    form.GpsTestDlg()->close();
}

// The start loads the options without making their dialog: it is made at its
// first showing, then shown again as it was left.
TEST_F(TMainFormTest, TheOptionsDialogIsMadeAtItsFirstShowingAndKept)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    {
        MainWindow window;
        TMainForm& form = window.Form();
        form.resize(800, 600);
        form.show();
        form.LoadOptions();
        EXPECT_EQ(form.PreferDlg(), nullptr);
        TPreferDlg* shown[2] = {};
        for (TPreferDlg*& options : shown) {
            QTimer::singleShot(0, [&options] {
                options = dynamic_cast<TPreferDlg*>(QApplication::activeModalWidget());
                if (options)
                    options->reject();
            });
            form.ShowOptions();
        }
        ASSERT_NE(shown[0], nullptr);
        EXPECT_EQ(shown[0], form.PreferDlg());
        EXPECT_EQ(shown[1], shown[0]);
        EXPECT_EQ(&shown[0]->Model(), form.Options());
    }
}

TEST_F(TMainFormTest, AClosedWindowRunsNoUpdateAndHoldsNoFreedBanner)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n[Chart]\r\nAlarms=Y\r\n");
    MainWindow window;
    TMainForm& form = window.Form();
    form.resize(800, 600);
    form.show();
    form.CreateToolWindows();
    ASSERT_NE(window.Wiring().Banner(), nullptr);
    // the close question, answered OK as soon as it shows
    QTimer::singleShot(0, [] {
        if (QWidget* question = QApplication::activeModalWidget())
            static_cast<QDialog*>(question)->accept();
    });
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.Timer2->isActive());
    EXPECT_EQ(window.Wiring().Banner(), nullptr);
    // the window manager hands activation back once the question has gone
    QApplication::setActiveWindow(&form);
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(&form, &activation);
    form.PostUserMessage(TMainForm::WM_TOOL_WINDOWS);
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.Timer2->isActive());
    EXPECT_EQ(form.AlarmBanner(), nullptr);
    EXPECT_EQ(OmniForm, nullptr);
    window.Wiring().Timer2Tick();
}

TEST_F(TMainFormTest, FirstActivationStartsTheBlackBoxUnlessSwitchedOffAndTheCloseStopsIt)
{
    const struct {
        const char* keys;
        bool recording;
    } rows[] = {{"", true}, {"[BlackBox]\r\nEnabled=n\r\n", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.keys);
        QDir(folder + "Log").removeRecursively();
        WorkingFile(QByteArray("[GPS]\r\nSerialPort=NULL\r\n") + row.keys);
        MainWindow window;
        TMainForm& form = window.Form();
        form.resize(800, 600);
        form.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(form.ActivatedOnce);
        EXPECT_EQ(form.IsBlackBoxRecording(), row.recording);
        EXPECT_EQ(QDir(folder + "Log").entryList({"*.trk"}, QDir::Files).size(), row.recording ? 1 : 0);
        // no chart window is open: the close still stops the box
        ASSERT_EQ(form.ActiveCanvas(), nullptr);
        QTimer::singleShot(0, [] {
            if (QWidget* question = QApplication::activeModalWidget())
                static_cast<QDialog*>(question)->accept();
        });
        EXPECT_TRUE(form.close());
        EXPECT_FALSE(form.IsBlackBoxRecording());
        EXPECT_FALSE(window.Wiring().Cycle().BlackBoxRecorder.IsRecording());
    }
}

TEST_F(TMainFormTest, OpenChartCommandOpensTheChosenChart)
{
    const QString kap = testsupport::DataDir(QStringLiteral("kap"));
    if (kap.isEmpty())
        GTEST_SKIP() << "no kap folder";
    WorkingFile("");
    ChartAtlas.Clear();
    ChartAtlas.ScanDirectory(kap, 0);
    TMainForm form;
    form.resize(800, 600);
    form.show();
    // the first update's start is run below, where the race put it
    shelltest::HoldDeferredStart(form);
    ASSERT_NE(form.AbrirCarta1, nullptr);
    EXPECT_EQ(form.AbrirCarta1->text(), QStringLiteral("&Abrir Carta"));
    auto choose = [](const QString& id, bool open) {
        QTimer::singleShot(0, [id, open] {
            auto* dialog = dynamic_cast<TOpenChartDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            const auto found = dialog->ListBox1->findItems(id, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            dialog->ListBox1->setCurrentItem(found.front());
            (open ? dialog->Button1 : dialog->Button2)->click();
        });
    };
    choose(QStringLiteral("14988_2"), false);
    form.AbrirCarta1->trigger();
    EXPECT_TRUE(form.ChartWindows().isEmpty());

    choose(QStringLiteral("14988_2"), true);
    form.AbrirCarta1->trigger();
    ASSERT_EQ(form.ChartWindows().size(), 1);
    ASSERT_NE(form.ActiveCanvas(), nullptr);
    EXPECT_FALSE(form.ActiveCanvas()->GetAutoChart());
    ASSERT_NE(form.ActiveCanvas()->CurrentChart(), nullptr);
    EXPECT_EQ(form.ActiveCanvas()->CurrentChart()->GetChartId(), QStringLiteral("14988_2"));

    // the deferred start after the user's chart, with the ship known, adds no
    // window at the ship
    OwnVessel.SetPosition(28.99, -89.13, 10);
    OwnVessel.SetPositionMode(4);
    DeferredStart(form);
    EXPECT_EQ(form.ChartWindows().size(), 1);
    EXPECT_EQ(form.ActiveCanvas()->CurrentChart()->GetChartId(), QStringLiteral("14988_2"));
    OwnVessel.SetPositionMode(2);

    choose(QStringLiteral("11361_3"), true);
    form.AbrirCarta1->trigger();
    ASSERT_EQ(form.ChartWindows().size(), 1);
    EXPECT_EQ(form.ActiveCanvas()->CurrentChart()->GetChartId(), QStringLiteral("11361_3"));
    ChartAtlas.Clear();
}

TEST_F(TMainFormTest, OverviewIsMadeOnceAndFollowsTheActiveChartWindow)
{
    WorkingFile("");
    // the main window names the program's "Omni" folder for the overview pictures
    ASSERT_TRUE(QDir().mkpath(folder + "Omni"));
    {
        TMainForm form;
        form.resize(800, 600);
        form.show();
        form.CreateToolWindows();
        TOmniForm* overview = OmniForm;
        ASSERT_NE(overview, nullptr);
        EXPECT_EQ(overview->parentWidget(), &form);
        EXPECT_EQ(overview->windowTitle(), LoadStr(5261));
        form.CreateToolWindows();
        EXPECT_EQ(OmniForm, overview);

        form.OpenChartWindow(chart);
        QCoreApplication::processEvents();
        EXPECT_EQ(overview->Canvas(), form.ActiveCanvas());
        form.RefreshChartWindows();
        EXPECT_FALSE(overview->Drawing().CachedPicture().isNull());
        EXPECT_TRUE(QFileInfo::exists(folder + "Omni/11361_3.bmp"));
        // the night colours need a picture of their own
        form.Night().Toggle();
        EXPECT_FALSE(QDir(folder + "Omni").entryList({"11361_3_night*.bmp"}, QDir::Files).isEmpty());
        form.Night().Toggle();
    }
    EXPECT_EQ(OmniForm, nullptr);
}

// "Imprime" of the menu and of a chart window's popup open the print and
// export dialog over the active view, print ticked, for the window centre.
TEST_F(TMainFormTest, ImprimeOfTheMenuAndOfThePopupOpenThePrintDialog)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    TMainForm form;
    form.resize(800, 600);
    form.show();
    DeferredStart(form);
    ASSERT_EQ(form.ChartWindows().size(), 1);
    TMDIChild* child = form.ChartWindows().first();
    ASSERT_NE(form.SpeedButton4, nullptr);
    child->PopupX = 100;
    child->PopupY = 80;
    child->PopupMenu1Popup();
    ASSERT_NE(child->ImprimeTela1, nullptr);
    const ViewRect client = form.ActiveCanvas()->ClientRect();
    for (QAction* command : {form.SpeedButton4, child->ImprimeTela1}) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = dynamic_cast<TScreenPrintParmDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            seen = true;
            EXPECT_TRUE(dlg->CheckBox1->isChecked());
            EXPECT_EQ(dlg->Point().X, (client.Left + client.Right) / 2);
            EXPECT_EQ(dlg->Point().Y, (client.Top + client.Bottom) / 2);
            dlg->Button2->click();
        });
        command->trigger();
        EXPECT_TRUE(seen);
    }
}

// The print dialog's and the password prompt's titles fit their windows'
// frames at the sizes the program runs at.
TEST_F(TMainFormTest, TheDialogsTitlesAreNotCut)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    TMainForm form;
    form.resize(1280, 800);
    form.show();
    QCoreApplication::processEvents();
    const auto titleWhole = [](const QWidget& window) {
        QFont bold = window.font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // the frame's icon and three buttons take about a line's height each
        const int room = window.width() - 4 * metrics.height() - 24;
        return metrics.elidedText(window.windowTitle(), Qt::ElideMiddle, room) == window.windowTitle();
    };
    TScreenPrintParmDlg print(&form, true, std::nullopt, form.ActiveCanvas());
    print.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(titleWhole(print)) << print.width();
    print.hide();
    TPasswordPromptForm prompt(&form);
    prompt.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(titleWhole(prompt)) << prompt.width();
    prompt.hide();
}

// The OZI import command opens the conversion window modally; the window
// is kept for the run, with what was typed in it.
TEST_F(TMainFormTest, OziImportOpensTheConversionWindowKeptForTheRun)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    TMainForm form;
    form.resize(800, 600);
    form.show();
    DeferredStart(form);
    ASSERT_NE(form.OziImport1, nullptr);
    EXPECT_EQ(form.OziImport1->text(), QStringLiteral("Importar mapa OZI .MAP"));
    TOziMap2KapForm* first = nullptr;
    for (int round = 0; round < 2; ++round) {
        TOziMap2KapForm* shown = nullptr;
        QString id;
        QTimer::singleShot(0, [&] {
            shown = dynamic_cast<TOziMap2KapForm*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            id = shown->Edit1->text();
            shown->Edit1->setText(QStringLiteral("MAP0002"));
            shown->Button3->click();
        });
        form.OziImport1->trigger();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->windowTitle(), QStringLiteral("Converte .MAP em .KAP"));
        if (round == 0) {
            first = shown;
            EXPECT_EQ(id, QStringLiteral("MAP0001"));
        } else {
            EXPECT_EQ(shown, first);
            EXPECT_EQ(id, QStringLiteral("MAP0002"));
        }
    }
}

namespace {

// The object dialogs as far as the track list: which view it was opened on.
class TrackListSpy final : public ObjectDialogs
{
public:
    bool EditWaypoint(WayPoint&) override { return false; }
    bool EditTrack(Track&, int) override { return false; }
    bool ListTracks(GeoCanvas* canvas) override
    {
        views.push_back(canvas);
        return true;
    }
    std::vector<GeoCanvas*> views;
};

} // namespace

// "Listar Rastros" opens the track list on the active chart window's view;
// with no chart window open there is no list.
TEST_F(TMainFormTest, ListarRastrosOpensTheTrackListOfTheActiveView)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    TrackListSpy spy;
    ObjectDialogs* before = SetObjectDialogs(&spy);
    {
        TMainForm form;
        form.resize(800, 600);
        form.show();
        ASSERT_NE(form.ListarRastros1, nullptr);
        EXPECT_EQ(form.ListarRastros1->text(), QStringLiteral("&Listar Rastros"));
        EXPECT_TRUE(form.findChild<QMenu*>(QStringLiteral("Rastro1"))->actions().contains(form.ListarRastros1));
        form.ListarRastros1->trigger();
        EXPECT_TRUE(spy.views.empty());
        DeferredStart(form);
        ASSERT_EQ(form.ChartWindows().size(), 1);
        form.ListarRastros1->trigger();
        ASSERT_EQ(spy.views.size(), 1u);
        EXPECT_EQ(spy.views.front(), form.ActiveCanvas());
    }
    SetObjectDialogs(before);
}

namespace {

// Runs events until cond holds or ten seconds have passed.
bool Eventually(const std::function<bool()>& cond)
{
    QElapsedTimer timer;
    timer.start();
    while (!cond()) {
        if (timer.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

quint16 LoopbackPort(QTcpServer& server)
{
    return server.listen(QHostAddress(QHostAddress::LocalHost), 0) ? server.serverPort() : 0;
}

// The companion program's side: its lines set the own ship every second for
// half a minute without the no-data alarm, and it hears "BYE" at the end.
TEST_F(TMainFormTest, TheCompanionDrivesTheShipAndHearsByeAtTheEnd)
{
    QTcpServer companion, probe;
    const quint16 tx = LoopbackPort(companion);
    const quint16 rx = LoopbackPort(probe);
    ASSERT_TRUE(tx != 0 && rx != 0);
    probe.close();
    WorkingFile("[GPS]\r\nSerialPort=TCPIP\r\n[Chart]\r\nAlarms=Y\r\n[ExtItf]\r\nEnabled=Y\r\nPortRx="
                + QByteArray::number(rx) + "\r\nPortTx=" + QByteArray::number(tx) + "\r\n");
    ClockDouble clock;
    testsupport::EmptyObjectLists();
    OwnVessel.SetPosition(28.99, -89.13, 10);
    OwnVessel.SetPositionMode(4);
    MainWindow window;
    TMainForm& form = window.Form();
    form.resize(800, 600);
    form.show();
    form.CreateToolWindows();
    clock.Advance(1100);
    window.Wiring().Timer2Tick();
    QByteArray heard;
    QTcpSocket* back = nullptr;
    ASSERT_TRUE(Eventually([&] {
        QCoreApplication::processEvents();
        if (!back && (back = companion.nextPendingConnection()))
            QObject::connect(back, &QTcpSocket::readyRead, [&] { heard += back->readAll(); });
        return back != nullptr;
    }));

    QTcpSocket lines;
    lines.connectToHost(QHostAddress(QHostAddress::LocalHost), rx);
    ASSERT_TRUE(lines.waitForConnected(10000));
    for (int second = 0; second < 30; ++second) {
        const double lat = 28.99 + second * 0.001;
        lines.write(QStringLiteral("OBJ=NAVE,LAT=%1,LON=-89.13,SOG=5,COG=90\r\n")
                        .arg(QString::fromStdString(FormatDecimal(lat, 3)))
                        .toLatin1());
        ASSERT_TRUE(lines.waitForBytesWritten(10000));
        double at = 0, lon = 0;
        ASSERT_TRUE(Eventually([&] {
            QCoreApplication::processEvents();
            return OwnVessel.GetPositionDegrees(at, lon) && std::abs(at - lat) < 1e-9;
        })) << second;
        clock.Advance(1000);
        window.Wiring().Timer2Tick();
        QCoreApplication::processEvents();
    }
    auto* banner = dynamic_cast<TAlarmForm*>(form.AlarmBanner());
    EXPECT_TRUE(banner == nullptr || !banner->isVisible());

    window.Wiring().ExtItf().CloseSockets();
    ASSERT_TRUE(Eventually([&] {
        QCoreApplication::processEvents();
        return heard.size() >= 3 && back->state() != QAbstractSocket::ConnectedState;
    }));
    EXPECT_EQ(heard, QByteArray("BYE"));
    testsupport::EmptyObjectLists();
    OwnVessel.SetPositionMode(2);
    FillSettingsDefaults(Settings);
}

// The main window shares what its input reads with the clients of its
// sharing server, set up from the working settings.
TEST_F(TMainFormTest, TheInputsSentencesReachTheSharingClients)
{
    QTcpServer probe;
    const quint16 port = LoopbackPort(probe);
    ASSERT_NE(port, 0);
    probe.close();
    WorkingFile("[GPS]\r\nSerialPort=TCPIP\r\n[ExtItf]\r\nServerPort=" + QByteArray::number(port) + "\r\n");
    MainWindow window;
    ASSERT_TRUE(window.Wiring().Sharing().Server().IsListening());
    QTcpSocket client;
    client.connectToHost(QHostAddress(QHostAddress::LocalHost), port);
    ASSERT_TRUE(Eventually([&] { return window.Wiring().Sharing().Server().ClientCount() == 1; }));
    const std::string rmc = WithChecksum("GPRMC,120000,A,2859.3535,N,08908.0094,W,5.2,77.3,160906,,");
    ASSERT_TRUE(FeedLine(window.Form().NmeaInput(), rmc));
    QByteArray got;
    ASSERT_TRUE(Eventually([&] {
        got += client.readAll();
        return got.contains("\r\n");
    }));
    EXPECT_EQ(got, QByteArray::fromStdString(rmc) + "\r\n");
    FillSettingsDefaults(Settings);
}

} // namespace

// A window manager may leave the focus where it was: the plotter must still
// start its updates once its window shows.
TEST_F(TMainFormTest, UpdatesStartWhenTheWindowShowsWithoutBeingActivated)
{
    WorkingFile("");
    TMainForm form;
    // shown without a window on the screen: nothing can activate it
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.resize(800, 600);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isActiveWindow());
    EXPECT_TRUE(form.Timer2->isActive());
}

namespace {

// The mean grey of a picture: the chrome's darkness.
double MeanGrey(const QImage& picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    double sum = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* row = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            sum += row[x];
    }
    return grey.isNull() ? 0 : sum / (double(grey.width()) * grey.height());
}

// The queued night step, then the palette's change reaching every widget and
// the windows made again without their frames, however slowly a busy machine
// delivers them.
void SettleNightStep()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    QTest::qWait(100);
}

}  // namespace

// At night the return button keeps to a free stretch of the toolbar when the
// window changes size, as it does when night vision starts.
TEST_F(TMainFormTest, ReturnButtonFollowsTheWindowsResizeAtNight)
{
    WorkingFile("");
    TMainForm form;
    form.resize(1280, 700);
    form.show();
    shelltest::HoldDeferredStart(form);
    const auto settle = SettleNightStep;
    form.VisoNoturna1->trigger();
    settle();
    ASSERT_EQ(form.Night().Level(), 1);
    ASSERT_TRUE(form.FSButton->isVisible());
    QList<int> lefts;
    for (const int width : {1280, 1920, 1400}) {
        form.resize(width, 700);
        settle();
        const QRect place = form.FSButton->geometry();
        const QRect bar(form.SpeedPanel->mapTo(&form, QPoint(0, 0)), form.SpeedPanel->size());
        EXPECT_TRUE(bar.contains(place)) << width;
        for (const QAbstractButton* button : form.SpeedPanel->findChildren<QAbstractButton*>()) {
            if (button->isVisible()) {
                EXPECT_FALSE(QRect(button->mapTo(&form, QPoint(0, 0)), button->size()).intersects(place))
                    << width << " " << button->objectName().toStdString();
            }
        }
        lefts << place.left();
    }
    EXPECT_NE(lefts[0], lefts[1]);
    EXPECT_NE(lefts[1], lefts[2]);
    form.FSButton->click();
    EXPECT_EQ(form.Night().Level(), 0);
}

// The night-vision command on the frame: the chrome dark, every chart window
// without caption whichever is active, the step after the click, and the day
// back pixel for pixel after four presses.
TEST_F(TMainFormTest, NightLevelsDarkenTheChromeAndFreeEveryChartWindowsCaption)
{
    WorkingFile("");
    TMainForm form;
    form.resize(800, 600);
    form.show();
    // no deferred start: its windows would change what the pictures compare
    shelltest::HoldDeferredStart(form);
    const auto settle = SettleNightStep;
    form.OpenChartWindow(chart);
    form.OpenChartWindow(chart);
    settle();
    const QList<QMdiSubWindow*> windows = form.ClientArea->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(windows.size(), 2);
    const QImage day = form.grab().toImage();
    const double dayChrome = MeanGrey(form.SpeedPanel->grab().toImage());
    const auto frameless = [](QWidget* w) { return w->windowFlags().testFlag(Qt::FramelessWindowHint); };

    form.VisoNoturna1->trigger();
    // the step runs once the click has finished
    EXPECT_EQ(form.Night().Level(), 0);
    settle();
    ASSERT_EQ(form.Night().Level(), 1);
    EXPECT_TRUE(Settings.NightMode);
    EXPECT_TRUE(form.VisoNoturna1->isChecked());
    EXPECT_TRUE(form.SpeedButton13->isChecked());
    EXPECT_TRUE(form.FSButton->isVisible());
    EXPECT_FALSE(form.menuBar()->isVisible());
    EXPECT_TRUE(frameless(&form));
    EXPECT_TRUE(form.isVisible());
    const double nightChrome = MeanGrey(form.SpeedPanel->grab().toImage());
    EXPECT_LT(nightChrome, 64) << dayChrome;
    EXPECT_GT(dayChrome, 128);

    // a chart window activated between the levels loses its caption like the others
    form.ClientArea->setActiveSubWindow(windows[0]);
    form.SpeedButton13->click();
    settle();
    EXPECT_EQ(form.Night().Level(), 2);
    form.ClientArea->setActiveSubWindow(windows[1]);
    form.VisoNoturna1->trigger();
    settle();
    EXPECT_EQ(form.Night().Level(), 3);
    for (QMdiSubWindow* sub : windows)
        EXPECT_TRUE(frameless(sub));

    // back to day with the first window active: it stays the active one
    form.ClientArea->setActiveSubWindow(windows[0]);
    form.VisoNoturna1->trigger();
    settle();
    EXPECT_EQ(form.Night().Level(), 0);
    EXPECT_FALSE(Settings.NightMode);
    EXPECT_FLOAT_EQ(Settings.NightVisionCoef, 0.1f);
    for (QMdiSubWindow* sub : windows)
        EXPECT_FALSE(frameless(sub));
    EXPECT_EQ(form.ClientArea->activeSubWindow(), windows[0]);
    form.ClientArea->setActiveSubWindow(windows[1]);
    settle();
    EXPECT_FALSE(frameless(&form));
    EXPECT_TRUE(form.menuBar()->isVisible());
    EXPECT_FALSE(form.FSButton->isVisible());
    EXPECT_FALSE(form.VisoNoturna1->isChecked());
    EXPECT_FALSE(form.SpeedButton13->isChecked());
    const QImage after = form.grab().toImage();
    EXPECT_TRUE(after == day) << "the day differs after four presses";

    // "Volta Tela Normal" at level 2: day at once, the next press at level 1
    form.VisoNoturna1->trigger();
    settle();
    form.VisoNoturna1->trigger();
    settle();
    ASSERT_EQ(form.Night().Level(), 2);
    form.FSButton->click();
    EXPECT_EQ(form.Night().Level(), 0);
    settle();
    EXPECT_TRUE(form.grab().toImage() == day);
    form.VisoNoturna1->trigger();
    settle();
    EXPECT_EQ(form.Night().Level(), 1);
    form.Night().SwitchOff();
}

// "Controle do PMA" and "Rastreador" show and hide the approach panel and the
// target plot, made hidden with the other tool windows; each update refreshes
// them; closing the last chart window hides both.
TEST_F(TMainFormTest, TrafficWindowsFollowTheirMenuCommandsAndTheChartWindows)
{
    WorkingFile("");
    testsupport::EmptyObjectLists();
    OwnVessel.SetPosition(28.99, -89.13, 10);
    {
        TMainForm form;
        form.resize(800, 600);
        form.show();
        form.CreateToolWindows();
        ASSERT_NE(CtrlPMAForm, nullptr);
        ASSERT_NE(CtrlRadarForm, nullptr);
        EXPECT_EQ(CtrlPMAForm->parentWidget(), &form);
        EXPECT_EQ(CtrlRadarForm->parentWidget(), &form);
        EXPECT_FALSE(CtrlPMAForm->isVisible());
        EXPECT_FALSE(CtrlRadarForm->isVisible());
        EXPECT_EQ(form.ControledePMA1->text(), QStringLiteral("Controle do &PMA"));
        EXPECT_EQ(form.Rastreador1->text(), QStringLiteral("Rastreador"));
        TCtrlPMAForm* panel = CtrlPMAForm;
        form.CreateToolWindows();
        EXPECT_EQ(CtrlPMAForm, panel);

        form.OpenChartWindow(chart);
        QCoreApplication::processEvents();
        form.ControledePMA1->trigger();
        EXPECT_TRUE(CtrlPMAForm->isVisible());
        EXPECT_TRUE(form.ControledePMA1->isChecked());
        form.Rastreador1->trigger();
        EXPECT_TRUE(CtrlRadarForm->isVisible());
        EXPECT_TRUE(form.Rastreador1->isChecked());

        // an update: the plot paints around the ship of the active view
        form.RefreshTrafficWindows();
        EXPECT_EQ(CtrlRadarForm->Label2->text(), QStringLiteral("1 M"));
        EXPECT_EQ(CtrlPMAForm->Edit3->text(), QStringLiteral("N/A"));

        form.Rastreador1->trigger();
        EXPECT_FALSE(CtrlRadarForm->isVisible());
        EXPECT_FALSE(form.Rastreador1->isChecked());
        form.Rastreador1->trigger();
        // the panel's own close button unchecks its command
        CtrlPMAForm->close();
        EXPECT_FALSE(form.ControledePMA1->isChecked());
        form.ControledePMA1->trigger();
        ASSERT_TRUE(CtrlPMAForm->isVisible());

        // the last chart window closed: nothing to follow
        for (QMdiSubWindow* sub : form.findChildren<QMdiSubWindow*>())
            sub->close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(form.ChartWindows().isEmpty());
        EXPECT_FALSE(CtrlPMAForm->isVisible());
        EXPECT_FALSE(CtrlRadarForm->isVisible());
        EXPECT_FALSE(form.ControledePMA1->isChecked());
        EXPECT_FALSE(form.Rastreador1->isChecked());
        form.RefreshTrafficWindows();
    }
    EXPECT_EQ(CtrlPMAForm, nullptr);
    EXPECT_EQ(CtrlRadarForm, nullptr);
    testsupport::EmptyObjectLists();
}

namespace {

// How many of this process's descriptors are open on the file at path.
int DescriptorsOn(const std::string& path)
{
    int count = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        if (fd.symLinkTarget() == QString::fromStdString(path))
            ++count;
    return count;
}

} // namespace

// The GPS device is not there at start (a USB adapter plugged in later): the
// user is told, the settings keep the port, and once the device appears the
// port opens by itself, fixes flow and the user sees it come up.
TEST_F(TMainFormTest, AGpsPortThatCannotOpenIsToldAndOpensOnceItsDeviceAppears)
{
    const QString device = folder + "usb/gps";
    WorkingFile("[GPS]\r\nSerialPort=COM3\r\nSerialSpeed=4800\r\n[AutoPilot]\r\nSerialPort=COM4\r\n"
                "[Ports]\r\nCOM3=" + device.toUtf8() + "\r\nCOM4=" + (folder + "absent/tty4").toUtf8()
                + "\r\n");
    TMainForm form;
    form.show();
    DeferredStart(form);
    ASSERT_FALSE(messages.Questions().isEmpty());
    EXPECT_EQ(messages.Questions().first().text, GpsPortRetryText("COM3", "4800"));
    EXPECT_TRUE(messages.Questions().first().text.startsWith(
        QStringLiteral("Porta serial não disponível para leitura do GPS! - COM3 @ 4800")));
    EXPECT_EQ(messages.Questions().first().caption, QStringLiteral("Atenção"));
    // nothing given up: the port and the autopilot stay the user's
    EXPECT_EQ(Settings.GpsSerialPort.toQString(), "COM3");
    EXPECT_EQ(Settings.AutoPilotSerialPort.toQString(), "COM4");
    const QString working = folder + "redov.ini";
    EXPECT_EQ(GetPrivateProfileString("GPS", "SerialPort", "", 20, working), "COM3");
    EXPECT_EQ(GetPrivateProfileString("AutoPilot", "SerialPort", "x", 20, working), "COM4");
    Nmea& input = form.NmeaInput();
    EXPECT_EQ(input.GpsPort(), nullptr);

    // the device comes
    Pty gps;
    ASSERT_TRUE(gps.ok());
    ASSERT_TRUE(QDir().mkpath(folder + "usb"));
    ASSERT_TRUE(QFile::link(QString::fromStdString(gps.slavePath()), device));
    ASSERT_TRUE(WaitFor([&] { return form.statusBar()->currentMessage() == GpsPortRetry::OpenedText("COM3", 4800); },
                        3 * GpsPortRetry::kRetryMs));
    ASSERT_NE(input.GpsPort(), nullptr);
    EXPECT_EQ(DescriptorsOn(gps.slavePath()), 1);
    gps.WriteInBackground("$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n");
    ASSERT_TRUE(WaitFor([&] { return input.FixValid; }, 10000));
    EXPECT_NEAR(input.Latitude, 48.1173, 1e-4);
    FillSettingsDefaults(Settings);
}

// The GPS port and a ticked extra port, each a pseudo-terminal: the first due
// update opens each once at its own speed; later updates and activations open
// nothing again, and the window's end closes both.
TEST_F(TMainFormTest, TheFirstUpdateOpensEachPortOnceAtItsSpeed)
{
    Pty gps, extra;
    ASSERT_TRUE(gps.ok() && extra.ok());
    WorkingFile("[GPS]\r\nSerialPort=COM1\r\nSerialSpeed=4800\r\n[ExtItf]\r\nCOM3=38400\r\n[Ports]\r\nCOM1="
                + QByteArray::fromStdString(gps.slavePath()) + "\r\nCOM3="
                + QByteArray::fromStdString(extra.slavePath()) + "\r\n");
    ClockDouble clock;
    {
        MainWindow window;
        TMainForm& form = window.Form();
        form.resize(800, 600);
        form.show();
        EXPECT_EQ(DescriptorsOn(gps.slavePath()), 0);
        for (int update = 0; update < 4; ++update) {
            clock.Advance(1100);
            window.Wiring().Timer2Tick();
            form.PostUserMessage(TMainForm::WM_TOOL_WINDOWS);
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            SCOPED_TRACE(update);
            EXPECT_EQ(DescriptorsOn(gps.slavePath()), 1);
            EXPECT_EQ(DescriptorsOn(extra.slavePath()), 1);
        }
        Nmea& input = form.NmeaInput();
        EXPECT_EQ(SpeedOf(input.GpsPort()), static_cast<speed_t>(B4800));
        EXPECT_EQ(SpeedOf(input.AuxPort(2)), static_cast<speed_t>(B38400));
    }
    EXPECT_EQ(DescriptorsOn(gps.slavePath()), 0);
    EXPECT_EQ(DescriptorsOn(extra.slavePath()), 0);
    FillSettingsDefaults(Settings);
}

// A run killed while it saved leaves temporaries beside the data folders'
// files: the next start removes them, logs each, and leaves every other file
// as it was, the user's look-alikes too.
TEST_F(TMainFormTest, TheStartRemovesWhatAKilledSaveLeftBesideItsFiles)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    const QString waypoints = folder + "Data/Waypoints/";
    ASSERT_TRUE(QDir().mkpath(waypoints));
    const QByteArray point(4096, 'p');
    const auto saveBoth = [&] {
        StagedFiles staged;
        staged.Write(waypoints + "Ida A.wpt", point);
        staged.Write(waypoints + "Vai e volta.rte", QByteArray());
        staged.Write(folder + "Data/lastSession0.wka", "[Waypoints]\r\n");
        staged.Commit();
    };
    saveBoth();
    const QStringList kept {"Ida A.wpt", "Vai e volta.rte"};
    const auto leftBeside = [&] {
        QStringList left;
        for (const QString& sub : {QString("Data/Waypoints"), QString("Data")})
            for (const QString& name : QDir(folder + sub).entryList(QDir::Files))
                if (IsLeftBesideName(name))
                    left << sub + "/" + name;
        return left;
    };
    // closes killed at random moments, until some left files behind
    std::mt19937 random(7);
    for (int round = 0; round < 400 && leftBeside().size() < 2; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            for (;;)
                saveBoth();
        ::usleep(std::uniform_int_distribution<useconds_t>(100, 3000)(random));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    const QStringList left = leftBeside();
    // a child forked from a process whose other threads held a lock (earlier
    // tests of the same run started some) may never reach a save
    if (left.isEmpty())
        GTEST_SKIP() << "no kill landed inside a save: the forked saves did not run in this process";
    // the user's own files of such names stay
    const QStringList users {"Ida A.wpt.backup", "Ida A.wpt.7ycx2k", "notas.velmora-.txt"};
    for (const QString& name : users)
        Write(waypoints + name, "meu");

    SetLogFilePath(folder + "log.txt");
    {
        TMainForm form;
        form.resize(800, 600);
        form.show();
        DeferredStart(form);
    }
    SetLogFilePath(QString());
    EXPECT_TRUE(leftBeside().isEmpty()) << leftBeside().join(' ').toStdString();
    QStringList expected = kept + users;
    expected.sort();
    EXPECT_EQ(QDir(waypoints).entryList(QDir::Files, QDir::Name), expected);
    EXPECT_EQ(QDir(folder + "Data").entryList({"*.wka*"}, QDir::Files), QStringList({"lastSession0.wka"}));
    QFile log(folder + "log.txt");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString logged = QString::fromLatin1(log.readAll());
    for (const QString& file : left)
        EXPECT_TRUE(logged.contains(folder + file)) << file.toStdString();
}

// Opening a work area shows a progress window that lets events through: the
// update timer firing meanwhile runs no update on the half-opened charts.
TEST_F(TMainFormTest, NoUpdateRunsWhileTheAutoloadOpensItsWorkAreas)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    for (const char* name : {"a.wka", "b.wka"})
        Write(folder + "Data/autoload/" + name, "[Chart]\r\nFileName=" + chart.toUtf8() + "\r\n");
    const MessageWindowMaker before = SetMessageWindowMaker(&TMsgWindowDlg::Make);
    bool opening = false;
    int inside = 0;
    int updates = 0;
    TMainForm::Hooks hooks;
    hooks.RunUpdate = [&] {
        ++updates;
        inside += opening ? 1 : 0;
    };
    {
        TMainForm form(hooks);
        form.resize(800, 600);
        form.show();
        // due at every pass of the event loop
        form.Timer2->start(0);
        opening = true;
        form.AutoloadCharts();
        opening = false;
        EXPECT_EQ(form.ChartWindows().size(), 2);
        QCoreApplication::processEvents();
        form.Timer2->stop();
    }
    SetMessageWindowMaker(before);
    EXPECT_EQ(inside, 0);
    EXPECT_GT(updates, 0);
}

// The plug-in menu from the plugins folder: a title-less description takes no
// place, the position file follows the ship at every tick of the 500-ms timer
// while automatic update is ticked, and an item runs its plug-in.
TEST_F(TMainFormTest, PluginMenuRunsPluginsAndKeepsThePositionFile)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    const QString plugins = folder + "plugins/";
    ASSERT_TRUE(QDir().mkpath(plugins));
    Write(plugins + "a tide.pli", "[Plugin]\r\nTitle=Maré\r\n");
    Write(plugins + "b.pli", "[Plugin]\r\nTitle=\r\n");
    Write(plugins + "a tide.plg", "#!/bin/sh\nprintf '%s %s\\n' \"$1\" \"$2\" > args.tmp && mv args.tmp args.txt\n");
    QFile(plugins + "a tide.plg").setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    testsupport::EmptyObjectLists();
    OwnVessel.SetPosition(-(22 + 54.5 / 60), -(43 + 10.2 / 60), 10);
    OwnVessel.SetPositionMode(4);

    TMainForm form;
    EXPECT_FALSE(form.Plugins1->menuAction()->isVisible());
    form.BuildPluginMenu();
    form.BuildPluginMenu(); // once per run
    EXPECT_TRUE(form.Plugins1->menuAction()->isVisible());
    EXPECT_EQ(form.PluginList, QStringList {plugins + "a tide.plg"});
    const QList<QAction*> items = form.Plugins1->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("Maré"));
    EXPECT_TRUE(items.at(1)->isSeparator());
    EXPECT_EQ(items.at(2), form.AtualizaPosio1);
    EXPECT_TRUE(form.Atualizaoautomtica1->isChecked());
    EXPECT_EQ(form.Timer1->interval(), 500);

    // usable once a chart window is open
    EXPECT_FALSE(form.Plugins1->isEnabled());
    form.resize(800, 600);
    form.show();
    form.OpenChartWindow(chart);
    EXPECT_TRUE(form.Plugins1->isEnabled());

    const QString position = plugins + "pos.ini";
    form.Timer1Timer();
    EXPECT_EQ(shelltest::Read(position), QByteArray("[Posicao]\r\nlatitude=2254500S\r\nlongitude=04310200W\r\n"));
    OwnVessel.SetPosition(-(22 + 55.5 / 60), -(43 + 10.2 / 60), 10);
    form.Timer1Timer();
    EXPECT_EQ(shelltest::Read(position), QByteArray("[Posicao]\r\nlatitude=2255500S\r\nlongitude=04310200W\r\n"));
    // the updates run the timer while the file is written automatically
    form.EnableTimer1();
    EXPECT_TRUE(form.Timer1->isActive());
    form.Atualizaoautomtica1->trigger(); // off: the file stays, nothing ticks for it
    EXPECT_FALSE(form.Timer1->isActive());
    form.EnableTimer1();
    EXPECT_FALSE(form.Timer1->isActive());
    OwnVessel.SetPosition(-23.0, -43.0, 10);
    form.Timer1Timer();
    EXPECT_EQ(shelltest::Read(position), QByteArray("[Posicao]\r\nlatitude=2255500S\r\nlongitude=04310200W\r\n"));
    form.AtualizaPosio1->trigger(); // on demand
    EXPECT_EQ(shelltest::Read(position), QByteArray("[Posicao]\r\nlatitude=2300000S\r\nlongitude=04300000W\r\n"));

    items.at(0)->trigger();
    QElapsedTimer waited;
    waited.start();
    while (!QFileInfo::exists(plugins + "args.txt") && waited.elapsed() < 20000)
        QThread::msleep(20);
    EXPECT_EQ(shelltest::Read(plugins + "args.txt"), QByteArray("2300000S 04300000W\n"));
    EXPECT_TRUE(messages.Questions().isEmpty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(TMainFormTest, WithoutPluginsTheMenuStaysHiddenAndNoPositionFileIsWritten)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    OwnVessel.SetPosition(-23.0, -43.0, 10);
    TMainForm form;
    form.BuildPluginMenu();
    EXPECT_FALSE(form.Plugins1->menuAction()->isVisible());
    EXPECT_FALSE(form.Atualizaoautomtica1->isChecked());
    form.EnableTimer1();
    EXPECT_FALSE(form.Timer1->isActive()) << "no position file to write: no timer";
    form.Timer1Timer();
    EXPECT_FALSE(QFileInfo::exists(folder + "plugins/pos.ini"));
}

// ---- the menus and bars

namespace {

void SettleEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QRect BarPlace(TMainForm& form, const char* name)
{
    return form.BarButton(QLatin1String(name))->geometry();
}

} // namespace

// The buttons where the window's size puts them in both layouts, the bar
// commands, the menu state from the chart windows, and a click command
// arming the chart window under the pointer.
TEST_F(TMainFormTest, ButtonsFollowTheWindowInBothLayoutsAndTheirCaptionsComeBack)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    TMainForm form;
    form.show();
    QAction* small = form.MenuItem(QStringLiteral("BotesPequenos1"));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("VELMORA"));
    for (int width : {1024, 1280, 1920}) {
        form.resize(width, 768);
        SettleEvents();
        // large, small, large again: each placing is the same as the first
        for (bool switched : {false, true, true}) {
            if (switched)
                small->trigger();
            SettleEvents();
            const bool isSmall = small->isChecked();
            SCOPED_TRACE(testing::Message() << width << " small " << isSmall);
            const int client = form.SpeedPanel->width();
            EXPECT_EQ(client - BarPlace(form, "SpeedButton23").left(), isSmall ? 27 : 46);
            // captions may widen the right group's buttons, never narrow them
            if (isSmall) {
                EXPECT_EQ(client - BarPlace(form, "SpeedButton21").left(), 155);
            } else {
                EXPECT_GE(client - BarPlace(form, "SpeedButton21").left(), 274);
            }
            // the centre group centred with the wider of the two buttons that share its last place
            const int left = BarPlace(form, "SpeedButton5").left() - (BarPlace(form, "SpeedButton29").right() + 1);
            const int right = BarPlace(form, "SpeedButton21").left()
                              - (std::max(BarPlace(form, "SpeedButton25").right(), BarPlace(form, "SpeedButton8").right()) + 1);
            EXPECT_LE(std::abs(left - right), 1) << left << " " << right;
            EXPECT_EQ(form.SpeedPanel->height(), isSmall ? 27 : 46);
            if (isSmall) {
                EXPECT_EQ(form.ObjectPanel->width(), 27);
            }
            // no caption cut: every button at least as wide as its caption asks
            for (const BarButtonRow& row : BarButtonRows()) {
                const QAbstractButton* button = form.BarButton(QLatin1String(row.Name));
                if (button && !button->text().isEmpty()) {
                    EXPECT_GE(button->width(), button->sizeHint().width()) << row.Name << " " << button->text().toStdString();
                }
            }
            auto* waypoint = qobject_cast<QToolButton*>(form.BarButton(QStringLiteral("SpeedButton14")));
            EXPECT_EQ(waypoint->text(), isSmall ? QString() : QStringLiteral("Waypo"));
            EXPECT_EQ(waypoint->toolTip(), QStringLiteral("Insere waypoint / Lista waypoints"));
            EXPECT_EQ(form.SmallButtons(), isSmall);
        }
    }
}

TEST_F(TMainFormTest, BarCommandsHideTheBarsAndTheManOverboardButtonStaysAtTheFoot)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    TMainForm form;
    form.resize(1024, 768);
    form.show();
    SettleEvents();
    QAction* toolbar = form.MenuItem(QStringLiteral("BarradeFerramentas1"));
    QAction* objects = form.MenuItem(QStringLiteral("BarradeObjetos1"));
    ASSERT_TRUE(toolbar && objects);
    EXPECT_TRUE(toolbar->isChecked());
    EXPECT_TRUE(objects->isChecked());
    for (bool isSmall : {false, true}) {
        if (isSmall)
            form.BotesPequenos1Click();
        for (int round = 0; round < 2; ++round) {
            toolbar->trigger();
            SettleEvents();
            const bool shown = round == 1;
            SCOPED_TRACE(testing::Message() << "small " << isSmall << " toolbar " << shown);
            EXPECT_EQ(toolbar->isChecked(), shown);
            EXPECT_EQ(form.SpeedPanel->isVisible(), shown);
            const QRect mob = BarPlace(form, "SpeedButton24");
            EXPECT_EQ(form.ObjectPanel->height() - (mob.bottom() + 1), 2);
        }
    }
    objects->trigger();
    EXPECT_FALSE(objects->isChecked());
    EXPECT_FALSE(form.ObjectPanel->isVisible());
    objects->trigger();
    EXPECT_TRUE(form.ObjectPanel->isVisible());
    QAction* status = form.MenuItem(QStringLiteral("BarradeStatus1"));
    EXPECT_FALSE(status->isVisible());
    form.BarradeStatus1Click();
    EXPECT_TRUE(status->isChecked());
}

TEST_F(TMainFormTest, TheMenuTreeStartsAsLaidOut)
{
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    TMainForm form;
    QStringList bar;
    for (QAction* menu : form.menuBar()->actions())
        if (menu->isVisible())
            bar << menu->text();
    EXPECT_EQ(bar, (QStringList {"&Arquivo", "&Exibir", "&Objetos", "&Rastro", "Aj&uda"}));
    const auto item = [&form](const char* name) { return form.MenuItem(QLatin1String(name)); };
    EXPECT_FALSE(item("FecharCarta1")->isVisible());
    EXPECT_FALSE(item("Termina1")->isEnabled());
    EXPECT_TRUE(item("Alarmes1")->isChecked());
    EXPECT_FALSE(item("WaypointXY1")->isVisible());
    EXPECT_EQ(item("Ajuda2")->shortcut(), QKeySequence(QStringLiteral("Ctrl+F1")));
    EXPECT_EQ(item("Sobre1")->text(), QStringLiteral("&Sobre..."));
    EXPECT_EQ(form.findChild<QMenu*>(QStringLiteral("Insere1"))->title(), QStringLiteral("&Criar"));
    EXPECT_EQ(form.FSButton->text(), QStringLiteral("Volta &tela normal"));
    EXPECT_TRUE(form.BarButton(QStringLiteral("SpeedButton22"))->isChecked());
    EXPECT_FALSE(form.BarButton(QStringLiteral("SpeedButton14"))->isEnabled());
    EXPECT_TRUE(form.BarButton(QStringLiteral("SpeedButton1"))->isEnabled());
    for (const char* hidden : {"SpeedButton6", "SpeedButton8", "SpeedButton9", "SpeedButton10", "SpeedButton26",
                               "SpeedButton28"})
        EXPECT_TRUE(form.BarButton(QLatin1String(hidden))->isHidden()) << hidden;
}

// The alarm controls (menu, toolbar, touch panel) show the alarm setting from
// the first frame and after the first update's start; the overview's
// controls show the overview from its first showing.
TEST_F(TMainFormTest, AlarmAndOverviewControlsShowTheirStateFromTheFirstFrame)
{
    for (const bool alarms : {true, false}) {
        SCOPED_TRACE(alarms ? "alarms on" : "alarms off");
        WorkingFile(QByteArray("[GPS]\r\nSerialPort=NULL\r\n[Chart]\r\nAlarms=") + (alarms ? "Y" : "N")
                    + "\r\n[S57]\r\nAntiGround=N\r\n");
        TMainForm form;
        const auto alarmControls = [&form] {
            return QList<bool> {form.MenuItem(QStringLiteral("Alarmes1"))->isChecked(),
                                form.BarButton(QStringLiteral("SpeedButton22"))->isChecked(),
                                form.BarButton(QStringLiteral("ALMSpeedButton"))->isChecked()};
        };
        const QList<bool> setting {alarms, alarms, alarms};
        EXPECT_EQ(alarmControls(), setting) << "before the window shows";
        form.resize(1024, 700);
        form.show();
        EXPECT_EQ(alarmControls(), setting) << "on the first frame";
        DeferredStart(form);
        EXPECT_EQ(alarmControls(), setting) << "after the first update's start";
        // the touch panel's button is the one a first press must turn the other way
        form.BarButton(QStringLiteral("ALMSpeedButton"))->click();
        EXPECT_EQ(alarmControls(), QList<bool>({!alarms, !alarms, !alarms}));
        ASSERT_NE(form.Options(), nullptr);
        EXPECT_EQ(form.Options()->AlarmsOn(), !alarms);

        form.CreateToolWindows();
        ASSERT_NE(OmniForm, nullptr);
        for (int i = 0; i < 2; ++i) {
            const bool shown = OmniForm->isVisible();
            EXPECT_EQ(form.MenuItem(QStringLiteral("RadaDore1"))->isChecked(), shown);
            EXPECT_EQ(form.BarButton(QStringLiteral("SpeedButton11"))->isChecked(), shown);
            EXPECT_EQ(form.BarButton(QStringLiteral("OMNISpeedButton"))->isChecked(), shown);
            OmniForm->setVisible(!shown);
        }
    }
}

TEST_F(TMainFormTest, MenuStateFollowsTheChartWindowsAndTheRecorder)
{
    const QString kap = testsupport::DataDir(QStringLiteral("kap"));
    if (kap.isEmpty())
        GTEST_SKIP() << "no charts";
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    TMainForm form;
    form.resize(1024, 768);
    form.show();
    shelltest::HoldDeferredStart(form);
    form.UpdateMenuItems();
    const auto item = [&form](const char* name) { return form.MenuItem(QLatin1String(name)); };
    EXPECT_FALSE(item("Exibir1")->isEnabled());
    EXPECT_TRUE(item("Arquivo1")->isEnabled());
    EXPECT_FALSE(form.BarButton(QStringLiteral("SpeedButton30"))->isEnabled());
    EXPECT_TRUE(item("IniciaGravao1")->isEnabled());
    form.OpenChartWindow(kap + QStringLiteral("/14988_2.KAP"));
    SettleEvents();
    EXPECT_TRUE(item("Exibir1")->isEnabled());
    EXPECT_TRUE(item("SalvarVorovAzezi1")->isEnabled());
    EXPECT_TRUE(form.BarButton(QStringLiteral("SpeedButton14"))->isEnabled());
    EXPECT_TRUE(form.BarButton(QStringLiteral("SpeedButton4"))->isEnabled());
    for (QMdiSubWindow* sub : form.ClientArea->subWindowList())
        sub->close();
    SettleEvents();
    EXPECT_FALSE(item("Objetos1")->isEnabled());
    EXPECT_FALSE(form.BarButton(QStringLiteral("SpeedButton14"))->isEnabled());
}

TEST_F(TMainFormTest, WaypointCommandArmsTheActiveWindowAndCentresThePointerOnIt)
{
    const QString kap = testsupport::DataDir(QStringLiteral("kap"));
    if (kap.isEmpty())
        GTEST_SKIP() << "no charts";
    WorkingFile("[GPS]\r\nSerialPort=NULL\r\n");
    TMainForm form;
    form.resize(1024, 768);
    form.show();
    shelltest::HoldDeferredStart(form);
    SettleEvents();
    const QPoint away(3, 3);
    QCursor::setPos(away);
    form.Waypoints3Click();
    EXPECT_EQ(QCursor::pos(), away);

    TMDIChild* child = form.OpenChartWindow(kap + QStringLiteral("/11361_3.KAP"));
    QMdiSubWindow* sub = form.ClientArea->currentSubWindow();
    ASSERT_NE(sub, nullptr);
    sub->showNormal();
    sub->setGeometry(120, 40, 500, 380);
    SettleEvents();
    form.BarButton(QStringLiteral("SpeedButton14"))->click();
    EXPECT_EQ(child->Logic.GetClickAction(), 2);
    const QWidget* area = child->ChartArea();
    const QPoint corner = area->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(QCursor::pos(), QPoint(corner.x() + area->width() / 2, corner.y() + area->height() / 2));
    EXPECT_NE(QCursor::pos(), form.mapToGlobal(form.rect().center()));

    form.MenuItem(QStringLiteral("ZonaCircular2"))->trigger();
    EXPECT_EQ(child->Logic.GetClickAction(), 11);
}

// The arrival question as the main window's wiring asks it: shown without
// waiting, the updates going on while it is open, and its answer, when it
// comes, acting on the route (Yes: the second waypoint is the destination;
// No: the navigation ends).
TEST_F(TMainFormTest, TheArrivalQuestionWaitsWhileTheUpdatesGoOn)
{
    const struct {
        const char* what;
        int answer;
        const char* destination; // "" none
        bool routeKept;
    } rows[] = {
        {"Sim", IDYES, "002", true},
        {"Não", IDNO, "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        WorkingFile("[GPS]\r\nSerialPort=TCPIP\r\n");
        ClockDouble clock;
        testsupport::EmptyObjectLists();
        messages.Clear();
        messages.HoldLaterAnswers(true);
        OwnVessel.SetPosition(28.99, -89.13, 10);
        OwnVessel.SetPositionMode(4);
        MainWindow window;
        TMainForm& form = Shown(window, clock);
        GeoCanvas* view = form.ActiveCanvas();
        ASSERT_NE(view, nullptr);
        Settings.AutoNavNextWpt = false;

        // a route of three waypoints whose first holds the ship in its 2 M radius
        auto* first = new WayPoint(28.99, -89.13, 2, QStringLiteral("001"));
        auto* second = new WayPoint(28.995, -89.11, 2, QStringLiteral("002"));
        auto* third = new WayPoint(29.0, -89.09, 2, QStringLiteral("003"));
        first->SetArrivalRadius(2);
        auto* route = new Route();
        for (WayPoint* w : {first, second, third}) {
            WaypointList.Append(w);
            route->AddWaypoint(w);
        }
        RouteList.Append(route);
        view->SetActiveRoute(route);
        view->SetActiveWaypoint(first);
        ResolveFirstVisit();

        Nmea& input = form.NmeaInput();
        int minutes = 0;
        const auto sail = [&] {
            char body[80];
            std::snprintf(body, sizeof body, "GPRMC,1200%02d,A,2859.%04d,N,08908.0094,W,5.2,77.3,160906,,", minutes % 60,
                          3535 + 10 * minutes);
            ++minutes;
            ASSERT_TRUE(FeedLine(input, WithChecksum(body)));
            Update(window, clock);
        };
        for (int i = 0; i < 10 && messages.PendingCount() == 0; ++i)
            sail();
        ASSERT_EQ(messages.PendingCount(), 1) << "the question is open";
        const MessagesDouble::Asked asked = messages.Questions().back();
        EXPECT_FALSE(asked.waited) << "shown without waiting";
        EXPECT_EQ(asked.buttons, MB_YESNO);
        EXPECT_TRUE(asked.text.contains(QStringLiteral("001")) && asked.text.contains(QStringLiteral("002")))
            << asked.text.toStdString();

        // the updates go on while it is open: the ship follows the fixes
        double before = 0, after = 0, longitude = 0;
        ASSERT_TRUE(OwnVessel.GetPositionDegrees(before, longitude));
        for (int i = 0; i < 5; ++i)
            sail();
        ASSERT_TRUE(OwnVessel.GetPositionDegrees(after, longitude));
        EXPECT_GT(after, before);
        EXPECT_EQ(messages.PendingCount(), 1) << "asked once";
        EXPECT_EQ(ActiveWaypoint, first) << "nothing changed before the answer";

        ASSERT_TRUE(messages.AnswerPending(row.answer));
        EXPECT_EQ(ActiveWaypoint ? ActiveWaypoint->GetName() : QString(), QString::fromUtf8(row.destination));
        EXPECT_EQ(ActiveRoute == route, row.routeKept);
        sail();
        EXPECT_EQ(messages.PendingCount(), 0);
        view->SetActiveWaypoint(nullptr);
        view->SetActiveRoute(nullptr);
        messages.HoldLaterAnswers(false);
    }
    testsupport::EmptyObjectLists();
    OwnVessel.SetPositionMode(2);
    FillSettingsDefaults(Settings);
}
