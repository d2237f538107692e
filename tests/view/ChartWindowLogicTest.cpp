/*
 * Drives the chart window's input logic and popup rules without a window. The mode and key tests
 * hand a recording port to a ChartWindowLogic, feed it commands, presses, moves, keys or wheel
 * turns, and compare the resulting mode, cursors and call log with a table. The logic both
 * questions the port (what lies under the pointer, client size, settings) and gives it orders, so
 * a test sets some port fields first and reads others afterwards. The popup tests need no port:
 * they fill a PopupContext and inspect what BuildPopup returns. The remaining tests call free
 * functions with tables of input.
 */
#include "view/ChartWindowLogic.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <vector>

using namespace ChartWindow;

namespace {

// Records what the machine asks of the window, one word per call.
class RecordingPort : public ChartWindowPort {
public:
    bool Pick = true;
    PickedObject Under;       // what ObjectAt finds
    bool Relative = true;     // the relative-motion setting
    bool EditConfirms = false;
    int PointerX = 40;
    int PointerY = 30;
    Cursor Shown = Cursor::Default;
    bool Armed = false;
    // Words in the order of the calls. Cursor changes, arming, repaints and plain readouts add no
    // word, so they may happen any number of times without upsetting an expected string; tests
    // read the matching fields instead.
    QStringList Calls;

    bool PickObjects() const override { return Pick; }
    PickedObject ObjectAt(int, int) const override { return Under; }
    bool RelativeMove() const override { return Relative; }
    // Many expected numbers follow from this size: the centre is (100, 50), and zoom window
    // factors are fractions of 200 or 100.
    ViewRect Client() const override { return {0, 0, 200, 100}; }
    void PointerPosition(int& x, int& y) const override {
        x = PointerX;
        y = PointerY;
    }
    void SetCursor(Cursor cursor) override { Shown = cursor; }
    // Kept apart from Shown, because the two are set by different calls: this one is the cursor
    // over the whole program, which must be back at Default when its mode ends.
    Cursor Screen = Cursor::Default;
    void SetScreenCursor(Cursor cursor) override { Screen = cursor; }
    void SetArmed(bool armed) override { Armed = armed; }
    void Repaint() override {}
    void RepaintMain() override {}
    void Readouts(int, int) override {}
    void ObjectReadouts(int, int) override { Calls << "readouts"; }
    void ExpireNameReadout() override {}
    bool NameShown = false;
    bool NameReadoutShown() const override { return NameShown; }
    void InvalidateAround(int, int) override {}
    // Stores the value as well as logging it, so the logic reads its own change back through
    // RelativeMove. The flag is logged as a number: "relative 0" is off, "relative 1" is on.
    void SetRelativeMove(bool on) override {
        Relative = on;
        Calls << QString("relative %1").arg(on);
    }
    void PanStep(int x, int y) override { Calls << QString("pan %1 %2").arg(x).arg(y); }
    void ScrollBy(int dx, int dy) override { Calls << QString("scroll %1 %2").arg(dx).arg(dy); }
    void ZoomByResampling(double f, int x, int y) override { Calls << QString("zoom %1 %2 %3").arg(f).arg(x).arg(y); }
    // what the action does back to the machine (the scale box ends its mode)
    std::function<void(int code)> OnAction;
    void RunClickAction(int code, int x, int y) override {
        // Logged before the callback runs, so anything the callback makes the logic do comes after
        // the action's own word.
        Calls << QString("action %1 %2 %3").arg(code).arg(x).arg(y);
        if (OnAction)
            OnAction(code);
    }
    void AddDrawPoint(int x, int y) override { Calls << QString("vertex %1 %2").arg(x).arg(y); }
    void ClearDrawing() override { Calls << "clear"; }
    void ResetRouteStyle() override {}
    void OpenContent(GeoObject*) override { Calls << "content"; }
    void EditObjectAt(int x, int y) override { Calls << QString("edit %1 %2").arg(x).arg(y); }
    void OpenPopup() override { Calls << "popup"; }
    bool MoveObjectPoint(GeoObject*, int point, int x, int y) override {
        Calls << QString("setpoint %1 %2 %3").arg(point).arg(x).arg(y);
        return true;
    }
    void RestrictedPassword() override { Calls << "password"; }
    bool InRestrictedMode() const override { return Restricted; }
    bool Restricted = false;
    void HeadingUp() override { Calls << "heading+"; }
    void HeadingDown() override { Calls << "heading-"; }
    void MovePointer(int dx, int dy) override { Calls << QString("pointer %1 %2").arg(dx).arg(dy); }
    void ZoomInAtClick(double f) override { Calls << QString("zoomin %1").arg(f); }
    void ZoomOutAtClick(double f) override { Calls << QString("zoomout %1").arg(f); }
    void ZoomAtPointer(double f, bool in, int x, int y) override {
        Calls << QString("%1 %2 at %3 %4").arg(in ? "zoomin" : "zoomout").arg(f).arg(x).arg(y);
    }
    // The answer steers Enter: true ends the matter, false lets the logic go on to a click at the
    // pointer.
    bool EditAtCentre() override {
        Calls << "editcentre";
        return EditConfirms;
    }
    void CentreOnName(const QString& name) override { Calls << "centre " + name; }
    void DrawTypedName(const QString& name) override { Calls << "typed " + name; }
    // Set to true, it makes a view command suspend the drawing and come back to it; with false the
    // command replaces the drawing.
    bool Held = false; // the drawing holds a vertex
    bool DrawingHeld() const override { return Held; }
};

GeoObject* const SomeObject = reinterpret_cast<GeoObject*>(0x1000); // never dereferenced

// Puts a fresh machine into a mode the way the window's commands do.
void Arm(ChartWindowLogic& logic, int mode) {
    // Covers the modes a single command can reach. ModeIdle and the modes that also need a press
    // or a move, such as ModePanning, fall to the default and leave the logic untouched. Click
    // action 2 is the one the tables expect as "action 2".
    switch (mode) {
    case ModePanArmed: logic.Movimenta1Click(); break;
    case ModeDragArmed: logic.Arrasta1Click(); break;
    case ModePolygon: logic.StartZoneDrawing(); break;
    case ModeCircle: logic.StartCircle(); break;
    case ModeClickAction: logic.StartClickAction(2); break;
    case ModeRoute: logic.StartRouteDrawing(); break;
    case ModeZoomWindowArmed: logic.StartClickAction(ClickZoomWindow); break;
    default: break;
    }
}

} // namespace

