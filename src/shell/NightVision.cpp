/*
 * Moves the program between day and three night levels, keeping the settings, the application
 * palette and the window chrome in step. A press only queues the step; the step, the toggle and
 * the palette choice all end in the same private transitions. Each transition writes the settings
 * before asking the port to redraw, since the charts are drawn from them.
 */
#include "shell/NightVision.h"

#include "config/Settings.h"

NightVision::NightVision(SettingsRecord& settings, NightVisionPort& port) : settings_(settings), port_(port) {}

bool NightVision::On() const
{
    return settings_.NightMode;
}

int NightVision::LevelOfScheme(int scheme)
{
    return scheme >= 2 && scheme <= 4 ? scheme - 1 : 0;
}

int NightVision::SchemeOfLevel(int level)
{
    return level >= 1 && level <= kLevels ? level + 1 : 0;
}

float NightVision::FactorOfLevel(int level)
{
    switch (level) {
    case 1: return 0.5f;
    case 2: return 0.3f;
    case 3: return 0.1f;
    default: return 0.8f;
    }
}

void NightVision::Press()
{
    port_.QueueStep();
}

void NightVision::Step()
{
    // Levels 1 and 2 go one darker; 0 and 3 toggle, so presses from day give 1, 2, 3, 0.
    if (level_ >= 1 && level_ < kLevels)
        GoTo(level_ + 1);
    else
        Toggle();
}

void NightVision::Toggle()
{
    if (On())
        SwitchOffNow();
    else
        SwitchOn();
}

void NightVision::SwitchOff()
{
    // Either sign of night is enough, as NightMode lives in the settings and can be set while
    // level_ is still 0.
    if (On() || level_ != 0)
        SwitchOffNow();
}

void NightVision::ChoosePalette(int scheme)
{
    const int level = LevelOfScheme(scheme);
    if (level == 0)
        SwitchOff();
    else if (!On())
        SwitchOn();
    // From day, scheme 4 is level 3: SwitchOn has stopped at level 1, so this goes on to 3.
    if (level != 0 && level != level_)
        GoTo(level);
    // Needed for scheme 1: switching off leaves ColourScheme at 0.
    settings_.ColourScheme = scheme;
}

// A darker level while on: the level's colours, the pictures drawn again.
void NightVision::GoTo(int level)
{
    settings_.ColourScheme = SchemeOfLevel(level);
    settings_.NightVisionCoef = FactorOfLevel(level);
    level_ = level;
    port_.SetApplicationPalette(NightPalette(level));
    port_.RefreshCharts();
}

void NightVision::SwitchOn()
{
    port_.SetBusy(true);
    settings_.NightMode = true;
    port_.ShowNightChecked(true);
    // Saved once per night: a second switch-on must not save night colours as the day's.
    if (!saved_)
        saved_ = port_.ApplicationPalette();
    level_ = 1;
    settings_.ColourScheme = SchemeOfLevel(level_);
    settings_.NightVisionCoef = FactorOfLevel(level_);
    if (!port_.TouchScreenLayout())
        port_.ShowMainChrome(false);
    port_.ShowChartCaptions(false, kNightStatusColour);
    port_.ShowReturnButton(true);
    port_.SetApplicationPalette(NightPalette(level_));
    port_.RefreshCharts();
    port_.SetBusy(false);
}

void NightVision::SwitchOffNow()
{
    port_.SetBusy(true);
    settings_.NightMode = false;
    port_.ShowNightChecked(false);
    settings_.ColourScheme = 0;
    if (!port_.TouchScreenLayout()) {
        port_.ShowMainChrome(true);
        port_.ShowChartCaptions(true, kDayStatusColour);
    }
    port_.ShowReturnButton(false);
    level_ = 0;
    // Only colours read at the switch-on are put back: never a palette nobody saved.
    if (saved_) {
        port_.SetApplicationPalette(*saved_);
        // Emptied so that the next switch-on saves the day palette in force then.
        saved_.reset();
    }
    port_.RefreshCharts();
    port_.SetBusy(false);
}
