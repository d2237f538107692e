// The main window's bars, menu tree and menu state as rules: where the
// buttons go at every width in both layouts, the captions the tree reads, the
// states from the windows, the kernel and the recorder, and the commands that
// arm a click on the chart.
#include "platform/StringTable.h"
#include "shell/ClickCommands.h"
#include "shell/MainMenuLayout.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuState.h"
#include "view/ChartWindowPopup.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

// Checks the bar layout, the menu table, the menu state and the click commands as plain
// calculations, without making a window. LayoutBars gives back rectangles by button name, and the
// helpers here reduce them to edges, margins and overlaps. UpdateMenuItems and RunClickCommand act
// through interfaces, which MenuWorld and SpyWindow implement with maps and a list of calls.
// MenuWorld keeps what one run has set for the next one, and the rules depend on that: the enabled
// state of SpeedButton5 tells whether a chart window was open before. The order of runs within a
// test therefore matters.
int Left(const BarGeometry& g, const char* name)
{
    return g.Buttons.value(QLatin1String(name)).left();
}

// Gives the edge just past the button, as QRect::right() is one less. A button at 100 and 44 wide
// ends at 144, so the gap to its neighbour is a plain difference. A name that is not in the table
// gives 0.
int Right(const BarGeometry& g, const char* name)
{
    const QRect r = g.Buttons.value(QLatin1String(name));
    return r.left() + r.width();
}

// The gap left and right of the centre group "Posição", "Arrasta", "Zoom".
std::pair<int, int> CentreMargins(const BarGeometry& g)
{
    // SpeedButton5 begins the centre group and SpeedButton25 ends it. SpeedButton29 and
    // SpeedButton21 are the nearest buttons of the groups on either side.
    return {Left(g, "SpeedButton5") - Right(g, "SpeedButton29"), Left(g, "SpeedButton21") - Right(g, "SpeedButton25")};
}

// Buttons that merely touch share no pixel and do not count as overlapping. A name without a
// rectangle yields an empty one that meets nothing, so a misspelt name would pass unnoticed.
bool Overlap(const BarGeometry& g, const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i)
        for (int j = i + 1; j < names.size(); ++j)
            if (g.Buttons.value(names[i]).intersects(g.Buttons.value(names[j])))
                return true;
    return false;
}

// Buttons that share a place with one listed here are left out. SpeedButton8, for one, has the
// same left edge as SpeedButton25, and the pair would be reported as an overlap at any width.
const QStringList kShownOnToolbar {
    "SpeedButton1", "SpeedButton2",  "SpeedButton3",  "SpeedButton4",  "SpeedButton13", "SpeedButton30",
    "SpeedButton31", "SpeedButton29", "SpeedButton5", "SpeedButton7",  "SpeedButton25", "SpeedButton21",
    "SpeedButton22", "SpeedButton11", "SpeedButton12", "SpeedButton23"};
// SpeedButton24 belongs in this list because its place is reckoned from the foot of the bar. In a
// low window it is the one that the rest of the column runs into.
const QStringList kShownOnObjectBar {"SpeedButton14", "SpeedButton15", "SpeedButton16", "SpeedButton17",
                                     "SpeedButton18", "SpeedButton19", "SpeedButton27", "SpeedButton20",
                                     "SpeedButton24"};

} // namespace

TEST(MainMenuLayout, RightGroupKeepsItsMarginsFromTheEdge)
{
    struct Case {
        bool small;
        int width;
        // Distances from the window's right edge to each button's left edge, in the order in which
        // the loop below names the buttons. The two orders must be changed together.
        std::array<int, 5> fromEdge; // 23, 12, 11, 22, 21
    };
    // Each layout comes with two widths and the same distances, which shows that the group hangs
    // on the right edge. At 1024 in the normal layout SpeedButton23 starts at 978.
    for (const Case& c : {Case {false, 1024, {46, 110, 156, 210, 274}}, Case {false, 1920, {46, 110, 156, 210, 274}},
                          Case {true, 1024, {27, 64, 91, 118, 155}}, Case {true, 640, {27, 64, 91, 118, 155}}}) {
        SCOPED_TRACE(testing::Message() << c.small << " " << c.width);
        const BarGeometry g = LayoutBars(c.small, c.width, 700);
        int i = 0;
        for (const char* name : {"SpeedButton23", "SpeedButton12", "SpeedButton11", "SpeedButton22", "SpeedButton21"})
            EXPECT_EQ(c.width - Left(g, name), c.fromEdge[static_cast<std::size_t>(i++)]) << name;
        // The bar is 2 pixels more than its buttons in either layout: 46 for 44, and 27 for 25.
        EXPECT_EQ(g.SpeedPanelHeight, c.small ? 27 : 46);
        EXPECT_EQ(g.ObjectPanelWidth, c.small ? 27 : 46);
        for (const QRect& r : g.Buttons)
            EXPECT_EQ(r.height(), c.small ? 25 : 44);
    }
}

