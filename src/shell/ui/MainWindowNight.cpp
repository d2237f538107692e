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
    const Qt::WindowFlags flags = form_.windowFlags().setFlag(Qt::FramelessWindowHint, !shown);
    if (QWindow* window = form_.windowHandle(); window && form_.isVisible()) {
        // told to the window manager in place, as a change of the caption
        // hints: changing the widget's flags unmaps the window and maps it
        // anew, and the window manager then drops the tool windows' tie to it
        // and places them again as it sees fit, under it or off their places
        form_.overrideWindowFlags(flags);
        window->setFlags(flags);
        RaiseToolWindows(form_);
        return;
    }
    form_.setWindowFlags(flags);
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
