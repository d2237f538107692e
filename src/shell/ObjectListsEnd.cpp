#include "shell/ObjectListsEnd.h"

#include "objects/ActiveLeg.h"
#include "objects/Anota.h"
#include "objects/Estimatedposition.h"
#include "objects/Icone.h"
#include "objects/Mark.h"
#include "objects/Notice.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "shell/Globals.h"
#include "traffic/Target.h"

void FreeObjectLists()
{
    // the recorder closes its track's file before the track goes
    TrackRecorder.Detach();
    ActiveWaypoint = PreviousWaypoint = nullptr;
    ActiveRoute = nullptr;
    FollowedLeg = LegIndex();
    // the routes first: they name waypoints of WaypointList
    RouteList.DeleteAll();
    WaypointList.DeleteAll();
    TargetList.DeleteAll();
    BearingMarkList.DeleteAll();
    EstimatedPositionList.DeleteAll();
    ZoneList.DeleteAll();
    NoticeList.DeleteAll();
    TrackList.DeleteAll();
    IconList.DeleteAll();
    TextList.DeleteAll();
    SpareZoneList.DeleteAll();
}
