#pragma once
// The touch layout's panels, the scale box and the toolbar fly-out, made and
// wired into the main window.
#include <QPoint>
#include <QString>

#include "shell/NavigationReadouts.h"

class TMainForm;

// Makes the scale box, the top panel, the touch panel and the fly-out and
// connects them to the main window's commands, menu items and toolbar buttons
// found by name (absent ones skipped).
void ConnectPanelsCommands(TMainForm& form);

namespace ChartWindow {
class ZoomSelectorPort;
}
// The scale box the chart windows open (null before it is made).
ChartWindow::ZoomSelectorPort* ScaleBox();

// Where the overview window goes in the touch layout (screen coordinates):
// below the top panel, its right edge 3 pixels left of the exit button's.
QPoint TouchOverviewPlace(const TMainForm& form, int overviewWidth);

// The navigation button's caption kept by the navigation cycle.
void ShowTouchNavigationCaption(const QString& caption);

// What the navigation cycle writes to the touch panel (nothing while none
// exists): its GPS glyph, its readouts, and whether its position rows are ready.
void ShowTouchGpsState(int state);
void ShowTouchPanelText(PanelLabel label, const QString& text);
void ShowTouchPanelLook(PanelLabel label, FixLook look);
bool TouchPanelReady();