// Mode after one event, for every mode a command can arm, and whether the
// window's clock is wanted then.
TEST(ChartWindowModes, TransitionsPerEventAndMode) {
    // The events are played at (10, 20), which is where "vertex 10 20" and "action 2 10 20" in the
    // table come from; Esc has no position.
    enum Event { LeftPress, RightPress, LeftRelease, Dbl, RightDbl, Esc };
    struct Case {
        int Mode;
        Event What;
        int After;
        const char* Calls;
    };
    // An empty string means that no recorded call was made. The pan press passes on -1 -1 and not
    // its own 10 20, as no move came before it; in the test of held drawings a move to (10, 20)
    // comes first and the same press gives "pan 10 20". A release without a press leaves the drag
    // mode armed.
    const Case cases[] = {
        {ModeIdle, RightPress, ModeIdle, "popup"},
        {ModeIdle, Dbl, ModeIdle, "popup"},
        {ModePanArmed, LeftPress, ModePanning, "pan -1 -1"},
        {ModePanArmed, RightPress, ModeIdle, ""},
        {ModePanArmed, Dbl, ModeIdle, ""},
        {ModePanArmed, Esc, ModeIdle, ""},
        {ModeDragArmed, LeftPress, ModeDragging, "relative 0"},
        {ModeDragArmed, RightPress, ModeIdle, ""},
        {ModeDragArmed, Dbl, ModeIdle, ""},
        {ModeDragArmed, LeftRelease, ModeDragArmed, ""},
        {ModePolygon, LeftPress, ModePolygon, "vertex 10 20"},
        {ModePolygon, RightPress, ModePolygon, "popup"},
        {ModePolygon, Dbl, ModePolygon, "popup"}, // its second press adds no vertex
        {ModePolygon, Esc, ModeIdle, ""},
        {ModeRoute, LeftPress, ModeRoute, "vertex 10 20"},
        {ModeRoute, Dbl, ModeRoute, "popup"},
        {ModeCircle, LeftPress, ModeCircle, ""},
        {ModeCircle, RightPress, ModeCircle, "popup"},
        {ModeClickAction, LeftPress, ModeClickAction, "action 2 10 20"},
        {ModeClickAction, Dbl, ModeClickAction, "action 2 10 20"},
        {ModeClickAction, RightPress, ModeIdle, ""},
        {ModeClickAction, Esc, ModeIdle, ""},
        {ModeZoomWindowArmed, LeftPress, ModeZoomWindow, ""},
        {ModeZoomWindowArmed, RightPress, ModeIdle, ""},
        {ModeZoomWindowArmed, Dbl, ModeIdle, ""},
        {ModeDragArmed, RightDbl, ModeIdle, ""},
        {ModeClickAction, RightDbl, ModeIdle, ""},
        {ModePolygon, RightDbl, ModePolygon, "popup"},
    };
    for (const Case& c : cases) {
        RecordingPort port;
        port.Under = {};
        ChartWindowLogic logic(port);
        Arm(logic, c.Mode);
        // Arming may log words of its own; from here on the log holds the event's calls alone.
        port.Calls.clear();
        switch (c.What) {
        case LeftPress: logic.Press(Button::Left, {}, 10, 20); break;
        case RightPress: logic.Press(Button::Right, {}, 10, 20); break;
        case LeftRelease: logic.Release(Button::Left, 10, 20); break;
        case Dbl: logic.DoubleClick(Button::Left, {}, 10, 20); break;
        case RightDbl: logic.DoubleClick(Button::Right, {}, 10, 20); break;
        case Esc: logic.Key(Qt::Key_Escape, {}); break;
        }
        SCOPED_TRACE(testing::Message() << "mode " << c.Mode << " event " << c.What);
        EXPECT_EQ(logic.GetMode(), c.After);
        EXPECT_EQ(port.Calls.join(", ").toStdString(), c.Calls);
        // Every way back to idle must also disarm the port, or the window would go on acting as if
        // a drawing or click action were waiting.
        if (c.After == ModeIdle) {
            EXPECT_FALSE(port.Armed);
        }
        // the window's clock has work only while the view runs towards the
        // pointer, or while a name readout waits to expire
        EXPECT_EQ(logic.TickWanted(), c.After == ModePanning);
        port.NameShown = true;
        EXPECT_TRUE(logic.TickWanted());
    }
}

// The zoom window can be armed in two ways that differ in one point: StartClickAction(13) arms the
// port, ZoomFit1Click does not, though both show the cross and end in the same mode. Pan keeps the
// default cursor here because its arrow is a screen cursor, set once the pointer moves.
TEST(ChartWindowModes, ArmingCommandsSetCursorAndConfinement) {
    struct Case {
        // A plain function pointer: the lambdas in the table convert to it only as long as they
        // capture nothing.
        void (*Command)(ChartWindowLogic&);
        int Mode;
        Cursor Shown;
        bool Armed;
    };
    const Case cases[] = {
        {[](ChartWindowLogic& l) { l.StartClickAction(4); }, ModeClickAction, Cursor::Cross, true},
        {[](ChartWindowLogic& l) { l.StartClickAction(13); }, ModeZoomWindowArmed, Cursor::Cross, true},
        {[](ChartWindowLogic& l) { l.StartRouteDrawing(); }, ModeRoute, Cursor::Cross, true},
        {[](ChartWindowLogic& l) { l.StartZoneDrawing(); }, ModePolygon, Cursor::Cross, true},
        {[](ChartWindowLogic& l) { l.ZoomFit1Click(); }, ModeZoomWindowArmed, Cursor::Cross, false},
        {[](ChartWindowLogic& l) { l.Arrasta1Click(); }, ModeDragArmed, Cursor::Pan, false},
        {[](ChartWindowLogic& l) { l.Movimenta1Click(); }, ModePanArmed, Cursor::Default, false},
    };
    for (const Case& c : cases) {
        RecordingPort port;
        ChartWindowLogic logic(port);
        c.Command(logic);
        EXPECT_EQ(logic.GetMode(), c.Mode);
        EXPECT_EQ(port.Shown, c.Shown);
        EXPECT_EQ(port.Armed, c.Armed);
    }
}

TEST(ChartWindowModes, IdleDragScrollsByOffsetAndGivesRelativeMotionBack) {
    // Both starting values are needed. Switching relative motion on at the end of every drag would
    // pass with true, but would change the setting of a user who had it off.
    for (const bool relative : {true, false}) {
        RecordingPort port;
        port.Relative = relative;
        ChartWindowLogic logic(port);
        logic.Press(Button::Left, {}, 50, 50);
        // A left press on empty chart does not drag yet; it is only remembered, and the first move
        // with the press pending starts the one-shot drag.
        EXPECT_TRUE(logic.IdlePress);
        logic.Move({}, 60, 45);
        EXPECT_EQ(logic.GetMode(), ModeOneShotDrag);
        EXPECT_EQ(port.Shown, Cursor::Pan);
        EXPECT_FALSE(port.Relative);
        logic.Move({}, 70, 42);
        // The offset counts from the move that started the drag, (60, 45), not from the press at
        // (50, 50): 70 - 60 = 10 and 42 - 45 = -3. The release scrolls by the opposite, "scroll
        // -10 3", since the chart follows the pointer.
        EXPECT_EQ(logic.DragOffsetX, 10);
        EXPECT_EQ(logic.DragOffsetY, -3);
        logic.Release(Button::Left, 70, 42);
        EXPECT_EQ(logic.GetMode(), ModeIdle);
        EXPECT_FALSE(logic.IdlePress);
        EXPECT_TRUE(port.Calls.contains("scroll -10 3"));
        EXPECT_EQ(port.Relative, relative);
    }
}