TEST(MainMenuLayout, ToolbarStopsOverlappingAtTheNarrowestWidth)
{
    for (const auto& [small, narrowest] : {std::pair {false, 819}, std::pair {true, 451}}) {
        SCOPED_TRACE(small);
        // One pixel less must already overlap, so the stated width is the exact limit and not just
        // a width that happens to work.
        EXPECT_TRUE(Overlap(LayoutBars(small, narrowest - 1, 700), kShownOnToolbar));
        // Going through every width also catches an overlap that comes back further up, for
        // instance where rounding shifts a group. ASSERT stops at the first such width instead of
        // reporting hundreds.
        for (int width = narrowest; width <= 2560; ++width)
            ASSERT_FALSE(Overlap(LayoutBars(small, width, 700), kShownOnToolbar)) << width;
    }
}

TEST(MainMenuLayout, ObjectBarStopsOverlappingAtTheLowestWindow)
{
    for (const auto& [smallButtons, lowest] : {std::pair {false, 444}, std::pair {true, 254}}) {
        // The name from a structured binding cannot be captured by a lambda in C++17, so it is
        // copied into an ordinary variable first.
        const bool small = smallButtons;
        SCOPED_TRACE(small);
        // Takes the height of the client area with the toolbar shown. At 444 in the normal layout
        // the toolbar's 46 come off, and 398 are left for the object bar.
        const auto layout = [small](int clientHeight) {
            return LayoutBars(small, 1024, ObjectBarHeight(clientHeight, true, small));
        };
        EXPECT_TRUE(Overlap(layout(lowest - 1), kShownOnObjectBar));
        for (int height = lowest; height <= 1600; ++height)
            ASSERT_FALSE(Overlap(layout(height), kShownOnObjectBar)) << height;
    }
}

TEST(MainMenuLayout, ManOverboardSitsAtTheObjectBarsFootWithOrWithoutToolbar)
{
    for (bool small : {false, true})
        for (bool toolbar : {true, false}) {
            const int bar = ObjectBarHeight(768, toolbar, small);
            // Of 768, the normal layout leaves 722 below the toolbar and the small one 741.
            // Without the toolbar the object bar has the full 768.
            EXPECT_EQ(bar, 768 - (toolbar ? (small ? 27 : 46) : 0));
            const BarGeometry g = LayoutBars(small, 1024, bar);
            const QRect mob = g.Buttons.value(QStringLiteral("SpeedButton24"));
            // The button follows the bar's foot, always 2 pixels above it, so showing or hiding
            // the toolbar must not change this distance.
            EXPECT_EQ(bar - (mob.top() + mob.height()), 2);
            // SpeedButton20 sits directly on top of it with no gap, so the two keep together at
            // the foot.
            EXPECT_EQ(g.Buttons.value(QStringLiteral("SpeedButton20")).bottom() + 1, mob.top());
        }
}

TEST(MainMenuLayout, CentreGroupStaysCentredAfterEverySwitch)
{
    // the same width placed in one layout, then the other, then back: the
    // margins depend only on the layout and the width
    for (int width : {1024, 1280, 1920, 1000, 900})
        for (bool first : {false, true})
            for (bool small : {first, !first, first}) {
                const auto [left, right] = CentreMargins(LayoutBars(small, width, 700));
                SCOPED_TRACE(testing::Message() << width << " small " << small);
                // An odd number of free pixels cannot be shared out evenly, so one side may have
                // one more than the other.
                EXPECT_LE(std::abs(left - right), 1);
                EXPECT_GE(left, 10);
            }
    const BarGeometry g = LayoutBars(false, 1024, 700);
    // SpeedButton8 and SpeedButton25 take the same place, so the centre group has the same start
    // and order whichever of them is on the bar.
    EXPECT_EQ(Left(g, "SpeedButton8"), Left(g, "SpeedButton25"));
    EXPECT_EQ(Left(g, "SpeedButton7") - Right(g, "SpeedButton5"), 10);
    EXPECT_EQ(Left(g, "SpeedButton9"), 426);
    EXPECT_EQ(Left(g, "SpeedButton10"), 470);
    const BarGeometry s = LayoutBars(true, 1024, 700);
    EXPECT_EQ(Left(s, "SpeedButton9"), 246);
    // In the small layout SpeedButton28 lies exactly where SpeedButton9 does.
    EXPECT_EQ(Left(s, "SpeedButton28"), 246);
}

