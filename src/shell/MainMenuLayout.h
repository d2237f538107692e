#pragma once
// Where the toolbar's and the object bar's buttons go in the large layout
// (captions under glyphs) and the small one (glyphs only). One routine serves
// the creation, the switch between layouts and every resize, so the groups
// never depend on the order in which they were last placed.
#include <QHash>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

struct BarGeometry {
    // Every button's place inside its own bar, by design name.
    QHash<QString, QRect> Buttons;
    int SpeedPanelHeight = 0;
    int ObjectPanelWidth = 0;
};

// The places for a toolbar as wide as the window's client area and an object
// bar of the given height (what it has once aligned under a shown or hidden
// toolbar). The right-hand group is placed first and the centre group is
// centred between "Termina" and "Opções" where they now are.
// A button is as wide as the width given for it by name, when that is more
// than its fixed size; the object bar's column as wide as its widest button.
BarGeometry LayoutBars(bool small, int clientWidth, int objectBarHeight,
                       const QHash<QString, int>& captionWidths = {});

// The width a bar button needs so that its caption shows whole: the text's
// width (in the button's font), a space either side and the button's frame;
// 0 without a caption.
int CaptionedWidth(int textWidth, int spaceWidth);

// The object bar's height under the toolbar: the client height less the
// toolbar while it shows.
int ObjectBarHeight(int clientHeight, bool speedPanelShown, bool small);

// Where a button of the given size goes on the toolbar so that it hides none
// of the toolbar's shown buttons: centred in the widest stretch between them
// (a margin kept either side), in the toolbar's coordinates; none when no
// stretch is wide enough or the bar too low for it.
std::optional<QRect> ToolbarGapPlace(const BarGeometry& bars, int barWidth, QSize button);