// A double click in idle opens the menu, which takes the button's release:
// the pointer moving over the chart once the menu has closed must not drag
// it, on empty chart or on an object.
TEST(ChartWindowModes, DoubleClickMenuLeavesNoPressBehind) {
    for (const bool onObject : {false, true}) {
        RecordingPort port;
        // Kind 9 with its first point under the pointer: the presses now meet an object instead of
        // empty chart, and the menu has to open all the same.
        if (onObject)
            port.Under = {SomeObject, 9, 0};
        ChartWindowLogic logic(port);
        // Qt sends a double click as press, release, double click, release. The last release is
        // left out on purpose, so the logic has to drop the pending press by itself when the menu
        // opens.
        logic.Press(Button::Left, {}, 50, 50);
        logic.Release(Button::Left, 50, 50);
        logic.DoubleClick(Button::Left, {}, 50, 50);
        EXPECT_TRUE(port.Calls.contains("popup"));
        EXPECT_FALSE(logic.IdlePress) << onObject;
        // The pointer is over empty chart after the menu, the one place where a press left pending
        // would turn the move into a drag.
        port.Under = {};
        logic.Move({}, 80, 60);
        EXPECT_EQ(logic.GetMode(), ModeIdle) << onObject;
        EXPECT_TRUE(port.Relative) << onObject;
        // Relative being true is not enough, as a drag that began and ended would also leave it
        // true; the log shows that it was never switched off.
        EXPECT_FALSE(port.Calls.contains("relative 0")) << onObject;
    }
}

TEST(ChartWindowModes, CancellingADragRestoresRelativeMotion) {
    // Esc and a right press mid-drag, in drag mode and in the one-shot drag.
    for (const bool dragMode : {true, false})
        for (const bool byEsc : {true, false}) {
            RecordingPort port;
            ChartWindowLogic logic(port);
            // In drag mode the press alone begins the drag and switches relative motion off; in
            // the one-shot drag it takes the first move.
            if (dragMode) {
                logic.Arrasta1Click();
                logic.Press(Button::Left, {}, 50, 50);
            } else {
                logic.Press(Button::Left, {}, 50, 50);
                logic.Move({}, 55, 50);
            }
            // Makes sure the drag is really under way, for otherwise finding the setting on at the
            // end would prove nothing.
            ASSERT_FALSE(port.Relative);
            if (byEsc)
                logic.Key(Qt::Key_Escape, {});
            else
                logic.Press(Button::Right, {}, 55, 50);
            EXPECT_EQ(logic.GetMode(), ModeIdle);
            EXPECT_TRUE(port.Relative) << dragMode << byEsc;
        }
}

// Unlike the one-shot drag, which ends in idle, a release here goes back to the armed mode. The
// offset counts from the press, 30 - 10 = 20, and starts afresh each time: the log must hold
// "scroll -20 0" twice, not a second scroll of -40.
TEST(ChartWindowModes, DragModeStaysForRepeatedDrags) {
    RecordingPort port;
    ChartWindowLogic logic(port);
    logic.Arrasta1Click();
    for (int i = 0; i < 2; ++i) {
        logic.Press(Button::Left, {}, 10, 10);
        logic.Move({}, 30, 10);
        logic.Release(Button::Left, 30, 10);
        EXPECT_EQ(logic.GetMode(), ModeDragArmed);
    }
    EXPECT_EQ(port.Calls.count("scroll -20 0"), 2);
}

TEST(ChartWindowModes, ZoomWindowFactorAndTinyOrSquareWindows) {
    struct Case {
        int X0, Y0, X1, Y1;
        const char* Calls;
    };
    // The longer side sets the factor and the middle of the window is the new centre: from (10,
    // 10) to (110, 40) the width of 100 wins, 100 / 200 = 0.5, around (60, 25). The last two rows
    // sit on either side of the limit: a side of exactly MinZoomWindowPixels does nothing, one
    // pixel more zooms. That side is 5 pixels, 5 / 200 = 0.025, and the middle, 12.5, is cut to
    // 12.
    const Case cases[] = {
        {10, 10, 110, 40, "zoom 0.5 60 25"},   // wider: width / client width 200
        {10, 10, 30, 60, "zoom 0.5 20 35"},    // taller: height / client height 100
        {10, 10, 50, 50, ""},                  // square does not zoom
        {10, 10, 11, 10, ""},                  // a slipped click does not zoom 200 times
        {10, 10, 10 + MinZoomWindowPixels, 12, ""},
        {10, 10, 11 + MinZoomWindowPixels, 12, "zoom 0.025 12 11"},
    };
    for (const Case& c : cases) {
        RecordingPort port;
        ChartWindowLogic logic(port);
        logic.ZoomFit1Click();
        logic.Press(Button::Left, {}, c.X0, c.Y0);
        logic.Move({}, c.X1, c.Y1);
        // Only the release may zoom, so what the press and the move logged is dropped first.
        port.Calls.clear();
        logic.Release(Button::Left, c.X1, c.Y1);
        EXPECT_EQ(port.Calls.join(", ").toStdString(), c.Calls) << c.X1 << "," << c.Y1;
        EXPECT_EQ(logic.GetMode(), ModeIdle);
    }
}

TEST(ChartWindowModes, IdlePressOnObjects) {
    struct Case {
        int Kind;
        Qt::KeyboardModifiers Mods;
        bool Pick;
        int Mode;
        const char* Calls;
    };
    // The kind decides what a plain press does: 1 is opened for editing at the press, 18 shows its
    // content, -1 does nothing. Shift on a kind 9 object takes hold of the point. In the last row
    // picking is off, so the object is not looked at although the port would report one.
    const Case cases[] = {
        {1, {}, true, ModeIdle, "edit 12 34"},
        {18, {}, true, ModeIdle, "content"},
        {-1, {}, true, ModeIdle, ""},
        {9, Qt::ShiftModifier, true, ModeMovePoint, ""},
        {1, {}, false, ModeIdle, ""},
    };
    for (const Case& c : cases) {
        RecordingPort port;
        port.Pick = c.Pick;
        port.Under = {SomeObject, c.Kind, 3};
        ChartWindowLogic logic(port);
        logic.Press(Button::Left, c.Mods, 12, 34);
        EXPECT_EQ(logic.GetMode(), c.Mode);
        EXPECT_EQ(port.Calls.join(", ").toStdString(), c.Calls);
        // With picking on, the object takes the press, even when nothing follows from it, so a
        // later move cannot drag the chart. With picking off the same press counts as one on empty
        // chart and stays pending for a drag.
        EXPECT_EQ(logic.IdlePress, !c.Pick);
    }
}

// The point number comes from the press, the position from the release: point 3 was picked at (12,
// 34) and goes to (40, 44). Only the last word is compared, as the move may log others before it.
TEST(ChartWindowModes, ShiftDragMovesThePointWhereReleased) {
    RecordingPort port;
    port.Under = {SomeObject, 9, 3};
    ChartWindowLogic logic(port);
    logic.Press(Button::Left, Qt::ShiftModifier, 12, 34);
    logic.Move({}, 40, 44);
    logic.Release(Button::Left, 40, 44);
    EXPECT_EQ(logic.GetMode(), ModeIdle);
    EXPECT_EQ(port.Calls.last(), "setpoint 3 40 44");
}

TEST(ChartWindowModes, ZoomLimitEndsOnlyAnArmedClickAction) {
    // Reaching the zoom limit makes a waiting zoom click pointless, but must not cost the user a
    // drawing: route, zone and circle modes survive and no "clear" may be logged, which would
    // throw the vertices away.
    for (const int mode : {ModeRoute, ModePolygon, ModeCircle, ModeClickAction, ModeIdle}) {
        RecordingPort port;
        ChartWindowLogic logic(port);
        Arm(logic, mode);
        port.Calls.clear();
        logic.ZoomLimitReached();
        EXPECT_EQ(logic.GetMode(), mode == ModeClickAction ? ModeIdle : mode);
        EXPECT_FALSE(port.Calls.contains("clear"));
    }
}

