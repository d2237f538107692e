#include "objects/ui/ProgramDialogs.h"

#include "objects/ui/TCircleEditDlg.h"
#include "objects/ui/TPolyEditDlg.h"
#include "objects/ui/TWaypointCfgDlg.h"
#include "objects/ui/TZonesListDlg.h"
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

bool ProgramDialogs::EditZone(ZoneEdit& edit)
{
    if (edit.circle) {
        TCircleEditDlg dialog(owner_, edit);
        dialog.EditPoint = EditPoint;
        return dialog.exec() == 1 && !dialog.SourceGone();
    }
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
