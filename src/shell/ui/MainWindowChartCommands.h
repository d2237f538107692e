#pragma once
// The main window's chart-window, hyper-chart and view commands wired to the
// menu items and toolbar buttons of those names that the window holds.
class TMainForm;

void ConnectChartCommands(TMainForm& form);