TEST(ChartWindowModes, RubberLineUsesThePointerOfThisMove) {
    // The repaint a move triggers must see the move's own position.
    struct ClickPort : RecordingPort {
        // Filled in after the logic is built, since the logic takes the port in its constructor. A
        // repaint before that would go through the null pointer.
        ChartWindowLogic* Logic = nullptr;
        void Repaint() override { Calls << QString("paint %1 %2").arg(Logic->ClickX).arg(Logic->ClickY); }
    } port;
    ChartWindowLogic logic(port);
    port.Logic = &logic;
    logic.StartRouteDrawing();
    port.Calls.clear();
    logic.Move({}, 77, 66);
    // The whole log is compared, so the move has to repaint exactly once, and only after it has
    // stored 77 and 66 as the click position.
    EXPECT_EQ(port.Calls.join(", ").toStdString(), "paint 77 66");
}

// The cursor over the whole program: set by a route drawing, panning and a
// one-shot drag, and given back by every way out of them.
TEST(ChartWindowModes, ScreenCursorLastsWhileItsModeDoes) {
    // Each case is a way into a mode, the screen cursor wanted while it lasts, and a way out. The
    // pan cases move the pointer first, because the arrow depends on where it lies from the centre
    // (100, 50): (10, 50) is level with it on the left, so West.
    const struct {
        const char* name;
        std::function<void(ChartWindowLogic&)> run;
        Cursor during;
        std::function<void(ChartWindowLogic&)> end;
    } cases[] = {
        {"route, Esc", [](ChartWindowLogic& l) { l.StartRouteDrawing(); }, Cursor::Cross,
         [](ChartWindowLogic& l) { l.Key(Qt::Key_Escape, {}); }},
        {"route, Termina", [](ChartWindowLogic& l) { l.StartRouteDrawing(); }, Cursor::Cross,
         [](ChartWindowLogic& l) { l.EndMode(); }},
        {"pan, release", [](ChartWindowLogic& l) {
             l.Movimenta1Click();
             l.Move({}, 150, 50); // right of the centre
             l.Press(Button::Left, {}, 150, 50);
         },
         Cursor::East, [](ChartWindowLogic& l) { l.Release(Button::Left, 150, 50); }},
        {"pan armed, right press", [](ChartWindowLogic& l) {
             l.Movimenta1Click();
             l.Move({}, 100, 10); // above the centre
         },
         Cursor::North, [](ChartWindowLogic& l) { l.Press(Button::Right, {}, 100, 10); }},
        {"pan armed, double click", [](ChartWindowLogic& l) {
             l.Movimenta1Click();
             l.Move({}, 10, 50);
         },
         Cursor::West, [](ChartWindowLogic& l) { l.DoubleClick(Button::Left, {}, 10, 50); }},
        {"one-shot drag, release", [](ChartWindowLogic& l) {
             l.Press(Button::Left, {}, 20, 20);
             l.Move({}, 30, 25);
         },
         Cursor::Pan, [](ChartWindowLogic& l) { l.Release(Button::Left, 30, 25); }},
        {"one-shot drag, right press", [](ChartWindowLogic& l) {
             l.Press(Button::Left, {}, 20, 20);
             l.Move({}, 30, 25);
         },
         Cursor::Pan, [](ChartWindowLogic& l) { l.Press(Button::Right, {}, 30, 25); }},
    };
    for (const auto& c : cases) {
        RecordingPort port;
        port.Under = {};
        ChartWindowLogic logic(port);
        c.run(logic);
        EXPECT_EQ(port.Screen, c.during) << c.name;
        c.end(logic);
        EXPECT_EQ(port.Screen, Cursor::Default) << c.name;
        EXPECT_EQ(logic.GetMode(), ModeIdle) << c.name;
    }
    // the other modes leave the program's cursor alone
    for (const int mode : {ModePolygon, ModeClickAction, ModeZoomWindowArmed, ModeDragArmed}) {
        RecordingPort port;
        ChartWindowLogic logic(port);
        Arm(logic, mode);
        // The move matters: pan sets its screen cursor only when the pointer moves, so a mode
        // doing the same by mistake would go unnoticed without it.
        logic.Move({}, 30, 30);
        EXPECT_EQ(port.Screen, Cursor::Default) << mode;
    }
}

// From idle, a popup command arms a click action and waits for the user to click. During a drawing
// that would end the drawing, so the command runs at once at the point where the popup was opened,
// here the right press at (5, 6), and the route mode stays.
TEST(ChartWindowModes, PopupCommandsArmInIdleAndRunAtOnceOtherwise) {
    RecordingPort port;
    ChartWindowLogic logic(port);
    logic.PopupClickCommand(0);
    EXPECT_EQ(logic.GetMode(), ModeClickAction);
    EXPECT_EQ(logic.GetClickAction(), 0);
    logic.EndMode();
    logic.StartRouteDrawing();
    logic.Press(Button::Right, {}, 5, 6);
    port.Calls.clear();
    logic.PopupClickCommand(1);
    EXPECT_EQ(logic.GetMode(), ModeRoute);
    EXPECT_EQ(port.Calls.join(", ").toStdString(), "action 1 5 6");
}

TEST(ChartWindowCursor, SectorsAtTheirBorders) {
    const ViewRect client{0, 0, 201, 101}; // centre (100, 50)
    struct Case {
        double Degrees;
        Cursor Expected;
    };
    // The four main directions own 10 degrees each with both borders included: 85 and 95 are still
    // North, while 84.5 and 95.5 belong to the neighbours. East runs across zero, from 355 to 5.
    const Case cases[] = {
        {0, Cursor::East},        {5, Cursor::East},       {5.5, Cursor::NorthWest}, {84.5, Cursor::NorthWest},
        {85, Cursor::North},      {95, Cursor::North},     {95.5, Cursor::NorthEast}, {174.5, Cursor::NorthEast},
        {175, Cursor::West},      {185, Cursor::West},     {185.5, Cursor::SouthEast}, {264.5, Cursor::SouthEast},
        {265, Cursor::South},     {275, Cursor::South},    {275.5, Cursor::SouthWest}, {354.5, Cursor::SouthWest},
        {355, Cursor::East},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SectorCursor(c.Degrees), c.Expected) << c.Degrees;
    struct Pixel {
        int X, Y;
        double Degrees;
    };
    // Angles grow anticlockwise from the right although y grows downwards: (150, 0) lies 50 right
    // of the centre and 50 above it, which makes 45, and (100, 90) straight below makes 270. The
    // centre itself has no direction; it is fixed at 270, so the cursor there is South.
    const Pixel pixels[] = {{150, 50, 0}, {150, 0, 45}, {100, 10, 90}, {50, 0, 135}, {50, 50, 180},
                            {50, 100, 225}, {100, 90, 270}, {100, 50, 270}, {150, 100, 315}};
    for (const Pixel& p : pixels)
        EXPECT_DOUBLE_EQ(PointerAngle(p.X, p.Y, client), p.Degrees) << p.X << "," << p.Y;
    EXPECT_EQ(DirectionCursor(100, 10, client), Cursor::North);
    EXPECT_EQ(DirectionCursor(100, 50, client), Cursor::South);
    EXPECT_EQ(DirectionCursor(100, 90, client), Cursor::South);
    EXPECT_EQ(DirectionCursor(150, 50, client), Cursor::East);
    EXPECT_EQ(DirectionCursor(50, 50, client), Cursor::West);
}

