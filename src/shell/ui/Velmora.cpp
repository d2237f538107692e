// VELMORA's entry point. The main window is not built yet: the program only
// prepares its folder and log, says so, and ends.
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "shell/Log.h"
#include "shell/ui/MsgWindow.h"
#include "shell/ui/WidgetMessages.h"

#include <QApplication>
#include <QFileInfo>
#include <cstdio>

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

    std::fprintf(stderr, "VELMORA: the main window is not built yet (log: %s).\n",
                 LogFilePath().toLocal8Bit().constData());
    WriteLog("Fim.");
    SetMessageWindowMaker(nullptr);
    SetMessageService(nullptr);
    return 0;
}
