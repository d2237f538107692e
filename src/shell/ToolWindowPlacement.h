#pragma once
// Where the tool windows (the overview, the approach panel, the radar plot)
// go on the screen, free of widgets. They sit below the toolbar in the chart
// windows' area, side by side, and leave in sight what the navigator works
// with: the toolbar, the menu bar, the object bar, a chart window's buttons
// and each other.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

// The top-left corner of a window of that frame size: the first place,
// row by row from the area's top and left to right, that lies inside the
// area and covers none of the kept rectangles. When none is free, the
// area's top-left corner, the window kept inside the area as far as it fits.
QPoint ToolWindowPlace(QSize frame, const QRect& area, const std::vector<QRect>& keep);

// Whether a window's frame lies inside the area and covers none of the kept
// rectangles.
bool LiesClear(const QRect& frame, const QRect& area, const std::vector<QRect>& keep);

// Where a window that shows (or was dragged or snapped by the window manager)
// goes: where it is when it lies clear, else the first free place as
// ToolWindowPlace gives it.
QPoint KeptClear(const QRect& frame, const QRect& area, const std::vector<QRect>& keep);

// A rectangle stored by an earlier run (perhaps on a larger screen) moved
// onto the area as far as it fits, its size kept.
QRect OntoArea(const QRect& bounds, const QRect& area);