TEST(ChartWindowKeys, KeyActions) {
    struct Case {
        int Key;
        Qt::KeyboardModifiers Mods;
        const char* Calls;
        bool Restricted = false;
    };
    // Arrow keys scroll by 3 percent of the client, 6 of 200 and 3 of 100, and with Shift by 90
    // percent, 180 and 90. Letters do double duty: K turns the heading and is also added to the
    // typed name, which is why "typed" follows. Plus on the keypad zooms only with Ctrl, and a
    // keypad 5 does not count as a typed digit.
    const Case cases[] = {
        {Qt::Key_S, Qt::ControlModifier, "password, typed S"},
        // restricted mode must not reach the password that leaves it
        {Qt::Key_S, Qt::ControlModifier, "typed S", true},
        {Qt::Key_K, {}, "heading+, typed K", true},
        {Qt::Key_K, {}, "heading+, typed K"},
        {Qt::Key_J, {}, "heading-, typed J"},
        {Qt::Key_Right, {}, "scroll 6 0"},
        {Qt::Key_Up, {}, "scroll 0 -3"},
        {Qt::Key_Down, Qt::ShiftModifier, "scroll 0 90"},
        {Qt::Key_Left, Qt::ShiftModifier, "scroll -180 0"},
        {Qt::Key_Left, Qt::ControlModifier, "pointer -1 0"},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "zoomin 0.5"},
        {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, "zoomout 2"},
        {Qt::Key_Plus, Qt::KeypadModifier, ""},
        {Qt::Key_Home, {}, "zoomout 1.1"},
        {Qt::Key_End, {}, "zoomin 0.9"},
        {Qt::Key_5, Qt::KeypadModifier, ""},
    };
    for (const Case& c : cases) {
        RecordingPort port;
        port.Restricted = c.Restricted;
        ChartWindowLogic logic(port);
        logic.Key(c.Key, c.Mods);
        EXPECT_EQ(port.Calls.join(", ").toStdString(), c.Calls) << c.Key << (c.Restricted ? " restricted" : "");
    }
    RecordingPort port;
    ChartWindowLogic logic(port);
    // ZoomOutAtClick is given no position, so the log cannot show where the zoom happens. The
    // click point is checked apart: Home must have put it at the centre of the 200 x 100 client.
    logic.Key(Qt::Key_Home, {});
    EXPECT_EQ(logic.ClickX, 100);
    EXPECT_EQ(logic.ClickY, 50);
}

// A notch of the wheel is the step of End forward and of Home back, at the
// pointer; a fine wheel's parts add up to notches, in either direction; an
// armed mode takes no wheel and forgets what was turned.
TEST(ChartWindowKeys, WheelNotchesAreTheKeysStepsAtThePointer) {
    // A notch is 120 units, as Qt reports it. 240 gives two steps of 0.9 rather than one larger
    // step; 40 and 40 make 80 and do nothing until a third 40 completes the notch. After -60 and
    // -60 have made a notch, the 15 that follows is too little for another.
    const struct {
        std::vector<int> Deltas;
        int Mode;
        const char* Calls;
    } cases[] = {
        {{120}, ModeIdle, "zoomin 0.9 at 7 9"},
        {{-120}, ModeIdle, "zoomout 1.1 at 7 9"},
        {{240}, ModeIdle, "zoomin 0.9 at 7 9, zoomin 0.9 at 7 9"},
        {{40, 40}, ModeIdle, ""},
        {{40, 40, 40}, ModeIdle, "zoomin 0.9 at 7 9"},
        {{-60, -60, 15}, ModeIdle, "zoomout 1.1 at 7 9"},
        {{60, -60, -120}, ModeIdle, "zoomout 1.1 at 7 9"},
        {{120}, ModePolygon, ""},
        {{120}, ModeDragArmed, ""},
    };
    for (const auto& c : cases) {
        RecordingPort port;
        ChartWindowLogic logic(port);
        Arm(logic, c.Mode);
        port.Calls.clear();
        for (int delta : c.Deltas)
            logic.Wheel(delta, 7, 9);
        EXPECT_EQ(port.Calls.join(", ").toStdString(), c.Calls) << c.Mode << " " << c.Deltas.size();
    }
}

TEST(ChartWindowKeys, TypedNameCollectsTenAndCentresOnEnter) {
    RecordingPort port;
    ChartWindowLogic logic(port);
    // The comma is no part of a name and is ignored, so seven keys leave six characters.
    for (const int key : {Qt::Key_W, Qt::Key_P, Qt::Key_T, Qt::Key_0, Qt::Key_0, Qt::Key_7, Qt::Key_Comma})
        logic.Key(key, {});
    EXPECT_EQ(logic.TypedName(), "WPT007");
    logic.Key(Qt::Key_Backspace, {});
    EXPECT_EQ(logic.TypedName(), "WPT00");
    // Five characters are there and a name holds ten, so five of the eight letters fit and the
    // other three are dropped.
    for (int i = 0; i < 8; ++i)
        logic.Key(Qt::Key_A, {});
    EXPECT_EQ(logic.TypedName(), "WPT00AAAAA");
    logic.Key(Qt::Key_Backspace, {}); // a full name can still be corrected
    EXPECT_EQ(logic.TypedName(), "WPT00AAAA");
    port.Calls.clear();
    // A typed name takes Enter for itself: the log holds the centring alone, without the
    // "editcentre" that Enter gives when no name has been typed. The name is emptied so that the
    // next one starts afresh.
    logic.Key(Qt::Key_Return, {});
    EXPECT_EQ(port.Calls.join(", ").toStdString(), "centre WPT00AAAA");
    EXPECT_TRUE(logic.TypedName().isEmpty());
    logic.Key(Qt::Key_B, {});
    logic.Key(Qt::Key_Escape, {});
    EXPECT_TRUE(logic.TypedName().isEmpty());
}

TEST(ChartWindowKeys, EnterWithNothingAtTheCentreClicksAtThePointer) {
    struct Case {
        Qt::KeyboardModifiers Mods;
        bool Confirms;
        const char* Calls;
    };
    // Enter first tries to edit at the centre and stops there if that is confirmed. Otherwise it
    // clicks at the pointer: with Ctrl the popup opens, without it the click finds nothing under
    // the pointer and logs nothing.
    const Case cases[] = {
        {{}, true, "editcentre"},
        {Qt::ControlModifier, false, "editcentre, popup"},
        {{}, false, "editcentre"},
    };
    for (const Case& c : cases) {
        RecordingPort port;
        port.EditConfirms = c.Confirms;
        ChartWindowLogic logic(port);
        logic.Key(Qt::Key_Return, c.Mods);
        EXPECT_EQ(port.Calls.join(", ").toStdString(), c.Calls);
        // The simulated press is released: a later move must not drag.
        EXPECT_FALSE(logic.IdlePress);
        logic.Move({}, 90, 60);
        EXPECT_EQ(logic.GetMode(), ModeIdle);
    }
}

// ---- popup

namespace {

// Keeps the order of PopupItemNames, so the expected lists must be written in that order as well:
// they are compared as joined strings.
QStringList Visible(const PopupMenuState& menu) {
    QStringList names;
    for (const QString& name : PopupItemNames())
        if (menu.Item(name).Visible)
            names << name;
    return names;
}

} // namespace

