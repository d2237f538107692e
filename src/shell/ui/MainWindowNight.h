#pragma once
// The main window's side of night vision: its menu and caption, the captions
// and status bars of every chart window, the return button, the program's
// palette and the repaint at a new level.
#include "shell/NightVision.h"

#include <QBrush>

class TMainForm;

class MainWindowNight final : public NightVisionPort
{
public:
    explicit MainWindowNight(TMainForm& form);

    void QueueStep() override;
    void SetBusy(bool busy) override;
    void ShowNightChecked(bool on) override;
    QPalette ApplicationPalette() const override;
    void SetApplicationPalette(const QPalette& palette) override;
    bool TouchScreenLayout() const override;
    void ShowMainChrome(bool shown) override;
    void ShowChartCaptions(bool shown, QRgb statusColour) override;
    void ShowReturnButton(bool shown) override;
    void RefreshCharts() override;

private:
    TMainForm& form_;
    // the frame's own background by day, put back with the day palette
    QBrush dayWorkspace_;
};
