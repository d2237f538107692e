#pragma once
// The main window's tide table: the position at the middle of the active
// chart window, today's date, the dialog shown modally.
class GeoCanvas;
class QWidget;

// Nothing without an active chart window.
void ShowTideTable(QWidget* owner, GeoCanvas* view);
