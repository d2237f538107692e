// VELMORA's entry point. It prepares the program folder (log, machine
// description, settings files, chart catalogue), settles restricted mode with
// its prompt, shows the splash and the terms, runs the main window until it
// is closed and stores the settings of the run. With "--chart <file>" it
// shows one chart window alone; with "--render-chart <chart> <folder>" it
// renders the chart at three zooms into PNG files and prints their paths.
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "shell/ChartDirectories.h"
#include "platform/Log.h"
#include "platform/MessageWindow.h"
#include "shell/MachineReport.h"
#include "shell/MainWindowClose.h"
#include "shell/QtTranslations.h"
#include "shell/StartupFiles.h"
#include "objects/ui/ProgramDialogs.h"
#include "shell/ui/RestrictedFileDialogs.h"
#include "shell/ui/MainWindowWiring.h"
#include "vector/S57kernel.h"
#include "links/Nmea.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "platform/MemoryPolicy.h"
#include "platform/ProcessEnd.h"
#include "shell/ui/MsgWindow.h"
#include "shell/ui/TPasswordPromptForm.h"
#include "shell/ui/TAboutBox.h"
#include "shell/ui/TSplashDlg.h"
#include "vector/VectorKernel.h"
#include "shell/ui/TTermDlg.h"
#include "shell/RestrictedMode.h"
#include "shell/Terms.h"
#include "shell/ui/WidgetMessages.h"
#include "config/SettingsTable.h"
#include "config/ui/NightStyle.h"
#include "shell/Globals.h"
#include "shell/ObjectListsEnd.h"
#include "traffic/Vessel.h"
#include "view/ChartSnapshots.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"
#include "view/ui/ChildWin.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QFileInfo>
#include <QScreen>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// "--mode <name>" after "--chart" arms the stand-alone chart window with the
// command its popup menu would (route, zone, circle, zoom-window, drag, text
// or icon), so that scripts can drive one window without the main window.
void ArmFromArguments(TMDIChild& window, const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--mode"));
    if (at < 0 || at + 1 >= arguments.size())
        return;
    const QString mode = arguments.at(at + 1);
    if (mode == QLatin1String("route"))
        window.StartRouteDrawing();
    else if (mode == QLatin1String("zone"))
        window.StartZoneDrawing();
    else if (mode == QLatin1String("circle"))
        window.StartClickAction(ChartWindow::ClickCircle);
    else if (mode == QLatin1String("zoom-window"))
        window.StartClickAction(ChartWindow::ClickZoomWindow);
    else if (mode == QLatin1String("drag"))
        window.Arrasta1Click();
    else if (mode == QLatin1String("text"))
        window.StartClickAction(ChartWindow::ClickText);
    else if (mode == QLatin1String("icon"))
        window.StartClickAction(ChartWindow::ClickIcon);
}

// Restricted mode from the command line; the prompt's right word leaves it.
bool SettleRestrictedMode(const QStringList& arguments, const QString& folder)
{
    if (!HasRestrictedSwitch(arguments))
        return false;
    TPasswordPromptForm prompt;
    return !(prompt.exec() == 1
             && RestrictedUnlocks(arguments, prompt.Edit1->text(), RestrictedPasswordFile(folder)));
}

