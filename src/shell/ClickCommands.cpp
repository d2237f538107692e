/*
 * Maps the design name of a menu item or button to an action that the active chart window arms for
 * the next click. FindClickCommand looks the name up in one constant table, and RunClickCommand
 * passes the row found to the window, then moves the pointer through a callback. No state is kept
 * between calls.
 */
#include "shell/ClickCommands.h"

#include "view/ChartWindowPopup.h"

#include <array>

namespace {

// Code counts only in Action rows; the 0 in the others is filler, though 0 is also SpeedButton8's
// real code.
constexpr std::array<ClickCommandRow, 15> kRows {{
    {"Waypoints3", "SpeedButton14", ClickHandOver::Action, 2},
    {"Derrota1", "SpeedButton15", ClickHandOver::RouteDrawing, 0},
    {"cone1", "SpeedButton16", ClickHandOver::Action, 10},
    {"Texto1", "SpeedButton17", ClickHandOver::Action, 9},
    {"ZonaPoligonal2", "SpeedButton18", ClickHandOver::ZoneDrawing, 0},
    {"ZonaCircular2", "SpeedButton19", ClickHandOver::Action, 11},
    {"PosioEstimada1", "", ClickHandOver::Action, 4},
    {"Marcao2", "", ClickHandOver::Action, 3},
    {"Alvo1", "", ClickHandOver::Action, 12},
    {"", "SpeedButton8", ClickHandOver::Action, 0},
    {"", "SpeedButton9", ClickHandOver::Action, 1},
    {"", "SpeedButton10", ClickHandOver::Action, 7},
    {"", "SpeedButton28", ClickHandOver::Action, 13},
    {"", "SpeedButton7", ClickHandOver::Drag, 0},
    {"", "SpeedButton6", ClickHandOver::Pan, 0},
}};

} // namespace

const ClickCommandRow* ClickCommandRows(int& count)
{
    count = static_cast<int>(kRows.size());
    return kRows.data();
}

const ClickCommandRow* FindClickCommand(const QString& name)
{
    // An empty name would otherwise match the first row with an empty column, PosioEstimada1, and
    // arm code 4.
    if (name.isEmpty())
        return nullptr;
    for (const ClickCommandRow& row : kRows)
        if (name == QLatin1String(row.MenuItem) || name == QLatin1String(row.Button))
            return &row;
    return nullptr;
}

QPoint ClientCentre(const QRect& clientOnScreen)
{
    // Left 100 and width 801 give x = 100 + 400 = 500.
    return {clientOnScreen.left() + clientOnScreen.width() / 2, clientOnScreen.top() + clientOnScreen.height() / 2};
}

bool RunClickCommand(const ClickCommandRow& command, ChartWindow::PopupModePort* window, const QRect& clientOnScreen,
                     const std::function<void(const QPoint&)>& movePointer)
{
    // Without a window the pointer stays where it is too.
    if (!window)
        return false;
    switch (command.HandOver) {
    case ClickHandOver::Action: window->StartClickAction(command.Code); break;
    case ClickHandOver::RouteDrawing: window->StartRouteDrawing(); break;
    case ClickHandOver::ZoneDrawing: window->StartZoneDrawing(); break;
    case ClickHandOver::Drag: window->Arrasta1Click(); break;
    case ClickHandOver::Pan: window->Movimenta1Click(); break;
    }
    if (movePointer)
        movePointer(ClientCentre(clientOnScreen));
    return true;
}
