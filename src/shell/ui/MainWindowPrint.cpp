/*
 * Opens the print dialog for a view and answers the chart popups about restricted mode, starting
 * the password command only while that mode is off.
 */
#include "shell/ui/MainWindowPrint.h"

#include "platform/AppDir.h"
#include "shell/Globals.h"
#include "shell/RestrictedMode.h"
#include "view/ui/TScreenPrintParmDlg.h"

void ShowPrintDialog(QWidget* owner, GeoCanvas* view)
{
    if (!view)
        return;
    TScreenPrintParmDlg dlg(owner, true, std::nullopt, view);
    dlg.exec();
}

void MainWindowPopupShell::RestrictedModePassword()
{
    // The leading :: reaches the global flag; the plain name is this class's method.
    if (!::RestrictedMode)
        RunRestrictedPasswordCommand(RestrictedPasswordFile(AppDir()));
}

bool MainWindowPopupShell::RestrictedMode() const
{
    return ::RestrictedMode;
}
