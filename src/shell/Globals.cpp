#include "shell/Globals.h"

#include "objects/ActiveLeg.h"
#include "objects/WaypointGrid.h"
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
namespace {
// kept with the list, reached through it (WaypointGrid::Of)
WaypointGrid WaypointListGrid(WaypointList);
} // namespace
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
TAboutBox* AboutBox = nullptr;
TCtrlRadarForm* CtrlRadarForm = nullptr;
TInstrumentForm* LatLonCtrlForm = nullptr;
TInstrumentForm* COGCtrlForm = nullptr;
TInstrumentForm* DPTCtrlForm = nullptr;
TInstrumentForm* DPTOffsetCtrlForm = nullptr;
TInstrumentForm* HDGCtrlForm = nullptr;
TInstrumentForm* SOGCtrlForm = nullptr;
TInstrumentForm* WPTCtrlForm = nullptr;
TInstrumentForm* RTECtrlForm = nullptr;
TInstrumentForm* BRGCtrlForm = nullptr;
TInstrumentForm* DTGCtrlForm = nullptr;
TInstrumentForm* TTGCtrlForm = nullptr;
TInstrumentForm* ETACtrlForm = nullptr;
TInstrumentForm* XTECtrlForm = nullptr;
TCtrlNavForm* CtrlNavForm = nullptr;

TInstrumentForm*& InstrumentForm(int index)
{
    static TInstrumentForm* none = nullptr;
    TInstrumentForm** forms[] = {&LatLonCtrlForm, &COGCtrlForm, &DPTCtrlForm, &DPTOffsetCtrlForm, &HDGCtrlForm,
                                 &SOGCtrlForm,    &WPTCtrlForm, &RTECtrlForm, &BRGCtrlForm,       &DTGCtrlForm,
                                 &TTGCtrlForm,    &ETACtrlForm, &XTECtrlForm};
    if (index < 0 || index >= 13) {
        none = nullptr;
        return none;
    }
    return *forms[index];
}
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