// Captions wider than a button's fixed size widen it; the groups stay apart
// and centred, and the object bar's column takes its widest caption.
TEST(MainMenuLayout, ButtonsWidenToTheirCaptions)
{
    EXPECT_EQ(CaptionedWidth(0, 4), 0) << "no caption, no width of its own";
    // With 4 as the second argument, a text 50 wide asks for a button of 68, so 18 are added
    // around it.
    EXPECT_EQ(CaptionedWidth(50, 4), 68);
    // These are widths of whole buttons, already with their margins. The layout takes them as they
    // are, as the checks for 64 and 58 show.
    const QHash<QString, int> widths {{QStringLiteral("SpeedButton3"), 64}, // "Salvar H."
                                      {QStringLiteral("SpeedButton7"), 58}, // "Arrasta"
                                      {QStringLiteral("SpeedButton19"), 54}, // "Área C."
                                      {QStringLiteral("SpeedButton1"), 30}}; // narrower than its fixed size
    for (int width : {1280, 1920}) {
        SCOPED_TRACE(width);
        // The same window without captions, as the measure for how far the left group has moved.
        const BarGeometry fixed = LayoutBars(false, width, 700);
        const BarGeometry g = LayoutBars(false, width, 700, widths);
        // The width of 30 asked for is below the fixed 44, and a caption may widen a button but
        // not narrow it.
        EXPECT_EQ(g.Buttons.value(QStringLiteral("SpeedButton1")).width(), 44);
        EXPECT_EQ(g.Buttons.value(QStringLiteral("SpeedButton3")).width(), 64);
        EXPECT_EQ(g.Buttons.value(QStringLiteral("SpeedButton7")).width(), 58);
        EXPECT_EQ(Left(g, "SpeedButton4"), Left(fixed, "SpeedButton4") + 12) << "the left group moves over";
        // The widest caption in the column asks for 54, and the usual 2 pixels on top make 56.
        EXPECT_EQ(g.ObjectPanelWidth, 56);
        // One wide caption widens the whole column, so even the buttons that asked for nothing
        // have to be 54.
        for (const QString& name : kShownOnObjectBar)
            EXPECT_EQ(g.Buttons.value(name).width(), 54) << qPrintable(name);
        EXPECT_FALSE(Overlap(g, kShownOnToolbar));
        const auto [left, right] = CentreMargins(g);
        EXPECT_LE(std::abs(left - right), 1);
        EXPECT_EQ(Left(g, "SpeedButton8") - Right(g, "SpeedButton7"), 10);
        // The right group must take up its extra width towards the left. Its last button still
        // ends 2 pixels from the window's edge.
        EXPECT_EQ(Left(g, "SpeedButton23") + g.Buttons.value(QStringLiteral("SpeedButton23")).width(), width - 2);
    }
}

