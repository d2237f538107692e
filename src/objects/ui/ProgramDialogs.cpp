#include "objects/ui/ProgramDialogs.h"

#include "objects/ui/TWaypointCfgDlg.h"
#include "traffic/ui/TrafficDialogs.h"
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

bool ProgramDialogs::EditVessel(Vessel& vessel)
{
    return ShowVesselDialog(owner_, vessel, {EditPoint, OwnNmea});
}

bool ProgramDialogs::EditTarget(TargetHandle target)
{
    return ShowTargetDialog(owner_, target);
}
