/*
 * Turns mouse, wheel, key and menu input into chart actions, with CurrentMode deciding what an
 * event means. Commands arm a mode, Press, Move and Release carry it through, and EndMode leaves
 * it; the effects go out through Port. HeldDrawing remembers a polygon, route or circle while a
 * pan, drag or zoom window interrupts it, and ResumeDrawing brings it back. Move keeps the last
 * pointer position in ClickX and ClickY, which later steps such as Tick and the release of a zoom
 * window read. BuildPopup stands apart and works out the menu from its context alone.
 */
#include "view/ChartWindowLogic.h"

#include "view/ChartClickActions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

namespace ChartWindow {

namespace {

// The steps of End and Home, and a whole notch of a wheel (eighths of a degree).
constexpr double ZoomStepIn = 0.9;
constexpr double ZoomStepOut = 1.1;
constexpr int WheelNotch = 120;

} // namespace

// The angle runs anticlockwise from east, from 0 up to 360 degrees, as seen from the middle of the
// client area.
double PointerAngle(int x, int y, const ViewRect& client) {
    const int cx = client.Left + (client.Right - client.Left) / 2;
    const int cy = client.Top + (client.Bottom - client.Top) / 2;
    const int dx = x - cx;
    const int dy = cy - y; // upward positive
    double angle;
    // Keeps a zero dx out of the division. The exact centre, where dy is 0 as well, counts as
    // straight down.
    if (dx == 0) {
        angle = dy > 0 ? 90.0 : 270.0;
    } else {
        // atan covers just the right half of the circle. With dx = -10 and dy = 10 it gives -45,
        // and 180 more makes 135; with dx = 10 and dy = -10 it also gives -45, and 360 more makes
        // 315.
        angle = std::atan(static_cast<double>(dy) / dx) * 180.0 / std::numbers::pi;
        if (dx < 0)
            angle += 180.0;
        else if (dy < 0)
            angle += 360.0;
    }
    return angle;
}

Cursor SectorCursor(double angle) {
    // Borders belong to the straight arrows; the open sectors between them
    // show the diagonal whose image points that way.
    if (angle <= 5.0 || angle >= 355.0)
        return Cursor::East;
    // The tests rise, and each relies on the ones before it: 60 degrees has already failed the
    // test for East, so being under 85 is enough for the diagonal.
    if (angle < 85.0)
        return Cursor::NorthWest;
    if (angle <= 95.0)
        return Cursor::North;
    if (angle < 175.0)
        return Cursor::NorthEast;
    if (angle <= 185.0)
        return Cursor::West;
    if (angle < 265.0)
        return Cursor::SouthEast;
    if (angle <= 275.0)
        return Cursor::South;
    return Cursor::SouthWest;
}

Cursor DirectionCursor(int x, int y, const ViewRect& client) { return SectorCursor(PointerAngle(x, y, client)); }

bool ConfinedPointer(int& x, int& y, const ViewRect& client) {
    // Right and Bottom lie just outside the client, so with Left 0 and Right 800 an x of 900
    // becomes 799. The max keeps the bounds in order for an empty client, because std::clamp
    // requires low <= high.
    const int cx = std::clamp(x, client.Left, std::max(client.Left, client.Right - 1));
    const int cy = std::clamp(y, client.Top, std::max(client.Top, client.Bottom - 1));
    const bool moved = cx != x || cy != y;
    x = cx;
    y = cy;
    return moved;
}

// ---- mode machine

void ChartWindowLogic::LeaveMode() {
    // The full return to idle. HeldDrawing is not looked at here, so a caller that may have a
    // drawing set aside must check for it and call ResumeDrawing instead.
    CurrentMode = ModeIdle;
    Port.SetCursor(Cursor::Default);
    Port.SetScreenCursor(Cursor::Default);
    Port.SetArmed(false);
    Confined = false;
    GrabbedObject = nullptr;
}

// Call this before CurrentMode changes: the mode is what shows that a drag is on, and
// SavedRelativeMove was stored for that drag by StartDrag.
void ChartWindowLogic::EndDragMotion() {
    // A drag switched relative motion off; whatever ends it gives it back.
    if ((CurrentMode == ModeDragging || CurrentMode == ModeOneShotDrag) && SavedRelativeMove)
        Port.SetRelativeMove(true);
}

void ChartWindowLogic::EndMode() {
    // an action run at once inside a drawing must not end the drawing
    if (ActingAtOnce)
        return;
    EndDragMotion();
    // A drawing set aside comes before idle. Escape in a zoom window opened over a route returns
    // to the route, and a second Escape ends the route.
    if (HeldDrawing != ModeIdle) {
        ResumeDrawing();
        return;
    }
    LeaveMode();
}

bool ChartWindowLogic::KeepsDrawing() const {
    if (HeldDrawing != ModeIdle)
        return true;
    // The mode alone is not enough: the port must also report a held drawing, otherwise a command
    // may simply replace the mode.
    return (CurrentMode == ModePolygon || CurrentMode == ModeRoute || CurrentMode == ModeCircle) &&
           Port.DrawingHeld();
}

// Runs the action at the given point without leaving the drawing. False means that nothing was
// run, and the caller goes its usual way.
bool ChartWindowLogic::RunKeepingDrawing(int code, int x, int y) {
    if (!KeepsDrawing())
        return false;
    ActingAtOnce = true;
    Port.RunClickAction(code, x, y);
    ActingAtOnce = false;
    Port.Repaint();
    return true;
}

void ChartWindowLogic::InterruptDrawing() {
    // The first interruption alone is recorded. Going from a route to an armed drag and on to an
    // armed pan, CurrentMode is ModeDragArmed by the second call, and storing that would lose the
    // route.
    if (HeldDrawing == ModeIdle && KeepsDrawing())
        HeldDrawing = CurrentMode;
}

void ChartWindowLogic::ResumeDrawing() {
    // Takes the held mode and clears it in one step. Callers first check that there is one; with
    // none held this would set idle with a cross cursor and an armed window.
    CurrentMode = std::exchange(HeldDrawing, ModeIdle);
    Port.SetCursor(Cursor::Cross);
    Port.SetScreenCursor(CurrentMode == ModeRoute ? Cursor::Cross : Cursor::Default);
    Port.SetArmed(true);
    Confined = true;
    Port.Repaint();
}

void ChartWindowLogic::ZoomLimitReached() {
    // Drags and drawings go on at the limit; an armed click action has nothing more to do there.
    if (CurrentMode == ModeClickAction)
        EndMode();
}

void ChartWindowLogic::StartClickAction(int code) {
    // zoom and scale need no click to keep the vertices: they act at the centre
    if (code == ClickZoomIn || code == ClickZoomOut || code == ClickScale) {
        if (KeepsDrawing()) {
            CentreClick();
            RunKeepingDrawing(code, ClickX, ClickY);
            return;
        }
    }
    // A zoom window sets the drawing aside and returns to it, while another code that gets this
    // far forgets the one set aside.
    if (code == ClickZoomWindow)
        InterruptDrawing();
    else
        HeldDrawing = ModeIdle;
    ClickAction = code;
    CurrentMode = code == ClickZoomWindow ? ModeZoomWindowArmed : ModeClickAction;
    Port.SetCursor(Cursor::Cross);
    Port.SetArmed(true);
    Confined = true;
    Port.Repaint();
}

void ChartWindowLogic::StartDrawing(int mode) {
    // A drawing set aside earlier must not come back when the new one ends.
    HeldDrawing = ModeIdle;
    CurrentMode = mode;
    Port.SetCursor(Cursor::Cross);
    Port.Repaint();
    Port.SetArmed(true);
    Confined = true;
}

void ChartWindowLogic::StartRouteDrawing() {
    // Cleared before StartDrawing, whose repaint would otherwise still show the previous drawing.
    Port.ClearDrawing();
    Port.ResetRouteStyle();
    StartDrawing(ModeRoute);
    Port.SetScreenCursor(Cursor::Cross);
}

void ChartWindowLogic::StartZoneDrawing() {
    Port.ClearDrawing();
    StartDrawing(ModePolygon);
}

void ChartWindowLogic::StartCircle() { StartDrawing(ModeCircle); }

// The drag stays armed after a release, ready for the next one, until the mode ends. If a drawing
// was set aside, the first release returns to it instead.
void ChartWindowLogic::Arrasta1Click() {
    InterruptDrawing();
    CurrentMode = ModeDragArmed;
    Port.SetCursor(Cursor::Pan);
    Port.Repaint();
}

// A left press then starts the panning, which Tick carries on until a button is released.
void ChartWindowLogic::Movimenta1Click() {
    InterruptDrawing();
    CurrentMode = ModePanArmed;
    Port.Repaint();
}

void ChartWindowLogic::ZoomFit1Click() {
    InterruptDrawing();
    CurrentMode = ModeZoomWindowArmed;
    Port.SetCursor(Cursor::Cross);
    Port.Repaint();
}

void ChartWindowLogic::MenuButtonClick() { Port.OpenPopup(); }

void ChartWindowLogic::PopupClickCommand(int code) {
    // From idle the action waits for a click of its own. In another mode it runs at once at the
    // stored point, which a right press sets when it opens the menu.
    if (CurrentMode == ModeIdle)
        StartClickAction(code);
    else if (!RunKeepingDrawing(code, ClickX, ClickY))
        Port.RunClickAction(code, ClickX, ClickY);
}

void ChartWindowLogic::StartDrag(int x, int y, int mode) {
    DragOriginX = x;
    DragOriginY = y;
    DragOffsetX = 0;
    DragOffsetY = 0;
    // Read before the switch-off below, because EndDragMotion restores relative motion from this
    // copy.
    SavedRelativeMove = Port.RelativeMove();
    Port.SetRelativeMove(false);
    CurrentMode = mode;
}

void ChartWindowLogic::PressLeft(Qt::KeyboardModifiers modifiers, int x, int y, bool secondPress) {
    switch (CurrentMode) {
    case ModePanArmed:
        CurrentMode = ModePanning;
        // One step at the press itself, so that a click too short for a Tick still moves the
        // chart.
        Port.PanStep(ClickX, ClickY);
        Port.Repaint();
        break;
    case ModeDragArmed:
        StartDrag(x, y, ModeDragging);
        break;
    case ModeZoomWindowArmed:
        // This corner stays fixed; the opposite one is ClickX and ClickY, which follow the pointer
        // through Move.
        ZoomCornerX = x;
        ZoomCornerY = y;
        CurrentMode = ModeZoomWindow;
        break;
    case ModeClickAction:
        ClickX = x;
        ClickY = y;
        // CurrentMode is left as it is, so the next click runs the action again unless something
        // ends the mode.
        Port.RunClickAction(ClickAction, x, y);
        break;
    case ModePolygon:
    case ModeRoute:
        // The first press of a double-click has already placed a point, and the second would put
        // another on top of it.
        if (!secondPress) {
            Port.AddDrawPoint(x, y);
            Port.RepaintMain();
        }
        break;
    case ModeIdle: {
        if (!Port.PickObjects())
            break;
        const PickedObject picked = Port.ObjectAt(x, y);
        if (!picked.Object)
            break;
        // A press on an object must not turn into a drag of the chart at the next move.
        IdlePress = false;
        // With Shift the press takes hold of the object's point, and Release puts it down where
        // the pointer then is.
        if (modifiers & Qt::ShiftModifier) {
            GrabbedObject = picked.Object;
            GrabbedPoint = picked.Point;
            CurrentMode = ModeMovePoint;
        } else if (picked.Kind == 18) {
            Port.OpenContent(picked.Object);
        } else if (picked.Kind != -1) {
            ClickX = x;
            ClickY = y;
            Port.EditObjectAt(x, y);
        }
        break;
    }
    default:
        break;
    }
}

void ChartWindowLogic::Press(Button button, Qt::KeyboardModifiers modifiers, int x, int y, bool secondPress) {
    // Set before PressLeft, which clears it again when the press hits an object. If it stands, the
    // next move starts a one-shot drag.
    if (CurrentMode == ModeIdle && button == Button::Left)
        IdlePress = true;
    if (button == Button::Left) {
        PressLeft(modifiers, x, y, secondPress);
    } else if (button == Button::Right) {
        // In idle and the drawing modes a right press opens the menu; in the others it cancels, as
        // Escape does.
        if (CurrentMode == ModeIdle || CurrentMode == ModePolygon || CurrentMode == ModeCircle ||
            CurrentMode == ModeRoute) {
            ClickX = x;
            ClickY = y;
            Port.OpenPopup();
        } else {
            EndMode();
        }
    }
}

void ChartWindowLogic::Move(Qt::KeyboardModifiers, int x, int y) {
    // The point is stored first so that a repaint below draws the rubber
    // line to where the pointer is now, not where it was one event ago.
    ClickX = x;
    ClickY = y;
    const ViewRect client = Port.Client();
    // A drag can carry the pointer outside the client. The stored point follows it there, but
    // there is no chart position to read out.
    if (x >= client.Left && x < client.Right && y >= client.Top && y < client.Bottom)
        Port.Readouts(x, y);
    switch (CurrentMode) {
    case ModeDragging:
    case ModeOneShotDrag:
        // During the drag this offset alone changes; the view is scrolled once, by Release.
        DragOffsetX = x - DragOriginX;
        DragOffsetY = y - DragOriginY;
        Port.RepaintMain();
        break;
    case ModeZoomWindow:
    case ModePolygon:
    case ModeCircle:
    case ModeRoute:
        Port.Repaint();
        break;
    case ModeMovePoint:
        Port.InvalidateAround(x, y);
        break;
    case ModePanArmed:
    case ModePanning: {
        const Cursor direction = DirectionCursor(x, y, client);
        Port.SetCursor(direction);
        Port.SetScreenCursor(direction);
        break;
    }
    case ModeIdle:
        // Over an object no drag begins. A press made on empty chart stays pending and starts one
        // when the pointer has left the object.
        if (Port.PickObjects() && Port.ObjectAt(x, y).Object) {
            Port.SetCursor(Cursor::Hand);
            Port.ObjectReadouts(x, y);
            break;
        }
        Port.ExpireNameReadout();
        // The drag begins with the first move and not with the press, so a plain click scrolls
        // nothing. Its origin is the point of that move.
        if (IdlePress) {
            StartDrag(x, y, ModeOneShotDrag);
            Port.SetCursor(Cursor::Pan);
            Port.SetScreenCursor(Cursor::Pan);
            Port.Repaint();
        } else {
            Port.SetCursor(Cursor::Default);
        }
        break;
    default:
        break;
    }
}

void ChartWindowLogic::Release(Button, int x, int y) {
    IdlePress = false;
    switch (CurrentMode) {
    case ModePanning:
        CurrentMode = ModeIdle;
        Port.SetScreenCursor(Cursor::Default);
        if (HeldDrawing != ModeIdle)
            ResumeDrawing();
        Port.Repaint();
        break;
    case ModeDragging:
    case ModeOneShotDrag:
        // Dragging from x = 300 to x = 340 scrolls by -40, against the motion of the pointer.
        Port.ScrollBy(DragOriginX - x, DragOriginY - y);
        EndDragMotion();
        if (HeldDrawing != ModeIdle) {
            ResumeDrawing();
        } else if (CurrentMode == ModeDragging) {
            CurrentMode = ModeDragArmed;
        } else {
            CurrentMode = ModeIdle;
            Port.SetCursor(Cursor::Default);
            Port.SetScreenCursor(Cursor::Default);
        }
        DragOffsetX = 0;
        DragOffsetY = 0;
        Port.Repaint();
        break;
    case ModeZoomWindow: {
        const ViewRect client = Port.Client();
        const int cx = static_cast<int>((ZoomCornerX + ClickX) * 0.5);
        const int cy = static_cast<int>((ZoomCornerY + ClickY) * 0.5);
        const int w = std::abs(ClickX - ZoomCornerX);
        const int h = std::abs(ClickY - ZoomCornerY);
        const int width = client.Right - client.Left;
        const int height = client.Bottom - client.Top;
        // A rectangle no larger than the minimum in both directions is taken as a slip of the hand
        // and zooms nothing, but the mode still ends.
        if (w > MinZoomWindowPixels || h > MinZoomWindowPixels) {
            // The longer side is measured against the client's side along the same axis: 200 x 100
            // pixels in a client 800 wide give a factor of 0.25, and factors below 1 enlarge.
            if (h < w && width > 0)
                Port.ZoomByResampling(static_cast<double>(w) / width, cx, cy);
            else if (w < h && height > 0)
                Port.ZoomByResampling(static_cast<double>(h) / height, cx, cy);
        }
        if (HeldDrawing != ModeIdle)
            ResumeDrawing();
        else
            LeaveMode();
        Port.RepaintMain();
        break;
    }
    case ModeMovePoint: {
        // Copied first, because LeaveMode clears GrabbedObject.
        GeoObject* object = GrabbedObject;
        LeaveMode();
        if (object && Port.MoveObjectPoint(object, GrabbedPoint, ClickX, ClickY))
            Port.RepaintMain();
        break;
    }
    default:
        break;
    }
}

void ChartWindowLogic::DoubleClick(Button button, Qt::KeyboardModifiers modifiers, int x, int y) {
    // Only the left button double-clicks; other buttons just press again.
    if (button != Button::Left) {
        Press(button, modifiers, x, y, true);
        return;
    }
    if (CurrentMode == ModeIdle || CurrentMode == ModePolygon || CurrentMode == ModeCircle ||
        CurrentMode == ModeRoute) {
        ClickX = x;
        ClickY = y;
        Port.OpenPopup();
        // The press still goes through: in idle it can open or edit an object under the pointer,
        // and in a drawing the second press adds no point.
        Press(button, modifiers, x, y, true);
        // The menu just opened takes the button's release: a press left
        // standing would drag the chart once the menu closes.
        IdlePress = false;
        return;
    }
    // An armed click action survives, so quick clicks repeat it. Other modes end first, and the
    // press is then handled in idle or in the drawing that was resumed.
    if (CurrentMode != ModeClickAction)
        EndMode();
    Press(button, modifiers, x, y, true);
}

void ChartWindowLogic::CentreClick() {
    const ViewRect client = Port.Client();
    // Replaces the stored pointer position, which stays at the centre until the next Move or
    // press.
    ClickX = static_cast<int>((client.Left + client.Right) * 0.5);
    ClickY = static_cast<int>((client.Top + client.Bottom) * 0.5);
}

void ChartWindowLogic::Key(int key, Qt::KeyboardModifiers modifiers) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool keypad = modifiers & Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_S:
        if (ctrl && !Port.InRestrictedMode())
            Port.RestrictedPassword();
        break;
    case Qt::Key_Escape:
        EndMode();
        Port.Repaint();
        Typed.clear();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A typed name takes Enter for itself. Without one, Enter tries to edit at the centre and,
        // failing that, stands for a click at the pointer, the right button with Ctrl.
        if (Typed.isEmpty()) {
            if (Port.EditAtCentre())
                break;
            int px = 0;
            int py = 0;
            Port.PointerPosition(px, py);
            // A whole click, press and release: a press alone would leave
            // the chart following the pointer as if the button were held.
            const Button button = ctrl ? Button::Right : Button::Left;
            Press(button, modifiers, px, py);
            Release(button, px, py);
        } else {
            Port.CentreOnName(Typed);
            Typed.clear();
            Port.Repaint();
        }
        break;
    case Qt::Key_K:
        Port.HeadingUp();
        break;
    case Qt::Key_J:
        Port.HeadingDown();
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int sx = key == Qt::Key_Right ? 1 : key == Qt::Key_Left ? -1 : 0;
        const int sy = key == Qt::Key_Down ? 1 : key == Qt::Key_Up ? -1 : 0;
        if (ctrl) {
            Port.MovePointer(sx, sy);
            break;
        }
        // In a client 900 wide an arrow scrolls 30 pixels, and with Shift 810, so a tenth of the
        // old picture stays in sight.
        const double f = (modifiers & Qt::ShiftModifier) ? 9 * 0.1 : 1.0 / 30;
        const ViewRect client = Port.Client();
        Port.ScrollBy(static_cast<int>((client.Right - client.Left) * f * sx),
                      static_cast<int>((client.Bottom - client.Top) * f * sy));
        Port.Repaint();
        break;
    }
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        if (ctrl && keypad) {
            // The zoom calls below take no point of their own, so the stored click is moved to the
            // centre first.
            CentreClick();
            if (key == Qt::Key_Plus)
                Port.ZoomInAtClick(0.5);
            else
                Port.ZoomOutAtClick(2);
            Port.Repaint();
        }
        break;
    case Qt::Key_Home:
        CentreClick();
        Port.ZoomOutAtClick(ZoomStepOut);
        Port.Repaint();
        break;
    case Qt::Key_End:
        CentreClick();
        Port.ZoomInAtClick(ZoomStepIn);
        Port.Repaint();
        break;
    default:
        break;
    }
    // Reached after the switch for the keys handled there as well, so a letter with a command of
    // its own also joins the typed name.
    TypedNameKey(key, modifiers);
}

