// VELMORA's entry point. The main window is not built yet: the program only
// prepares its folder and log, says so, and ends; with "--chart <file>" it
// shows one chart window on the chart (or work area) until it is closed; with
// "--render-chart <chart> <folder>" it renders the chart through the chart
// view at three zooms into PNG files in the folder and prints their paths.
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "shell/ui/MsgWindow.h"
#include "shell/ui/WidgetMessages.h"
#include "config/SettingsTable.h"
#include "shell/Globals.h"
#include "traffic/Vessel.h"
#include "view/ChartSnapshots.h"
#include "view/MapViewChart.h"
#include "view/TileCache.h"
#include "view/ui/ChildWin.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

namespace {

// Until the main window's commands exist, "--mode <name>" after "--chart"
// gives the stand-alone window the command a menu would: route, zone,
// circle, zoom-window or drag.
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
}

} // namespace

int main(int argc, char** argv)
{
    // without a display the windows cannot show; the run still prepares its folder and log
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WidgetMessages messages;
    SetMessageService(&messages);
    SetMessageWindowMaker(&TMsgWindowDlg::Make);

    const QString folder = AppDir();
    RotateLog(folder);
    WriteLog("Programa %s", QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8().constData());
    WriteLog("Diretorio %s", folder.toUtf8().constData());
    WriteLog("Hora local %s", LocalNow().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toUtf8().constData());

    int exitCode = 0;
    const QStringList arguments = QCoreApplication::arguments();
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
        window.resize(1024, 768);
        window.show();
        // centred for the size it is shown at, not the size it was made at
        window.Canvas()->CenterOnChart();
        window.Repaint();
        ArmFromArguments(window, arguments);
        exitCode = app.exec();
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
        std::fprintf(stderr, "VELMORA: the main window is not built yet (log: %s).\n",
                     LogFilePath().toLocal8Bit().constData());
    }

    WriteLog("Fim.");
    SetMessageWindowMaker(nullptr);
    SetMessageService(nullptr);
    return exitCode;
}
