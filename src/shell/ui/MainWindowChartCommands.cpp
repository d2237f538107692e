// The chart-window commands of the main window: opening charts, the world
// grid and hyper-charts, saving a hyper-chart, closing and arranging the
// chart windows, ending the program, full screen, centring on the ship, the
// latitude/longitude grid, the overview window and the atlas rebuild.
#include "shell/ui/MainWindowChartCommands.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <optional>

#include "charts/ui/TOmniForm.h"
#include "config/OptionsModel.h"
#include "platform/AppDir.h"
#include "shell/ChartWindowCommands.h"
#include "shell/Globals.h"
#include "shell/NightVision.h"
#include "shell/ui/OpenChartCommand.h"
#include "shell/ui/TMainForm.h"
#include "view/Geocanvas.h"
#include "view/WorkAreaDialogRules.h"
#include "objects/WorkAreaFiles.h"
#include "view/ui/ChildWin.h"
#include "view/ui/TWorkAreaSaveForm.h"

namespace {

QMdiSubWindow* CurrentSubWindow(QMdiArea& area)
{
    // the current window, also while the frame itself is not the active window
    QMdiSubWindow* sub = area.currentSubWindow();
    return sub ? sub : area.activeSubWindow();
}

// Null for a null window and for one whose content is not a TMDIChild, so callers can pass
// CurrentSubWindow's result straight in.
TMDIChild* ChildOf(QMdiSubWindow* sub)
{
    return sub ? dynamic_cast<TMDIChild*>(sub->widget()) : nullptr;
}

// The check mark of a menu item the window may not hold.
std::optional<bool> CheckOf(const TMainForm& form, const char* name)
{
    const QAction* item = form.MenuItem(QString::fromLatin1(name));
    return item ? std::optional<bool>(item->isChecked()) : std::nullopt;
}

// Sets the mark without running the command: setChecked does not emit triggered, the signal the
// commands are connected to. The item is made checkable first, since a plain one shows no mark. A
// missing item is passed over.
void SetCheck(const TMainForm& form, const char* name, bool checked)
{
    if (QAction* item = form.MenuItem(QString::fromLatin1(name))) {
        item->setCheckable(true);
        item->setChecked(checked);
    }
}

QWidget* ObjectBar(const TMainForm& form)
{
    return form.findChild<QWidget*>(QStringLiteral("ObjectPanel"));
}

bool InFullScreen(const TMainForm& form)
{
    // The menu item's mark is the state when the item exists; the window's own flag counts only
    // without it. Entering and leaving full screen must therefore both update the mark.
    const std::optional<bool> checked = CheckOf(form, "CartanaTelaInteira1");
    return checked ? *checked : form.windowState().testFlag(Qt::WindowFullScreen);
}

} // namespace

void TMainForm::AbrirCarta1Click()
{
    OpenChartFromAtlas(*this);
}

void TMainForm::SpeedButton1Click()
{
    AbrirCarta1Click();
}

void TMainForm::AbrirGridMercator1Click()
{
    // With a view active, the grid opens in that window and keeps the place the user was looking
    // at. Otherwise a new window opens, centred on latitude and longitude 0.
    if (GeoCanvas* view = ActiveCanvas()) {
        const ViewRect& r = view->ClientRect();
        double latitude = 0, longitude = 0;
        // The middle is read before the grid replaces the view's content: a client of 800 by 600
        // from 0 asks for the point (400, 300). If it has no position, the view is not centred
        // afterwards.
        const bool centred = view->ScreenToGeo((r.Left + r.Right) * 0.5, (r.Top + r.Bottom) * 0.5, latitude,
                                               longitude, r);
        view->OpenWorldGrid(true);
        view->UpdateScrollLimits(view->ClientRect());
        if (centred)
            view->CenterOn(latitude, longitude);
        view->SetQuilt(false);
        RefreshChartWindows();
        return;
    }
    OpenChartWindow(QString(), true);
    // Asked again rather than assumed, because opening the window may have left no active canvas.
    if (GeoCanvas* view = ActiveCanvas()) {
        view->CenterOn(0, 0);
        RefreshChartWindows();
    }
}

