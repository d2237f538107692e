/*
 * Makes the touch layout's panels, the scale box and the toolbar fly-out, and ties them to the
 * main window. The panels and the fly-out act through two port classes, which mostly look up the
 * main window's own buttons and menu items by name and press them, so a command runs the same code
 * wherever it was started. An event filter places the panels again whenever the window or its
 * client area is resized or shown. The windows are reached through globals that turn null when a
 * window is destroyed, so the free functions at the end test them on each call.
 */
#include "shell/ui/MainWindowPanels.h"
#include "shell/ui/TransientNotice.h"

#include "charts/ui/TOmniForm.h"
#include "objects/ObjectDialogs.h"
#include "objects/Trackmanager.h"
#include "objects/ui/TRoutesListDlg.h"
#include "platform/Log.h"
#include "shell/Flyouts.h"
#include "shell/Globals.h"
#include "shell/TouchPanel.h"
#include "shell/ui/TMainForm.h"
#include "shell/ui/TMovBtnsForm.h"
#include "shell/ui/TNewPanelForm.h"
#include "shell/ui/TTopPanelForm.h"
#include "shell/ui/TZoomSelectorForm.h"
#include "view/ui/ChildWin.h"

#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

// A toolbar button shown or hidden: on a toolbar through its action.
void SetBarButtonVisible(QAbstractButton* button, bool visible)
{
    if (!button)
        return;
    if (auto* bar = qobject_cast<QToolBar*>(button->parentWidget())) {
        for (QAction* action : bar->actions())
            if (bar->widgetForAction(action) == button) {
                // A widget on a QToolBar is laid out through its action, and hiding the widget
                // itself does not last, so the action is switched instead.
                action->setVisible(visible);
                return;
            }
    }
    // Reached for a button outside a toolbar, or one for which the toolbar has no action.
    button->setVisible(visible);
}

// Presses the toolbar button if the window has it and triggers the menu item only when it does
// not, so a command never runs twice. Either name may be null. A disabled button still counts as
// found: its click does nothing and the menu item is not tried.
void RunByName(TMainForm& form, const char* item, const char* bar)
{
    if (bar)
        if (QAbstractButton* button = form.BarButton(QString::fromLatin1(bar))) {
            button->click();
            return;
        }
    if (item)
        if (QAction* action = form.MenuItem(QString::fromLatin1(item)))
            action->trigger();
}

// The exit button's right edge on the screen; the main window's right edge
// while there is no top panel.
int ExitButtonRight(const TMainForm& form)
{
    // Maps the point one past the last pixel column: a button starting at screen x 1000 and 40
    // wide gives 1040.
    if (TopPanelForm && TopPanelForm->sbFecha)
        return TopPanelForm->sbFecha->mapToGlobal(QPoint(TopPanelForm->sbFecha->width(), 0)).x();
    return form.mapToGlobal(QPoint(form.width(), 0)).x();
}

// Carries out the touch panel's requests on the main window. Commands that have a button or menu
// item go through RunByName; the others call the form or open a dialog directly.
class MainWindowTouchPort final : public TouchPanelPort
{
public:
    explicit MainWindowTouchPort(TMainForm& form) : form_(form) {}

    GeoCanvas* ActiveView() override { return form_.ActiveCanvas(); }

    // Converts the centre of the client area to chart coordinates by way of the screen. A client
    // of 1024 by 700 starts from (512, 350). The result can lie outside the chart, as the chart
    // window need not cover that point. On false, x and y are left untouched.
    bool ClientCentreInView(int& x, int& y) override
    {
        TMDIChild* child = ActiveChild();
        QWidget* client = form_.centralWidget();
        if (!child || !client)
            return false;
        const QPoint centre(client->width() / 2, client->height() / 2);
        const QPoint inView = child->ChartArea()->mapFromGlobal(client->mapToGlobal(centre));
        x = inView.x();
        y = inView.y();
        return true;
    }

    void RepaintChartWindows() override { form_.RefreshChartWindows(); }

    void ListRoutes(GeoCanvas& view) override
    {
        TRoutesListDlg dialog(&form_, &view);
        dialog.exec();
        // The dialog is modal, so this runs after it closes and shows whatever was changed in it.
        form_.RefreshChartWindows();
    }

    void ListWaypoints(GeoCanvas& view) override
    {
        if (ObjectDialogs* dialogs = InstalledObjectDialogs())
            dialogs->ListWaypoints(&view);
        form_.RefreshChartWindows();
    }

