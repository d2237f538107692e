#pragma once
// The program-wide objects. They are created once when the program starts (and
// by test fixtures) and live for the whole run; nothing else is global.
#include "charts/Atlas.h"
#include "config/Settings.h"
#include "geo/Bufferedfile.h"
#include "geo/Geopoint.h"
#include "platform/MessageWindow.h"
#include "geo/Linkedlist.h"
#include "objects/Trackmanager.h"
#include "traffic/Pma.h"
#include "traffic/TargetCpaTable.h"
#include "traffic/Vessel.h"
#include "view/AlarmRing.h"

class Anota;
class EstimatedPosition;
class Icone;
class Notice;
class PMark;
class Route;
class Target;
class Track;
class WayPoint;
class Zone;

// The settings record (`Settings`) is declared beside its type in
// config/Settings.h and the open message window (`MsgWindowDlg`) beside the
// message windows in platform/MessageWindow.h, so that the lower layers read
// them without reaching up here.

// The chart catalogue.
extern Atlas ChartAtlas;

// The vector chart kernel: the S-57 reader's binding, dictionary, danger
// rules, cell catalogues and cells read (vector/VectorKernel.h).
class VectorKernel;
extern VectorKernel S57Kernel;
// The terrain's mesh step (8 or 16 height-map cells between samples) and the
// own ship's place in the height map (-1 when it has none).
extern int TerrainMeshStep;
extern double TerrainShipColumn, TerrainShipRow;
// The 3-D view's accumulated look up or down (radians, -1..1), kept from one
// opening of the view to the next.
extern float CameraPitch;

// The user's track recording: attached to a new track file in the data
// folder's Tracks when recording starts, detached when it stops; the main
// update offers it the own ship's positions and the alarm and event marks.
extern TrackManager TrackRecorder;

// The own ship: where the boat is, for every window, alarm and instrument.
extern Vessel OwnVessel;

// The mark of the closest point of approach that the approach panel moves.
extern PMA CpaMarker;

// The targets' closest points of approach, filled once per navigation update
// for the target list, the approach panel and the plot.
extern TargetCpaTable TargetCpas;

// The navigator's objects, one list per kind, shared by every chart window.
// Each list owns its items; only the chart view's operations add and remove
// them. Routes refer to the waypoints of WaypointList without owning them.
extern LinkedList<WayPoint> WaypointList;
extern LinkedList<Route> RouteList;
extern FastLinkedList<Target> TargetList;
extern LinkedList<PMark> BearingMarkList;
extern LinkedList<EstimatedPosition> EstimatedPositionList;
extern LinkedList<Zone> ZoneList;
extern LinkedList<Notice> NoticeList;
extern LinkedList<Track> TrackList;
extern LinkedList<Icone> IconList;
extern FastLinkedList<Anota> TextList;
// Nothing adds to it; clearing everything empties it.
extern LinkedList<Zone> SpareZoneList;

// Navigation state, null when none: the destination, the destination before it
// (the autopilot's origin; cleared when its waypoint is removed, so it never
// names a freed one) and the route being followed.
extern WayPoint* ActiveWaypoint;
extern WayPoint* PreviousWaypoint;
extern Route* ActiveRoute;

// The alarm monitor's recently raised alarms and the sounder's held failure.
extern AlarmRingTable AlarmRing;

// The origin of the local X/Y readout.
extern GeoPoint XYReferencePoint;

// simula.trk of the program folder, open while the main window replays it.
extern BufferedFile SimulationFile;

// The touch layout without menus that only a password leaves (asked for by
// "-r" on the command line).
extern bool RestrictedMode;
// The touch layout is shown (the settings ask for it, or restricted mode).
extern bool TouchScreenMode;
// The chart windows read the pointer's position in UTM, or as X/Y from XYReferencePoint.
extern bool CursorInUtm;
extern bool XYDisplayOn;

// The overview window, made once by the main window's tool windows; null
// before that and after it is gone.
class TOmniForm;
extern TOmniForm* OmniForm;
// The approach panel and the target plot, made once by the main window's
// tool windows; null before that and after the main window freed them.
class TCtrlPMAForm;
class TCtrlRadarForm;
extern TCtrlPMAForm* CtrlPMAForm;
extern TCtrlRadarForm* CtrlRadarForm;
// The instrument windows and the navigation control panel, made once by the
// main window's tool windows; null before that and after the main window
// freed them.
class TInstrumentForm;
class TCtrlNavForm;
extern TInstrumentForm* LatLonCtrlForm;
extern TInstrumentForm* COGCtrlForm;
extern TInstrumentForm* DPTCtrlForm;
extern TInstrumentForm* DPTOffsetCtrlForm;
extern TInstrumentForm* HDGCtrlForm;
extern TInstrumentForm* SOGCtrlForm;
extern TInstrumentForm* WPTCtrlForm;
extern TInstrumentForm* RTECtrlForm;
extern TInstrumentForm* BRGCtrlForm;
extern TInstrumentForm* DTGCtrlForm;
extern TInstrumentForm* TTGCtrlForm;
extern TInstrumentForm* ETACtrlForm;
extern TInstrumentForm* XTECtrlForm;
extern TCtrlNavForm* CtrlNavForm;
// The pointer of an instrument window by its index (settings order).
TInstrumentForm*& InstrumentForm(int index);

// The about window, made once by the start-up and shown from the help menu;
// null outside a run of the program.
class TAboutBox;
extern TAboutBox* AboutBox;
// The scale box, made at the main window's start for the whole run; the top
// panel and the touch panel of the touch layout and the toolbar fly-out, made
// with the main window. Each null before and after.
class TZoomSelectorForm;
class TTopPanelForm;
class TNewPanelForm;
class TMovBtnsForm;
extern TZoomSelectorForm* ZoomSelectorForm;
extern TTopPanelForm* TopPanelForm;
extern TNewPanelForm* NewPanelForm;
extern TMovBtnsForm* MovBtnsForm;
