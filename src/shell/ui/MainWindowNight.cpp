#include "shell/ui/MainWindowNight.h"

#include "config/ui/NightWidgets.h"

#include "charts/ui/TOmniForm.h"
#include "shell/BarPlaceTrace.h"
#include "shell/Globals.h"
#include "shell/MainMenuLayout.h"
#include "shell/ui/TMainForm.h"
#include "vector/S57kernel.h"
#include "view/Geocanvas.h"
#include "view/ui/ChildWin.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMetaObject>
#include <QStatusBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

namespace {

// The tool windows (overview, alarms, panels) over the main window.
void RaiseToolWindows(QWidget& form)
{
    for (QWidget* tool : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (tool->isWindow() && tool->isVisible())
            tool->raise();
}

// A window manager that saw the main window go drops the tool windows' tie
// to it and would stack them under it at its next raise (a click on it):
// shown anew, they tell it again whose windows they are, over it.
void ShowToolWindowsAnew(QWidget& form)
{
    for (QWidget* tool : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (tool->isWindow() && tool->isVisible()) {
            tool->hide();
            tool->show();
        }
}

// Raises the tool windows once the window manager shows the main window's
// native window again, then goes; gives up after a few seconds.
class ToolWindowsOverMapped final : public QObject
{
public:
    ToolWindowsOverMapped(QWidget& form, QWindow& window) : QObject(&window), form_(form)
    {
        window.installEventFilter(this);
        QTimer::singleShot(3000, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed()) {
            // after the manager's own restacking of the mapped window
            QTimer::singleShot(0, &form_, [form = &form_] { ShowToolWindowsAnew(*form); });
            deleteLater();
        }
        return false;
    }

private:
    QWidget& form_;
};

} // namespace

MainWindowNight::MainWindowNight(TMainForm& form) : form_(form), dayWorkspace_(form.ClientArea->background()) {}

void MainWindowNight::QueueStep()
{
    // after the click that asked for it has finished, never inside it
    QMetaObject::invokeMethod(&form_, [this] { form_.Night().Step(); }, Qt::QueuedConnection);
}

void MainWindowNight::SetBusy(bool busy)
{
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void MainWindowNight::ShowNightChecked(bool on)
{
    form_.VisoNoturna1->setChecked(on);
    form_.SpeedButton13->setChecked(on);
}

QPalette MainWindowNight::ApplicationPalette() const
{
    return QApplication::palette();
}

void MainWindowNight::SetApplicationPalette(const QPalette& palette)
{
    QApplication::setPalette(palette);
    const int level = form_.Night().Level();
    form_.ClientArea->setBackground(level > 0 ? QBrush(palette.color(QPalette::Window)) : dayWorkspace_);
    // the colours windows chose for themselves, at the same level
    ShowNightLevel(level);
}

bool MainWindowNight::TouchScreenLayout() const
{
    return TouchScreenMode;
}

void MainWindowNight::ShowMainChrome(bool shown)
{
    form_.menuBar()->setVisible(shown);
    const bool visible = form_.isVisible();
    const Qt::WindowStates state = form_.windowState();
    // changing the caption bits hides a top-level window: show it again as it
    // was, maximised when it was (a window manager maps it anew otherwise)
    form_.setWindowFlag(Qt::FramelessWindowHint, !shown);
    form_.setWindowState(state);
    if (visible) {
        form_.show();
        RaiseToolWindows(form_);
        // the window manager maps the window shown anew later, over whatever
        // was raised meanwhile: the tool windows go over it again once it shows
        if (QWindow* window = form_.windowHandle())
            new ToolWindowsOverMapped(form_, *window);
    }
}

void MainWindowNight::ShowChartCaptions(bool shown, QRgb statusColour)
{
    // showing a window maximised activates it: the navigator's choice stays active
    QMdiSubWindow* active = form_.ClientArea->activeSubWindow();
    for (QMdiSubWindow* sub : form_.ClientArea->subWindowList()) {
        sub->setWindowFlag(Qt::FramelessWindowHint, !shown);
        sub->showMaximized();
        if (auto* child = dynamic_cast<TMDIChild*>(sub->widget()))
            SetScreenColour(*child->StatusBar1, QPalette::Window, QColor(statusColour));
    }
    if (active)
        form_.ClientArea->setActiveSubWindow(active);
}

void MainWindowNight::ShowReturnButton(bool shown)
{
    QToolButton* button = form_.FSButton;
    if (shown) {
        button->adjustSize();
        // in a free stretch of the toolbar, where it hides nothing
        const QWidget* toolbar = form_.SpeedPanel;
        // the menu was just taken away: the toolbar's place only once the layouts have run
        const QWidget* body = toolbar ? toolbar->parentWidget() : nullptr;
        for (const QWidget* w : {static_cast<const QWidget*>(&form_), body})
            if (w && w->layout())
                w->layout()->activate();
        if (toolbar && toolbar->isVisible())
            if (const std::optional<QRect> gap = ToolbarGapPlace(form_.BarPlaces(), toolbar->width(), button->size())) {
                button->move(toolbar->mapTo(&form_, gap->topLeft()));
                button->raise();
                button->show();
                TraceBarPlace("FSButton", QRect(gap->topLeft(), button->size()));
                return;
            }
        // else at the chart area's foot beside the object bar: never over the
        // bar's buttons nor under the tool windows at the chart's top
        int left = 5;
        if (const auto* objects = form_.findChild<QWidget*>(QStringLiteral("ObjectPanel"));
            objects && objects->isVisible()) {
            const int right = objects->mapTo(&form_, QPoint(objects->width(), 0)).x();
            if (right < form_.width() / 2)
                left = right + 5;
        }
        const QStatusBar* status = form_.statusBar();
        const int foot = form_.height() - (status && status->isVisible() ? status->height() : 0);
        button->move(left, std::max(form_.SpeedPanelHeight() + 5, foot - button->height() - 5));
        button->raise();
    }
    button->setVisible(shown);
}

void MainWindowNight::RefreshCharts()
{
    if (GeoCanvas* view = form_.ActiveCanvas()) {
        view->SetForceRender();
        view->FreeTileCache();
    }
    if (OmniForm)
        OmniForm->Refresh(true);
    S57ResetView();
    form_.RefreshChartWindows();
}
