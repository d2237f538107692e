#include "objects/ui/ProgramDialogs.h"

#include "objects/ui/TWaypointCfgDlg.h"
#include "view/ui/ChildWin.h"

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
    dialog.exec();
    return true;
}
