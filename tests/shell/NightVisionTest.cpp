// Night vision's levels: the command stepping through three levels and back
// to day, the return button and the close switching off from any level, the
// options dialog's palette choice going to a level through the same
// controller, and the program's colours put back exactly as they were.
#include "config/Settings.h"
#include "shell/NightVision.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Day colours far from the night ones, window 239 against 32, so a palette that was not restored
// cannot pass for the day's.
QPalette DayPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(239, 239, 239));
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    p.setColor(QPalette::Button, QColor(220, 220, 220));
    return p;
}

// Stands in for the program's windows: it keeps the last state it was told and counts the calls,
// so a test can compare what is shown with the controller's level.
class FakeNightPort final : public NightVisionPort
{
public:
    // Only counts the request. Nothing runs the queued step, so a test calls Step itself.
    void QueueStep() override { ++queued; }
    // Counts depth rather than a flag: each busy start needs its end, and anything but 0 after an
    // action means the two do not match.
    void SetBusy(bool busy) override { busyDepth += busy ? 1 : -1; }
    void ShowNightChecked(bool on) override { checked = on; }
    QPalette ApplicationPalette() const override { return palette; }
    // The stored palette is what ApplicationPalette returns next, as in a real program. Reading
    // the day colours again at a darker level would therefore pick up night colours.
    void SetApplicationPalette(const QPalette& p) override
    {
        palette = p;
        ++paletteSets;
    }
    bool TouchScreenLayout() const override { return touch; }
    void ShowMainChrome(bool shown) override
    {
        mainChrome = shown;
        // Logged as well as stored, because the touch layout test must tell a call that changes
        // nothing from no call at all.
        calls << QStringLiteral("main %1").arg(shown);
    }
    void ShowChartCaptions(bool shown, QRgb statusColour) override
    {
        chartCaptions = shown;
        status = statusColour;
    }
    void ShowReturnButton(bool shown) override { returnButton = shown; }
    void RefreshCharts() override { ++refreshes; }

    int queued = 0, busyDepth = 0, paletteSets = 0, refreshes = 0;
    // The starting values describe the day: menu and captions shown, return button hidden.
    bool checked = false, touch = false, mainChrome = true, chartCaptions = true, returnButton = false;
    QRgb status = NightVision::kDayStatusColour;
    QPalette palette = DayPalette();
    QStringList calls;
};

class NightVisionTest : public ::testing::Test
{
protected:
    SettingsRecord settings;
    FakeNightPort port;
    // Built from references to the two members above, so it has to be declared after them.
    NightVision night {settings, port};

    // 0.8 is none of the coefficients of the three levels, so it shows whether an action wrote a
    // new one.
    void SetUp() override { settings.NightVisionCoef = 0.8f; }

    // Colour scheme and coefficient are left out on purpose of use after any history: the
    // coefficient keeps the value of the last night level when day returns.
    void ExpectDay() const
    {
        EXPECT_EQ(night.Level(), 0);
        EXPECT_FALSE(settings.NightMode);
        EXPECT_FALSE(port.checked);
        EXPECT_FALSE(port.returnButton);
        EXPECT_TRUE(port.chartCaptions);
        EXPECT_EQ(port.status, NightVision::kDayStatusColour);
        EXPECT_EQ(port.palette, DayPalette());
        EXPECT_EQ(port.busyDepth, 0);
    }
};

using Action = std::function<void(NightVision&)>;
const Action step = [](NightVision& n) { n.Step(); };
const Action returnButton = [](NightVision& n) { n.SwitchOff(); };  // "Volta Tela Normal", the close
// The scheme is captured by value, since the action runs long after this call has returned.
Action Palette(int scheme)
{
    return [scheme](NightVision& n) { n.ChoosePalette(scheme); };
}

// The state expected after one action. The remaining checks, such as the return button and the
// captions, follow from whether the level is 0.
struct After
{
    int level;
    int scheme;
    float coef;
};

