// The tool windows' places on the screen: below the toolbar, beside each
// other, clear of the bars and of a chart window's "MENU" button, on the
// screen the program has now.
#include "shell/ToolWindowPlacement.h"

#include <gtest/gtest.h>

namespace {

// The main window at 1280 x 800 as the window manager framed it: the menu bar
// and the toolbar end at y = 84, the object bar is 40 px wide, and a chart
// window's "MENU" button sits 5 px in and 50 px down.
struct Screen1280 {
    QRect menuBar{0, 24, 1280, 22};
    QRect toolBar{0, 46, 1280, 39};
    QRect objectBar{0, 85, 40, 715};
    QRect menuButton{46, 135, 60, 25};
    QRect area{41, 85, 1239, 715};
    std::vector<QRect> Keep() const { return {menuBar, toolBar, objectBar, menuButton}; }
};

TEST(ToolWindowPlacement, SideBySideBelowTheToolbarClearOfTheBarsAndButtons)
{
    const Screen1280 s;
    std::vector<QRect> keep = s.Keep();
    const QSize sizes[] = {{252, 287}, {230, 160}, {300, 330}}; // overview, approach panel, radar plot
    std::vector<QRect> placed;
    for (const QSize& size : sizes) {
        const QRect r(ToolWindowPlace(size, s.area, keep), size);
        placed.push_back(r);
        keep.push_back(r);
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(i);
        const QRect& r = placed[i];
        EXPECT_TRUE(s.area.contains(r));
        EXPECT_EQ(r.top(), 85) << "right below the toolbar";
        for (const QRect& bar : s.Keep())
            EXPECT_FALSE(r.intersects(bar));
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(r.intersects(placed[j])) << j;
    }
    EXPECT_EQ(placed[0].left(), s.menuButton.right() + 1) << "the overview starts beside the MENU button";
    EXPECT_EQ(placed[1].left(), placed[0].right() + 1);
    EXPECT_EQ(placed[2].left(), placed[1].right() + 1);
}

TEST(ToolWindowPlacement, AFullRowGoesOnBelowAndNoRoomKeepsTheWindowOnTheArea)
{
    const QRect area(0, 100, 600, 500);
    std::vector<QRect> keep{QRect(0, 100, 400, 200)};
    EXPECT_EQ(ToolWindowPlace({250, 150}, area, keep), QPoint(0, 300)) << "below what fills the row";
    EXPECT_EQ(ToolWindowPlace({150, 150}, area, keep), QPoint(400, 100)) << "beside it when it fits";
    keep.push_back(QRect(0, 100, 600, 500));
    EXPECT_EQ(ToolWindowPlace({250, 150}, area, keep), QPoint(0, 100)) << "no free place: the area's corner";
    EXPECT_EQ(ToolWindowPlace({800, 150}, area, {}), QPoint(0, 100)) << "wider than the area";
}

TEST(ToolWindowPlacement, AWindowFromALargerScreenComesBackOnThisOne)
{
    const QRect screen(0, 0, 1280, 800);
    const struct {
        QRect stored, expected;
    } cases[] = {
        {QRect(1700, 900, 200, 100), QRect(1080, 700, 200, 100)}, // last used at 1920 x 1080
        {QRect(-50, -20, 200, 100), QRect(0, 0, 200, 100)},
        {QRect(100, 100, 200, 100), QRect(100, 100, 200, 100)},  // in sight: stays
        {QRect(0, 0, 1400, 100), QRect(0, 0, 1400, 100)},        // too wide: its left edge in sight
    };
    for (const auto& c : cases)
        EXPECT_EQ(OntoArea(c.stored, screen), c.expected);
}

// A window that shows, or that the window manager moved (a drag, a snap by
// the title bar), stays where it lies clear; over the title and menu bar, the
// toolbar, the instrument column or off the screen it goes to the first free
// place below the toolbar.
TEST(ToolWindowPlacement, AWindowOverTheBarsOrReadoutsComesBackClear)
{
    const Screen1280 s;
    const QRect instruments(1130, 85, 150, 400); // the readouts down the right side
    std::vector<QRect> keep = s.Keep();
    keep.push_back(instruments);
    const QPoint firstFree(s.menuButton.right() + 1, 85);
    struct Case {
        const char* what;
        QRect frame;
        QPoint expected;
    };
    const Case cases[] = {
        {"clear, in the middle", {400, 300, 300, 200}, {400, 300}},
        {"clear, against the toolbar and the readouts", {829, 85, 300, 200}, {829, 85}},
        {"at the screen's corner over the title and menu bar", {0, 0, 320, 240}, firstFree},
        {"over the toolbar", {500, 60, 300, 200}, firstFree},
        {"grown over the instrument column", {900, 300, 300, 330}, firstFree},
        {"dragged half off the screen", {1100, 700, 300, 200}, firstFree},
        {"over a chart window's MENU button", {60, 140, 200, 100}, firstFree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = KeptClear(c.frame, s.area, keep);
        const QRect placed(at, c.frame.size());
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(LiesClear(placed, s.area, keep));
    }
    EXPECT_FALSE(LiesClear(QRect(0, 0, 10, 10), s.area, {})) << "outside the area";
    EXPECT_TRUE(LiesClear(s.area, s.area, {})) << "the whole area, nothing kept";
}

} // namespace