// A notch of the wheel is the step of End (forward) or Home (back), about
// the pointer; a finer wheel adds its parts up to whole notches.
void ChartWindowLogic::Wheel(int delta, int x, int y) {
    // Parts of a notch gathered before a mode began must not complete a zoom after it has ended.
    if (CurrentMode != ModeIdle) {
        WheelRest = 0;
        return;
    }
    WheelRest += delta;
    // Three turns of 50 gather 150: one zoom in, with 30 kept for later. A delta of 240 from rest
    // zooms twice, and turning back first uses up what is left over.
    for (; WheelRest >= WheelNotch; WheelRest -= WheelNotch)
        Port.ZoomAtPointer(ZoomStepIn, true, x, y);
    for (; WheelRest <= -WheelNotch; WheelRest += WheelNotch)
        Port.ZoomAtPointer(ZoomStepOut, false, x, y);
}

void ChartWindowLogic::TypedNameKey(int key, Qt::KeyboardModifiers modifiers) {
    // Keypad digits are keys of their own, not name characters.
    const bool keypad = modifiers & Qt::KeypadModifier;
    const bool character = !keypad && ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z));
    if (character) {
        // At the limit further characters are dropped without a redraw, while Backspace still
        // works.
        if (Typed.size() >= TypedNameLimit)
            return;
        // Qt's codes for these keys equal the characters 0 to 9 and A to Z, so the name is
        // gathered in capitals whether or not Shift is held.
        Typed.append(QChar(key));
    } else if (key == Qt::Key_Backspace && !Typed.isEmpty()) {
        Typed.chop(1);
    } else {
        return;
    }
    Port.DrawTypedName(Typed);
}

