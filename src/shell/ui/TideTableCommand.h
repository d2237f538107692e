#pragma once
// The main window's tide table: the position under the middle of the main
// window's client area in the active chart window, today's date, the dialog
// shown modally.
class GeoCanvas;
class QWidget;

// Nothing without an active chart window.
void ShowTideTable(QWidget* owner, GeoCanvas* view, int clientWidth, int clientHeight);