    void Run(const TouchCommandName& command) override { RunByName(form_, command.Item, command.Bar); }

    void ToggleOverview() override
    {
        if (!OmniForm)
            return;
        if (OmniForm->isVisible())
            OmniForm->hide();
        else {
            // Shown before it is moved, because frameGeometry() counts the window frame only once
            // the window has been shown. Only the horizontal place changes; the top stays where it
            // was.
            OmniForm->show();
            OmniForm->move(OverviewLeftBeside(ExitButtonRight(form_), OmniForm->frameGeometry().width()),
                           OmniForm->frameGeometry().top());
        }
        // Needed after hiding as well as after showing, so that the controls for the overview
        // follow its state.
        form_.ShowOverviewControls();
    }

    // without the properties dialog, as the toolbar's button
    void StartTrackRecording() override { form_.StartTrackRecording(false); }

    // Goes through the menu item, so nothing happens while that item is disabled, as it is when no
    // recording runs.
    void StopTrackRecordings() override { RunByName(form_, "Termina1", nullptr); }

    bool Recording() const override { return TrackRecorder.IsRecording(); }

    void Notice(const QString& text, int milliseconds) override
    {
        ShowTransientMessage(text, milliseconds, &form_);
    }

private:
    TMDIChild* ActiveChild() const
    {
        // Null when no chart window is active or when the active subwindow holds some other
        // widget; callers must test for it.
        QMdiSubWindow* sub = form_.ClientArea ? form_.ClientArea->activeSubWindow() : nullptr;
        return sub ? dynamic_cast<TMDIChild*>(sub->widget()) : nullptr;
    }

    TMainForm& form_;
};

// The main toolbar as the fly-out sees it: its buttons found by name.
class MainWindowFlyouts final : public FlyoutToolbar
{
public:
    explicit MainWindowFlyouts(TMainForm& form) : form_(form) {}

    ToolbarPlaces Places() const override
    {
        ToolbarPlaces p;
        p.SpeedPanelVisible = form_.SpeedPanel && form_.SpeedPanel->isVisible();
        p.ObjectPanelVisible = form_.ObjectPanel && form_.ObjectPanel->isVisible();
        p.Drag = Place("SpeedButton7");
        QAbstractButton* zoom = Button("SpeedButton25");
        QAbstractButton* shownZoom = Button("SpeedButton8");
        // SpeedButton25 is used while it is visible, otherwise SpeedButton8 if the window has it.
        // With neither present the name falls back to SpeedButton25, whose place is then an empty
        // rectangle.
        p.Zoom = Place(zoom && zoom->isVisible() ? "SpeedButton25" : shownZoom ? "SpeedButton8" : "SpeedButton25");
        p.ZoomWindow = Place("SpeedButton28").size();
        p.ObjectList = Place("SpeedButton26").size();
        // Rows 0 to 5 are SpeedButton14 to SpeedButton19, so these names must stay consecutive.
        for (int row = 0; row < 6; ++row)
            p.ObjectRows[static_cast<std::size_t>(row)] = Place(QStringLiteral("SpeedButton%1").arg(14 + row));
        return p;
    }

    QIcon Glyph(FlyoutSource source) const override
    {
        QAbstractButton* b = SourceButton(source);
        return b ? b->icon() : QIcon();
    }
    QString Caption(FlyoutSource source) const override
    {
        QAbstractButton* b = SourceButton(source);
        return b ? b->text() : QString();
    }
    QString Hint(FlyoutSource source) const override
    {
        QAbstractButton* b = SourceButton(source);
        return b ? b->toolTip() : QString();
    }

    void Run(FlyoutCommand command) override
    {
        // The list commands go to menu items and the rest to toolbar buttons. NightVision names
        // both, so its menu item serves when the button is absent.
        switch (command) {
        case FlyoutCommand::Pan: RunByName(form_, nullptr, "SpeedButton6"); break;
        case FlyoutCommand::NightVision: RunByName(form_, "VisoNoturna1", "SpeedButton13"); break;
        case FlyoutCommand::ZoomOut: RunByName(form_, nullptr, "SpeedButton9"); break;
        case FlyoutCommand::Scale: RunByName(form_, nullptr, "SpeedButton10"); break;
        case FlyoutCommand::ZoomWindow: RunByName(form_, nullptr, "SpeedButton28"); break;
        case FlyoutCommand::ListWaypoints: RunByName(form_, "Waypoints2", nullptr); break;
        case FlyoutCommand::ListRoutes: RunByName(form_, "Rotas2", nullptr); break;
        case FlyoutCommand::ListIcons: RunByName(form_, "cones2", nullptr); break;
        case FlyoutCommand::ListTexts: RunByName(form_, "Textos2", nullptr); break;
        case FlyoutCommand::ListZones: RunByName(form_, "Zonas1", nullptr); break;
        case FlyoutCommand::None: break;
        }
    }

