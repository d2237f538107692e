#pragma once
// The commands that arm an action on the active chart window instead of
// acting at once: which one arms what, and the pointer put in the middle of
// the window's client area so that the user can click at once.
#include <QPoint>
#include <QRect>
#include <QString>

#include <functional>

namespace ChartWindow {
class PopupModePort;
}

enum class ClickHandOver { Action, RouteDrawing, ZoneDrawing, Drag, Pan };

struct ClickCommandRow {
    const char* MenuItem;  // empty: toolbar only
    const char* Button;    // empty: menu only
    ClickHandOver HandOver;
    int Code;              // the action code for ClickHandOver::Action
};

// The command of a menu item or button by its design name; null when it arms nothing.
const ClickCommandRow* FindClickCommand(const QString& name);
const ClickCommandRow* ClickCommandRows(int& count);

// The pointer's place for a client area given in screen coordinates.
QPoint ClientCentre(const QRect& clientOnScreen);

// Runs the command on the window (nothing without one) and, after the
// hand-over, puts the pointer in the middle of clientOnScreen.
bool RunClickCommand(const ClickCommandRow& command, ChartWindow::PopupModePort* window, const QRect& clientOnScreen,
                     const std::function<void(const QPoint&)>& movePointer);
