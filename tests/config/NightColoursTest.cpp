// The screen's colours at each night level: the program's palette and the
// rule every window's own colours go through keep text readable (3:1 at
// least, WCAG relative luminance) while nothing is brighter than the level's
// ink (the first level is the night table whole), and each level is darker
// than the one before; the states a control shows, a banner's meaning and
// the glyphs stay apart as the screen dims.
#include "config/NightColours.h"
#include "config/Settings.h"
#include "platform/Contrast.h"

#include <gtest/gtest.h>

namespace {

constexpr QPalette::ColorRole kAllRoles[] = {
    QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::AlternateBase, QPalette::Text,
    QPalette::Button, QPalette::ButtonText, QPalette::BrightText, QPalette::Light, QPalette::Midlight,
    QPalette::Mid, QPalette::Dark, QPalette::Shadow, QPalette::Highlight, QPalette::HighlightedText,
    QPalette::ToolTipBase, QPalette::ToolTipText, QPalette::PlaceholderText, QPalette::Link};

TEST(ContrastTest, LuminanceAndRatioFollowTheWcagFormula)
{
    EXPECT_DOUBLE_EQ(RelativeLuminance(Qt::black), 0);
    EXPECT_NEAR(RelativeLuminance(Qt::white), 1, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21, 1e-6);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21, 1e-6);
    // published reference pairs: #777 on white 4.48:1, pure red on white 4.00:1
    EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(QColor(255, 0, 0), Qt::white), 4.00, 0.01);
    for (const QColor& hue : {QColor(0, 0, 255), QColor(255, 0, 0), QColor(7, 7, 7), QColor(197, 69, 195)})
        for (double target : {0.05, 0.15, 0.3, 0.6}) {
            const QColor c = ColourAtLuminance(hue, target);
            EXPECT_LE(RelativeLuminance(c), target) << hue.name().toStdString() << " " << target;
            EXPECT_GT(RelativeLuminance(c), target * 0.95) << hue.name().toStdString() << " " << target;
        }
    // a saturated blue keeps its hue as it lightens
    const QColor lightBlue = ColourAtLuminance(QColor(0, 0, 255), 0.3);
    EXPECT_GT(lightBlue.blue(), lightBlue.red());
    EXPECT_NEAR(LuminanceForContrast(0.0, 3.0), 0.1, 1e-12);
}

TEST(NightColoursTest, EveryLevelsPaletteIsReadableAndNoBrighterThanItsInk)
{
    double lastInk = 1, lastWindow = 1;
    for (int level = 1; level <= kNightLevels; ++level) {
        SCOPED_TRACE(level);
        const QPalette p = NightPalette(level);
        const double ink = RelativeLuminance(NightInk(level));
        // the first level is the night table whole, with its white highlighted text
        for (QPalette::ColorRole role : kAllRoles)
            if (level > 1 || (role != QPalette::HighlightedText && role != QPalette::BrightText)) {
                EXPECT_LE(RelativeLuminance(p.color(QPalette::Active, role)), ink + 1e-9) << role;
            }
        for (auto [text, back] : {std::pair {QPalette::WindowText, QPalette::Window},
                                  {QPalette::Text, QPalette::Base}, {QPalette::ButtonText, QPalette::Button},
                                  {QPalette::ToolTipText, QPalette::ToolTipBase}})
            EXPECT_GE(ContrastRatio(p.color(text), p.color(back)), 3.0) << text;
        EXPECT_LT(ink, lastInk);
        EXPECT_LT(RelativeLuminance(p.color(QPalette::Window)), lastWindow);
        lastInk = ink;
        lastWindow = RelativeLuminance(p.color(QPalette::Window));
    }
    const QPalette first = NightPalette(1);
    EXPECT_EQ(first.color(QPalette::Window), QColor(32, 32, 32));
    EXPECT_EQ(first.color(QPalette::ButtonText), QColor(192, 192, 192));
    EXPECT_EQ(first.color(QPalette::Disabled, QPalette::Text), QColor(128, 128, 128));
}

TEST(NightColoursTest, WindowsOwnColoursKeepTheirHueAndContrastAtEveryLevel)
{
    struct Case {
        const char* what;
        QColor day;
        ScreenRole role;
    };
    const Case cases[] = {
        {"instrument readout blue", QColor(0, 0, 255), ScreenRole::Ink},
        {"cross-track error red", QColor(255, 0, 0), ScreenRole::Ink},
        {"panel caption white", Qt::white, ScreenRole::Ink},
        {"readout black", Qt::black, ScreenRole::Ink},
        {"label box white", Qt::white, ScreenRole::Background},
        {"warning banner yellow", QColor(255, 255, 0), ScreenRole::Signal},
        {"danger banner red", QColor(255, 0, 0), ScreenRole::Signal},
        {"chart status cyan", QColor(0, 180, 180), ScreenRole::Background},
        {"panel black", Qt::black, ScreenRole::Background},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NightScreenColour(c.day, c.role, 0), c.day);
        for (int level = 1; level <= kNightLevels; ++level) {
            SCOPED_TRACE(level);
            const QColor night = NightScreenColour(c.day, c.role, level);
            const double ink = RelativeLuminance(NightInk(level));
            EXPECT_LE(RelativeLuminance(night), ink + 1e-9);
            if (c.role == ScreenRole::Ink) {
                // against the brightest background any window has at this level
                EXPECT_GE(ContrastRatio(night, NightBackground(level)), 3.0);
                EXPECT_GE(ContrastRatio(night, NightPalette(level).color(QPalette::Button)), 3.0);
            } else if (c.role == ScreenRole::Background) {
                EXPECT_LE(RelativeLuminance(night), RelativeLuminance(NightBackground(level)) + 1e-9);
            }
            if (c.day.hslSaturation() > 0) {
                EXPECT_NEAR(night.hslHue(), c.day.hslHue(), 2);
            }
        }
    }
}

