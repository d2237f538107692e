#pragma once
// Empties the program-wide object lists and the navigation state between tests,
// detaching the user's recorder first so that it never keeps a freed track.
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

namespace testsupport {

inline void EmptyObjectLists()
{
    TrackRecorder.Detach();
    ActiveWaypoint = PreviousWaypoint = nullptr;
    ActiveRoute = nullptr;
    FollowedLeg = LegIndex();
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

} // namespace testsupport
