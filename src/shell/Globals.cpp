#include "shell/Globals.h"

#include "objects/ActiveLeg.h"
#include "vector/VectorKernel.h"
#include "vector/View3DControls.h"

VectorKernel S57Kernel;
int TerrainMeshStep = 16;
double TerrainShipColumn = -1, TerrainShipRow = -1;
float CameraPitch = 0;
FastLinkedList<Anota> TextList(1000);

// made in this order and freed in the reverse one: the recorder and the
// marker go before the lists their objects sit in
Atlas ChartAtlas;
Vessel OwnVessel;
LinkedList<WayPoint> WaypointList;
FastLinkedList<Target> TargetList(500);
LinkedList<Route> RouteList;
LinkedList<PMark> BearingMarkList;
LinkedList<EstimatedPosition> EstimatedPositionList;
LinkedList<Zone> ZoneList;
LinkedList<Notice> NoticeList;
LinkedList<Track> TrackList;
LinkedList<Icone> IconList;
LinkedList<Zone> SpareZoneList;
TrackManager TrackRecorder;
PMA CpaMarker;
TargetCpaTable TargetCpas;
GeoPoint XYReferencePoint;
BufferedFile SimulationFile(256);

bool RestrictedMode = false;
bool TouchScreenMode = false;
TOmniForm* OmniForm = nullptr;
TCtrlPMAForm* CtrlPMAForm = nullptr;
TCtrlRadarForm* CtrlRadarForm = nullptr;
TZoomSelectorForm* ZoomSelectorForm = nullptr;
TTopPanelForm* TopPanelForm = nullptr;
TNewPanelForm* NewPanelForm = nullptr;
TMovBtnsForm* MovBtnsForm = nullptr;
bool CursorInUtm = false;
bool XYDisplayOn = false;

WayPoint* ActiveWaypoint = nullptr;
WayPoint* PreviousWaypoint = nullptr;
Route* ActiveRoute = nullptr;
LegIndex FollowedLeg; // objects/ActiveLeg.h

AlarmRingTable AlarmRing;