TEST(NightColoursTest, AControlsStatesDifferAsMuchAsTheLevelsTextFromItsBackground)
{
    // the ink against the window: 9:1 at the first level down to 4.3:1 at the darkest
    const double text[kNightLevels + 1] = {21, 8.96, 6.0, 4.31};
    for (int level = 1; level <= kNightLevels; ++level) {
        SCOPED_TRACE(level);
        EXPECT_NEAR(NightTextContrast(level), text[level], 0.01);
        const StateLook up = NightStateLook(level, false), down = NightStateLook(level, true);
        EXPECT_GE(ContrastRatio(up.Face, down.Face), NightTextContrast(level) - 1e-9);
        // each state's caption as readable as the level's text
        EXPECT_GE(ContrastRatio(up.Text, up.Face), NightTextContrast(level) - 1e-9);
        EXPECT_GE(ContrastRatio(down.Text, down.Face), NightTextContrast(level) - 1e-9);
        // a button up looks as the rest of the level's chrome, and nothing is brighter than the ink
        EXPECT_LT(ContrastRatio(up.Face, NightPalette(level).color(QPalette::Button)), 1.1);
        for (const QColor& c : {up.Face, up.Text, down.Face, down.Text})
            EXPECT_LE(RelativeLuminance(c), RelativeLuminance(NightInk(level)) + 1e-9);
    }
}

TEST(NightColoursTest, AWarningAndADangerKeepTheirHuesAtEveryLevel)
{
    for (int level = 1; level <= kNightLevels; ++level) {
        SCOPED_TRACE(level);
        const QColor warning = NightScreenColour(QColor(255, 255, 0), ScreenRole::Signal, level);
        const QColor danger = NightScreenColour(QColor(255, 0, 0), ScreenRole::Signal, level);
        // yellow 60 degrees, red 0: hues a glance tells apart, neither washed to grey
        EXPECT_NEAR(warning.hsvHue(), 60, 3);
        EXPECT_NEAR(danger.hsvHue(), 0, 3);
        EXPECT_GT(warning.hsvSaturationF(), 0.9);
        EXPECT_GT(danger.hsvSaturationF(), 0.9);
        const double ink = RelativeLuminance(NightInk(level));
        for (auto [day, night] : {std::pair {QColor(255, 255, 0), warning}, {QColor(255, 0, 0), danger}}) {
            SCOPED_TRACE(day.name().toStdString());
            // as bright as the level's ink allows, so that the hue shows
            EXPECT_GE(RelativeLuminance(night), std::min(ink, RelativeLuminance(day)) * 0.95);
            EXPECT_LE(RelativeLuminance(night), ink + 1e-9);
            // the banner's dark text on it
            EXPECT_GE(ContrastRatio(NightScreenColour(Qt::black, ScreenRole::Background, level), night), 3.0);
        }
    }
    // the darkest level used to bring the yellow to 16,16,0, the red near black beside it
    EXPECT_GT(NightScreenColour(QColor(255, 255, 0), ScreenRole::Signal, 3).green(), 100);
    EXPECT_GT(NightScreenColour(QColor(255, 0, 0), ScreenRole::Signal, 3).red(), 200);
}

TEST(NightColoursTest, GlyphsDimAsTheInkDoesAndKeepTheirHue)
{
    QImage day(4, 1, QImage::Format_ARGB32);
    day.setPixel(0, 0, qRgb(255, 255, 255));
    day.setPixel(1, 0, qRgb(0, 255, 0));  // the GPS glyph's fix
    day.setPixel(2, 0, qRgb(200, 150, 0));
    day.setPixel(3, 0, qRgba(0, 0, 0, 0));
    EXPECT_EQ(NightGlyph(day, 0), day);
    double lastGreen = 1;
    for (int level = 1; level <= kNightLevels; ++level) {
        SCOPED_TRACE(level);
        const QImage night = NightGlyph(day, level);
        ASSERT_EQ(night.size(), day.size());
        const QColor white = night.pixelColor(0, 0), green = night.pixelColor(1, 0), amber = night.pixelColor(2, 0);
        EXPECT_LE(ContrastRatio(white, NightInk(level)), 1.02);
        for (const QColor& c : {white, green, amber})
            EXPECT_LE(RelativeLuminance(c), RelativeLuminance(NightInk(level)) * 1.02);
        EXPECT_NEAR(green.hsvHue(), 120, 2);
        EXPECT_NEAR(amber.hsvHue(), QColor(200, 150, 0).hsvHue(), 3);
        EXPECT_LT(RelativeLuminance(green), lastGreen);
        lastGreen = RelativeLuminance(green);
        EXPECT_EQ(night.pixelColor(3, 0).alpha(), 0);
    }
}

TEST(NightColoursTest, TheLevelComesFromNightModeAndThePalette)
{
    SettingsRecord s;
    const struct {
        bool night;
        int scheme, level;
    } cases[] = {{false, 0, 0}, {false, 4, 0}, {true, 2, 1}, {true, 3, 2}, {true, 4, 3}, {true, 0, 1}};
    for (const auto& c : cases) {
        s.NightMode = c.night;
        s.ColourScheme = c.scheme;
        EXPECT_EQ(NightLevel(s), c.level) << c.night << " " << c.scheme;
    }
}

}  // namespace
