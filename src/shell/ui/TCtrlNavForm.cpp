/*
 * Lays out a column of navigation rows with thin splitters between them, and lets a right-click
 * menu hide or show each row. The state is two arrays of heights, rowHeights_ and
 * splitterHeights_, where 0 means hidden. Handlers change the arrays and end in StackRows, which
 * turns the heights into geometry and visibility. The menu's check marks are worked out from the
 * heights whenever it opens. The constructor has to make all panels and splitters before it calls
 * Default1Click, because stacking touches every one of them.
 */
#include "shell/ui/TCtrlNavForm.h"

#include "config/ui/NightWidgets.h"

#include "platform/StringTable.h"
#include "shell/Globals.h"
#include "platform/ViewFont.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

namespace {

// String table ids for one row's title, tooltip and menu item, and the menu item's object name.
struct NavRowTexts
{
    int Title, Hint, Item;
    const char* ItemName;
};

// The position in this table is the row number used for Panels, Labels, RowItems and the heights,
// so reordering it reorders the rows. The ids step by ten in the first eight rows and by one in
// the last three, so they cannot be computed from the index.
constexpr std::array<NavRowTexts, kNavRows> kRows = {{
    {6381, 6391, 6401, "Waypoint1"},
    {6411, 6421, 6431, "Derrota1"},
    {6441, 6451, 6461, "BRG1"},
    {6471, 6481, 6491, "DTG1"},
    {6501, 6511, 6521, "TTG1"},
    {6531, 6541, 6551, "XTE1"},
    {6561, 6571, 6581, "Modo1"},
    {6591, 6601, 6611, "Latitude1"},
    {6621, 6622, 6623, "Longitude1"},
    {6624, 6625, 6626, "Rumo1"},
    {6627, 6628, 6629, "Velocidade1"},
}};

// Serves as row height and as font pixel size. It must stay above 5, or a default row would count
// as hidden in the menu.
constexpr int kRowHeight = 18;
constexpr int kSplitterHeight = 2;
constexpr int kClientWidth = 144;

} // namespace

TCtrlNavForm::TCtrlNavForm(QWidget* parent) : QWidget(parent), PopupMenu1(std::make_unique<QMenu>())
{
    setObjectName(QStringLiteral("CtrlNavForm"));
    setWindowTitle(LoadStr(5271));
    const QColor text = palette().color(QPalette::ButtonText);
    for (int i = 0; i < kNavRows; ++i) {
        const NavRowTexts& t = kRows[static_cast<std::size_t>(i)];
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panel->setToolTip(LoadStr(t.Hint));
        QFont valueFont(ViewFontFace());
        valueFont.setPixelSize(kRowHeight);
        panel->setFont(valueFont);
        QPalette p = panel->palette();
        p.setColor(QPalette::WindowText, text);
        panel->setPalette(p);
        // A child of the value label, so the title moves and hides with its row.
        auto* title = new QLabel(LoadStr(t.Title), panel);
        title->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        QFont titleFont(ViewFontFace());
        titleFont.setPixelSize(PixelSizeForCell(PlainTextMeasure(), 8));
        title->setFont(titleFont);
        title->setPalette(p);
        title->move(0, 0);
        title->adjustSize();
        Panels[static_cast<std::size_t>(i)] = panel;
        Labels[static_cast<std::size_t>(i)] = title;
        // Splitters sit between rows, so there is one fewer: eleven rows use indexes 0 to 9.
        if (i < kNavRows - 1) {
            auto* splitter = new QFrame(this);
            splitter->setObjectName(QStringLiteral("Splitter%1").arg(i + 1));
            splitter->setAutoFillBackground(true);
            SetScreenColour(*splitter, QPalette::Window, Qt::black);
            Splitters[static_cast<std::size_t>(i)] = splitter;
        }
        QAction* item = PopupMenu1->addAction(LoadStr(t.Item));
        item->setObjectName(QLatin1String(t.ItemName));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { RowItemClick(i); });
        RowItems[static_cast<std::size_t>(i)] = item;
        if (i == 5)
            PopupMenu1->addSeparator();
    }
    PopupMenu1->addSeparator();
    Default1 = PopupMenu1->addAction(LoadStr(6630));
    Default1->setObjectName(QStringLiteral("Default1"));
    connect(Default1, &QAction::triggered, this, [this] { Default1Click(); });
    connect(PopupMenu1.get(), &QMenu::aboutToShow, this, [this] { PopupMenu1Popup(); });
    // The height arrays are all zero until this call, which gives the rows their first sizes.
    Default1Click();
    hide();
}

