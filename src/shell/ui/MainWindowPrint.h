#pragma once
// The main window's print command ("Imprime") and what the chart windows'
// popups ask of the main window, whose "Imprime" runs that same command.
#include <functional>

#include "view/ChartWindowPopup.h"

class GeoCanvas;
class QWidget;

// The print and export dialog over the view, print ticked, for the window
// centre, shown modally; nothing without a view.
void ShowPrintDialog(QWidget* owner, GeoCanvas* view);

class MainWindowPopupShell final : public ChartWindow::PopupShellPort {
public:
    MainWindowPopupShell(std::function<void()> repaint, std::function<void()> print)
        : Repaint_(std::move(repaint)), Print_(std::move(print))
    {
    }
    bool RestrictedMode() const override;
    void RepaintMainWindow() override { Repaint_(); }
    void PrintScreen() override { Print_(); }
    void RestrictedModePassword() override;

private:
    std::function<void()> Repaint_, Print_;
};