    void ShowZoomButton(bool shown) override
    {
        QAbstractButton* zoom = Button("SpeedButton25");
        QAbstractButton* shownZoom = Button("SpeedButton8");
        // Both buttons must exist, since they trade places: one is hidden exactly when the other
        // is shown. With one missing, nothing is changed and the remaining button keeps its state.
        if (!zoom || !shownZoom)
            return;
        SetBarButtonVisible(shownZoom, shown);
        SetBarButtonVisible(zoom, !shown);
    }

private:
    QAbstractButton* Button(const QString& name) const { return form_.BarButton(name); }
    QAbstractButton* Button(const char* name) const { return Button(QString::fromLatin1(name)); }
    // The button's rectangle in screen coordinates, or an empty rectangle when the window has no
    // such button.
    QRect Place(const QString& name) const
    {
        QAbstractButton* b = Button(name);
        return b ? QRect(b->mapToGlobal(QPoint(0, 0)), b->size()) : QRect();
    }
    QRect Place(const char* name) const { return Place(QString::fromLatin1(name)); }
    // Gives the button whose icon, text and hint the fly-out copies; null for None or an absent
    // button, which the three callers turn into empty values.
    QAbstractButton* SourceButton(FlyoutSource source) const
    {
        switch (source) {
        case FlyoutSource::Pan: return Button("SpeedButton6");
        case FlyoutSource::NightVision: return Button("SpeedButton13");
        case FlyoutSource::ZoomOut: return Button("SpeedButton9");
        case FlyoutSource::Scale: return Button("SpeedButton10");
        case FlyoutSource::ZoomWindow: return Button("SpeedButton28");
        case FlyoutSource::ObjectList: return Button("SpeedButton26");
        case FlyoutSource::None: break;
        }
        return nullptr;
    }

    TMainForm& form_;
};

// Owns the ports and keeps the panels in place as the main window resizes.
class PanelsWiring final : public QObject
{
public:
    explicit PanelsWiring(TMainForm& form) : QObject(&form), touch(form), flyouts(form), form_(form) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
            Place();
        // The event is only observed and goes on to its receiver as usual.
        return QObject::eventFilter(watched, event);
    }

    void Place()
    {
        QWidget* client = form_.centralWidget();
        // The panel globals turn null when a panel is destroyed, and a resize can still arrive
        // after that.
        if (!client || !TopPanelForm || !NewPanelForm)
            return;
        const QRect area = client->geometry();
        TopPanelForm->ApplyLayout(area.width());
        TopPanelForm->move(area.topLeft());
        // The touch panel takes the height left under the top panel and starts just below it, so
        // both lines must use the same TopPanelLayout::Height.
        NewPanelForm->ApplyLayout(area.height() - TopPanelLayout::Height);
        NewPanelForm->move(area.left(), area.top() + TopPanelLayout::Height);
        TopPanelForm->raise();
        NewPanelForm->raise();
        // the overview made before the window took its size stays beside the exit button
        if (TouchScreenMode && OmniForm)
            OmniForm->move(TouchOverviewPlace(form_, OmniForm->frameGeometry().width()));
        // where the last row of buttons ends on the screen, for whoever wonders
        // whether it shows, and where the first command button stands
        if (NewPanelForm->isVisible()) {
            const int bottom = NewPanelForm->mapToGlobal(QPoint(0, NewPanelForm->height())).y();
            // Resizing calls this many times, so a line is logged only when the bottom edge
            // differs from the last one logged.
            if (bottom != loggedBottom_) {
                loggedBottom_ = bottom;
                const QWidget* first = NewPanelForm->GPSStatSpeedButton;
                const QPoint at = first->mapToGlobal(QPoint(0, 0));
                WriteLog("Painel de toque %dx%d fundo=%d comandos=%d %d %d %d", NewPanelForm->width(),
                         NewPanelForm->height(), bottom, at.x(), at.y(), first->width(), first->height());
            }
        }
    }

    MainWindowTouchPort touch;
    MainWindowFlyouts flyouts;

