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

// A rectangle stored by an earlier run (perhaps on a larger screen) moved
// onto the area as far as it fits, its size kept.
QRect OntoArea(const QRect& bounds, const QRect& area);