void TMainForm::FecharCarta1Click()
{
    if (QMdiSubWindow* sub = CurrentSubWindow(*ClientArea))
        sub->close();
}

void TMainForm::Sair1Click()
{
    // Goes through the window's close event, so whatever is done or refused there applies to this
    // command too.
    close();
}

void TMainForm::SpeedButton29Click()
{
    Sair1Click();
}

void TMainForm::AbrirVorovAzezi1Click()
{
    QFileDialog dialog(this, QString(), WorkAreaDataFolder(), WorkAreaFileFilter());
    dialog.setObjectName(QStringLiteral("OpenDialog1"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(WorkAreaDefaultExtension());
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        const QString file = dialog.selectedFiles().first();
        GeoCanvas* view = ActiveCanvas();
        // The target depends on whether chart windows exist, whether one has an active view and
        // whether the file names a chart. The view is used unchecked in the first case, so
        // IntoActiveView may be returned only when there is a view.
        switch (HyperChartOpenTarget(!ChartWindows().isEmpty(), view != nullptr, WorkAreaNamesChart(file))) {
        case HyperChartOpen::IntoActiveView:
            view->LoadWorkArea(file, true, true);
            break;
        case HyperChartOpen::NewWindow:
            OpenChartWindow(file, true);
            break;
        }
    }
    // Runs after a cancelled dialog as well.
    RefreshChartWindows();
}

void TMainForm::SpeedButton2Click()
{
    AbrirVorovAzezi1Click();
}

void TMainForm::SalvarVorovAzezi1Click()
{
    GeoCanvas* view = ActiveCanvas();
    // Nothing to save without an active view; the dialog below is modal and keeps a pointer to
    // this one.
    if (!view)
        return;
    TWorkAreaSaveForm form(this, AppDir(), &ChartAtlas, view);
    form.setObjectName(QStringLiteral("WorkAreaSaveForm"));
    form.exec();
}

void TMainForm::SpeedButton3Click()
{
    SalvarVorovAzezi1Click();
}

void TMainForm::WindowCascadeItemClick()
{
    ClientArea->cascadeSubWindows();
}

// Tiles the windows in creation order. Minimised ones are left out of the count, so they take no
// empty tile: four windows with one minimised ask for three tiles.
void TMainForm::WindowTileItemClick()
{
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* sub : ClientArea->subWindowList(QMdiArea::CreationOrder))
        if (!sub->isMinimized())
            shown << sub;
    const std::vector<QRect> tiles = SideBySideTiles(ClientArea->viewport()->size(), int(shown.size()));
    // Bounded by both lists, so fewer tiles than windows leaves the remaining windows as they are.
    for (qsizetype i = 0; i < shown.size() && i < qsizetype(tiles.size()); ++i) {
        // Brought to the normal state before the geometry is set, since a maximised window would
        // not keep its tile.
        shown.at(i)->showNormal();
        shown.at(i)->setGeometry(tiles.at(std::size_t(i)));
    }
}

void TMainForm::WindowArrangeItemClick()
{
    // minimised chart windows keep their icons where the area puts them
}

void TMainForm::WindowMinimizeItemClick()
{
    const QList<QMdiSubWindow*> windows = ClientArea->subWindowList(QMdiArea::CreationOrder);
    for (qsizetype i = windows.size() - 1; i >= 0; --i)
        windows.at(i)->showMinimized();
}

