// The main window's menu tree, its toolbar and object bar, their two button
// layouts, the commands that show or hide the bars, the menu state kept in
// step with the windows, and the commands that arm a click on the chart.
#include "shell/ui/TMainForm.h"

#include "objects/Trackmanager.h"
#include "platform/StringTable.h"
#include "shell/BarPlaceTrace.h"
#include "shell/ClickCommands.h"
#include "shell/Globals.h"
#include "shell/MainMenuLayout.h"
#include "shell/MainMenuTree.h"
#include "shell/MenuState.h"
#include "shell/NightVision.h"
#include "shell/ui/MainWindowNight.h"
#include "vector/S57kernel.h"
#include "view/ui/ChildWin.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

#include <vector>

namespace {

// The glyph of a bar button: a symbol drawn for the program, the same in
// both layouts (the small one only scales it).
QIcon BarGlyph(const QString& name)
{
    struct Look {
        const char* name;
        QColor colour;
        const char* symbol;
    };
    static const Look looks[] = {
        {"SpeedButton1", QColor(40, 110, 170), "C"},    {"SpeedButton2", QColor(40, 140, 120), "H"},
        {"SpeedButton3", QColor(40, 140, 120), "S"},    {"SpeedButton4", QColor(90, 90, 90), "P"},
        {"SpeedButton13", QColor(120, 60, 140), "*"},   {"SpeedButton30", QColor(190, 60, 40), "R"},
        {"SpeedButton31", QColor(190, 120, 40), "M"},   {"SpeedButton29", QColor(150, 30, 30), "X"},
        {"SpeedButton5", QColor(30, 120, 60), "+"},     {"SpeedButton6", QColor(60, 100, 160), "<>"},
        {"SpeedButton7", QColor(60, 100, 160), "#"},    {"SpeedButton8", QColor(60, 100, 160), "Z+"},
        {"SpeedButton25", QColor(60, 100, 160), "Z"},   {"SpeedButton9", QColor(60, 100, 160), "Z-"},
        {"SpeedButton10", QColor(60, 100, 160), "1:"},  {"SpeedButton28", QColor(60, 100, 160), "[]"},
        {"SpeedButton21", QColor(90, 90, 90), "O"},     {"SpeedButton22", QColor(200, 150, 0), "!"},
        {"SpeedButton11", QColor(40, 110, 170), "o"},   {"SpeedButton12", QColor(40, 110, 170), "N"},
        {"SpeedButton14", QColor(200, 40, 40), "W"},    {"SpeedButton15", QColor(40, 40, 200), "R"},
        {"SpeedButton16", QColor(120, 80, 20), "I"},    {"SpeedButton17", QColor(20, 20, 20), "T"},
        {"SpeedButton18", QColor(160, 40, 160), "P"},   {"SpeedButton19", QColor(160, 40, 160), "O"},
        {"SpeedButton27", QColor(200, 120, 0), "A"},    {"SpeedButton20", QColor(90, 90, 90), "L"},
        {"SpeedButton24", QColor(220, 0, 0), "MOB"},    {"SpeedButton26", QColor(90, 90, 90), "="},
    };
    // The look of a name that is not in the table: a grey button with a question mark.
    QColor colour(90, 90, 90);
    QString symbol = QStringLiteral("?");
    for (const Look& look : looks)
        if (name == QLatin1String(look.name)) {
            colour = look.colour;
            symbol = QString::fromLatin1(look.symbol);
        }
    QPixmap glyph(24, 24);
    // A new pixmap has undefined contents; without this the corners outside the rounded frame
    // would show them.
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    // The half pixels put the one-pixel outline on pixel centres: it runs from 2.5 to 21.5 and
    // stays sharp with antialiasing.
    frame.addRoundedRect(QRectF(2.5, 2.5, 19, 19), 4, 4);
    painter.fillPath(frame, colour);
    painter.setPen(QPen(colour.darker(140), 1));
    painter.drawPath(frame);
    QFont font = painter.font();
    font.setBold(true);
    // Longer symbols get a smaller font to fit the frame: "MOB" is drawn at 8 pixels, "Z+" at 10
    // and "C" at 13.
    font.setPixelSize(symbol.size() > 2 ? 8 : symbol.size() > 1 ? 10 : 13);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, symbol);
    return QIcon(glyph);
}

