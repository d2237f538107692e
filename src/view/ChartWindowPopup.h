#pragma once

// The chart window's popup commands without the window: what the menu is
// built from at a point of a real view, and what its commands do to the
// view and the object lists. The shell, the overview window and the zoom
// selector are reached through the small interfaces below.

#include "view/ChartWindowLogic.h"
#include "view/Geocanvas.h"

#include <QString>

#include <functional>

class Route;
class ViewAtlas;
class WayPoint;
class Zone;

namespace ChartWindow {

// What the popup asks of the shell.
class PopupShellPort {
public:
    virtual ~PopupShellPort() = default;
    virtual bool RestrictedMode() const = 0;
    virtual void RepaintMainWindow() = 0;
    // The main window's print command (its "Imprime" button).
    virtual void PrintScreen() = 0;
    // The restricted-mode password command; never offered in restricted mode.
    virtual void RestrictedModePassword() = 0;
};

// The overview window: the view it shows and its repaint.
class OverviewPort {
public:
    virtual ~OverviewPort() = default;
    virtual void SetCanvas(GeoCanvas* view) = 0; // null: no chart window is left
    virtual void Refresh(bool dropPictures) = 0;
};

// The scale box's fields, as the chart window fills them and reads them
// back. The box may zoom the view itself while it is open (its preview);
// AppliedDistance then tells what the previewed view shows. A zoom at the
// view's limit applies only in part, so the preview is measured against the
// resampling at opening, never by the steps it took.
struct ZoomSelection {
    GeoCanvas* View = nullptr;
    double StartDistance = 0;   // display unit
    double AppliedDistance = 0; // display unit
    double DistanceFactor = 1;
    double ClickLatitude = 0;
    double ClickLongitude = 0;
    int ClickX = 0;
    int ClickY = 0;
    double OpeningResampling = 1; // the view's resampling when the box opened
    QString Edit;                 // "%.2f <unit>" at opening
    // The distance asked for (display unit), as the box read it: the number
    // typed, else the slider's. StartDistance at opening.
    double Asked = 0;
    // Repaints the chart window after a preview step (may be empty).
    std::function<void()> Repaint;
};

class ZoomSelectorPort {
public:
    virtual ~ZoomSelectorPort() = default;
    // Shows the box modally; true only when it was closed by its Ok button
    // (which undoes its own preview first).
    virtual bool Execute(ZoomSelection& selection) = 0;
};

// The view's resampling back to r0 by zooming around (x, y); a step the
// floating point leaves an ulp off is taken again. True when it zoomed.
bool RestoreResampling(GeoCanvas& view, double r0, int x, int y);

// The window's mode machine and click actions, as the popup's mode and
// drawing commands reach them.
class PopupModePort {
public:
    virtual ~PopupModePort() = default;
    virtual int CurrentMode() const = 0;
    // A zoom, centring, 1:1 or scale command: armed in idle mode, run at
    // once at the point in any other.
    virtual void PopupClickCommand(int code) = 0;
    virtual void StartClickAction(int code) = 0;
    virtual void StartRouteDrawing() = 0;
    virtual void StartZoneDrawing() = 0;
    virtual void Arrasta1Click() = 0;
    virtual void Movimenta1Click() = 0;
    virtual void ZoomFit1Click() = 0;
    virtual void CancelaDesenho1Click() = 0;
    virtual void VoltaDesenho1Click() = 0;
    virtual void TerminaDesenho1Click() = 0;
    virtual void EditaDesenho1Click() = 0;
};

// Everything the popup is wired to; null members are absent services (the
// items that need them are disabled).
struct PopupPorts {
    PopupShellPort* Shell = nullptr;
    OverviewPort* Overview = nullptr;
    ZoomSelectorPort* ZoomSelector = nullptr;
    PopupModePort* Modes = nullptr;
};

// The popup's context at a point of the view, with the object it was
// built for (null when none).
struct PopupTarget {
    PopupContext Context;
    GeoObject* Object = nullptr;
    int Kind = -1;
};
PopupTarget PopupTargetAt(GeoCanvas& view, const ViewAtlas* atlas, int mode, int x, int y, bool restricted);

// ---- commands on the object the menu was built for. Each first checks
// that the object is still listed (the menu's loop may have let the
// navigation cycle remove it).

// "Navega" / "Cancela Navegação": a waypoint toggles its destination; the
// own ship clears the destination and the route. False when nothing changed.
bool NavigateOn(GeoCanvas& view, GeoObject* object, int kind);

// "Adiciona a rota": the waypoint beside the route's waypoint nearest to it,
// before or after. Refused for a route that already holds the waypoint.
bool AddWaypointToRoute(Route& route, WayPoint& waypoint, bool before);

// "Outro a partir deste": from the waypoint the menu was built for, repeat
// + 1 new waypoints at d, 2d, 3d ... along the bearing (d in the display
// unit; ',' or '.' before the fraction), each named "%03d" after the count
// of waypoints when it is made. Nothing is made (0) for a distance or
// bearing that is not a number, a distance not above 0, a negative repeat
// or an object no longer listed as a waypoint. Returns how many were made.
int AddWaypointsFrom(GeoCanvas& view, GeoObject* object, int kind, const QString& distance, const QString& bearing,
                     int repeat);

// Whether "Funde áreas" may make the zone inner a hole of outer: inner a
// closed hole-free polygon of at least 3 vertices lying wholly inside the
// area of outer (a closed polygon with room for one more hole), its outline
// crossing none of outer's rings and holding none of outer's holes.
bool ZoneMergeAllowed(const Zone& inner, const Zone& outer);
// The zone at (latitude, longitude) other than inner into which inner would
// be merged; null when none (or it may not take inner).
Zone* MergeTarget(GeoCanvas& view, const Zone& inner, double latitude, double longitude);
// "Funde áreas" at a screen point for the zone the menu was built for: true
// when it became a hole of the zone around it (and left the list);
// otherwise nothing changed.
bool MergeZoneAt(GeoCanvas& view, GeoObject* object, int x, int y);

// "Escala" (the scale box at a point). Without the box's Ok its preview is
// undone and nothing applies; with it the view goes back to its resampling
// at opening and then zooms once to the distance asked for (the same
// distance zooms nothing).
enum class ScaleOutcome { NoPosition, Cancelled, Applied, ZoomLimit };
ScaleOutcome ScaleAtPoint(GeoCanvas& view, ZoomSelectorPort& selector, int x, int y,
                          std::function<void()> repaint = {});

// "Outras Cartas": the world grid at the same visible distance, centred on
// the point; false (view unchanged) when the point does not convert or the
// grid does not open.
bool SwitchToGridAt(GeoCanvas& view, int x, int y);
// A chart of the catalogue by its id, centred on the point; false (view
// unchanged) when the point does not convert, the id is not catalogued or
// the chart does not open.
bool OpenOtherChartAt(GeoCanvas& view, const ViewAtlas& atlas, const QString& chartId, int x, int y);

} // namespace ChartWindow
