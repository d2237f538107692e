#pragma once
// The screen's colours at each night level, one rule for every window: the
// application's palette per level, and the colour any window that chooses
// its own colours (instrument readouts, panels, banners, chart labels) shows
// at the level. Backgrounds dim towards the level's window colour; text and
// symbols take the level's ink luminance in their own hue, so that they keep
// at least 3:1 against any background of the level while nothing on the
// screen is brighter than the level's ink.
#include <QColor>
#include <QImage>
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

// Signal: a colour whose hue is its meaning (a warning's yellow, a danger's
// red), kept as bright as the level's ink allows so that the hues stay apart
// where a background's dimming would leave every one of them near black.
enum class ScreenRole { Background, Ink, Signal };
ScreenRole ScreenRoleOf(QPalette::ColorRole role);

// What a colour chosen for the day shows at the level; the day colour itself at level 0.
QColor NightScreenColour(const QColor& day, ScreenRole role, int level);

// The program's palette at a night level (1 to 3).
QPalette NightPalette(int level = 1);

// How much the level's text stands out from its background: its ink against its window colour.
double NightTextContrast(int level);

// A control's face and text in one of its states (a button down or up, a
// box ticked or not) at a night level (1 to 3). Down, the face takes the
// level's ink and the text its window colour, so that the two states differ
// as much as the level's text does from its background; by day the style's
// own look stands.
struct StateLook
{
    QColor Face;
    QColor Text;
};
StateLook NightStateLook(int level, bool on);

// A glyph at the level: every pixel's light scaled as white's is to the
// level's ink, its hue and alpha kept; the glyph itself by day.
QImage NightGlyph(const QImage& day, int level);