// "Volta tela normal" on the toolbar hides none of its shown buttons, with or
// without wide captions, in both layouts; where no stretch of the toolbar
// takes it whole, or the bar is lower than the button, it gets no place there.
TEST(MainMenuLayout, ReturnButtonTakesAFreeStretchOfTheToolbar)
{
    const QHash<QString, int> captions {{QStringLiteral("SpeedButton2"), 70}, {QStringLiteral("SpeedButton3"), 64},
                                        {QStringLiteral("SpeedButton7"), 58}, {QStringLiteral("SpeedButton21"), 66}};
    struct Case {
        bool small;
        int width;
        bool captioned;
        QSize button;
        bool placed;
    };
    // The cases without a place fail for different reasons: wide captions at 1024 and the narrow
    // 640 leave no stretch long enough, while at 1280 a button 30 high does not go into a bar of
    // 27.
    for (const Case& c : {Case {false, 1280, false, {112, 26}, true}, Case {false, 1280, true, {112, 26}, true},
                          Case {false, 1920, true, {112, 26}, true}, Case {true, 1024, false, {112, 25}, true},
                          Case {false, 1024, true, {112, 26}, false}, Case {true, 640, false, {112, 25}, false},
                          Case {true, 1280, false, {112, 30}, false}}) {
        SCOPED_TRACE(testing::Message() << c.small << " " << c.width << " captions " << c.captioned);
        const BarGeometry g = LayoutBars(c.small, c.width, 700, c.captioned ? captions : QHash<QString, int> {});
        const std::optional<QRect> place = ToolbarGapPlace(g, c.width, c.button);
        // A fatal check, so that a result that differs from the expected one stops here and the
        // lines below read a place only where there is one.
        ASSERT_EQ(place.has_value(), c.placed);
        if (!place)
            continue;
        EXPECT_EQ(place->size(), c.button);
        // The bar counts from the window's left corner, so the place has to lie between 0 and the
        // bar's height as well as within the width.
        EXPECT_TRUE(QRect(0, 0, c.width, g.SpeedPanelHeight).contains(*place));
        for (const QString& name : kShownOnToolbar)
            EXPECT_FALSE(place->intersects(g.Buttons.value(name))) << qPrintable(name);
    }
}

TEST(MainMenuTree, EveryCaptionAgreesWithTheStringTable)
{
    QSet<QString> names;
    // Starting at -1 forces the first row to depth 0.
    int depth = -1;
    for (const MenuRow& row : MainMenuRows()) {
        const QString name = QString::fromLatin1(row.Name);
        // A row may go only one level deeper than the one before it, since it would have no parent
        // otherwise. Going back up may skip several levels at once.
        EXPECT_LE(row.Depth, depth + 1) << row.Name;
        depth = row.Depth;
        // Rows without a name are allowed and may repeat. A name must be unique, because the items
        // are looked up by it.
        if (!name.isEmpty()) {
            EXPECT_FALSE(names.contains(name)) << row.Name;
            names.insert(name);
        }
        // Rows without a positive number have no text in the string table to compare with.
        if (row.Caption > 0) {
            EXPECT_EQ(LoadStr(row.Caption), QString::fromUtf8(row.Layout)) << row.Caption;
        }
    }
    for (const BarButtonRow& row : BarButtonRows()) {
        EXPECT_FALSE(LoadStr(row.Caption).isEmpty()) << row.Name;
        EXPECT_FALSE(LoadStr(row.Hint).isEmpty()) << row.Name;
    }
    EXPECT_EQ(LoadStr(kFullScreenReturnCaption), QStringLiteral("Volta &tela normal"));
    EXPECT_EQ(LoadStr(kMainWindowCaption), QStringLiteral("VELMORA"));
    EXPECT_EQ(LoadStr(6042), QStringLiteral("Rastro"));
    EXPECT_EQ(LoadStr(6345), QStringLiteral("Lista alvos"));
    EXPECT_EQ(FindBarButton(QStringLiteral("SpeedButton30"))->ToggleGroup, 4);
    // An unknown name gives null and not some default row, so callers have to test the result.
    EXPECT_EQ(FindBarButton(QStringLiteral("SpeedButton99")), nullptr);
}

namespace {

// The menu state's world: windows by name, and every state it sets.
class MenuWorld final : public MenuStatePort
{
public:
    int charts = 0;
    bool kernel = false;
    bool recording = false;
    std::map<QString, ToolWindowState> windows;
    // An item has an entry only once something was set for it. Reading with at() thus fails a test
    // when the rules have skipped the item, and count() shows that they have left it alone.
    std::map<QString, bool> enabled, visible, checked;

    int ChartWindowCount() const override { return charts; }
    bool KernelActive() const override { return kernel; }
    bool Recording() const override { return recording; }
    bool ChartCommandsEnabled() const override
    {
        // Answers from what the last run has set, and false before the first. UpdateMenuItems
        // therefore has to ask before it sets the new state, or it could not notice that the last
        // chart window has closed.
        const auto it = enabled.find(QStringLiteral("SpeedButton5"));
        return it != enabled.end() && it->second;
    }
    ToolWindowState ToolWindow(const QString& name) const override
    {
        const auto it = windows.find(name);
        // A window that was never put into the map counts as not yet made, which the rules treat
        // differently from a hidden one.
        return it == windows.end() ? ToolWindowState::Absent : it->second;
    }
    void HideToolWindow(const QString& name) override { windows[name] = ToolWindowState::Hidden; }
    void SetEnabled(const QString& item, bool on) override { enabled[item] = on; }
    void SetVisible(const QString& item, bool on) override { visible[item] = on; }
    void SetChecked(const QString& item, bool on) override { checked[item] = on; }
};

} // namespace