private:
    TMainForm& form_;
    int loggedBottom_ = -1;
};

// Stores the window in the global and nulls it when the window is destroyed. The comparison keeps
// an older window's end from clearing a pointer that already names a newer one. The lambda holds a
// reference to the global, so it must be a variable that outlives the window.
template <typename Window>
void ClearWhenGone(Window*& global, Window* window)
{
    global = window;
    QObject::connect(window, &QObject::destroyed, [&global, window] {
        if (global == window)
            global = nullptr;
    });
}

} // namespace

void ConnectPanelsCommands(TMainForm& form)
{
    // Comes first because the touch panel and the fly-out are constructed with its ports. The form
    // owns it as its parent.
    auto* wiring = new PanelsWiring(form);

    ClearWhenGone(ZoomSelectorForm, new TZoomSelectorForm(&form));

    auto* top = new TTopPanelForm(&form);
    ClearWhenGone(TopPanelForm, top);
    top->CloseMainWindow = [&form] { form.close(); };
    top->ManOverboard = [&form] { RunByName(form, nullptr, "SpeedButton24"); };

    auto* panel = new TNewPanelForm(wiring->touch, &form);
    ClearWhenGone(NewPanelForm, panel);
    // With the panel as context, the connection goes away with the panel and the captured pointer
    // is not used after that.
    QObject::connect(form.Timer2, &QTimer::timeout, panel, [panel] { panel->FollowRecorder(); });
    // its toggle buttons show the states from the first frame
    form.ShowAlarmControls();
    form.ShowOverviewControls();
    // the active chart window's title and pointer position, which its status bar shows otherwise
    QObject::connect(form.Timer2, &QTimer::timeout, top, [&form, top] {
        QMdiSubWindow* sub = form.ClientArea ? form.ClientArea->activeSubWindow() : nullptr;
        auto* child = sub ? dynamic_cast<TMDIChild*>(sub->widget()) : nullptr;
        if (!child || !top->isVisible())
            return;
        top->lblCaption->setText(child->windowTitle());
        top->lblInfo->setText(child->StatusCopy);
    });

    // Both panels are made in either mode and only their visibility depends on it, so the globals
    // are set outside the touch layout too.
    top->setVisible(TouchScreenMode);
    panel->setVisible(TouchScreenMode);
    // Both are watched because the client area can change size while the window does not, for
    // instance when a toolbar is hidden.
    form.installEventFilter(wiring);
    if (form.centralWidget())
        form.centralWidget()->installEventFilter(wiring);
    // Places the panels at once instead of waiting for the first resize or show event.
    wiring->Place();

    // the fly-outs of the toolbar and the object bar, following the mouse
    // while it is on them
    auto* flyout = new TMovBtnsForm(wiring->flyouts, &form);
    ClearWhenGone(MovBtnsForm, flyout);
    flyout->Watch(form.SpeedPanel);
    flyout->Watch(form.ObjectPanel);
}

QPoint TouchOverviewPlace(const TMainForm& form, int overviewWidth)
{
    // Without a central widget the window itself is the origin. The extra 1 leaves one pixel row
    // free below the top panel.
    const QWidget* client = form.centralWidget();
    const QPoint top = client ? client->mapToGlobal(QPoint(0, TopPanelLayout::Height + 1))
                              : form.mapToGlobal(QPoint(0, TopPanelLayout::Height + 1));
    return QPoint(OverviewLeftBeside(ExitButtonRight(form), overviewWidth), top.y());
}

ChartWindow::ZoomSelectorPort* ScaleBox()
{
    // Null again once the box has been destroyed, so callers should ask each time and not keep the
    // pointer.
    return ZoomSelectorForm;
}

void ShowTouchNavigationCaption(const QString& caption)
{
    if (NewPanelForm)
        NewPanelForm->NAVSpeedButton->setText(caption);
}

void ShowTouchGpsState(int state)
{
    if (NewPanelForm)
        NewPanelForm->SetGpsState(state);
}

void ShowTouchPanelText(PanelLabel label, const QString& text)
{
    if (NewPanelForm)
        NewPanelForm->SetText(label, text);
}

void ShowTouchPanelLook(PanelLabel label, FixLook look)
{
    if (NewPanelForm)
        NewPanelForm->SetLook(label, look);
}

bool TouchPanelReady()
{
    // False without a panel, so a caller need not test for one separately.
    return NewPanelForm && NewPanelForm->Ready;
}