// Hides the bars, lets the current chart fill the frame and puts up FSButton as the way back. The
// bars' own menu marks are not touched, because FSButtonClick reads them to decide which bars
// return.
void TMainForm::CartanaTelaInteira1Click()
{
    QMdiSubWindow* sub = CurrentSubWindow(*ClientArea);
    // Checked before anything is hidden, so the command does nothing without a chart window.
    if (!sub)
        return;
    menuBar()->hide();
    SpeedPanel->hide();
    if (QWidget* objects = ObjectBar(*this))
        objects->hide();
    statusBar()->hide();
    // the chart covers the screen: no frame of its own, none of the frame's
    sub->setWindowFlag(Qt::FramelessWindowHint, true);
    sub->showMaximized();
    // the maximised state stays beside full screen, for the way back
    setWindowState(windowState() | Qt::WindowFullScreen);
    show();
    FSButton->move(2, 2);
    FSButton->show();
    // The button lies in the corner the chart now covers, so it has to be raised above it.
    FSButton->raise();
    // InFullScreen reads this mark, and FSButtonClick would skip the way back without it.
    SetCheck(*this, "CartanaTelaInteira1", true);
}

// Ends full screen and night vision in one press when both are on; each part checks its own state,
// so either works alone.
void TMainForm::FSButtonClick()
{
    // The button serves full screen and night vision alike; neither needs a
    // chart window, so the way back works after the last one has closed.
    if (InFullScreen(*this)) {
        // The touch-screen layout has no menu bar, so it stays hidden there. The other bars follow
        // their menu marks, passed as empty when the item does not exist.
        menuBar()->setVisible(!TouchScreenMode);
        SpeedPanel->setVisible(BarShownAfterFullScreen(CheckOf(*this, "BarradeFerramentas1"), TouchScreenMode));
        if (QWidget* objects = ObjectBar(*this))
            objects->setVisible(BarShownAfterFullScreen(CheckOf(*this, "BarradeObjetos1"), TouchScreenMode));
        statusBar()->setVisible(BarShownAfterFullScreen(CheckOf(*this, "BarradeStatus1"), TouchScreenMode));
        // Goes through all the chart windows, not just the current one, because another may have
        // become current since full screen began.
        for (QMdiSubWindow* sub : ClientArea->subWindowList())
            if (sub->windowFlags().testFlag(Qt::FramelessWindowHint))
                sub->setWindowFlag(Qt::FramelessWindowHint, false);
        FSButton->hide();
        // Only the full-screen bit is cleared, so a frame that was maximised comes back maximised.
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        show();
        if (QMdiSubWindow* sub = CurrentSubWindow(*ClientArea))
            sub->showMaximized();
        SetCheck(*this, "CartanaTelaInteira1", false);
    }
    // Outside the block above, so it also runs when the window was not in full screen.
    if (VisoNoturna1->isChecked())
        night_->SwitchOff();
}

void TMainForm::SpeedButton5Click()
{
    // The child is kept beside its view because the repaint goes through the child. No chart
    // window, or one without a canvas, ends the command.
    TMDIChild* child = ChildOf(CurrentSubWindow(*ClientArea));
    GeoCanvas* view = child ? child->Canvas() : nullptr;
    if (!view)
        return;
    view->CenterOnVessel();
    child->Repaint();
    view->SetRelativeMove(true);
    // The options model may not exist yet; when it does, its check box is set to agree with the
    // relative move just switched on.
    if (OptionsModel* options = Options())
        options->UserSetChecked(OptionsControl::CheckBox1, true);
}

void TMainForm::Grid1Click()
{
    // The new state comes from the setting and not from the item's mark, since a checkable item
    // has already flipped itself when triggered arrives. SetCheck then brings the mark in line
    // with the setting.
    const bool on = !Settings.GridVisible;
    SetCheck(*this, "Grid1", on);
    Settings.GridVisible = on;
    // every window draws its grid afresh: the chart layer's cache does not
    // know the grid
    for (TMDIChild* child : ChartWindows())
        if (GeoCanvas* view = child->Canvas())
            view->SetForceRender();
    RefreshChartWindows();
}

void TMainForm::RadaDore1Click()
{
    if (!OmniForm)
        return;
    // A menu item simply toggles, whereas the toolbar button below dictates the state.
    OmniForm->setVisible(!OmniForm->isVisible());
    ShowOverviewControls();
}

