/*
 * Sizes tables, tab rows and windows from what their contents ask for, with the screen's free area
 * as the upper limit for tables and windows. The functions keep no state and measure at the moment
 * of the call, so texts, fonts and layout must be in place first.
 */
#include "config/ui/FitContent.h"

#include "platform/CaptionFit.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

namespace {

// A 1280 x 800 screen without panels leaves 1264 x 760, the same size used when no screen is
// known.
QSize FreeArea(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // room for the frame the window manager draws around the window
    return screen ? screen->availableGeometry().size() - QSize(16, 40) : QSize(1264, 760);
}

} // namespace

void FitTableColumns(QTableWidget& table)
{
    table.resizeColumnsToContents();
    // The scroll bar's width is always counted, so its appearance does not cover a column.
    int width = 2 * table.frameWidth() + table.verticalScrollBar()->sizeHint().width();
    if (table.verticalHeader()->isVisible())
        width += table.verticalHeader()->sizeHint().width();
    for (int column = 0; column < table.columnCount(); ++column)
        if (!table.isColumnHidden(column))
            width += table.columnWidth(column);
    table.setMinimumWidth(std::min(width, FreeArea(table).width() - 40));
}

void ShowEveryTab(QTabWidget& tabs)
{
    tabs.setUsesScrollButtons(false);
    tabs.setElideMode(Qt::ElideNone);
    tabs.tabBar()->setExpanding(false);
}

void GrowToContent(QWidget& window)
{
    const QSize free = FreeArea(window);
    // The screen limit is applied last, so it wins over the size hint.
    const QSize wanted = window.size().expandedTo(window.sizeHint()).boundedTo(free);
    window.resize(wanted);
}

void ShowWholeCaption(QWidget& window)
{
    // a width of its own also stands for the layout's: never below what that needs
    const int wanted = std::min(std::max(TitleFitWidth(window.windowTitle(), window.font()),
                                         window.minimumSizeHint().width()),
                                FreeArea(window).width());
    if (window.minimumWidth() < wanted)
        window.setMinimumWidth(wanted);
    if (window.width() < wanted)
        window.resize(wanted, window.height());
}
