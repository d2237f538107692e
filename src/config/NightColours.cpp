/*
 * Derives the colours of the night levels from fixed tables and from colours chosen for the day.
 * NightLevel turns the settings into a level, and the drawing functions take that level instead of
 * reading the settings. Darkening works on relative luminance: backgrounds are scaled by the
 * level's window luminance, text is set to the ink's or held below it, and ColourAtLuminance
 * rebuilds the colour at the result. NightPalette starts from the named first-level table, while
 * NightScreenColour and NightGlyph start from day colours.
 */
#include "config/NightColours.h"

#include "config/Settings.h"
#include "platform/Contrast.h"

#include <algorithm>
#include <array>
#include <cmath>

// The active caption stands twice; both entries are kept alike.
const std::array<NightSysColour, 23> kNightColours {{
    {"ActiveCaption", qRgb(128, 128, 128)},
    {"ActiveBorder", qRgb(32, 32, 32)},
    {"ActiveCaption", qRgb(128, 128, 128)},
    {"AppWorkspace", qRgb(32, 32, 32)},
    {"Background", qRgb(0, 128, 128)},
    {"ButtonFace", qRgb(32, 32, 32)},
    {"ButtonHighlight", qRgb(112, 112, 112)},
    {"ButtonShadow", qRgb(128, 128, 128)},
    {"ButtonText", qRgb(192, 192, 192)},
    {"CaptionText", qRgb(0, 0, 0)},
    {"GrayText", qRgb(128, 128, 128)},
    {"Highlight", qRgb(0, 0, 128)},
    {"HighlightText", qRgb(255, 255, 255)},
    {"InactiveBorder", qRgb(48, 48, 48)},
    {"InactiveCaption", qRgb(32, 32, 32)},
    {"InactiveCaptionText", qRgb(0, 0, 0)},
    {"Menu", qRgb(32, 32, 32)},
    {"MenuText", qRgb(192, 192, 192)},
    {"ScrollBar", qRgb(32, 32, 32)},
    {"Window", qRgb(32, 32, 32)},
    {"WindowFrame", qRgb(0, 0, 0)},
    {"WindowText", qRgb(192, 192, 192)},
    {"GradientActiveCaption", qRgb(128, 128, 128)},
}};

namespace {

// Window grey and ink grey of each level: the first level is the table's
// (32 and 192); the darkest keeps 4.3:1 between them.
constexpr int kBackgroundGrey[kNightLevels + 1] = {255, 32, 24, 16};
// Indexed by level like the table above; entry 0 is the day's black ink on white.
constexpr int kInkGrey[kNightLevels + 1] = {0, 192, 150, 120};

// Keeps a level inside the two grey tables, whose last index is kNightLevels: 7 becomes 3 and -1
// becomes 0.
int Level(int level)
{
    return std::clamp(level, 0, kNightLevels);
}

// A name that the table does not hold gives black, with no error, so a misspelt name shows up only
// as a dark colour.
QColor Table(const char* name)
{
    const auto it = std::find_if(kNightColours.begin(), kNightColours.end(),
                                 [name](const NightSysColour& c) { return qstrcmp(c.Name, name) == 0; });
    return QColor(it != kNightColours.end() ? it->Night : qRgb(0, 0, 0));
}

// A colour of the first level's table (kept whole at that level) at a darker
// level: its luminance scaled as the level's window (backgrounds) or ink
// (text) is, never above the ink.
QColor AtLevel(const QColor& first, ScreenRole role, int level)
{
    if (level <= 1)
        return first;
    const double ink = RelativeLuminance(NightInk(level));
    const double scale = role == ScreenRole::Background
                             ? RelativeLuminance(NightBackground(level)) / RelativeLuminance(NightBackground(1))
                             : ink / RelativeLuminance(NightInk(1));
    // White has luminance 1, so scaling alone would leave it brighter than the level's ink; the
    // min brings it down to the ink.
    const double luminance = std::min(RelativeLuminance(first) * scale, ink);
    return luminance >= RelativeLuminance(first) ? first : ColourAtLuminance(first, luminance);
}

}  // namespace

int NightLevel(const SettingsRecord& settings)
{
    if (!settings.NightMode)
        return 0;
    // Schemes 2, 3 and 4 give levels 1, 2 and 3. With NightMode on, any other scheme gives level
    // 1.
    return settings.ColourScheme >= 2 && settings.ColourScheme <= 4 ? settings.ColourScheme - 1 : 1;
}

QColor NightBackground(int level)
{
    const int grey = kBackgroundGrey[Level(level)];
    return QColor(grey, grey, grey);
}

QColor NightInk(int level)
{
    const int grey = kInkGrey[Level(level)];
    return QColor(grey, grey, grey);
}