TEST(MenuState, FollowsWindowsKernelAndRecorder)
{
    for (int charts : {0, 1, 2})
        for (bool kernel : {false, true})
            for (bool recording : {false, true}) {
                SCOPED_TRACE(testing::Message() << charts << kernel << recording);
                MenuWorld world;
                world.charts = charts;
                world.kernel = kernel;
                world.recording = recording;
                UpdateMenuItems(world);
                EXPECT_EQ(world.enabled.at(QStringLiteral("FecharCarta1")), charts > 0);
                EXPECT_EQ(world.visible.at(QStringLiteral("Mares1")), kernel);
                EXPECT_EQ(world.enabled.at(QStringLiteral("Editaratual1")), recording);
                EXPECT_EQ(world.enabled.at(QStringLiteral("Termina1")), recording);
                // Starting a recording is open exactly when ending one is not.
                EXPECT_EQ(world.enabled.at(QStringLiteral("IniciaGravao1")), !recording);
                for (const QString& name : ChartWindowCommands())
                    EXPECT_EQ(world.enabled.at(name), charts > 0) << name.toStdString();
                EXPECT_TRUE(world.enabled.at(QStringLiteral("SpeedButton23")));
                // the track button is the track commands' own
                EXPECT_EQ(world.checked.count(QStringLiteral("SpeedButton30")), 0u);
                EXPECT_EQ(world.checked.count(QStringLiteral("SpeedButton12")), 0u);
            }
    EXPECT_TRUE(ChartWindowCommands().contains(QStringLiteral("Exibir1")));
    EXPECT_FALSE(ChartWindowCommands().contains(QStringLiteral("Arquivo1")));
    EXPECT_FALSE(ChartWindowCommands().contains(QStringLiteral("Ajuda1")));
}

TEST(MenuState, InstrumentWindowsAbsentHiddenOrShown)
{
    const InstrumentItem* instruments = InstrumentItems();
    enum Mix { AllAbsent, OneAbsent, AllHidden, OneHidden, AllShown };
    for (int charts : {0, 1, 2})
        for (Mix mix : {AllAbsent, OneAbsent, AllHidden, OneHidden, AllShown})
            for (bool buttonBefore : {false, true}) {
                SCOPED_TRACE(testing::Message() << charts << " mix " << mix << " before " << buttonBefore);
                MenuWorld world;
                world.charts = charts;
                // The button starts in a known state, so that being left alone can be told from
                // being set. With only one starting value the two could look the same.
                world.checked[QStringLiteral("SpeedButton12")] = buttonBefore;
                for (int i = 0; i < kInstrumentItemCount; ++i) {
                    ToolWindowState state = ToolWindowState::Absent;
                    switch (mix) {
                    case AllAbsent: break;
                    // The window missing here and the one hidden below sit at different places in
                    // the list, the latter far down. A rule that looked only at the first windows
                    // would be caught.
                    case OneAbsent: state = i == 5 ? ToolWindowState::Absent : ToolWindowState::Shown; break;
                    case AllHidden: state = ToolWindowState::Hidden; break;
                    case OneHidden: state = i == 12 ? ToolWindowState::Hidden : ToolWindowState::Shown; break;
                    case AllShown: state = ToolWindowState::Shown; break;
                    }
                    if (state != ToolWindowState::Absent)
                        world.windows[QLatin1String(instruments[i].Window)] = state;
                }
                UpdateMenuItems(world);
                for (int i = 0; i < kInstrumentItemCount; ++i) {
                    const QString item = QLatin1String(instruments[i].Item);
                    const auto window = world.windows.find(QLatin1String(instruments[i].Window));
                    // An item whose window is not made yet keeps its mark untouched, so not even
                    // an unchecked state may be set.
                    if (window == world.windows.end())
                        EXPECT_EQ(world.checked.count(item), 0u) << instruments[i].Item;
                    else
                        EXPECT_EQ(world.checked.at(item), window->second == ToolWindowState::Shown)
                            << instruments[i].Item;
                }
                const bool button = world.checked.at(QStringLiteral("SpeedButton12"));
                switch (mix) {
                case AllAbsent:
                // As long as a single window is missing the update has no full picture, and the
                // button keeps its state even if all the others are shown.
                case OneAbsent: EXPECT_EQ(button, buttonBefore); break;
                case AllHidden:
                // One hidden window among shown ones is enough to release the button.
                case OneHidden: EXPECT_FALSE(button); break;
                case AllShown: EXPECT_TRUE(button); break;
                }
            }
}