TEST(ChartWindowPopup, MatrixOfModeKindRestrictedAndQuilting) {
    const QStringList creation = {"Alvo1", "Derrota1", "Icone1", "Marcao1", "PosioEstimada1", "Texto1",
                                  "ZonaCircular1", "ZonaPoligonal1", "Waypoint1"};
    const QStringList lists = {"Derrotas1", "Icones1", "Marcaes1", "PosiesEstimadas1", "Texto2", "Zonas1",
                               "Waypoints1"};
    const QStringList switches = {"autocartarolagem1", "autocarta1", "emendacartas1", "movimentorelativo1",
                                  "rumoparacima1"};
    // Items that sit in submenus. They are taken out of the visible names and compared on their
    // own, in the order of this list, which the shortened list for restricted mode has to follow
    // too.
    const QStringList sub = creation + lists + switches;
    struct Case {
        int Mode;
        int Kind; // -2: nothing under the point
        bool Restricted;
        QStringList Top; // visible top-level items
    };
    const QStringList idleTop = {"Arrasta1", "Movimenta1", "N2", "OutrasCartas1", "N4", "ZoomIn1", "ZoomOut1",
                                 "ZoomFit1", "Escala1", "N5", "ImprimeTela1", "Opes1", "N7", "Cria1", "Lista1",
                                 "N6", "Centraliza1", "Descentraliza1", "NaveAqui1", "N8", "Propriedades1"};
    // An object under the point leaves only its own items in idle, while during a route drawing
    // the drawing's items stay in front of them. Restricted mode drops what changes the object:
    // kind 6 loses Remove1, and kind 1 keeps Navega1 but loses OutroApartir1 and Remove1.
    const Case cases[] = {
        {ModeIdle, -2, false, idleTop},
        {ModeIdle, -2, true,
         {"Arrasta1", "Movimenta1", "N2", "N4", "ZoomIn1", "ZoomOut1", "N7", "Cria1", "Lista1", "N6", "Centraliza1",
          "Descentraliza1", "N8", "Propriedades1"}},
        {ModePolygon, -2, false,
         {"CancelaDesenho1", "VoltaDesenho1", "TerminaDesenho1", "EditaDesenho1", "N1", "ZoomIn1", "ZoomOut1",
          "Opes1", "N6", "Descentraliza1"}},
        {ModeRoute, -2, false,
         {"CancelaDesenho1", "VoltaDesenho1", "TerminaDesenho1", "N1", "ZoomIn1", "ZoomOut1", "Opes1", "N6",
          "Descentraliza1"}},
        {ModeCircle, -2, false,
         {"CancelaDesenho1", "TerminaDesenho1", "EditaDesenho1", "N1", "ZoomIn1", "ZoomOut1", "Opes1", "N6",
          "Descentraliza1"}},
        {ModeClickAction, -2, false, {"TerminaDesenho1"}},
        {ModeIdle, 6, false, {"Remove1", "Propriedades1"}},
        {ModeIdle, 6, true, {"Propriedades1"}},
        {ModeIdle, 16, false, {"Propriedades1"}},
        {ModeIdle, 19, false, {"Propriedades1"}},
        {ModeIdle, 9, false, {"RemoveestePonto1", "RemoveTodosPontos1", "Propriedades1"}},
        {ModeIdle, 9, true, {"Propriedades1"}},
        {ModeIdle, 1, false, {"Navega1", "OutroApartir1", "Remove1", "Propriedades1"}},
        {ModeIdle, 1, true, {"Navega1", "Propriedades1"}},
        {ModeRoute, 1, false,
         {"CancelaDesenho1", "VoltaDesenho1", "TerminaDesenho1", "Navega1", "OutroApartir1", "Remove1"}},
    };
    // Each row runs with quilting off and on against the same expected items: quilting may change
    // a check mark and the list of other charts, but not which items show.
    for (const bool quilting : {false, true})
        for (const Case& c : cases) {
            PopupContext context;
            context.Mode = c.Mode;
            context.HasObject = c.Kind != -2;
            context.Kind = c.Kind;
            context.Restricted = c.Restricted;
            context.Quilting = quilting;
            context.Charts = {{"A", 80000}};
            const PopupMenuState menu = BuildPopup(context);
            QStringList top = Visible(menu);
            QStringList subVisible;
            // removeAll returns how many entries it took out, so it tells whether the item was
            // visible and at the same time leaves only top-level items in top.
            for (const QString& name : sub)
                if (top.removeAll(name))
                    subVisible << name;
            SCOPED_TRACE(testing::Message() << "mode " << c.Mode << " kind " << c.Kind << " restricted "
                                            << c.Restricted << " quilting " << quilting);
            EXPECT_EQ(top.join(' ').toStdString(), c.Top.join(' ').toStdString());
            // Restricted mode keeps only the route and waypoint creation and
            // lists (the switches go with their hidden submenu).
            const QStringList expectedSub =
                c.Restricted ? QStringList{"Derrota1", "Waypoint1", "Derrotas1", "Waypoints1"} + switches : sub;
            EXPECT_EQ(subVisible.join(' ').toStdString(), expectedSub.join(' ').toStdString());
            EXPECT_EQ(menu.Item("emendacartas1").Checked, quilting);
            const bool outrasShown = menu.Item("OutrasCartas1").Visible;
            // The context holds one chart. Without quilting the Grid entry joins it, which makes
            // two; the length is checked only where the submenu shows.
            if (outrasShown) {
                EXPECT_EQ(menu.OtherCharts.size(), quilting ? 1u : 2u);
            }
            // Holds for hidden items as well: the three drawing modes disable the drag command
            // even though their popups do not show it.
            EXPECT_EQ(menu.Item("Arrasta1").Enabled,
                      !(c.Mode == ModePolygon || c.Mode == ModeRoute || c.Mode == ModeCircle));
        }
}

TEST(ChartWindowPopup, NavigateCaptionAndAction) {
    struct Case {
        int Kind;
        bool DestinationSet;
        bool IsDestination;
        bool Shown;
        const char* Caption;
        NavigateAction Action;
    };
    // The caption offers to cancel when the item concerns the present destination: for kind 19 any
    // destination will do, for kind 1 it has to be this very waypoint. The action goes by the kind
    // alone, so kind 19 keeps ClearDestination even in the row where the item is hidden.
    const Case cases[] = {
        {19, true, false, true, "Cancela Navegação", NavigateAction::ClearDestination},
        {19, false, false, false, "Navega", NavigateAction::ClearDestination},
        {1, true, true, true, "Cancela Navegação", NavigateAction::ToggleWaypoint},
        {1, true, false, true, "Navega", NavigateAction::ToggleWaypoint},
        {7, true, false, false, "Navega", NavigateAction::Nothing},
    };
    for (const Case& c : cases) {
        PopupContext context;
        context.HasObject = true;
        context.Kind = c.Kind;
        context.DestinationSet = c.DestinationSet;
        context.WaypointIsDestination = c.IsDestination;
        const PopupMenuState menu = BuildPopup(context);
        EXPECT_EQ(menu.Item("Navega1").Visible, c.Shown) << c.Kind;
        EXPECT_EQ(menu.Item("Navega1").Caption.toStdString(), c.Caption);
        // The own ship's "Cancela Navegação" never toggles a waypoint that
        // happens to lie near it.
        EXPECT_EQ(NavigateActionFor(true, c.Kind), c.Action);
    }
    // Without an object the kind is left over and must not count, even where it would name a
    // waypoint.
    EXPECT_EQ(NavigateActionFor(false, 1), NavigateAction::Nothing);
}