// Places the bars again whenever the window, the toolbar or the object bar changes size.
class BarResizeWatch final : public QObject
{
public:
    // The form is the parent and so deletes the watcher; one object serves all the watched
    // widgets.
    BarResizeWatch(TMainForm& form) : QObject(&form), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // sizes only: a bar shown or hidden resizes the object bar once the
        // layout has run, while the hiding at the window's end must not reach it
        if (event->type() == QEvent::Resize)
            form_.PlaceBars();
        // The event is passed on, so the widget still handles its own resize.
        return QObject::eventFilter(watched, event);
    }

private:
    TMainForm& form_;
};

// The menu state's view of the main window.
class FormMenuState final : public MenuStatePort
{
public:
    // Holds nothing but the reference to the form: every answer is read from the widgets at the
    // moment of the call, so one is built for each update.
    explicit FormMenuState(TMainForm& form) : form_(form) {}

    int ChartWindowCount() const override { return static_cast<int>(form_.ChartWindows().size()); }
    bool KernelActive() const override { return S57KernelActive; }
    bool Recording() const override { return TrackRecorder.IsRecording(); }
    bool ChartCommandsEnabled() const override
    {
        // The enabled state of this one button stands for the chart commands as a whole; if the
        // button is missing they count as disabled.
        const QAbstractButton* centre = form_.BarButton(QStringLiteral("SpeedButton5"));
        return centre && centre->isEnabled();
    }
    ToolWindowState ToolWindow(const QString& name) const override
    {
        const QWidget* window = Window(name);
        // A tool window that was never created is told apart from one that is only hidden.
        if (!window)
            return ToolWindowState::Absent;
        return window->isVisible() ? ToolWindowState::Shown : ToolWindowState::Hidden;
    }
    void HideToolWindow(const QString& name) override
    {
        if (QWidget* window = Window(name))
            window->hide();
    }
    // One name can stand for a submenu, a menu item and a bar button at once, so all three are
    // tried and a missing one is skipped.
    void SetEnabled(const QString& item, bool enabled) override
    {
        if (QMenu* menu = form_.findChild<QMenu*>(item))
            menu->setEnabled(enabled);
        if (QAction* action = form_.MenuItem(item))
            action->setEnabled(enabled);
        if (QAbstractButton* button = form_.BarButton(item)) {
            // A button with a default action takes its state from that action. Without setting the
            // action too, its next change would bring the old state back to the button, and the
            // action would stay usable elsewhere. SpeedButton4 is such a button.
            auto* tool = qobject_cast<QToolButton*>(button);
            if (tool && tool->defaultAction())
                tool->defaultAction()->setEnabled(enabled);
            button->setEnabled(enabled);
        }
    }
    void SetVisible(const QString& item, bool visible) override
    {
        if (QAction* action = form_.MenuItem(item))
            action->setVisible(visible);
    }
    void SetChecked(const QString& item, bool checked) override
    {
        // Unlike SetEnabled, this stops at the menu item: a button of the same name is set only
        // when there is no such item.
        if (QAction* action = form_.MenuItem(item))
            action->setChecked(checked);
        else if (QAbstractButton* button = form_.BarButton(item))
            button->setChecked(checked);
    }

private:
    QWidget* Window(const QString& name) const
    {
        // the tool windows are the main window's own, by their design names
        return form_.findChild<QWidget*>(name);
    }

    TMainForm& form_;
};

} // namespace

