#pragma once
// The screen's colours at each night level, one rule for every window: the
// application's palette per level, and the colour any window that chooses
// its own colours (instrument readouts, panels, banners, chart labels) shows
// at the level. Backgrounds dim towards the level's window colour; text and
// symbols take the level's ink luminance in their own hue, so that they keep
// at least 3:1 against any background of the level while nothing on the
// screen is brighter than the level's ink.
#include <QColor>
#include <QPalette>
#include <QRgb>

#include <array>

struct SettingsRecord;

// One of the 23 program colours night vision replaces, and its value at the first level.
struct NightSysColour
{
    const char* Name;
    QRgb Night;
};
extern const std::array<NightSysColour, 23> kNightColours;

inline constexpr int kNightLevels = 3;

// 0 by day, 1 to 3 at night (the vector palettes 2 to 4).
int NightLevel(const SettingsRecord& settings);

// The brightest background of a level (its window colour) and its ink; by day white and black.
QColor NightBackground(int level);
QColor NightInk(int level);

enum class ScreenRole { Background, Ink };
ScreenRole ScreenRoleOf(QPalette::ColorRole role);

// What a colour chosen for the day shows at the level; the day colour itself at level 0.
QColor NightScreenColour(const QColor& day, ScreenRole role, int level);

// The program's palette at a night level (1 to 3).
QPalette NightPalette(int level = 1);
