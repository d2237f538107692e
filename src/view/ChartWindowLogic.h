#pragma once

// The chart window's rules without the window: the mouse and keyboard mode
// machine, the direction cursor, the typed go-to name and the popup menu's
// item states. The window forwards its Qt events here and carries out what
// the machine asks of it through ChartWindowPort.

#include "view/Geocanvas.h"

#include <QHash>
#include <QString>
#include <Qt>

#include <vector>

namespace ChartWindow {

// Values of the window's Mode.
enum Mode : int {
    ModeIdle = 0,
    ModePanArmed = 2,
    ModePanning = 3,
    ModeDragArmed = 4,
    ModeDragging = 5,
    ModePolygon = 6,
    ModeCircle = 7,
    ModeMovePoint = 8,
    ModeClickAction = 11,
    ModeRoute = 12,
    ModeZoomWindow = 13,
    ModeZoomWindowArmed = 14,
    ModeOneShotDrag = 15,
};

// The window's cursors (ids of its cursor table); Default is the arrow.
enum class Cursor : int {
    Default = -2,
    North = 1,
    South = 2,
    West = 3,
    East = 4,
    NorthWest = 5, // "NWEST" resource: its arrow points up and right
    NorthEast = 6, // "NEAST": up and left
    SouthWest = 7, // "SWEST": down and right
    SouthEast = 8, // "SEAST": down and left
    Pan = 9,
    Cross = 10,
    Hand = 11,
    Move = 12,
};

enum class Button { Left, Right, Middle };

// Click action codes (the zoom window, 13, arms its own mode).
constexpr int ClickZoomWindow = 13;

// A zoom window no larger than this many pixels either way is taken for a
// slipped click, not a request to zoom hundreds of times.
constexpr int MinZoomWindowPixels = 4;

// Longest go-to name the keyboard collects.
constexpr int TypedNameLimit = 10;

// The object found under a point.
struct PickedObject {
    GeoObject* Object = nullptr; // null: nothing there
    int Kind = -1;               // object kind code, -1 when in no list
    int Point = -1;              // index of the point that was hit
};

// What the machine reads from and asks of the window.
class ChartWindowPort {
public:
    virtual ~ChartWindowPort() = default;
    // ---- questions
    virtual bool PickObjects() const = 0;
    virtual PickedObject ObjectAt(int x, int y) const = 0;
    virtual bool RelativeMove() const = 0;
    virtual ViewRect Client() const = 0;
    virtual void PointerPosition(int& x, int& y) const = 0;
    // ---- commands
    virtual void SetCursor(Cursor cursor) = 0; // the chart area's cursor
    // The cursor over the whole program while a mode asks for it; Default
    // gives every window its own cursor back.
    virtual void SetScreenCursor(Cursor cursor) = 0;
    // Timer3, pointer confinement and MenuButton together: on while a drawing
    // or click action is armed.
    virtual void SetArmed(bool armed) = 0;
    virtual void Repaint() = 0;
    virtual void RepaintMain() = 0;
    virtual void Readouts(int x, int y) = 0;
    virtual void ObjectReadouts(int x, int y) = 0;
    virtual void ExpireNameReadout() = 0; // the window knows the record's age
    virtual bool NameReadoutShown() const = 0;
    virtual void InvalidateAround(int x, int y) = 0;
    virtual void SetRelativeMove(bool on) = 0;
    virtual void PanStep(int x, int y) = 0; // centre on the point, auto chart/relative/best chart off
    virtual void ScrollBy(int dx, int dy) = 0;
    virtual void ZoomByResampling(double factor, int x, int y) = 0;
    virtual void RunClickAction(int code, int x, int y) = 0;
    virtual void AddDrawPoint(int x, int y) = 0;
    virtual void ClearDrawing() = 0;
    virtual void ResetRouteStyle() = 0;
    virtual void OpenContent(GeoObject* object) = 0;
    virtual void EditObjectAt(int x, int y) = 0;
    virtual void OpenPopup() = 0;
    // Replaces the point, marks the object changed and renders; false when
    // the point does not convert.
    virtual bool MoveObjectPoint(GeoObject* object, int point, int x, int y) = 0;
    virtual void RestrictedPassword() = 0;
    // Restricted mode: the password command is refused.
    virtual bool InRestrictedMode() const = 0;
    virtual void HeadingUp() = 0;
    virtual void HeadingDown() = 0;
    virtual void MovePointer(int dx, int dy) = 0;
    virtual void ZoomInAtClick(double factor) = 0;
    virtual void ZoomOutAtClick(double factor) = 0;
    // A zoom by the factor that keeps the chart point under (x, y) there.
    virtual void ZoomAtPointer(double factor, bool zoomIn, int x, int y) = 0;
    virtual bool EditAtCentre() = 0; // true: an object was there and its dialog confirmed
    virtual void CentreOnName(const QString& name) = 0;
    virtual void DrawTypedName(const QString& name) = 0;
    // Whether the drawing in progress holds a vertex (a circle, its centre).
    virtual bool DrawingHeld() const = 0;
};

// The pointer's direction from the client centre in degrees, 0..360
// counter-clockwise from the right.
double PointerAngle(int x, int y, const ViewRect& client);
// The panning cursor of a direction.
Cursor SectorCursor(double degrees);
// The cursor of the pointer's sector around the client centre.
Cursor DirectionCursor(int x, int y, const ViewRect& client);

// Where the pointer is put back when it leaves the client area while a
// mode confines it: the nearest pixel inside. False when it is inside.
bool ConfinedPointer(int& x, int& y, const ViewRect& client);

// The mode machine of one chart window.
class ChartWindowLogic {
public:
    explicit ChartWindowLogic(ChartWindowPort& port) : Port(port) {}