TEST(MenuState, ToolWindowsHideWhenTheLastChartWindowCloses)
{
    for (int charts : {0, 1})
        for (ToolWindowState state : {ToolWindowState::Absent, ToolWindowState::Hidden, ToolWindowState::Shown}) {
            SCOPED_TRACE(testing::Message() << charts << " " << static_cast<int>(state));
            MenuWorld world;
            // a chart window was open at the last run
            world.enabled[QStringLiteral("SpeedButton5")] = true;
            world.charts = charts;
            // Pressed beforehand, so that its release below can only come from the update.
            world.checked[QStringLiteral("SpeedButton11")] = true;
            for (const char* name : {"OmniForm", "CtrlNavForm", "CtrlPMAForm", "CtrlRadarForm"})
                if (state != ToolWindowState::Absent)
                    world.windows[QLatin1String(name)] = state;
            UpdateMenuItems(world);
            const bool exists = state != ToolWindowState::Absent;
            // With no chart window left a shown window becomes hidden and a hidden one stays so,
            // but a missing one must not gain an entry. With a chart window open the states are
            // left as they were.
            for (const char* name : {"OmniForm", "CtrlNavForm", "CtrlPMAForm", "CtrlRadarForm"})
                if (exists)
                    EXPECT_EQ(world.windows.at(QLatin1String(name)),
                              charts == 0 ? ToolWindowState::Hidden : state) << name;
                else
                    EXPECT_EQ(world.windows.count(QLatin1String(name)), 0u);
            for (const char* item : {"RadaDore1", "ControledeNavegao1", "ControledePMA1"})
                if (exists)
                    EXPECT_EQ(world.checked.at(QLatin1String(item)), charts > 0 && state == ToolWindowState::Shown)
                        << item;
                else
                    EXPECT_EQ(world.checked.count(QLatin1String(item)), 0u) << item;
            // The button is released only if the windows exist and no chart is open. With hidden
            // windows and no chart it is released too, as existing is what counts and not being
            // shown.
            EXPECT_EQ(world.checked.at(QStringLiteral("SpeedButton11")), !(exists && charts == 0));
        }
}

TEST(MenuState, ToolWindowsMadeBeforeTheFirstChartWindowStayShown)
{
    // Nothing is enabled yet, so the world says that no chart window was open before. That is the
    // whole difference from the test above, where zero charts hide the windows.
    MenuWorld world;
    for (const char* name : {"OmniForm", "CtrlNavForm", "CtrlPMAForm", "CtrlRadarForm"})
        world.windows[QLatin1String(name)] = ToolWindowState::Shown;
    UpdateMenuItems(world);
    for (const char* name : {"OmniForm", "CtrlNavForm", "CtrlPMAForm", "CtrlRadarForm"})
        EXPECT_EQ(world.windows.at(QLatin1String(name)), ToolWindowState::Shown) << name;
    EXPECT_TRUE(world.checked.at(QStringLiteral("RadaDore1")));
    // The first run records the closed state, so a second run with no charts would hide nothing
    // either.
    EXPECT_FALSE(world.enabled.at(QStringLiteral("SpeedButton5")));
    // a chart window opened and closed: now they hide
    world.charts = 1;
    // This run is needed to record that a chart window is open. Going straight on with zero would
    // not count as a close, and the windows would stay shown.
    UpdateMenuItems(world);
    world.charts = 0;
    UpdateMenuItems(world);
    for (const char* name : {"OmniForm", "CtrlNavForm", "CtrlPMAForm", "CtrlRadarForm"})
        EXPECT_EQ(world.windows.at(QLatin1String(name)), ToolWindowState::Hidden) << name;
}

