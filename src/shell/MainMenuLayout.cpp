#include "shell/MainMenuLayout.h"

namespace {

struct Sizes {
    int button;  // the side of a square button
    int wide;    // the width of the wider buttons
    int zoomOutLeft;
    int zoomWindowLeft;
};

constexpr Sizes kLarge {44, 52, 426, 514};
constexpr Sizes kSmall {25, 25, 246, 246};

} // namespace

BarGeometry LayoutBars(bool small, int clientWidth, int objectBarHeight)
{
    const Sizes& s = small ? kSmall : kLarge;
    BarGeometry g;
    g.SpeedPanelHeight = s.button + 2;
    g.ObjectPanelWidth = s.button + 2;
    const int h = s.button;
    auto place = [&g, h](const char* name, int left, int width, int top = 0) {
        g.Buttons.insert(QLatin1String(name), QRect(left, top, width, h));
        return left + width;
    };

    // left group
    int x = 1;
    x = place("SpeedButton1", x, s.button);
    x = place("SpeedButton2", x, s.wide);
    x = place("SpeedButton3", x, s.wide);
    x = place("SpeedButton4", x, s.wide);
    x = place("SpeedButton13", x, s.button);
    x = place("SpeedButton30", x, s.button);
    x = place("SpeedButton31", x, s.button);
    const int leftEnd = place("SpeedButton29", x, s.wide);

    // right group, from the window's edge
    const int r23 = clientWidth - s.button - 2;
    place("SpeedButton23", r23, s.button);
    const int r12 = r23 - s.wide - 12;
    place("SpeedButton12", r12, s.wide);
    const int r11 = r12 - s.button - 2;
    place("SpeedButton11", r11, s.button);
    const int r22 = r11 - s.wide - 2;
    place("SpeedButton22", r22, s.wide);
    const int r21 = r22 - s.wide - 12;
    place("SpeedButton21", r21, s.wide);

    // centre group, in the room between the two
    const int spare = r21 - leftEnd - (s.wide + s.button + s.button) - 40;
    const int c5 = leftEnd + spare / 2 + 10;
    const int c7 = place("SpeedButton5", c5, s.wide) + 10;
    const int c8 = place("SpeedButton7", c7, s.button) + 10;
    place("SpeedButton8", c8, s.button);
    place("SpeedButton25", c8, s.button);

    // kept hidden, copied by the fly-outs
    place("SpeedButton10", place("SpeedButton9", s.zoomOutLeft, s.button), s.button);
    place("SpeedButton6", s.zoomWindowLeft, s.button);
    place("SpeedButton28", s.zoomWindowLeft, s.button);

    // object bar: the creation column from the top, the pair at the foot
    int y = 0;
    for (const char* name : {"SpeedButton14", "SpeedButton15", "SpeedButton16", "SpeedButton17", "SpeedButton18",
                             "SpeedButton19", "SpeedButton27"}) {
        place(name, 0, s.button, y);
        y += h;
    }
    place("SpeedButton26", 0, s.button, y);
    const int mob = objectBarHeight - h - 2;
    place("SpeedButton24", 0, s.button, mob);
    place("SpeedButton20", 0, s.button, mob - h);
    return g;
}

int ObjectBarHeight(int clientHeight, bool speedPanelShown, bool small)
{
    return clientHeight - (speedPanelShown ? (small ? kSmall : kLarge).button + 2 : 0);
}