    // ---- events; secondPress marks the press that a double click delivers
    void Press(Button button, Qt::KeyboardModifiers modifiers, int x, int y, bool secondPress = false);
    void Move(Qt::KeyboardModifiers modifiers, int x, int y);
    void Release(Button button, int x, int y);
    // A double click: the double-click handling, then its second press.
    void DoubleClick(Button button, Qt::KeyboardModifiers modifiers, int x, int y);
    void Key(int key, Qt::KeyboardModifiers modifiers);
    // The wheel turned by delta (eighths of a degree, forward positive) with
    // the pointer at (x, y).
    void Wheel(int delta, int x, int y);
    void Tick();
    // Whether ticks have work: the view runs towards the pointer while
    // panning, and a name readout waits to expire. The window's clock runs
    // only while this holds, so an idle window costs nothing between events.
    bool TickWanted() const;

    // ---- commands that arm modes
    void StartClickAction(int code);
    void StartRouteDrawing();
    void StartZoneDrawing();
    void StartCircle(); // the circle action found its centre
    void Arrasta1Click();
    void Movimenta1Click();
    void ZoomFit1Click();
    void MenuButtonClick();
    // A popup zoom or centring command: arms the action in idle mode, runs
    // it at the click point in any other.
    void PopupClickCommand(int code);
    void EndMode();
    // The zoom answer reached its limit: only an armed click action ends,
    // so that a drawing keeps its vertices.
    void ZoomLimitReached();

    int GetMode() const { return CurrentMode; }
    // The drawing a view action interrupted, resumed when the action is done
    // (ModeIdle: none).
    int HeldDrawingMode() const { return HeldDrawing; }
    // Whether the pointer is kept inside the window (a drawing or an armed
    // click action); the window stops putting it back once this is false.
    bool PointerConfined() const { return Confined; }
    int GetClickAction() const { return ClickAction; }
    int ClickX = -1;
    int ClickY = -1;
    int ZoomCornerX = -1;
    int ZoomCornerY = -1;
    int DragOriginX = 0;
    int DragOriginY = 0;
    int DragOffsetX = 0;
    int DragOffsetY = 0;
    bool IdlePress = false;
    bool SavedRelativeMove = false;
    const QString& TypedName() const { return Typed; }
    // What a fine wheel turned short of a whole notch so far.
    int WheelRest = 0;

private:
    void StartDrag(int x, int y, int mode);
    void StartDrawing(int mode);
    void EndDragMotion();
    void LeaveMode();
    void PressLeft(Qt::KeyboardModifiers modifiers, int x, int y, bool secondPress);
    void TypedNameKey(int key, Qt::KeyboardModifiers modifiers);
    void CentreClick();
    // A view action asked for while a drawing holds vertices: zoom and scale
    // run at once at the centre, the others interrupt the drawing until done.
    bool KeepsDrawing() const;
    bool RunKeepingDrawing(int code, int x, int y);
    void InterruptDrawing();
    void ResumeDrawing();

