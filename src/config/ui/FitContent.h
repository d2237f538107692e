#pragma once
// Windows whose lists and tabs show what they hold: a table's columns whole,
// every tab of a tab row, a window grown to its content's size but never past
// the screen's free area (a 1280 x 800 screen included).
class QTabWidget;
class QTableWidget;
class QWidget;

// Columns as wide as their texts and titles, and the table asks for the width
// that shows them all.
void FitTableColumns(QTableWidget& table);

// Every tab's title shows in full, without scroll arrows.
void ShowEveryTab(QTabWidget& tabs);

// The window grown to its layout's size hint, kept within the screen it is
// on; never shrunk.
void GrowToContent(QWidget& window);

// The window at least as wide as its title bar needs to show the caption
// whole beside the window manager's icon and buttons, within the screen's
// free area (a 1024 x 600 screen included). Called once the layout is made.
void ShowWholeCaption(QWidget& window);