TEST(ChartWindowPopup, RouteWaypointItemsAndRoutesWithoutIt) {
    PopupContext context;
    context.HasObject = true;
    context.Kind = 1;
    // A waypoint that belongs to a route gets the items that take out this point or all points, in
    // place of the plain Remove1.
    context.WaypointInRoute = true;
    context.Routes = {{"R1", true}, {"R2", false}, {"R3", false}};
    PopupMenuState menu = BuildPopup(context);
    EXPECT_TRUE(menu.Item("RemoveestePonto1").Visible);
    EXPECT_TRUE(menu.Item("RemoveTodosPontos1").Visible);
    EXPECT_TRUE(menu.Item("PropriedadesdaDerrota1").Visible);
    EXPECT_FALSE(menu.Item("Remove1").Visible);
    ASSERT_EQ(menu.AddToRoute.size(), 2u);
    EXPECT_EQ(menu.AddToRoute[0].Caption, "R2");
    // The tag is the route's place in context.Routes, counted from one, and its sign tells after
    // from before. R2 is second, so 2 and -2; R3 keeps 3 although R1, which already has the
    // waypoint, is not offered. Counting from zero would leave the first route without a sign.
    EXPECT_EQ(menu.AddToRoute[0].AfterTag, 2);
    EXPECT_EQ(menu.AddToRoute[0].BeforeTag, -2);
    EXPECT_EQ(menu.AddToRoute[1].AfterTag, 3);
    EXPECT_TRUE(menu.Item("AdicionaARota1").Visible);

    // The only route already holds the waypoint, so nothing is left to offer and the submenu goes
    // instead of opening empty.
    context.Routes = {{"R1", true}};
    menu = BuildPopup(context);
    EXPECT_TRUE(menu.AddToRoute.empty());
    EXPECT_FALSE(menu.Item("AdicionaARota1").Visible);
}

TEST(ChartWindowPopup, ZoneItems) {
    struct Case {
        bool Holes, Merge, Converts;
        bool ThisPoint, Funde;
    };
    // Two separate rules: a zone with holes does not offer to remove a single point, and merging
    // shows only if it is offered and the point under the popup converts to a position. The third
    // row fails on the point, the fourth on the offer.
    const Case cases[] = {
        {false, true, true, true, true},
        {true, true, true, false, true},
        {false, true, false, true, false},
        {false, false, true, true, false},
    };
    for (const Case& c : cases) {
        PopupContext context;
        context.HasObject = true;
        context.Kind = 9;
        context.ZoneHasHoles = c.Holes;
        context.ZoneMergeOffered = c.Merge;
        context.PointConverts = c.Converts;
        const PopupMenuState menu = BuildPopup(context);
        EXPECT_EQ(menu.Item("RemoveestePonto1").Visible, c.ThisPoint);
        EXPECT_EQ(menu.Item("Fundereas1").Visible, c.Funde);
        EXPECT_FALSE(menu.Item("Remove1").Visible);
    }
}

TEST(ChartWindowPopup, OtherChartsSortedCurrentDisabledGridWithoutQuilting) {
    PopupContext context;
    // Given out of order on purpose. The menu sorts by scale, so A at 20000 comes first, and
    // captions show whole numbers: 1200000.4 becomes 1200000.
    context.Charts = {{"B", 80000}, {"A", 20000}, {"C", 80000}, {"D", 1200000.4}};
    context.ChartIdUnderPoint = "B";
    PopupMenuState menu = BuildPopup(context);
    QStringList captions;
    QStringList disabled;
    for (const OtherChartItem& item : menu.OtherCharts) {
        captions << item.Caption;
        if (!item.Enabled)
            disabled << item.Caption;
    }
    EXPECT_EQ(captions, QStringList({"1:20000\tA", "1:80000\tB", "1:80000\tC", "1:1200000\tD", "Grid"}));
    // The chart already under the point stays in the list but cannot be chosen. It is found by its
    // id, not its scale, so C with the same 80000 remains enabled.
    EXPECT_EQ(disabled, QStringList({"1:80000\tB"}));
    EXPECT_TRUE(menu.OtherCharts.back().Grid);
    EXPECT_TRUE(menu.Item("OutrasCartas1").Enabled);

    context.Quilting = true;
    menu = BuildPopup(context);
    EXPECT_EQ(menu.OtherCharts.size(), 4u);

    const std::vector<ChartAtPoint> charts = context.Charts;
    for (const bool noCharts : {true, false}) {
        context.Charts = noCharts ? std::vector<ChartAtPoint>{} : charts;
        // Each pass breaks one condition only: first no charts at a point that converts, then
        // charts at a point that does not. Either is enough to empty the list, Grid included, and
        // disable the submenu.
        context.PointConverts = noCharts;
        context.Quilting = false;
        menu = BuildPopup(context);
        EXPECT_TRUE(menu.OtherCharts.empty());
        EXPECT_FALSE(menu.Item("OutrasCartas1").Enabled);
    }
}

TEST(ChartWindowRules, RouteNamesAndWorkAreaFiles) {
    for (const QString& name : {QString("Rota 1"), QString("ida")})
        EXPECT_TRUE(RouteNameAccepted(name)) << name.toStdString();
    for (const QString& name : {QString(""), QString("  "), QString("a*b"), QString("a/b"), QString("x?"),
                                QString("a\\b"), QString("<a"), QString("a>")})
        EXPECT_FALSE(RouteNameAccepted(name)) << name.toStdString();
    for (const QString& path : {QString("/a/trabalho.wka"), QString("/a/T.WKA"), QString("x.Wka")})
        EXPECT_TRUE(IsWorkAreaPath(path)) << path.toStdString();
    // Only the ending counts, in either case of letters: "wka" at the start of the file name, in a
    // folder or before another ending does not make a work area.
    for (const QString& path : {QString("/a/wkabase.kap"), QString("/wka/chart.kap"), QString("a.wka.bak")})
        EXPECT_FALSE(IsWorkAreaPath(path)) << path.toStdString();
}

