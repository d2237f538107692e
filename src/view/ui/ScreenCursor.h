#pragma once
// The program-wide cursor a chart window shows while one of its modes is
// armed: it covers every window of the program (popup menus and dialogs
// included) until the mode ends. One window owns it at a time; only its owner
// takes it back, so a window closing or ending a mode never takes away the
// cursor another window set.
#include "view/ChartWindowLogic.h"

// Shows the cursor over the whole program for the owner; Default gives it
// back (when the owner holds it).
void SetScreenCursor(const void* owner, ChartWindow::Cursor cursor);
// Whether a chart window holds the program-wide cursor now.
bool ScreenCursorHeld();