// The whole run: every window, file and lock of the program is closed when it returns.
int RunProgram(int argc, char** argv)
{
    KeepFreedMemoryForReuse();
    // room for the start: its windows, fonts and first chart pictures
    GrowHeapInLargePages(64u << 20);
    // without a display the windows cannot show; the run still prepares its folder and log
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // the commands that arm a click move the pointer onto the chart, which
    // only X lets a program do: a Wayland session runs it through its X server
    else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // over the platform's own style, which it leaves alone by day
    QApplication::setStyle(new NightStyle);
    InstallQtTranslations(app);
    WidgetMessages messages;
    SetMessageService(&messages);
    SetMessageWindowMaker(&TMsgWindowDlg::Make);

    const qint64 startTick = MonotonicMs();
    const QString folder = AppDir();
    const QStringList arguments = QCoreApplication::arguments();
    // a second instance would take the first one's working settings away
    InstanceLock lock;
    if (!lock.Take(folder)) {
        std::fprintf(stderr, "VELMORA: já em execução nesta pasta (%s).\n", folder.toLocal8Bit().constData());
        ShowMessage(QStringLiteral("VELMORA já está em execução nesta pasta."), LoadStr(7283), MB_OK);
        SetMessageWindowMaker(nullptr);
        SetMessageService(nullptr);
        return 0;
    }
    RotateLog(folder);
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    for (const QString& line : MachineDescriptionLines(
             ReadMachineInfo(QCoreApplication::applicationFilePath(), screenSize.width(), screenSize.height())))
        WriteLog("%s", line.toUtf8().constData());

    int exitCode = 0;
    const qsizetype render = arguments.indexOf(QStringLiteral("--render-chart"));
    const qsizetype chart = arguments.indexOf(QStringLiteral("--chart"));
    if (chart >= 0 && chart + 1 < arguments.size()) {
        FillSettingsDefaults(Settings);
        MapChartFactory charts;
        TileCache tiles;
        ViewServices services;
        services.Charts = &charts;
        services.Tiles = &tiles;
        services.Vessel = &OwnVessel;
        TMDIChild window(nullptr, services, arguments.at(chart + 1));
        // the chart window's popup opens the object dialogs as in the program
        ProgramDialogs dialogs(&window);
        SetObjectDialogs(&dialogs);
        window.resize(1024, 768);
        window.show();
        // centred for the size it is shown at, not the size it was made at
        window.Canvas()->CenterOnChart();
        window.Repaint();
        ArmFromArguments(window, arguments);
        exitCode = app.exec();
        SetObjectDialogs(nullptr);
    } else if (render >= 0 && render + 2 < arguments.size()) {
        // the settings record is zero until its loaders run: start from its defaults
        FillSettingsDefaults(Settings);
        MapChartFactory charts;
        QString error;
        const QStringList files = RenderChartSnapshots(charts, arguments.at(render + 1),
                                                       arguments.at(render + 2), 1024, 768, error);
        for (const QString& file : files)
            std::printf("%s\n", file.toLocal8Bit().constData());
        if (!error.isEmpty())
            std::fprintf(stderr, "VELMORA: %s\n", error.toLocal8Bit().constData());
        exitCode = files.isEmpty() ? 1 : 0;
    } else {
        RestrictedMode = SettleRestrictedMode(arguments, folder);
        std::optional<RestrictedFileDialogs> readOnlyDialogs;
        if (RestrictedMode)
            readOnlyDialogs.emplace(folder);
        PrepareSettingsFiles(folder);
        auto splash = std::make_unique<TSplashDlg>();
        splash->show();
        splash->repaint();
        if (TermsShown(folder + QStringLiteral("redov.ini"))) {
            // the splash stays on top: it would hide the terms' middle
            splash->hide();
            TTermDlg terms(nullptr, folder, RestrictedMode);
            if (terms.exec() == 2) {
                // refused: the working copy (the defaults after a reset) is what is stored
                FinishSettingsFiles(folder);
                SetMessageWindowMaker(nullptr);
                SetMessageService(nullptr);
                return 0;
            }
            splash->show();
            splash->repaint();
        }
        if (screen && screen->depth() < 16) {
            splash.reset();
            ShowMessage(LoadStr(7282), LoadStr(7283), MB_OK);
            SetMessageWindowMaker(nullptr);
            SetMessageService(nullptr);
            return 0;
        }
        {
            // the vector kernel's loading lines, in a window that closes once it is done
            ProgressWindow progress(QStringLiteral("S57"), QStringLiteral("S57"), true);
            S57KernelLoad(folder + QStringLiteral("redov.ini"), progress.Window());
        }
        splash.reset();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        LoadChartDirectories(folder + QStringLiteral("redov.ini"), folder, ChartAtlas);
        QApplication::restoreOverrideCursor();
        // the diagnostics show the installation as the program starts
        TAboutBox about(nullptr);
        about.Button3->setEnabled(true);
        if (S57Kernel.ModuleLoaded)
            about.Memo1->appendPlainText(QLatin1String(VectorKernel::ModuleName));
        AboutBox = &about;
        {
            MainWindow mainWindow;
            about.Help = [&mainWindow] { mainWindow.Form().Ajuda2Click(); };
            ProgramDialogs dialogs(&mainWindow.Form());
            dialogs.OwnNmea = [&mainWindow] { return &mainWindow.Form().NmeaInput(); };
            SetObjectDialogs(&dialogs);
            mainWindow.Form().showMaximized();
            mainWindow.Form().activateWindow();
            app.exec();
            SetObjectDialogs(nullptr);
            about.Help = nullptr;
        }
        AboutBox = nullptr;
        CloseStepReached("FinishSettings");
        FinishSettingsFiles(folder);
        MachineInfo info = ReadMachineInfo(QCoreApplication::applicationFilePath(), 0, 0);
        const QStringList summary = ExitSummaryLines(info, LastSentenceText, LastSentenceTime, MonotonicMs() - startTick);
        // "Fim." is written below for every mode
        for (qsizetype i = 0; i + 1 < summary.size(); ++i)
            WriteLog("%s", summary.at(i).toUtf8().constData());
    }

    // every window that reached the objects is gone, and their files are stored
    FreeObjectLists();
    WriteLog("Fim.");
    SetMessageWindowMaker(nullptr);
    SetMessageService(nullptr);
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    EndProcess(RunProgram(argc, argv));
}