TEST(MenuState, AllInstrumentsShownPressTheButtonAfterTheCloseReleasedIt)
{
    MenuWorld world;
    world.enabled[QStringLiteral("SpeedButton5")] = true;
    world.windows[QStringLiteral("CtrlNavForm")] = ToolWindowState::Shown;
    for (int i = 0; i < kInstrumentItemCount; ++i)
        world.windows[QLatin1String(InstrumentItems()[i].Window)] = ToolWindowState::Shown;
    // One run has to do both: hide the navigation panel because the last chart window is gone, and
    // press SpeedButton12 because all the instrument windows are shown. The rule for the
    // instruments must have the last word on that button.
    UpdateMenuItems(world);
    EXPECT_EQ(world.windows.at(QStringLiteral("CtrlNavForm")), ToolWindowState::Hidden);
    EXPECT_FALSE(world.checked.at(QStringLiteral("ControledeNavegao1")));
    EXPECT_TRUE(world.checked.at(QStringLiteral("SpeedButton12")));
}

namespace {

// A chart window that records what it was handed.
class SpyWindow final : public ChartWindow::PopupModePort
{
public:
    // Comparing the whole list also catches a command that hands over its action twice or calls
    // something else besides.
    QStringList calls;
    int CurrentMode() const override { return 0; }
    // Marked apart from StartClickAction, which also takes a code, so that a command sent down the
    // wrong one of the two shows up.
    void PopupClickCommand(int code) override { calls << QStringLiteral("popup %1").arg(code); }
    void StartClickAction(int code) override { calls << QStringLiteral("action %1").arg(code); }
    void StartRouteDrawing() override { calls << QStringLiteral("route"); }
    void StartZoneDrawing() override { calls << QStringLiteral("zone"); }
    void Arrasta1Click() override { calls << QStringLiteral("drag"); }
    void Movimenta1Click() override { calls << QStringLiteral("pan"); }
    void ZoomFit1Click() override { calls << QStringLiteral("fit"); }
    void CancelaDesenho1Click() override {}
    void VoltaDesenho1Click() override {}
    void TerminaDesenho1Click() override {}
    void EditaDesenho1Click() override {}
};

} // namespace

TEST(ClickCommands, EachCommandArmsItsActionAndCentresThePointer)
{
    struct Case {
        const char* command;
        const char* handed;
    };
    // A menu item and its toolbar button stand as a pair with the same action, such as Waypoints3
    // and SpeedButton14. A change to one of them has to be made to the other.
    const Case cases[] = {
        {"Waypoints3", "action 2"},     {"SpeedButton14", "action 2"}, {"Derrota1", "route"},
        {"SpeedButton15", "route"},     {"cone1", "action 10"},        {"SpeedButton16", "action 10"},
        {"Texto1", "action 9"},         {"SpeedButton17", "action 9"}, {"ZonaPoligonal2", "zone"},
        {"SpeedButton18", "zone"},      {"ZonaCircular2", "action 11"}, {"SpeedButton19", "action 11"},
        {"PosioEstimada1", "action 4"}, {"Marcao2", "action 3"},       {"Alvo1", "action 12"},
        {"SpeedButton8", "action 0"},   {"SpeedButton9", "action 1"},  {"SpeedButton10", "action 7"},
        {"SpeedButton28", "action 13"}, {"SpeedButton7", "drag"},      {"SpeedButton6", "pan"},
    };
    // a window not maximised: its client area away from the screen's corner
    const QRect client(237, 151, 501, 333);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const ClickCommandRow* row = FindClickCommand(QLatin1String(c.command));
        ASSERT_NE(row, nullptr);
        SpyWindow spy;
        QPoint pointer(-1, -1);
        // The pointer is moved through a function handed in, so the test sees the target point
        // without moving the real cursor.
        EXPECT_TRUE(RunClickCommand(*row, &spy, client, [&pointer](const QPoint& p) { pointer = p; }));
        EXPECT_EQ(spy.calls, QStringList {QLatin1String(c.handed)});
        // The middle is reckoned from the client area's own corner in whole pixels: half of 501 is
        // 250 and half of 333 is 166, which gives (487, 317).
        EXPECT_EQ(pointer, QPoint(237 + 250, 151 + 166));

        QPoint untouched(-1, -1);
        // Without a chart window the command reports false and leaves the pointer alone, so it
        // does not jump when nothing was armed.
        EXPECT_FALSE(RunClickCommand(*row, nullptr, client, [&untouched](const QPoint& p) { untouched = p; }));
        EXPECT_EQ(untouched, QPoint(-1, -1));
    }
    EXPECT_EQ(FindClickCommand(QStringLiteral("SpeedButton25")), nullptr);
    // An empty name must find nothing as well, just like a button that arms no click.
    EXPECT_EQ(FindClickCommand(QString()), nullptr);
}
