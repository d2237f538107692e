#pragma once
// The chart window's cursors, drawn once in code: eight panning arrows, the
// open hand of dragging, the cross-hair of drawing, the pointing hand over a
// pickable object and the four arrows of moving.
#include <QCursor>

#include "view/ChartWindowLogic.h"

// The cursor of an id; the default id gives the standard arrow.
QCursor ChartCursor(ChartWindow::Cursor cursor);
// Which way the arrow of a panning cursor points, in degrees counter-clockwise
// from the right; -1 for the cursors that are not arrows.
int ChartCursorArrowAngle(ChartWindow::Cursor cursor);
