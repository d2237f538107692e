#include "objects/ui/ProgramDialogs.h"

#include "objects/ui/TTrackCfgDlg.h"
#include "objects/ui/TTracksListDlg.h"
#include "objects/ui/TWaypointCfgDlg.h"
#include "view/ui/ChildWin.h"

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
    dialog.exec();
    return true;
}