void TMainForm::BuildMenus()
{
    // the menu tree: a row followed by deeper rows opens a submenu
    const auto rows = MainMenuRows();
    // The open menus from the menu bar down: parents[d] is the menu opened by the latest row of
    // depth d, and rows of depth d + 1 go into it.
    std::vector<QMenu*> parents;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const MenuRow& row = rows[i];
        // Closes the menus that are not above this row. With depths 0, 1, 2, 1 the third row keeps
        // two menus and lands in the inner one; the fourth keeps one and lands in the outer one. A
        // row may therefore be at most one level deeper than the menu row before it.
        parents.resize(static_cast<std::size_t>(row.Depth));
        QAction* action = nullptr;
        // A row of depth 0 is a menu of the menu bar even with nothing below it; any other row is
        // a menu only if the next row is deeper. The last row has no next one, hence the range
        // test.
        const bool opensMenu = row.Depth == 0 || (i + 1 < rows.size() && rows[i + 1].Depth > row.Depth);
        const QString name = QString::fromLatin1(row.Name);
        const QString layoutCaption = QString::fromUtf8(row.Layout);
        if (opensMenu) {
            QMenu* menu = row.Depth == 0 ? menuBar()->addMenu(layoutCaption)
                                         : parents.back()->addMenu(layoutCaption);
            menu->setObjectName(name);
            // From here to the end of this pass parents.back() is the new menu itself and no
            // longer its parent.
            parents.push_back(menu);
            action = menu->menuAction();
        }
        else if (name.isEmpty())
            action = parents.back()->addSeparator();
        else
            action = parents.back()->addAction(layoutCaption);
        // Menus, separators and plain items all end up as an action with the row's name, which is
        // how MenuItem and the commands find them later. A separator's name is empty.
        action->setObjectName(name);
        // An item can show a mark only when it is checkable, so this is set before the mark.
        action->setCheckable(row.Flags & MenuCheckable);
        action->setChecked(row.Flags & MenuChecked);
        action->setVisible(!(row.Flags & MenuHidden));
        action->setEnabled(!(row.Flags & MenuDisabled));
        // The action greys the entry in the parent menu; the menu widget has an enabled state of
        // its own and is disabled along with it, as SetEnabled also does.
        if (opensMenu && (row.Flags & MenuDisabled))
            parents.back()->setEnabled(false);
        // Tests for an empty string, so a row without a shortcut must hold "" and not null.
        if (*row.Shortcut) {
            // a shortcut of a menu of the menu bar is a shortcut of the window
            const QKeySequence keys(QString::fromLatin1(row.Shortcut));
            if (opensMenu) {
                // The window owns the shortcut, so the keys work while the menu is closed; they
                // trigger the menu's action.
                auto* shortcut = new QShortcut(keys, this);
                shortcut->setObjectName(name + QStringLiteral("Shortcut"));
                connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
            }
            else
                action->setShortcut(keys);
        }
    }

    // the bars around the chart windows
    QWidget* client = takeCentralWidget();
    // The former central widget was taken out first because setCentralWidget() deletes the one it
    // replaces, and the chart area has to live on inside the new body.
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("MainBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    SpeedPanel = new QWidget(body);
    SpeedPanel->setObjectName(QStringLiteral("SpeedPanel"));
    // The width is ignored so that the bar's contents never set a minimum width for the window;
    // the height is fixed and given by PlaceBars. The object bar has the same the other way round.
    SpeedPanel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    column->addWidget(SpeedPanel);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    ObjectPanel = new QWidget(body);
    ObjectPanel->setObjectName(QStringLiteral("ObjectPanel"));
    ObjectPanel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    row->addWidget(ObjectPanel);
    // The stretch of 1 gives the chart area all the width that the fixed object bar leaves.
    if (client)
        row->addWidget(client, 1);
    column->addLayout(row, 1);
    setCentralWidget(body);

    for (const BarButtonRow& button : BarButtonRows()) {
        // The panel must be the direct parent: BarButton looks among the direct children of the
        // two bars first. No layout is used, since PlaceBars sets each button's geometry.
        auto* tool = new QToolButton(button.Panel == BarPanel::Speed ? SpeedPanel : ObjectPanel);
        const QString name = QString::fromLatin1(button.Name);
        tool->setObjectName(name);
        // Group 0 is a plain push button, flat until the mouse is over it; any other group makes a
        // button that stays down and keeps its frame.
        tool->setAutoRaise(button.ToggleGroup == 0);
        tool->setCheckable(button.ToggleGroup != 0);
        tool->setIcon(BarGlyph(name));
        // Keeps the keyboard focus where it was when a bar button is clicked.
        tool->setFocusPolicy(Qt::NoFocus);
        tool->setVisible(!button.HiddenAtStart);
        // Buttons that need a chart start disabled, as no chart window is open while the menus are
        // built.
        tool->setEnabled(!button.NeedsChart);
    }
    // BarButtonRows must hold this button, SpeedButton13 and SpeedButton4: they are used here
    // without a null test.
    BarButton(QStringLiteral("SpeedButton22"))->setChecked(true);
    SpeedButton13 = qobject_cast<QToolButton*>(BarButton(QStringLiteral("SpeedButton13")));
    SpeedButton23 = qobject_cast<QToolButton*>(BarButton(QStringLiteral("SpeedButton23")));
    // night vision shows its level on the button
    SpeedButton13->setCheckable(true);
    // "Imprime" is also reached as an action, as the chart window's print item is
    SpeedButton4 = new QAction(this);
    auto* print = qobject_cast<QToolButton*>(BarButton(QStringLiteral("SpeedButton4")));
    // Icon and enabled state go to the action first, because setDefaultAction() makes the button
    // take over those of the action; a fresh action would leave it without an icon.
    SpeedButton4->setIcon(print->icon());
    SpeedButton4->setEnabled(print->isEnabled());
    print->setDefaultAction(SpeedButton4);

    // A child of the window and not of a bar, so it can be shown even while the bars are hidden.
    FSButton = new QToolButton(this);
    FSButton->setObjectName(QStringLiteral("FSButton"));
    FSButton->hide();

    // statusBar() creates the bar on its first call, so it exists from here on and BarradeStatus1
    // only has to show it.
    statusBar()->hide();

    // The filters go in after the buttons exist, so a resize never meets a half-built bar.
    auto* watch = new BarResizeWatch(*this);
    SpeedPanel->installEventFilter(watch);
    ObjectPanel->installEventFilter(watch);
    body->installEventFilter(watch);

    // the members the commands already reach by name
    const auto item = [this](const char* name) { return MenuItem(QLatin1String(name)); };
    // A name the menu rows do not have leaves a null pointer here, so whoever uses these members
    // depends on the rows keeping the names.
    AbrirCarta1 = item("AbrirCarta1");
    Opcoes1 = item("Opes1");
    VisoNoturna1 = item("VisoNoturna1");
    OziImport1 = item("ImportarOZIMAP1");
    Mares1 = item("Mares1");
    // Mares1 must be among the rows: it is used at once.
    Mares1->setVisible(S57KernelActive);
    SuperBrowser1 = item("SuperBrowser1");
    ControledePMA1 = item("ControledePMA1");
    Rastreador1 = item("Rastreador1");
    Alvos1 = item("Alvos1");
    ListarRastros1 = item("ListarRastros1");
    Plugins1 = findChild<QMenu*>(QStringLiteral("Plugins1"));
    // hidden until the first update finds plug-ins
    Plugins1->menuAction()->setVisible(false);
    AtualizaPosio1 = item("AtualizaPosio1");
    Atualizaoautomtica1 = item("Atualizaoautomtica1");

    // Last, because it needs the buttons, the menu items with their check marks, and FSButton,
    // whose caption is set on the way.
    LayoutToolbar();
}

