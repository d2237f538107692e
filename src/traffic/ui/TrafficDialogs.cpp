/*
 * Builds each properties dialog on the stack, runs it modally and reports whether it was accepted.
 */
#include "traffic/ui/TrafficDialogs.h"

#include "traffic/ui/TTargetCfgDlg.h"
#include "traffic/ui/TVesselCfgDlg.h"

bool ShowVesselDialog(QWidget* owner, Vessel& vessel, const VesselDialogHooks& hooks)
{
    TVesselCfgDlg dialog(owner, &vessel);
    // Canvas stays unset, so this dialog cancels navigation through LatestChartCanvas.
    dialog.EditPoint = hooks.EditPoint;
    dialog.OwnNmea = hooks.OwnNmea;
    return dialog.exec() == QDialog::Accepted;
}

bool ShowTargetDialog(QWidget* owner, TargetHandle target)
{
    TTargetCfgDlg dialog(owner, target);
    return dialog.exec() == QDialog::Accepted;
}