void ChartWindowLogic::Tick() {
    if (CurrentMode == ModePanning) {
        // The point is the one stored by the last move, so the chart keeps moving while the
        // pointer rests.
        Port.PanStep(ClickX, ClickY);
        Port.Repaint();
    }
    Port.ExpireNameReadout();
}

bool ChartWindowLogic::TickWanted() const {
    // These are the two cases in which Tick has work to do; a new task in Tick needs its condition
    // added here.
    return CurrentMode == ModePanning || Port.NameReadoutShown();
}

// ---- popup menu

const std::vector<QString>& PopupItemNames() {
    // BuildPopup makes one item for each of these names before it sets any state, so a new menu
    // item belongs in this list first.
    static const std::vector<QString> names = {
        "CancelaDesenho1", "VoltaDesenho1", "TerminaDesenho1", "EditaDesenho1", "N1",
        "Arrasta1", "Movimenta1", "N2", "OutrasCartas1", "N4", "ZoomIn1", "ZoomOut1", "ZoomFit1",
        "Escala1", "N5", "ImprimeTela1", "Opes1", "N7", "Cria1", "Lista1", "N6", "Centraliza1",
        "Descentraliza1", "NaveAqui1", "N8", "Navega1", "OutroApartir1", "AdicionaARota1", "Remove1",
        "RemoveestePonto1", "RemoveTodosPontos1", "Fundereas1", "PropriedadesdaDerrota1", "Propriedades1",
        // view switches
        "autocartarolagem1", "autocarta1", "emendacartas1", "movimentorelativo1", "rumoparacima1",
        // creation
        "Alvo1", "Derrota1", "Icone1", "Marcao1", "PosioEstimada1", "Texto1", "ZonaCircular1",
        "ZonaPoligonal1", "Waypoint1",
        // lists
        "Derrotas1", "Icones1", "Marcaes1", "PosiesEstimadas1", "Texto2", "Zonas1", "Waypoints1",
    };
    return names;
}

