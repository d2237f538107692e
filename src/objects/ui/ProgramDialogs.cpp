#include "objects/ui/ProgramDialogs.h"

#include "objects/DialogPrintJobs.h"
#include "objects/ui/ListPrinting.h"
#include "objects/ui/TPointEditForm.h"
#include "objects/ui/TUTMPosCfgDlg.h"
#include "objects/ui/TWaypointCfgDlg.h"
#include "view/ui/ChildWin.h"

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
    ListHooks.Print = [this](const WaypointsListPrint& list) {
        PrintThroughDialog(owner_, [&list](const ReportTarget& target) { return PrintWaypointsList(list, target); });
    };
    previousPrinter_ = SetRouteEditPrinter(this);
}

ProgramDialogs::~ProgramDialogs()
{
    if (InstalledRouteEditPrinter() == this)
        SetRouteEditPrinter(previousPrinter_);
}

bool ProgramDialogs::EditWaypoint(WayPoint& waypoint)
{
    TWaypointCfgDlg dialog(owner_, &waypoint, LatestChartCanvas);
    dialog.EditPoint = EditPoint;
    return dialog.exec() == QDialog::Accepted;
}

bool ProgramDialogs::EditTrack(Track&, int)
{
    return false;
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

void ProgramDialogs::PrintRoute(const RouteEditPrintJob& job)
{
    PrintThroughDialog(owner_, [&job](const ReportTarget& target) { return PrintRouteEdit(job, target); });
}
