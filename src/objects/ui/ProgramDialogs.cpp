/*
 * Opens the object dialogs under one owner window and turns the way each ended into a bool for the
 * caller. An editor answers true when its dialog ended with OK and a list however it was closed,
 * while polygon zones follow a rule of their own. The constructor fills the hooks, and the methods
 * hand them to a dialog before it runs, so a hook replaced later counts from the next dialog on.
 */
#include "objects/ui/ProgramDialogs.h"

#include "objects/ui/TAnotaCfgDlg.h"
#include "objects/ui/TIconeCfgDlg.h"
#include "objects/ui/TNoticeCfgDlg.h"
#include "objects/ui/TTrackCfgDlg.h"
#include "objects/ui/TTracksListDlg.h"
#include "objects/ui/TCircleEditDlg.h"
#include "objects/ui/TPolyEditDlg.h"
#include "objects/DialogPrintJobs.h"
#include "objects/ui/ListPrinting.h"
#include "objects/ui/TPointEditForm.h"
#include "objects/ui/TUTMPosCfgDlg.h"
#include "objects/ui/TWaypointCfgDlg.h"
#include "objects/ui/TZonesListDlg.h"
#include "traffic/ui/TrafficDialogs.h"
#include "view/ui/ChildWin.h"

// The hooks capture this; that holds because the class can be neither copied nor moved.
ProgramDialogs::ProgramDialogs(QWidget* owner) : owner_(owner)
{
    // the chart window opened last is asked for when the editor opens: the one
    // open now may be closed by then
    EditPoint = [this](double& latitude, double& longitude) {
        return EditPointInForm(owner_, LatestChartCanvas, latitude, longitude);
    };
    // the list's own instance, not the menu's: the list is modal and would
    // leave a modeless one unusable behind it
    ListHooks.NewUtm = [this](GeoCanvas* canvas) { ShowUtmWaypointDialog(owner_, canvas); };
    // The references to list and target need to last only for this call: the print dialog and the
    // report both run inside it.
    ListHooks.Print = [this](const WaypointsListPrint& list) {
        PrintThroughDialog(owner_, [&list](const ReportTarget& target) { return PrintWaypointsList(list, target); });
    };
    previousPrinter_ = SetRouteEditPrinter(this);
}

ProgramDialogs::~ProgramDialogs()
{
    // Restores only while this object is still the installed printer. If another was installed
    // after it, putting previousPrinter_ back would push that one out.
    if (InstalledRouteEditPrinter() == this)
        SetRouteEditPrinter(previousPrinter_);
}

bool ProgramDialogs::EditWaypoint(WayPoint& waypoint)
{
    TWaypointCfgDlg dialog(owner_, &waypoint, LatestChartCanvas);
    dialog.EditPoint = EditPoint;
    return dialog.exec() == QDialog::Accepted;
}

bool ProgramDialogs::EditTrack(Track& track, int pointIndex)
{
    TTrackCfgDlg dialog(owner_, pointIndex, &track);
    dialog.RouteCanvas = LatestChartCanvas;
    return dialog.exec() == QDialog::Accepted;
}

bool ProgramDialogs::ListTracks(GeoCanvas* canvas)
{
    TTracksListDlg dialog(owner_, canvas);
    dialog.exec();
    return true;
}

bool ProgramDialogs::ListWaypoints(GeoCanvas* canvas)
{
    TWaypointsListDlg dialog(owner_, canvas);
    dialog.Hooks = ListHooks;
    // the buttons of the hooks turn on with the fill
    dialog.FillGrid();
    dialog.exec();
    return true;
}

bool ProgramDialogs::EditText(Anota& text)
{
    TAnotaCfgDlg dialog(owner_, &text);
    return dialog.exec() == QDialog::Accepted;
}

bool ProgramDialogs::EditIcon(Icone& icon)
{
    TIconeCfgDlg dialog(owner_, &icon);
    return dialog.exec() == QDialog::Accepted;
}

// Only all three together make a notice fresh: an empty number with validUntil at 45000.0 is still
// opened as an existing one.
bool ProgramDialogs::EditNotice(NoticeEdit& edit)
{
    // a notice read from a file always has its dates
    const bool fresh = edit.number.isEmpty() && edit.validFrom == 0.0 && edit.validUntil == 0.0;
    TNoticeCfgDlg dialog(owner_, edit, fresh);
    return dialog.exec() == QDialog::Accepted;
}

bool ProgramDialogs::EditZone(ZoneEdit& edit)
{
    if (edit.circle) {
        TCircleEditDlg dialog(owner_, edit);
        dialog.EditPoint = EditPoint;
        return dialog.exec() == 1 && !dialog.SourceGone();
    }
    // Unlike the circle above, the way this dialog was closed is not looked at: the edit counts
    // even without OK, unless SourceGone() says otherwise.
    TPolyEditDlg dialog(owner_, LatestChartCanvas, edit);
    dialog.EditPoint = EditPoint;
    dialog.exec();
    return !dialog.SourceGone();
}

bool ProgramDialogs::ListZones(GeoCanvas* canvas)
{
    TZonesListDlg dialog(owner_, canvas);
    dialog.exec();
    return true;
}

void ProgramDialogs::PrintRoute(const RouteEditPrintJob& job)
{
    PrintThroughDialog(owner_, [&job](const ReportTarget& target) { return PrintRouteEdit(job, target); });
}

bool ProgramDialogs::EditVessel(Vessel& vessel)
{
    return ShowVesselDialog(owner_, vessel, {EditPoint, OwnNmea});
}

bool ProgramDialogs::EditTarget(const TargetHandle& target)
{
    return ShowTargetDialog(owner_, target);
}
