#include "shell/NightVision.h"

#include "config/Settings.h"

#include <algorithm>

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

QColor Colour(const char* name)
{
    const auto it = std::find_if(kNightColours.begin(), kNightColours.end(),
                                 [name](const NightSysColour& c) { return qstrcmp(c.Name, name) == 0; });
    return QColor(it != kNightColours.end() ? it->Night : qRgb(0, 0, 0));
}

}  // namespace

QPalette NightPalette()
{
    QPalette p;
    const QColor face = Colour("ButtonFace"), text = Colour("WindowText"), grey = Colour("GrayText");
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, Colour("Menu"));
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, Colour("Window"));
        p.setColor(group, QPalette::AlternateBase, Colour("InactiveBorder"));
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, face);
        p.setColor(group, QPalette::ButtonText, Colour("ButtonText"));
        p.setColor(group, QPalette::BrightText, Colour("HighlightText"));
        p.setColor(group, QPalette::Light, Colour("ButtonHighlight"));
        p.setColor(group, QPalette::Midlight, Colour("InactiveBorder"));
        p.setColor(group, QPalette::Mid, Colour("ButtonShadow"));
        p.setColor(group, QPalette::Dark, Colour("ButtonShadow"));
        p.setColor(group, QPalette::Shadow, Colour("WindowFrame"));
        p.setColor(group, QPalette::Highlight, Colour("Highlight"));
        p.setColor(group, QPalette::HighlightedText, Colour("HighlightText"));
        p.setColor(group, QPalette::ToolTipBase, Colour("Menu"));
        p.setColor(group, QPalette::ToolTipText, Colour("MenuText"));
        p.setColor(group, QPalette::PlaceholderText, grey);
        p.setColor(group, QPalette::Link, Colour("Highlight"));
    }
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, grey);
    return p;
}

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
    if (level != 0 && level != level_)
        GoTo(level);
    settings_.ColourScheme = scheme;
}

// A darker level while on: the colours stay, the pictures are drawn again.
void NightVision::GoTo(int level)
{
    settings_.ColourScheme = SchemeOfLevel(level);
    settings_.NightVisionCoef = FactorOfLevel(level);
    level_ = level;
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
    port_.SetApplicationPalette(NightPalette());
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
        saved_.reset();
    }
    port_.RefreshCharts();
    port_.SetBusy(false);
}
