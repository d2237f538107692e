#pragma once
// The navigator's objects, one list per kind, shared by every chart window.
// Each list owns its items; only the chart view's operations add and remove
// them. Routes refer to the waypoints of WaypointList without owning them.
// (The targets' list is beside the targets.)
#include "geo/Linkedlist.h"
#include "objects/Trackmanager.h"

class Anota;
class EstimatedPosition;
class Icone;
class Notice;
class PMark;
class Route;
class Track;
class WayPoint;
class Zone;

extern LinkedList<WayPoint> WaypointList;
extern LinkedList<Route> RouteList;
extern LinkedList<PMark> BearingMarkList;
extern LinkedList<EstimatedPosition> EstimatedPositionList;
extern LinkedList<Zone> ZoneList;
extern LinkedList<Notice> NoticeList;
extern LinkedList<Track> TrackList;
extern LinkedList<Icone> IconList;
extern FastLinkedList<Anota> TextList;
// Nothing adds to it; clearing everything empties it.
extern LinkedList<Zone> SpareZoneList;

// The user's track recording: attached to a new track file in the data
// folder's Tracks when recording starts, detached when it stops; the main
// update offers it the own ship's positions and the alarm and event marks.
extern TrackManager TrackRecorder;
