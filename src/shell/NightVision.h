#pragma once
// Night vision: three levels of darkness for the whole program. Each press of
// the command goes one level darker (raster charts dimmed by 0.5, 0.3, 0.1;
// the vector palettes 2, 3, 4) and the press after the darkest returns to
// day. While on, the program's colours are the night table's, the main
// window has neither menu nor caption and every chart window fills the frame
// without caption. Only this program changes colour: the night colours
// become the application's palette, never the desktop's; each level has
// its own (config/NightColours).
//
// One controller owns the level, the palette saved when night vision starts
// and the settings it drives (NightMode, ColourScheme, NightVisionCoef): the
// command, the return button, the options dialog's palette choice and the
// close all go through it.
#include "config/NightColours.h"

#include <QPalette>
#include <QRgb>

#include <array>
#include <optional>

struct SettingsRecord;

// What night vision changes outside the settings; the main window implements it.
class NightVisionPort
{
public:
    virtual ~NightVisionPort() = default;
    // The step runs after the current click has finished: a queued call of NightVision::Step.
    virtual void QueueStep() = 0;
    virtual void SetBusy(bool busy) = 0;
    // "Visão Noturna" checked and "Noturna" down.
    virtual void ShowNightChecked(bool on) = 0;
    virtual QPalette ApplicationPalette() const = 0;
    virtual void SetApplicationPalette(const QPalette& palette) = 0;
    // The touch-screen layout keeps the main window without menu and caption always.
    virtual bool TouchScreenLayout() const = 0;
    // The main window's menu and caption.
    virtual void ShowMainChrome(bool shown) = 0;
    // Every chart window: its caption, shown maximised, its status bar's colour.
    virtual void ShowChartCaptions(bool shown, QRgb statusColour) = 0;
    // "Volta Tela Normal".
    virtual void ShowReturnButton(bool shown) = 0;
    // Every picture drawn again with the new factor and palette: tiles decoded
    // again, the overview's thumbnail dropped, the vector view reset.
    virtual void RefreshCharts() = 0;
};

class NightVision
{
public:
    static constexpr int kLevels = kNightLevels;
    static constexpr QRgb kNightStatusColour = qRgb(70, 70, 70);
    static constexpr QRgb kDayStatusColour = qRgb(0, 180, 180);

    NightVision(SettingsRecord& settings, NightVisionPort& port);

    // The command ("Visão Noturna", "Noturna", the touch panel): queues the step.
    void Press();
    // One level darker; from the darkest back to day.
    void Step();
    // On from day (level 1) or off from any level.
    void Toggle();
    // "Volta Tela Normal" and the close: off from any level; nothing when off.
    void SwitchOff();
    // The options dialog's palette choice: 0 and 1 are day palettes (level
    // 0), 2 to 4 the three night levels. The palette stays the one chosen.
    void ChoosePalette(int scheme);

    // 0 off, 1 to 3 the level.
    int Level() const { return level_; }
    bool On() const;
    static int LevelOfScheme(int scheme);
    static int SchemeOfLevel(int level);
    static float FactorOfLevel(int level);

private:
    void GoTo(int level);
    void SwitchOn();
    void SwitchOffNow();

    SettingsRecord& settings_;
    NightVisionPort& port_;
    int level_ = 0;
    std::optional<QPalette> saved_;
};
