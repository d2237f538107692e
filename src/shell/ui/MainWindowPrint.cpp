#include "shell/ui/MainWindowPrint.h"

#include "shell/Globals.h"
#include "view/ui/TScreenPrintParmDlg.h"

void ShowPrintDialog(QWidget* owner, GeoCanvas* view)
{
    if (!view)
        return;
    TScreenPrintParmDlg dlg(owner, true, std::nullopt, view);
    dlg.exec();
}

bool MainWindowPopupShell::RestrictedMode() const
{
    return ::RestrictedMode;
}