void TMainForm::SpeedButton11Click()
{
    if (!OmniForm)
        return;
    // the button has changed state already
    QAbstractButton* button = BarButton(QStringLiteral("SpeedButton11"));
    // The window follows the button's state, so a pair that had got out of step agrees again after
    // one click. Without the button it toggles.
    OmniForm->setVisible(button ? button->isChecked() : !OmniForm->isVisible());
    ShowOverviewControls();
}

// Rebuilds the atlas and reports progress on the control that asked for it: a button shows it as
// its text, another widget as its window title. The callbacks hold plain pointers, so the control
// must live until the rebuild has finished with them.
void TMainForm::ReloadAtlas(QWidget* control)
{
    if (!control)
        return;
    auto* button = qobject_cast<QAbstractButton*>(control);
    AtlasRebuildNotice notice;
    notice.Text = [control, button] { return button ? button->text() : control->windowTitle(); };
    notice.SetText = [control, button](const QString& text) {
        if (button)
            button->setText(text);
        else
            control->setWindowTitle(text);
    };
    // Override cursors are stacked, so each call with true needs one with false or the wait cursor
    // stays.
    notice.Busy = [](bool busy) {
        if (busy)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QGuiApplication::restoreOverrideCursor();
    };
    RebuildAtlas(ChartAtlas, notice);
}

// Connects commands by object name through one table, so a new command needs a row and a matching
// item or button. Call it once the menus and toolbars exist: names not found are passed over
// silently. A second call would connect everything twice, and a toggle would then undo itself.
void ConnectChartCommands(TMainForm& form)
{
    using Handler = void (TMainForm::*)();
    // menu items, then toolbar buttons; FSButton is wired where the window makes it
    const struct { const char* name; Handler handler; bool button; } commands[] = {
        {"AbrirCarta1", &TMainForm::AbrirCarta1Click, false},
        {"AbrirGridMercator1", &TMainForm::AbrirGridMercator1Click, false},
        {"FecharCarta1", &TMainForm::FecharCarta1Click, false},
        {"Sair1", &TMainForm::Sair1Click, false},
        {"AbrirVorovAzezi1", &TMainForm::AbrirVorovAzezi1Click, false},
        {"SalvarVorovAzezi1", &TMainForm::SalvarVorovAzezi1Click, false},
        {"WindowCascadeItem", &TMainForm::WindowCascadeItemClick, false},
        {"WindowTileItem", &TMainForm::WindowTileItemClick, false},
        {"WindowArrangeItem", &TMainForm::WindowArrangeItemClick, false},
        {"WindowMinimizeItem", &TMainForm::WindowMinimizeItemClick, false},
        {"CartanaTelaInteira1", &TMainForm::CartanaTelaInteira1Click, false},
        {"Grid1", &TMainForm::Grid1Click, false},
        {"RadaDore1", &TMainForm::RadaDore1Click, false},
        {"SpeedButton1", &TMainForm::SpeedButton1Click, true},
        {"SpeedButton29", &TMainForm::SpeedButton29Click, true},
        {"SpeedButton2", &TMainForm::SpeedButton2Click, true},
        {"SpeedButton3", &TMainForm::SpeedButton3Click, true},
        {"SpeedButton5", &TMainForm::SpeedButton5Click, true},
        {"SpeedButton11", &TMainForm::SpeedButton11Click, true},
    };
    for (const auto& command : commands) {
        const QString name = QString::fromLatin1(command.name);
        const Handler handler = command.handler;
        // The handler is copied into the lambda because the table ends with this function. The
        // form is held by reference, and being the connections' context as well, it ends them when
        // it is destroyed.
        const auto run = [&form, handler] { (form.*handler)(); };
        if (command.button) {
            if (QAbstractButton* button = form.BarButton(name))
                QObject::connect(button, &QAbstractButton::clicked, &form, run);
            continue;
        }
        if (QAction* item = form.MenuItem(name))
            QObject::connect(item, &QAction::triggered, &form, run);
    }
}
