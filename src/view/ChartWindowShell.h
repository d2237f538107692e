#pragma once
// What a chart window asks of the main window it lives in. Until a main
// window is installed a chart window repaints itself alone.
class ChartWindowShell {
public:
    virtual ~ChartWindowShell() = default;
    // Repaints the main window and every chart window in it.
    virtual void RepaintMainWindow() = 0;
};
