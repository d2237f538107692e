#include "shell/MainMenuLayout.h"

#include "shell/MainMenuTree.h"

#include <algorithm>
#include <vector>

namespace {

struct Sizes {
    int button;  // the side of a square button
    int wide;    // the width of the wider buttons
    int zoomOutLeft;
    int zoomWindowLeft;
};

constexpr Sizes kLarge {44, 52, 426, 514};
constexpr Sizes kSmall {25, 25, 246, 246};

// the tool button's frame and margins beside its text, as its size hint measures them
constexpr int kCaptionFrame = 10;

constexpr const char* kObjectColumn[] = {"SpeedButton14", "SpeedButton15", "SpeedButton16", "SpeedButton17",
                                         "SpeedButton18", "SpeedButton19", "SpeedButton27", "SpeedButton26",
                                         "SpeedButton24", "SpeedButton20"};

} // namespace

int CaptionedWidth(int textWidth, int spaceWidth)
{
    // a space either side, as the tool button leaves it, and its frame
    return textWidth > 0 ? textWidth + 2 * spaceWidth + kCaptionFrame : 0;
}

BarGeometry LayoutBars(bool small, int clientWidth, int objectBarHeight, const QHash<QString, int>& captionWidths)
{
    const Sizes& s = small ? kSmall : kLarge;
    BarGeometry g;
    g.SpeedPanelHeight = s.button + 2;
    // one column as wide as its widest caption
    int column = s.button;
    for (const char* name : kObjectColumn)
        column = std::max(column, captionWidths.value(QLatin1String(name)));
    g.ObjectPanelWidth = column + 2;
    const int h = s.button;
    const auto width = [&captionWidths](const char* name, int fixed) {
        return std::max(fixed, captionWidths.value(QLatin1String(name)));
    };
    auto place = [&g, h, &width](const char* name, int left, int fixed, int top = 0) {
        const int w = width(name, fixed);
        g.Buttons.insert(QLatin1String(name), QRect(left, top, w, h));
        return left + w;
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
    const int r23 = clientWidth - width("SpeedButton23", s.button) - 2;
    place("SpeedButton23", r23, s.button);
    const int r12 = r23 - width("SpeedButton12", s.wide) - 12;
    place("SpeedButton12", r12, s.wide);
    const int r11 = r12 - width("SpeedButton11", s.button) - 2;
    place("SpeedButton11", r11, s.button);
    const int r22 = r11 - width("SpeedButton22", s.wide) - 2;
    place("SpeedButton22", r22, s.wide);
    const int r21 = r22 - width("SpeedButton21", s.wide) - 12;
    place("SpeedButton21", r21, s.wide);

    // centre group, in the room between the two
    const int centre = width("SpeedButton5", s.wide) + width("SpeedButton7", s.button)
                       + std::max(width("SpeedButton8", s.button), width("SpeedButton25", s.button));
    const int spare = r21 - leftEnd - centre - 40;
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
        place(name, 0, column, y);
        y += h;
    }
    place("SpeedButton26", 0, column, y);
    const int mob = objectBarHeight - h - 2;
    place("SpeedButton24", 0, column, mob);
    place("SpeedButton20", 0, column, mob - h);
    return g;
}

int ObjectBarHeight(int clientHeight, bool speedPanelShown, bool small)
{
    return clientHeight - (speedPanelShown ? (small ? kSmall : kLarge).button + 2 : 0);
}

std::optional<QRect> ToolbarGapPlace(const BarGeometry& bars, int barWidth, QSize button)
{
    constexpr int kMargin = 8;
    if (button.height() > bars.SpeedPanelHeight)
        return std::nullopt;
    // the buttons kept hidden sit in the free stretch: only the shown ones count
    std::vector<std::pair<int, int>> taken;
    for (const BarButtonRow& row : BarButtonRows())
        if (row.Panel == BarPanel::Speed && !row.HiddenAtStart)
            if (const auto it = bars.Buttons.constFind(QLatin1String(row.Name)); it != bars.Buttons.cend())
                taken.emplace_back(it->left(), it->left() + it->width());
    std::sort(taken.begin(), taken.end());
    int bestLeft = 0, bestWidth = -1, from = 0;
    const auto consider = [&](int to) {
        if (to - from > bestWidth) {
            bestLeft = from;
            bestWidth = to - from;
        }
    };
    for (const auto& [left, right] : taken) {
        consider(left);
        from = std::max(from, right);
    }
    consider(barWidth);
    if (bestWidth < button.width() + 2 * kMargin)
        return std::nullopt;
    return QRect(QPoint(bestLeft + (bestWidth - button.width()) / 2, (bars.SpeedPanelHeight - button.height()) / 2),
                 button);
}
