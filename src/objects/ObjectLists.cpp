#include "objects/ObjectLists.h"

#include "objects/Anota.h"
#include "objects/Estimatedposition.h"
#include "objects/Icone.h"
#include "objects/Mark.h"
#include "objects/Notice.h"
#include "objects/Route.h"
#include "objects/Track.h"
#include "objects/Waypoint.h"
#include "objects/WaypointGrid.h"
#include "objects/Zone.h"

// made in this order and freed in the reverse one: the recorder goes before
// the list its track sits in
LinkedList<WayPoint> WaypointList;
namespace {
// kept with the list, reached through it (WaypointGrid::Of)
WaypointGrid WaypointListGrid(WaypointList);
} // namespace
LinkedList<Route> RouteList;
LinkedList<PMark> BearingMarkList;
LinkedList<EstimatedPosition> EstimatedPositionList;
LinkedList<Zone> ZoneList;
LinkedList<Notice> NoticeList;
LinkedList<Track> TrackList;
LinkedList<Icone> IconList;
FastLinkedList<Anota> TextList(1000);
LinkedList<Zone> SpareZoneList;
TrackManager TrackRecorder;
