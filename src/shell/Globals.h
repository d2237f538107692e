#pragma once
// The program-wide objects. They are created once when the program starts (and
// by test fixtures) and live for the whole run; nothing else is global.
#include "geo/Bufferedfile.h"
#include "geo/Geopoint.h"
// Each program-wide object of a lower layer is declared beside its type; the
// shell's units reach them through here.
#include "charts/Atlas.h"
#include "config/Settings.h"
#include "objects/ActiveLeg.h"
#include "objects/ObjectLists.h"
#include "platform/MessageWindow.h"
#include "traffic/Pma.h"
#include "traffic/Target.h"
#include "traffic/TargetCpaTable.h"
#include "traffic/Vessel.h"
#include "vector/View3DControls.h"
#include "view/AlarmRing.h"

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

// The overview window, the approach panel and the target plot are declared
// beside their windows (charts/ui, traffic/ui).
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