TEST(ChartWindowRules, RouteInsertIndexBesideTheFirstNearest) {
    struct Case {
        std::vector<double> Distances;
        bool Before;
        int Index;
    };
    // The result is a position to insert at. In 5, 1, 3 the nearest point has index 1, so before
    // it is 1 and after it is 2. After the last of three points it is 3, one past the end, so
    // callers must allow an insert there. An empty route gives 0 both ways.
    const Case cases[] = {
        {{}, false, 0},          {{}, true, 0},
        {{5, 1, 3}, true, 1},    {{5, 1, 3}, false, 2},
        {{5, 3, 1}, false, 3},   // after the last: appended
        {{2, 1, 1}, false, 2},   // equal distances: the first wins
        {{0, 4}, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RouteInsertIndex(c.Distances, c.Before), c.Index);
}

TEST(ChartWindowModes, PointerConfinedWhileADrawingOrClickActionIsArmed) {
    struct Case {
        void (*Command)(ChartWindowLogic&);
        bool Confined;
    };
    const Case cases[] = {
        {[](ChartWindowLogic& l) { l.StartClickAction(2); }, true},
        {[](ChartWindowLogic& l) { l.StartClickAction(ClickZoomWindow); }, true},
        {[](ChartWindowLogic& l) { l.StartRouteDrawing(); }, true},
        {[](ChartWindowLogic& l) { l.StartZoneDrawing(); }, true},
        {[](ChartWindowLogic& l) { l.StartCircle(); }, true},
        {[](ChartWindowLogic& l) { l.ZoomFit1Click(); }, false},
        {[](ChartWindowLogic& l) { l.Arrasta1Click(); }, false},
    };
    for (const Case& c : cases) {
        RecordingPort port;
        ChartWindowLogic logic(port);
        c.Command(logic);
        EXPECT_EQ(logic.PointerConfined(), c.Confined);
        logic.Key(Qt::Key_Escape, {});
        EXPECT_FALSE(logic.PointerConfined());
    }
    const ViewRect client{0, 0, 200, 100};
    struct Point {
        int X, Y, PutX, PutY;
        bool Moved;
    };
    // The client's right and bottom edges lie outside it: x may be 0 to 199 and y 0 to 99, so 200
    // is pulled back to 199. Each axis is limited on its own.
    const Point points[] = {{10, 10, 10, 10, false}, {199, 99, 199, 99, false}, {200, 50, 199, 50, true},
                            {-5, -1, 0, 0, true},    {300, 400, 199, 99, true}};
    for (const Point& p : points) {
        // ConfinedPointer changes its arguments in place and returns whether it had to, so it gets
        // copies of the table's values.
        int x = p.X;
        int y = p.Y;
        EXPECT_EQ(ConfinedPointer(x, y, client), p.Moved);
        EXPECT_EQ(x, p.PutX);
        EXPECT_EQ(y, p.PutY);
    }
}

// A view command in the middle of a route, zone or circle that holds
// vertices keeps the drawing: zoom and scale act at once at the centre, a
// drag, pan or zoom window goes back to the drawing once done (or ended).
TEST(ChartWindowModes, ViewCommandsKeepADrawingThatHoldsVertices) {
    enum Command { ZoomIn, ZoomOut, Scale, ZoomWindow, PopupZoomWindow, Drag, Pan, PopupScale };
    enum Finish { None, Click, Drag10, Escape, RightPress };
    struct Case {
        int Drawing;
        Command What;
        int Armed;   // the mode right after the command
        Finish Then; // what the user does next
        const char* Calls;
    };
    // Direct zoom and scale commands act at the centre (100, 50) although the pointer is at (10,
    // 20); the scale from the popup acts at the click point. Drag10 goes from (30, 20) to (70,
    // 50), a window of 40 x 30: 40 / 200 = 0.2 around (50, 35), or as a drag a scroll of -40 -30.
    const Case cases[] = {
        {ModeRoute, ZoomIn, ModeRoute, None, "action 0 100 50"},
        {ModeRoute, ZoomOut, ModeRoute, None, "action 1 100 50"},
        {ModePolygon, Scale, ModePolygon, None, "action 7 100 50"},
        {ModeCircle, ZoomIn, ModeCircle, None, "action 0 100 50"},
        {ModeRoute, PopupScale, ModeRoute, None, "action 7 10 20"},
        {ModeRoute, ZoomWindow, ModeZoomWindowArmed, Drag10, "zoom 0.2 50 35"},
        {ModePolygon, PopupZoomWindow, ModeZoomWindowArmed, Drag10, "zoom 0.2 50 35"},
        {ModeRoute, Drag, ModeDragArmed, Drag10, "relative 0, scroll -40 -30, relative 1"},
        {ModeRoute, Pan, ModePanArmed, Click, "pan 10 20"},
        {ModeRoute, Drag, ModeDragArmed, Escape, ""},
        {ModePolygon, Pan, ModePanArmed, RightPress, ""},
        {ModeCircle, ZoomWindow, ModeZoomWindowArmed, Escape, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "drawing " << c.Drawing << " command " << c.What << " then " << c.Then);
        RecordingPort port;
        ChartWindowLogic logic(port);
        Arm(logic, c.Drawing);
        port.Held = true;
        // the scale box ends the mode it runs in, as the window's action does
        port.OnAction = [&logic](int code) {
            // This calls the logic again from inside its own RunClickAction. With vertices held,
            // EndMode must leave the drawing mode standing, which the checks of the mode below
            // depend on.
            if (code == 7)
                logic.EndMode();
        };
        // Puts the pointer away from the centre, so that commands acting at the centre and those
        // acting at the pointer give different numbers.
        logic.Move({}, 10, 20);
        port.Calls.clear();
        switch (c.What) {
        case ZoomIn: logic.StartClickAction(0); break;
        case ZoomOut: logic.StartClickAction(1); break;
        case Scale: logic.StartClickAction(7); break;
        case ZoomWindow: logic.StartClickAction(ClickZoomWindow); break;
        case PopupZoomWindow: logic.ZoomFit1Click(); break;
        case Drag: logic.Arrasta1Click(); break;
        case Pan: logic.Movimenta1Click(); break;
        case PopupScale: logic.PopupClickCommand(7); break;
        }
        EXPECT_EQ(logic.GetMode(), c.Armed);
        switch (c.Then) {
        case None: break;
        case Click:
            logic.Press(Button::Left, {}, 10, 20);
            logic.Release(Button::Left, 10, 20);
            break;
        case Drag10:
            logic.Press(Button::Left, {}, 30, 20);
            logic.Move({}, 70, 50);
            logic.Release(Button::Left, 70, 50);
            break;
        case Escape: logic.Key(Qt::Key_Escape, {}); break;
        case RightPress: logic.Press(Button::Right, {}, 10, 20); break;
        }
        EXPECT_EQ(logic.GetMode(), c.Drawing);
        // Nothing may stay suspended once the drawing is back, or a later command could return to
        // a drawing that has ended.
        EXPECT_EQ(logic.HeldDrawingMode(), ModeIdle);
        EXPECT_TRUE(port.Armed);
        EXPECT_TRUE(logic.PointerConfined());
        EXPECT_EQ(port.Shown, Cursor::Cross);
        EXPECT_FALSE(port.Calls.contains("clear"));
        // Comparing the whole log shows that relative motion is given back after the drag, and
        // that a command ended by Esc or a right press leaves no trace in it.
        EXPECT_EQ(port.Calls.join(", ").toStdString(), c.Calls);
    }
}

// Without a vertex there is nothing to keep: the command replaces the drawing.
TEST(ChartWindowModes, ViewCommandsReplaceADrawingWithoutVertices) {
    RecordingPort port;
    ChartWindowLogic logic(port);
    logic.StartRouteDrawing();
    // The port reports no held vertex by default, so the zoom waits for a click as it does from
    // idle, instead of running at once at the centre.
    logic.StartClickAction(0);
    EXPECT_EQ(logic.GetMode(), ModeClickAction);
    logic.StartRouteDrawing();
    logic.Arrasta1Click();
    // Esc after the drag command leads to idle and not to the route, which shows that no empty
    // drawing was kept in the background.
    logic.Key(Qt::Key_Escape, {});
    EXPECT_EQ(logic.GetMode(), ModeIdle);
    EXPECT_FALSE(port.Armed);
}