TEST_F(NightVisionTest, LevelsOfTheCommandTheReturnButtonAndThePaletteChoice)
{
    // Levels 1, 2 and 3 go with schemes 2, 3 and 4 and coefficients 0.5, 0.3 and 0.1. Schemes 0
    // and 1 are day palettes. Switching off sets scheme 0 but leaves the coefficient, so a close
    // at level 3 still shows 0.1.
    const struct Case
    {
        const char* name;
        std::vector<std::pair<Action, After>> actions;
    } cases[] = {
        {"four presses: 0.5, 0.3, 0.1, then day keeping 0.1",
         {{step, {1, 2, 0.5f}}, {step, {2, 3, 0.3f}}, {step, {3, 4, 0.1f}}, {step, {0, 0, 0.1f}}}},
        {"\"Volta Tela Normal\" at level 2, the next press starts at level 1",
         {{step, {1, 2, 0.5f}}, {step, {2, 3, 0.3f}}, {returnButton, {0, 0, 0.3f}}, {step, {1, 2, 0.5f}}}},
        {"the close at level 3",
         {{step, {1, 2, 0.5f}}, {step, {2, 3, 0.3f}}, {step, {3, 4, 0.1f}}, {returnButton, {0, 0, 0.1f}}}},
        {"the close by day changes nothing", {{returnButton, {0, 0, 0.8f}}}},
        // the palette choice is a level like the command's: the next press goes on from it
        {"\"noturna\" from day, then a press returns to day",
         {{Palette(4), {3, 4, 0.1f}}, {step, {0, 0, 0.1f}}}},
        {"\"vespertina\", the press goes one level darker",
         {{Palette(3), {2, 3, 0.3f}}, {step, {3, 4, 0.1f}}, {step, {0, 0, 0.1f}}}},
        {"a night palette at night, then \"diurna\"",
         {{step, {1, 2, 0.5f}}, {Palette(4), {3, 4, 0.1f}}, {Palette(0), {0, 0, 0.1f}}}},
        {"\"diurna fundo claro\" is a day palette", {{Palette(1), {0, 1, 0.8f}}, {step, {1, 2, 0.5f}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsRecord fresh;
        fresh.NightVisionCoef = 0.8f;
        // Settings and port are overwritten in place, so references to them stay valid. Each row
        // also gets its own controller, which starts at level 0 with no saved colours.
        settings = fresh;
        port = FakeNightPort();
        NightVision n(settings, port);
        int i = 0;
        for (const auto& [action, after] : c.actions) {
            // Adds the position of the action within its row, counted from 0, to a failure
            // message.
            SCOPED_TRACE(i++);
            action(n);
            EXPECT_EQ(n.Level(), after.level);
            EXPECT_EQ(settings.NightMode, after.level != 0);
            EXPECT_EQ(settings.ColourScheme, after.scheme);
            EXPECT_FLOAT_EQ(settings.NightVisionCoef, after.coef);
            EXPECT_EQ(port.checked, after.level != 0);
            EXPECT_EQ(port.returnButton, after.level != 0);
            EXPECT_EQ(port.chartCaptions, after.level == 0);
            EXPECT_EQ(port.mainChrome, after.level == 0);
            EXPECT_EQ(port.status, after.level ? NightVision::kNightStatusColour : NightVision::kDayStatusColour);
            // the program's colours: the level's night palette while on, the day's exactly after
            EXPECT_EQ(port.palette, after.level ? NightPalette(after.level) : DayPalette());
            // Checked after each action, so an unbalanced busy state shows at the action that
            // caused it.
            EXPECT_EQ(port.busyDepth, 0);
        }
    }
}

// Press asks the port to queue a step and changes neither the level nor the settings; the change
// comes only when Step runs.
TEST_F(NightVisionTest, ThePressQueuesTheStepInsteadOfRunningIt)
{
    night.Press();
    EXPECT_EQ(port.queued, 1);
    EXPECT_EQ(night.Level(), 0);
    EXPECT_FALSE(settings.NightMode);
    night.Step();
    EXPECT_EQ(night.Level(), 1);
}

TEST_F(NightVisionTest, SwitchingOffRestoresTheColoursReadAtTheSwitchOnOnly)
{
    // Colours changed while night vision is on are not what comes back.
    night.Step();
    // Plays the part of something else repainting the program while night vision is on. The day
    // colours saved at the first step must win over this red.
    QPalette other = NightPalette();
    other.setColor(QPalette::Window, Qt::red);
    port.palette = other;
    night.SwitchOff();
    ExpectDay();

    // Nothing saved, nothing restored: switching off by day leaves the colours alone.
    port = FakeNightPort();
    // The controller is at level 0 again after the switch off, so it has no colours to put back
    // over this blue.
    port.palette.setColor(QPalette::Window, Qt::blue);
    const QPalette before = port.palette;
    night.SwitchOff();
    night.ChoosePalette(0);
    // Comparing the palette alone would miss a needless set with equal colours; the count shows
    // that the port was not called.
    EXPECT_EQ(port.paletteSets, 0);
    EXPECT_EQ(port.palette, before);

    // Levels darker than the first keep the colours of the first: saved once.
    port = FakeNightPort();
    night.Step();
    night.ChoosePalette(4);
    // Scheme 4 went to level 3 and scheme 2 goes back to level 1, a move between night levels that
    // must not save the colours anew.
    night.ChoosePalette(2);
    EXPECT_EQ(night.Level(), 1);
    // From level 1 the three steps lead to 2, 3 and then 0, where the colours saved at the very
    // first step come back.
    night.Step();
    night.Step();
    night.Step();
    ExpectDay();
}

TEST_F(NightVisionTest, TheTouchLayoutKeepsTheMainWindowWithoutMenuAndCaption)
{
    // Set before the first step, so that neither switching on, going darker nor switching off may
    // touch the main window's menu and caption.
    port.touch = true;
    night.Step();
    night.Step();
    night.SwitchOff();
    EXPECT_TRUE(port.calls.isEmpty()) << port.calls.join(", ").toStdString();
    // The layout only exempts the main window: the palette is still restored and the return button
    // still hidden at the end.
    EXPECT_EQ(port.palette, DayPalette());
    EXPECT_FALSE(port.returnButton);
}

TEST(NightPalette, HoldsTheNightColoursOfTheTable)
{
    const QPalette p = NightPalette();
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Window), QColor(32, 32, 32));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::WindowText), QColor(192, 192, 192));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Button), QColor(32, 32, 32));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::ButtonText), QColor(192, 192, 192));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::Highlight), QColor(0, 0, 128));
    EXPECT_EQ(p.color(QPalette::Active, QPalette::HighlightedText), QColor(255, 255, 255));
    // The disabled group has its own text colour, 128, dimmer than the active 192, so it needs a
    // check apart from the active roles.
    EXPECT_EQ(p.color(QPalette::Disabled, QPalette::Text), QColor(128, 128, 128));
    // the active caption stands twice, alike
    EXPECT_EQ(kNightColours[0].Night, kNightColours[2].Night);
}

}  // namespace
