#include "shell/Globals.h"

#include "vector/VectorKernel.h"

Atlas ChartAtlas;
VectorKernel S57Kernel;
TrackManager TrackRecorder;
Vessel OwnVessel;
PMA CpaMarker;

LinkedList<WayPoint> WaypointList;
LinkedList<Route> RouteList;
FastLinkedList<Target> TargetList(500);
LinkedList<PMark> BearingMarkList;
LinkedList<EstimatedPosition> EstimatedPositionList;
LinkedList<Zone> ZoneList;
LinkedList<Notice> NoticeList;
LinkedList<Track> TrackList;
LinkedList<Icone> IconList;
FastLinkedList<Anota> TextList(1000);
LinkedList<Zone> SpareZoneList;

WayPoint* ActiveWaypoint = nullptr;
WayPoint* PreviousWaypoint = nullptr;
Route* ActiveRoute = nullptr;

AlarmRingTable AlarmRing;
