#pragma once
// The main window's menu tree and its two button bars as data: each item's
// design name, caption string and state at creation. The window builds its
// menus and buttons from these rows and takes every caption from the string
// table through them.
#include <QString>

#include <span>

enum MenuItemFlag : unsigned {
    MenuHidden = 1,     // invisible until a command shows it
    MenuChecked = 2,    // ticked at creation
    MenuDisabled = 4,   // disabled at creation
    MenuCheckable = 8,  // carries a check mark
};

// One row of the menu tree in menu order. Depth 0 is a menu of the menu bar,
// 1 its item, 2 an item of that item's submenu; an item followed by deeper
// rows is a submenu. A separator has no name.
struct MenuRow {
    int Depth;
    const char* Name;
    int Caption;          // string id; 0: the layout caption below stays
    const char* Layout;   // the caption before the string table is read
    unsigned Flags;
    const char* Shortcut; // as QKeySequence reads it; empty: none
};

std::span<const MenuRow> MainMenuRows();

enum class BarPanel { Speed, Object };

// One toolbar or object-bar button.
struct BarButtonRow {
    const char* Name;
    BarPanel Panel;
    int Caption;        // shown in the large layout
    int Hint;
    int ToggleGroup;    // 0: a flat push button
    bool HiddenAtStart;
    bool NeedsChart;    // disabled while no chart window is open
};

std::span<const BarButtonRow> BarButtonRows();

// The button of that name; null when none.
const BarButtonRow* FindBarButton(const QString& name);

// The string id of the full-screen return button.
constexpr int kFullScreenReturnCaption = 6748;
// The main window's caption.
constexpr int kMainWindowCaption = 5251;