const PopupItemState& PopupMenuState::Item(const QString& name) const {
    // An unknown name reads as an item with all its flags off, and nothing is inserted. The object
    // is static so that the returned reference stays valid.
    static const PopupItemState missing{false, false, false, {}};
    const auto it = Items.constFind(name);
    return it == Items.constEnd() ? missing : *it;
}

namespace {

// The index operator would create an item for a misspelt name without complaint, so the names must
// match PopupItemNames exactly.
void Show(PopupMenuState& menu, std::initializer_list<const char*> names, bool visible) {
    for (const char* name : names)
        menu.Items[QString::fromLatin1(name)].Visible = visible;
}

QString ScaleCaption(double scale, const QString& id) {
    // The 'f' format without decimals keeps large scales out of exponent form: 50000 reads
    // 1:50000.
    return QStringLiteral("1:%1\t%2").arg(QString::number(scale, 'f', 0), id);
}

} // namespace

// Works in layers, where a later one overrules an earlier: the mode, then the object under the
// pointer, then the restricted mode, and last the list of charts. The order matters: with the
// restricted block before the object block, Remove1 would be shown again.
PopupMenuState BuildPopup(const PopupContext& c) {
    PopupMenuState menu;
    for (const QString& name : PopupItemNames())
        menu.Items.insert(name, PopupItemState{});
    menu.Items["Navega1"].Caption = QStringLiteral("Navega");

    menu.Items["movimentorelativo1"].Checked = c.RelativeMove;
    menu.Items["autocarta1"].Checked = c.AutoChart;
    menu.Items["autocartarolagem1"].Checked = c.AutoChartScroll;
    menu.Items["emendacartas1"].Checked = c.Quilting;
    menu.Items["rumoparacima1"].Checked = c.CourseUp;

    Show(menu, {"PropriedadesdaDerrota1", "Fundereas1", "TerminaDesenho1", "EditaDesenho1", "CancelaDesenho1",
                "VoltaDesenho1", "N1"},
         false);
    const bool idle = c.Mode == ModeIdle;
    Show(menu, {"Cria1", "Lista1", "N7"}, idle);

    // One set for polygon, route and circle, so that the three agree on the chart commands they
    // hide; the branches below add the drawing commands that differ.
    const auto drawingSet = [&menu] {
        Show(menu, {"Arrasta1", "Movimenta1"}, false);
        menu.Items["Arrasta1"].Enabled = false;
        menu.Items["Movimenta1"].Enabled = false;
        Show(menu, {"N1", "N6"}, true);
        Show(menu, {"N2", "OutrasCartas1", "Escala1", "ZoomFit1", "N5", "ImprimeTela1", "Centraliza1", "NaveAqui1",
                    "Propriedades1", "N8", "N4"},
             false);
    };
    if (c.Mode == ModePolygon || c.Mode == ModeRoute) {
        Show(menu, {"CancelaDesenho1", "TerminaDesenho1", "VoltaDesenho1"}, true);
        if (c.Mode == ModePolygon)
            Show(menu, {"EditaDesenho1"}, true);
        drawingSet();
    } else if (c.Mode == ModeCircle) {
        Show(menu, {"CancelaDesenho1", "TerminaDesenho1", "EditaDesenho1"}, true);
        // A right press ends this mode instead of opening the menu, so the menu gets here through
        // MenuButtonClick.
        drawingSet();
    } else if (c.Mode == ModeClickAction) {
        Show(menu, {"TerminaDesenho1"}, true);
        Show(menu, {"Movimenta1", "Arrasta1", "OutrasCartas1", "Escala1", "ZoomFit1", "N5", "ImprimeTela1", "Opes1",
                    "Centraliza1", "NaveAqui1", "Propriedades1", "N8", "N4", "ZoomIn1", "ZoomOut1", "Descentraliza1",
                    "N6", "N2"},
             false);
    }

    // Object commands start hidden, and the block below shows those that fit the kind of object.
    Show(menu, {"Remove1", "OutroApartir1", "RemoveTodosPontos1", "RemoveestePonto1", "Navega1", "AdicionaARota1"},
         false);

    if (c.HasObject) {
        Show(menu, {"Arrasta1", "Movimenta1", "OutrasCartas1", "ZoomIn1", "ZoomOut1", "Escala1", "ZoomFit1", "N5",
                    "ImprimeTela1", "Opes1", "Cria1", "Lista1", "Centraliza1", "Descentraliza1", "NaveAqui1", "N1",
                    "N2", "N4", "N7", "N6", "N8"},
             false);
        if (c.Kind != -1 && c.Kind != 16 && c.Kind != 19)
            Show(menu, {"Remove1"}, true);
        if (c.Kind == 19 && c.DestinationSet) {
            Show(menu, {"N8", "Navega1"}, true);
            menu.Items["Navega1"].Caption = QStringLiteral("Cancela Navegação");
        }
        if (c.Kind == 9) {
            Show(menu, {"RemoveestePonto1"}, !c.ZoneHasHoles);
            Show(menu, {"RemoveTodosPontos1"}, true);
            Show(menu, {"Fundereas1"}, c.PointConverts && c.ZoneMergeOffered);
            // Kind 9 has passed the general test above, which showed Remove1, so it is hidden
            // again in favour of the point commands.
            Show(menu, {"Remove1"}, false);
        }
        if (c.Kind == 1) {
            if (c.WaypointInRoute) {
                Show(menu, {"RemoveestePonto1", "RemoveTodosPontos1", "PropriedadesdaDerrota1"}, true);
                Show(menu, {"Remove1"}, false);
            }
            menu.Items["Navega1"].Caption =
                c.WaypointIsDestination ? QStringLiteral("Cancela Navegação") : QStringLiteral("Navega");
            Show(menu, {"Navega1", "OutroApartir1"}, true);
            // Only routes the waypoint is not on: added beside itself it
            // would be a leg of zero length that the route never passes.
            for (size_t i = 0; i < c.Routes.size(); ++i) {
                if (c.Routes[i].HoldsWaypoint)
                    continue;
                // The tag is the place in c.Routes counted from 1, so that its negative is a
                // different number even for the first route. Skipped routes leave gaps: of three
                // routes with the waypoint on the second, the tags are 1 and 3.
                const int tag = static_cast<int>(i) + 1;
                menu.AddToRoute.push_back({c.Routes[i].Name, tag, -tag});
            }
            Show(menu, {"AdicionaARota1"}, !menu.AddToRoute.empty());
        }
    }

    if (c.Restricted) {
        Show(menu, {"Opes1", "Remove1", "OutroApartir1", "RemoveTodosPontos1", "RemoveestePonto1", "ImprimeTela1",
                    "NaveAqui1", "OutrasCartas1", "Escala1", "ZoomFit1", "Alvo1", "Icone1", "Marcao1",
                    "PosioEstimada1", "Texto1", "ZonaCircular1", "ZonaPoligonal1", "Icones1", "Marcaes1",
                    "PosiesEstimadas1", "Texto2", "Zonas1", "N5"},
             false);
    }

    menu.Items["OutrasCartas1"].Enabled = true;
    if (c.PointConverts) {
        std::vector<ChartAtPoint> charts = c.Charts;
        // The context is const, so a copy is sorted, smallest scale number first; charts of equal
        // scale keep the order they came in.
        std::stable_sort(charts.begin(), charts.end(),
                         [](const ChartAtPoint& a, const ChartAtPoint& b) { return a.Scale < b.Scale; });
        for (const ChartAtPoint& chart : charts)
            menu.OtherCharts.push_back(
                {ScaleCaption(chart.Scale, chart.ChartId), chart.ChartId, chart.ChartId != c.ChartIdUnderPoint, false});
    }
    // Also the case when the point does not convert, since no chart was listed then.
    if (menu.OtherCharts.empty()) {
        menu.Items["OutrasCartas1"].Enabled = false;
        return menu;
    }
    // Added after the test for an empty list, so the grid is not offered by itself.
    if (!c.Quilting)
        menu.OtherCharts.push_back({QStringLiteral("Grid"), {}, true, true});
    return menu;
}