    ChartWindowPort& Port;
    int HeldDrawing = ModeIdle;
    bool ActingAtOnce = false;
    int CurrentMode = ModeIdle;
    int ClickAction = -1;
    GeoObject* GrabbedObject = nullptr;
    int GrabbedPoint = -1;
    QString Typed;
    bool Confined = false;
};

// ---- the popup menu

struct PopupItemState {
    bool Visible = true;
    bool Enabled = true;
    bool Checked = false;
    QString Caption; // set only where the rebuild chooses it
};

struct ChartAtPoint {
    QString ChartId;
    double Scale = 0;
};

struct RouteAtPoint {
    QString Name;
    bool HoldsWaypoint = false; // the clicked waypoint is already on it
};

// What the popup is built from.
struct PopupContext {
    int Mode = ModeIdle;
    bool HasObject = false;
    int Kind = -1;
    bool DestinationSet = false;      // own ship: a destination waypoint exists
    bool WaypointIsDestination = false;
    bool WaypointInRoute = false;
    bool ZoneHasHoles = false;
    bool ZoneMergeOffered = false;    // the merge test passed
    std::vector<RouteAtPoint> Routes; // the route list, in order
    bool Restricted = false;
    bool PointConverts = true;
    std::vector<ChartAtPoint> Charts; // catalogue charts whose box holds the point, catalogue order
    QString ChartIdUnderPoint;
    bool RelativeMove = false;
    bool AutoChart = false;
    bool AutoChartScroll = false;
    bool Quilting = false;
    bool CourseUp = false;
};

struct OtherChartItem {
    QString Caption; // "1:<scale>\t<id>", or "Grid"
    QString ChartId; // empty for the grid
    bool Enabled = true;
    bool Grid = false;
};

struct AddToRouteItem {
    QString Caption; // the route's name
    int AfterTag = 0;  // route index + 1
    int BeforeTag = 0; // -(route index + 1)
};

struct PopupMenuState {
    QHash<QString, PopupItemState> Items; // by control name
    std::vector<OtherChartItem> OtherCharts;
    std::vector<AddToRouteItem> AddToRoute;
    const PopupItemState& Item(const QString& name) const;
};

// The names of every popup item, in menu order (submenu items included).
const std::vector<QString>& PopupItemNames();
PopupMenuState BuildPopup(const PopupContext& context);

// "Navega" on the object the menu was built for.
enum class NavigateAction { Nothing, ToggleWaypoint, ClearDestination };
NavigateAction NavigateActionFor(bool hasObject, int kind);

// Where "Adiciona a rota" puts a waypoint: distances[i] is the rhumb
// distance from the route's waypoint i to it; the first nearest one wins.
// Returns the insertion index (the route's size appends).
int RouteInsertIndex(const std::vector<double>& distances, bool before);

// A route name the finishing query accepts (asked again otherwise).
bool RouteNameAccepted(const QString& name);
// Whether a file opens as a work area: by its extension, in any case.
bool IsWorkAreaPath(const QString& path);
// What a new chart window opens from its file: a work area, loaded as the
// user's own with every object keeping the file it came from (a later save
// rewrites those files, never copies them), or a chart, opened (the user
// flag passed on) and centred. Scroll limits are recomputed either way.
void OpenChartWindowFile(GeoCanvas& view, const QString& fileName, bool user);

} // namespace ChartWindow
