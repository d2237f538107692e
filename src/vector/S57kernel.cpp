/*
 * Brings the vector chart kernel up and down. S57KernelLoad, if the settings file asks for it,
 * loads the module and its procs, sets the data folder and calls S57KernelStart, which clears the
 * kernel and reads the dictionary, then the danger rules. S57KernelActive is the shared gate:
 * S57KernelStart and S57KernelStop do nothing while it is false.
 */
#include "vector/S57kernel.h"

#include <gdal.h>

#include "config/Settings.h"
#include "platform/Messages.h"
#include "platform/Profile.h"
#include "platform/Log.h"
#include "platform/MessageWindow.h"
#include "vector/VectorKernel.h"

bool S57KernelActive = false;

namespace {

void Line(MessageWindow* window, const QString& text)
{
    // The window is optional. Its events are handled after each line because loading runs without
    // returning to the event loop.
    if (window) {
        window->AddLine(text);
        window->ProcessEvents();
    }
}

} // namespace

void S57KernelLoad(const QString& settingsFile, MessageWindow* window)
{
    // The flags are lowered first, so that an early return or a failed step leaves the kernel
    // marked as off.
    S57KernelActive = false;
    S57Kernel.ModuleLoaded = false;
    Settings.VectorKernelReady = false;
    const QString activate =
        GetPrivateProfileString(QStringLiteral("S57"), QStringLiteral("ActivateOnOpening"),
                                QStringLiteral("N"), 255, settingsFile);
    const bool wanted = !activate.isEmpty() && activate[0].toUpper() == QLatin1Char('Y');
    WriteLog("Ativar recursos vetoriais : %c", wanted ? 'S' : 'N');
    if (!wanted)
        return;

    const QString module = QString::fromLatin1(VectorKernel::ModuleName);
    Line(window, QStringLiteral("Procurando ") + module + QStringLiteral("..."));
    if (!S57Kernel.LoadModule()) {
        Line(window, QStringLiteral("ERRO: ") + module + QStringLiteral(" não encontrada!"));
        WriteLog("DLL não encontrada : %s", VectorKernel::ModuleName);
    } else {
        Line(window, QStringLiteral("OK: ") + module + QStringLiteral(" encontrada!"));
        Line(window, QStringLiteral("Carregando procs..."));
        if (!S57Kernel.LoadProcs()) {
            WriteLog("Erro ao carregar procs 7Cs!");
            Line(window, QStringLiteral("ERRO: Erro ao carregar procs 7Cs!"));
        } else {
            Line(window, QStringLiteral("Procs carregadas!"));
            // The environment variable goes before the settings file, whose LIB_7CS entry is read
            // only when the variable is unset.
            const QByteArray fromEnvironment = qgetenv("LIB_7CS");
            QString folder;
            if (!fromEnvironment.isNull()) {
                folder = QString::fromLocal8Bit(fromEnvironment);
                WriteLog("GetEnv LIB_7CS %s", fromEnvironment.constData());
            } else {
                folder = GetPrivateProfileString(QStringLiteral("S57"), QStringLiteral("LIB_7CS"),
                                                 QStringLiteral("c:\\usr\\local"), 255, settingsFile);
                if (folder.isEmpty())
                    folder = QStringLiteral("c:\\usr\\local");
                Line(window, QStringLiteral("Kernel setenv ===> ") + folder);
                WriteLog("EcKernelSetEnv %s",
                         (QStringLiteral("LIB_7CS=") + folder).toUtf8().constData());
            }
            S57Kernel.SetDataDirectory(folder);
            // Must come before S57KernelStart, which returns at once while the flag is false.
            S57KernelActive = true;
            WriteLog("%s", GDALVersionInfo("--version"));
            S57KernelStart();
            // the options' vector controls and the overview's cell pictures wait for it
            Settings.VectorKernelReady = true;
        }
    }
    // Reached only when activation was asked for and the module or its procs failed: the setting
    // goes back to N, so the next load does not try again until it is set anew.
    if (!S57KernelActive) {
        WritePrivateProfileString(QStringLiteral("S57"), QStringLiteral("ActivateOnOpening"),
                                  QStringLiteral("N"), settingsFile);
        FlushPrivateProfile(settingsFile);
    }
}

void S57KernelStart()
{
    if (!S57KernelActive)
        return;
    S57Kernel.Clear();
    Settings.ColourScheme = 0;
    QString error;
    // A failure here returns before the danger rules are read but leaves S57KernelActive true.
    // Code that needs either table must test for it as well, as S57CheckGuardZone does.
    if (!S57Kernel.ReadDictionary(error)) {
        // the reader's generic layers name no object class: no chart without it
        const QString text = QStringLiteral("EcDictionaryReadModule() failed: error %1\n").arg(1);
        WriteLog("%s (%s)", text.trimmed().toUtf8().constData(), error.toUtf8().constData());
        ShowMessage(text, QString());
        return;
    }
    // A bad rule table is reported, but the dictionary already read stays in use.
    if (!S57Kernel.ReadDangerRules(error)) {
        const QString text = QStringLiteral("Tabela de perigos não carregada: ") + error;
        WriteLog("%s", text.toUtf8().constData());
        ShowMessage(text, QString());
    }
}

void S57KernelStop()
{
    if (!S57KernelActive)
        return;
    S57FreeCatalogues();
    S57ResetView();
    {
        // The inner block limits the progress window to the time the clearing takes.
        ProgressWindow window(QStringLiteral("S57"), QStringLiteral("S57"), true);
        S57Kernel.Clear();
    }
}