// The two kinds handled here are those for which BuildPopup can show Navega1.
NavigateAction NavigateActionFor(bool hasObject, int kind) {
    if (!hasObject)
        return NavigateAction::Nothing;
    if (kind == 1)
        return NavigateAction::ToggleWaypoint;
    if (kind == 19)
        return NavigateAction::ClearDestination;
    return NavigateAction::Nothing;
}

// Gives the place for a new point beside the nearest one. For distances 5, 2 and 7 the nearest is
// 1, so before gives 1 and after gives 2. The first of equal distances wins, and the result can
// equal the size, which means the end of the route.
int RouteInsertIndex(const std::vector<double>& distances, bool before) {
    if (distances.empty())
        return 0;
    size_t nearest = 0;
    for (size_t i = 1; i < distances.size(); ++i)
        if (distances[i] < distances[nearest])
            nearest = i;
    return static_cast<int>(before ? nearest : nearest + 1);
}

bool RouteNameAccepted(const QString& name) {
    // Trimmed for this test alone: a name of blanks is refused, but blanks around a real name are
    // accepted.
    if (name.trimmed().isEmpty())
        return false;
    for (const QChar c : QStringLiteral("*?\\<>/"))
        if (name.contains(c))
            return false;
    return true;
}

bool IsWorkAreaPath(const QString& path) { return path.endsWith(QStringLiteral(".wka"), Qt::CaseInsensitive); }

void OpenChartWindowFile(GeoCanvas& view, const QString& fileName, bool user)
{
    // a work area by its extension, whatever its case: a chart whose name
    // merely holds those letters is still a chart. Its chart switches the
    // automatic options off only when the navigator chose it now: the start
    // reopening the saved work areas keeps his following the ship.
    if (IsWorkAreaPath(fileName)) {
        view.LoadWorkArea(fileName, user, true);
    } else if (view.OpenChart(fileName, user)) {
        // The scroll limits are renewed for the new chart before centring, in the same order as in
        // RenderSnapshots. A chart that does not open reaches neither step.
        view.UpdateScrollLimits(view.ClientRect());
        view.CenterOnChart();
    }
}

} // namespace ChartWindow