TCtrlNavForm::~TCtrlNavForm()
{
    // Clears the program-wide pointer only if it points to this panel, so another instance's
    // pointer is left alone.
    if (CtrlNavForm == this)
        CtrlNavForm = nullptr;
}

// Rows outside the range are ignored and negative heights become 0. The splitter below the row is
// left as it is, so a caller that hides a row must set that itself.
void TCtrlNavForm::SetRowHeight(int row, int height)
{
    if (row < 0 || row >= kNavRows)
        return;
    rowHeights_[static_cast<std::size_t>(row)] = std::max(0, height);
    // a pixel size of 0 is no font: a hidden row keeps the one it had
    if (height > 0) {
        QFont font = Panels[static_cast<std::size_t>(row)]->font();
        font.setPixelSize(height);
        Panels[static_cast<std::size_t>(row)]->setFont(font);
    }
    StackRows();
}

void TCtrlNavForm::PopupMenu1Popup()
{
    // The test is strict: a row of 5 px is unchecked, one of 6 px is checked.
    for (int i = 0; i < kNavRows; ++i)
        RowItems[static_cast<std::size_t>(i)]->setChecked(rowHeights_[static_cast<std::size_t>(i)] > 5);
}

void TCtrlNavForm::RowItemClick(int row)
{
    if (row < 0 || row >= kNavRows)
        return;
    const auto r = static_cast<std::size_t>(row);
    // the check mark as the popup showed it, before the click inverted it
    const bool shown = rowHeights_[r] > 5;
    // Has to come before SetRowHeight, which stacks the rows with whatever splitter height is
    // stored. The last row has no splitter.
    if (row < kNavRows - 1)
        splitterHeights_[r] = shown ? 0 : kSplitterHeight;
    // Showing a row gives it 18 px whatever height it had before. A row of 4 px counts as hidden,
    // so the first click enlarges it.
    SetRowHeight(row, shown ? 0 : kRowHeight);
    RowItems[r]->setChecked(!shown);
}

void TCtrlNavForm::Default1Click()
{
    // Both arrays are filled before the loop, so each stacking inside it already sees the final
    // heights; the loop is still needed to reset the fonts.
    rowHeights_.fill(kRowHeight);
    splitterHeights_.fill(kSplitterHeight);
    for (int i = 0; i < kNavRows; ++i)
        SetRowHeight(i, kRowHeight);
    resize(kClientWidth, height());
    // The loop stacked the rows at the old width, so they are stacked again once the width has
    // changed.
    StackRows();
}

void TCtrlNavForm::StackRows()
{
    // The :: picks the free function; without it the member of the same name would be found
    // instead.
    const NavRowsLayout layout = ::StackRows(rowHeights_, splitterHeights_);
    for (int i = 0; i < kNavRows; ++i) {
        const auto r = static_cast<std::size_t>(i);
        Panels[r]->setGeometry(0, layout.RowTop[r], width(), rowHeights_[r]);
        Panels[r]->setVisible(rowHeights_[r] > 0);
        if (i < kNavRows - 1) {
            Splitters[r]->setGeometry(0, layout.SplitterTop[r], width(), splitterHeights_[r]);
            Splitters[r]->setVisible(splitterHeights_[r] > 0);
        }
    }
    resize(width(), layout.ClientHeight);
}

void TCtrlNavForm::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        PopupMenu1->popup(event->globalPosition().toPoint());
}