void TMainForm::LayoutToolbar()
{
    // The layout is chosen by the check mark of BotesPequenos1, so a caller changes the mark first
    // and then calls this.
    const bool small = SmallButtons();
    for (const BarButtonRow& row : BarButtonRows()) {
        auto* button = qobject_cast<QToolButton*>(BarButton(QLatin1String(row.Name)));
        button->setToolButtonStyle(small ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        button->setIconSize(small ? QSize(19, 19) : QSize(22, 22));
        // Only the small layout clears its texts here; the captions of the large one are set by
        // LocaliseCaptions below.
        if (small)
            button->setText(QString());
    }
    // Places come before captions, which is possible because the widths are measured from the
    // string table and not from the buttons.
    PlaceBars();
    LocaliseCaptions();
}

// Computes only and moves nothing. Before the body exists the window's own size is used.
BarGeometry TMainForm::BarPlaces() const
{
    const bool small = SmallButtons();
    const QWidget* body = centralWidget();
    const int width = body ? body->width() : this->width();
    const int height = body ? body->height() : this->height();
    // isHidden() and not isVisible(): before the window is first shown nothing is visible, yet the
    // toolbar must already count as taking its height.
    const int objectBarHeight = ObjectBarHeight(height, !SpeedPanel->isHidden(), small);
    return LayoutBars(small, width, objectBarHeight, BarCaptionWidths(small));
}

QAbstractButton* TMainForm::BarButton(const QString& name) const
{
    // the bars' own children first: a search of the whole window walks every
    // menu item and tool window at each of the many calls of a resize, and
    // the fly-out toolbar's buttons carry the same design names
    for (const QWidget* bar : {SpeedPanel, ObjectPanel})
        if (bar)
            if (auto* button = bar->findChild<QAbstractButton*>(name, Qt::FindDirectChildrenOnly))
                return button;
    // the touch panel's buttons that stand for bar buttons
    return findChild<QAbstractButton*>(name);
}

void TMainForm::PlaceBars()
{
    // A call before BuildMenus has made the bars does nothing.
    if (!SpeedPanel || !ObjectPanel)
        return;
    const BarGeometry places = BarPlaces();
    // Setting a bar's size causes a resize, and BarResizeWatch then calls this method again. The
    // comparison ends that loop: once the size is right, nothing more is set.
    if (SpeedPanel->height() != places.SpeedPanelHeight)
        SpeedPanel->setFixedHeight(places.SpeedPanelHeight);
    if (ObjectPanel->width() != places.ObjectPanelWidth)
        ObjectPanel->setFixedWidth(places.ObjectPanelWidth);
    // one resize of the window resizes the body and both bars too, each
    // with the same places: placed and traced once
    if (places.Buttons != placedButtons_) {
        // Buttons without an entry in the new places keep their old geometry.
        for (auto it = places.Buttons.cbegin(); it != places.Buttons.cend(); ++it)
            if (QAbstractButton* button = BarButton(it.key()))
                button->setGeometry(it.value());
        // Remembered for the next call; as long as the places stay equal, the buttons are not
        // touched and nothing is traced.
        placedButtons_ = places.Buttons;
        TraceBarPlaces(places);
    }
    // at night the return button must keep to a free stretch of the bar as the window changes size
    if (FSButton && FSButton->isVisible() && night_ && night_->On())
        nightPort_->ShowReturnButton(true);
}

QHash<QString, int> TMainForm::BarCaptionWidths(bool small) const
{
    // from the string table, not the buttons' texts: the bars are placed
    // before the captions are set, and a caption too wide for its button is cut
    QHash<QString, int> widths;
    // The small layout has no captions, and an empty table says so to LayoutBars.
    if (small)
        return widths;
    for (const BarButtonRow& row : BarButtonRows())
        if (const QAbstractButton* button = BarButton(QLatin1String(row.Name))) {
            const QFontMetrics metrics = button->fontMetrics();
            const QString caption = LoadStr(row.Caption);
            // The mnemonic flag keeps the "&" out of the measure: "&Open" is as wide as "Open".
            // The width of a space goes along because the caption alone is not the button's width.
            widths.insert(QLatin1String(row.Name),
                          CaptionedWidth(metrics.size(Qt::TextShowMnemonic, caption).width(),
                                         metrics.horizontalAdvance(QLatin1Char(' '))));
        }
    return widths;
}

void TMainForm::LocaliseCaptions()
{
    setWindowTitle(LoadStr(kMainWindowCaption));
    // Rows without a positive caption number keep what BuildMenus gave them; rows with one get the
    // text of the string table. Can be called again to change all texts, as nothing is added.
    for (const MenuRow& row : MainMenuRows())
        if (row.Caption > 0)
            if (QAction* action = MenuItem(QLatin1String(row.Name))) {
                action->setText(LoadStr(row.Caption));
                // For a submenu the title is set as well, from the same text.
                if (auto* menu = findChild<QMenu*>(QLatin1String(row.Name)))
                    menu->setTitle(action->text());
            }
    const bool small = SmallButtons();
    for (const BarButtonRow& row : BarButtonRows()) {
        auto* button = qobject_cast<QToolButton*>(BarButton(QLatin1String(row.Name)));
        // The default action gets the texts first: its change is copied into the button, so the
        // button's own texts are set after it and are the ones that stay.
        QAction* action = button->defaultAction();
        // In the small layout the caption is empty but the hint stays, so the button can still be
        // told by its tool tip.
        const QString caption = small ? QString() : LoadStr(row.Caption);
        const QString hint = LoadStr(row.Hint);
        if (action) {
            action->setText(caption);
            action->setToolTip(hint);
            action->setStatusTip(hint);
        }
        button->setText(caption);
        button->setToolTip(hint);
        button->setStatusTip(hint);
    }
    FSButton->setText(LoadStr(kFullScreenReturnCaption));
    // The button is in no layout, so it must be fitted to its new text by hand.
    FSButton->adjustSize();
}

// The check mark is the only record of the layout; there is no separate flag to keep in step.
// Without the item the large layout applies.
bool TMainForm::SmallButtons() const
{
    const QAction* item = MenuItem(QStringLiteral("BotesPequenos1"));
    return item && item->isChecked();
}

// Goes through the command, so mark, places and captions change together.
void TMainForm::RunSmallButtonsCommand()
{
    BotesPequenos1Click();
}

namespace {

// A bar shown or hidden by its menu item, whose check mark follows.
void ToggleBar(QWidget* bar, QAction* item)
{
    // Expects the mark as it was before the click and the bar in agreement with it. A checked item
    // with a shown bar ends unchecked with the bar hidden. The mark Qt flips by itself must be
    // undone before, as ConnectMenusCommands does.
    if (!bar || !item)
        return;
    // Before the mark changes: both lines read the old one.
    bar->setVisible(!item->isChecked());
    item->setChecked(!item->isChecked());
}

} // namespace

void TMainForm::BarradeFerramentas1Click()
{
    QAction* item = MenuItem(QStringLiteral("BarradeFerramentas1"));
    // Hiding the toolbar changes the object bar's height; BarResizeWatch sees that resize and
    // places the buttons again, so no call is needed here.
    ToggleBar(SpeedPanel, item);
}

void TMainForm::BarradeObjetos1Click()
{
    QAction* item = MenuItem(QStringLiteral("BarradeObjetos1"));
    ToggleBar(ObjectPanel, item);
}

void TMainForm::BarradeStatus1Click()
{
    QAction* item = MenuItem(QStringLiteral("BarradeStatus1"));
    ToggleBar(statusBar(), item);
}

void TMainForm::BotesPequenos1Click()
{
    QAction* item = MenuItem(QStringLiteral("BotesPequenos1"));
    // The mark must change before LayoutToolbar, which reads the new layout from it.
    item->setChecked(!item->isChecked());
    LayoutToolbar();
}

void TMainForm::SpeedButton13Click()
{
    // Button and menu item share one command, so the level shown on the button cannot differ by
    // the way it was called.
    VisoNoturna1Click();
}

void TMainForm::UpdateMenuItems()
{
    // Focus and window changes still arrive while the window is closing; past that point the menus
    // are left alone.
    if (closed_)
        return;
    // The member function hides the free function of the same name, hence the leading colons in
    // the call below.
    FormMenuState port(*this);
    ::UpdateMenuItems(port);
}

// ---- click actions

void TMainForm::RunChartClick(const QString& command)
{
    // The name is the key into the click command table. An unknown name does nothing, so the
    // strings in the handlers below must match the table.
    const ClickCommandRow* row = FindClickCommand(command);
    // The current sub-window stays known while the application is inactive, when QMdiArea has no
    // active one.
    QMdiSubWindow* sub = ClientArea->currentSubWindow();
    auto* child = sub ? dynamic_cast<TMDIChild*>(sub->widget()) : nullptr;
    // Without a chart window there is nothing to click on, and the command ends quietly.
    if (!row || !child)
        return;
    // The rectangle is that of the drawing area if the window has one, else of the whole window.
    const QWidget* area = child->ChartArea() ? child->ChartArea() : child;
    // In screen coordinates, because QCursor::setPos() expects them: an area of 600 by 400 whose
    // corner is at (100, 80) on the screen gives a rectangle from there, with its centre near
    // (400, 280).
    const QRect client(area->mapToGlobal(QPoint(0, 0)), area->size());
    ::RunClickCommand(*row, child, client, [](const QPoint& centre) { QCursor::setPos(centre); });
}

void TMainForm::Waypoints3Click() { RunChartClick(QStringLiteral("Waypoints3")); }
void TMainForm::Derrota1Click() { RunChartClick(QStringLiteral("Derrota1")); }
void TMainForm::cone1Click() { RunChartClick(QStringLiteral("cone1")); }
void TMainForm::Texto1Click() { RunChartClick(QStringLiteral("Texto1")); }
void TMainForm::ZonaPoligonal2Click() { RunChartClick(QStringLiteral("ZonaPoligonal2")); }
void TMainForm::ZonaCircular2Click() { RunChartClick(QStringLiteral("ZonaCircular2")); }
void TMainForm::PosioEstimada1Click() { RunChartClick(QStringLiteral("PosioEstimada1")); }
void TMainForm::Marcao2Click() { RunChartClick(QStringLiteral("Marcao2")); }
void TMainForm::Alvo1Click() { RunChartClick(QStringLiteral("Alvo1")); }
void TMainForm::SpeedButton6Click() { RunChartClick(QStringLiteral("SpeedButton6")); }
void TMainForm::SpeedButton7Click() { RunChartClick(QStringLiteral("SpeedButton7")); }
void TMainForm::SpeedButton8Click() { RunChartClick(QStringLiteral("SpeedButton8")); }
void TMainForm::SpeedButton9Click() { RunChartClick(QStringLiteral("SpeedButton9")); }
void TMainForm::SpeedButton10Click() { RunChartClick(QStringLiteral("SpeedButton10")); }
void TMainForm::SpeedButton28Click() { RunChartClick(QStringLiteral("SpeedButton28")); }
// The object bar buttons from here on call the menu handlers, so both ways pass the same command
// name.
void TMainForm::SpeedButton14Click() { Waypoints3Click(); }
void TMainForm::SpeedButton15Click() { Derrota1Click(); }
void TMainForm::SpeedButton16Click() { cone1Click(); }
void TMainForm::SpeedButton17Click() { Texto1Click(); }
void TMainForm::SpeedButton18Click() { ZonaPoligonal2Click(); }
void TMainForm::SpeedButton19Click() { ZonaCircular2Click(); }

void ConnectMenusCommands(TMainForm& form)
{
    using Handler = void (TMainForm::*)();
    // Looks the item up once, at connection; an item the window does not have is skipped. Items
    // and handler are captured by value, as both parameters end with this call.
    const auto onItem = [&form](const char* name, Handler handler) {
        if (QAction* item = form.MenuItem(QLatin1String(name)))
            QObject::connect(item, &QAction::triggered, &form, [&form, item, handler] {
                // the commands invert their own check marks: the one Qt made is taken back
                if (item->isCheckable())
                    item->setChecked(!item->isChecked());
                (form.*handler)();
            });
    };
    // Buttons get no such correction: Qt's change of a checkable button stands when the handler
    // runs.
    const auto onButton = [&form](const char* name, Handler handler) {
        if (QAbstractButton* button = form.BarButton(QLatin1String(name)))
            QObject::connect(button, &QAbstractButton::clicked, &form, [&form, handler] { (form.*handler)(); });
    };
    onItem("Waypoints3", &TMainForm::Waypoints3Click);
    onItem("Derrota1", &TMainForm::Derrota1Click);
    onItem("cone1", &TMainForm::cone1Click);
    onItem("Texto1", &TMainForm::Texto1Click);
    onItem("ZonaPoligonal2", &TMainForm::ZonaPoligonal2Click);
    onItem("ZonaCircular2", &TMainForm::ZonaCircular2Click);
    onItem("PosioEstimada1", &TMainForm::PosioEstimada1Click);
    onItem("Marcao2", &TMainForm::Marcao2Click);
    onItem("Alvo1", &TMainForm::Alvo1Click);
    onButton("SpeedButton6", &TMainForm::SpeedButton6Click);
    onButton("SpeedButton7", &TMainForm::SpeedButton7Click);
    onButton("SpeedButton8", &TMainForm::SpeedButton8Click);
    onButton("SpeedButton9", &TMainForm::SpeedButton9Click);
    onButton("SpeedButton10", &TMainForm::SpeedButton10Click);
    onButton("SpeedButton28", &TMainForm::SpeedButton28Click);
    onButton("SpeedButton14", &TMainForm::SpeedButton14Click);
    onButton("SpeedButton15", &TMainForm::SpeedButton15Click);
    onButton("SpeedButton16", &TMainForm::SpeedButton16Click);
    onButton("SpeedButton17", &TMainForm::SpeedButton17Click);
    onButton("SpeedButton18", &TMainForm::SpeedButton18Click);
    onButton("SpeedButton19", &TMainForm::SpeedButton19Click);
    onButton("SpeedButton13", &TMainForm::SpeedButton13Click);
    // These four rely on the mark being taken back in onItem; connecting them directly to
    // triggered() would break them.
    onItem("BarradeFerramentas1", &TMainForm::BarradeFerramentas1Click);
    onItem("BarradeObjetos1", &TMainForm::BarradeObjetos1Click);
    onItem("BarradeStatus1", &TMainForm::BarradeStatus1Click);
    onItem("BotesPequenos1", &TMainForm::BotesPequenos1Click);

    // the states follow whichever window becomes the active one
    QObject::connect(form.ClientArea, &QMdiArea::subWindowActivated, &form, [&form] { form.UpdateMenuItems(); });
    // The sub-window signal does not tell of changes between top-level windows, so the focus
    // signal is used too. It comes from the application, which outlives the form; the form as
    // context ends the connection in time.
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &form, [&form] { form.UpdateMenuItems(); });
}