// A role missing from the list counts as ink. A background role newly used in NightPalette has to
// be added here, or it is scaled by the ink's ratio instead of the window's.
ScreenRole ScreenRoleOf(QPalette::ColorRole role)
{
    switch (role) {
    case QPalette::Window:
    case QPalette::Base:
    case QPalette::AlternateBase:
    case QPalette::Button:
    case QPalette::ToolTipBase:
    case QPalette::Highlight:
    case QPalette::Shadow:
    case QPalette::Dark:
    case QPalette::Mid:
    case QPalette::Midlight:
    case QPalette::Light: return ScreenRole::Background;
    default: return ScreenRole::Ink;
    }
}

QColor NightScreenColour(const QColor& day, ScreenRole role, int level)
{
    level = Level(level);
    if (level == 0)
        return day;
    const double ink = RelativeLuminance(NightInk(level));
    // Ink keeps this start value whatever the day colour's brightness, which is how black text
    // turns light at night.
    double luminance = ink;
    // A white day background, luminance 1, lands on the level's window colour, and darker ones
    // fall below it.
    if (role == ScreenRole::Background)
        luminance = RelativeLuminance(day) * RelativeLuminance(NightBackground(level));
    else if (role == ScreenRole::Signal)
        luminance = std::min(RelativeLuminance(day), ink);
    QColor night = ColourAtLuminance(day, luminance);
    night.setAlpha(day.alpha());
    return night;
}

QPalette NightPalette(int level)
{
    // Clamped from 1, not 0 as in Level: the table has no day colours, so level 0 gives the first
    // night palette.
    level = std::clamp(level, 1, kNightLevels);
    QPalette p;
    // The role decides how a name is dimmed: "Highlight" is scaled as a background for
    // QPalette::Highlight but as ink for QPalette::Link.
    const auto colour = [level](const char* name, QPalette::ColorRole role) {
        return AtLevel(Table(name), ScreenRoleOf(role), level);
    };
    const auto set = [&](QPalette::ColorGroup group, QPalette::ColorRole role, const char* name) {
        p.setColor(group, role, colour(name, role));
    };
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        set(group, QPalette::Window, "Menu");
        set(group, QPalette::WindowText, "WindowText");
        set(group, QPalette::Base, "Window");
        set(group, QPalette::AlternateBase, "InactiveBorder");
        set(group, QPalette::Text, "WindowText");
        set(group, QPalette::Button, "ButtonFace");
        set(group, QPalette::ButtonText, "ButtonText");
        set(group, QPalette::BrightText, "HighlightText");
        set(group, QPalette::Light, "ButtonHighlight");
        set(group, QPalette::Midlight, "InactiveBorder");
        set(group, QPalette::Mid, "ButtonShadow");
        set(group, QPalette::Dark, "ButtonShadow");
        set(group, QPalette::Shadow, "WindowFrame");
        set(group, QPalette::Highlight, "Highlight");
        set(group, QPalette::HighlightedText, "HighlightText");
        set(group, QPalette::ToolTipBase, "Menu");
        set(group, QPalette::ToolTipText, "MenuText");
        set(group, QPalette::PlaceholderText, "GrayText");
        set(group, QPalette::Link, "Highlight");
    }
    // Has to follow the loop, which gave the disabled group the normal text colours; run before
    // it, the grey would be overwritten.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        set(QPalette::Disabled, role, "GrayText");
    return p;
}

double NightTextContrast(int level)
{
    return ContrastRatio(NightInk(level), NightBackground(level));
}

StateLook NightStateLook(int level, bool on)
{
    const QColor background = NightBackground(level), ink = NightInk(level);
    return on ? StateLook {ink, background} : StateLook {background, ink};
}

QImage NightGlyph(const QImage& day, int level)
{
    level = Level(level);
    if (level == 0 || day.isNull())
        return day;
    // a channel's light scaled in linear terms keeps the pixel's hue
    const double scale = RelativeLuminance(NightInk(level));
    // One table serves the three colour channels, so the costly conversion runs 256 times and not
    // for each pixel. At level 1 the entry for 255 is the ink's 192, and 0 stays 0.
    std::array<uchar, 256> channel {};
    for (int v = 0; v < 256; ++v) {
        const double encoded = EncodedChannel(LinearChannel(v / 255.0) * scale);
        channel[static_cast<std::size_t>(v)] = static_cast<uchar>(std::lround(std::clamp(encoded, 0.0, 1.0) * 255));
    }
    // ARGB32 gives the 32-bit pixels that the QRgb cast relies on, and its colours are not
    // multiplied by alpha, so each channel can be looked up as it stands.
    QImage night = day.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < night.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(night.scanLine(y));
        for (int x = 0; x < night.width(); ++x) {
            const QRgb p = row[x];
            row[x] = qRgba(channel[static_cast<std::size_t>(qRed(p))], channel[static_cast<std::size_t>(qGreen(p))],
                           channel[static_cast<std::size_t>(qBlue(p))], qAlpha(p));
        }
    }
    return night;
}
