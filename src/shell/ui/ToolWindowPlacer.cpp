#include "shell/ui/ToolWindowPlacer.h"

#include "shell/ToolWindowPlacement.h"
#include "shell/ui/TMainForm.h"
#include "view/ui/ChildWin.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <initializer_list>

namespace {

QRect GlobalRect(const QWidget* widget)
{
    if (!widget || !widget->isVisible())
        return QRect();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// The chart window's "MENU" button where it shows while an action is armed.
QRect MenuButtonRect(const TMDIChild* child)
{
    const QPushButton* button = child->MenuButton;
    if (!button || !button->parentWidget() || !button->parentWidget()->isVisible())
        return QRect();
    return QRect(button->parentWidget()->mapToGlobal(button->pos()), button->sizeHint().expandedTo(button->size()));
}

} // namespace

ToolWindowPlacer::ToolWindowPlacer(TMainForm& form) : QObject(&form), form_(form)
{
    form_.installEventFilter(this);
    // a chart window that opens brings its "MENU" button's place: the tool
    // windows not moved by the navigator leave it clear
    if (form_.ClientArea)
        connect(form_.ClientArea, &QMdiArea::subWindowActivated, this, [this] { PlaceSoon(); });
}

void ToolWindowPlacer::PlaceSoon()
{
    if (pending_)
        return;
    // once the window manager's answer has arrived
    pending_ = true;
    QTimer::singleShot(0, this, [this] { Place(); });
}

void ToolWindowPlacer::Add(QWidget* window)
{
    windows_.push_back({window, QPoint(), false});
    window->installEventFilter(this);
    Place();
}

void ToolWindowPlacer::Place()
{
    pending_ = false;
    QWidget* client = form_.centralWidget();
    if (!client)
        return;
    QRect area = GlobalRect(client);
    if (area.isEmpty())
        area = QRect(client->mapToGlobal(QPoint(0, 0)), client->size());
    if (const QScreen* screen = form_.screen())
        area &= screen->availableGeometry();
    if (area.isEmpty())
        return;

    std::vector<QRect> keep;
    for (const QWidget* w : std::initializer_list<const QWidget*>{form_.menuBar(), form_.SpeedPanel, form_.ObjectPanel})
        if (const QRect r = GlobalRect(w); !r.isEmpty())
            keep.push_back(r);
    for (const TMDIChild* child : form_.ChartWindows())
        if (const QRect r = MenuButtonRect(child); !r.isEmpty())
            keep.push_back(r);
    for (const Placed& p : windows_)
        if (p.Window && p.Moved && p.Window->isVisible())
            keep.push_back(p.Window->frameGeometry());

    for (Placed& p : windows_) {
        if (!p.Window || p.Moved)
            continue;
        const QPoint at = ToolWindowPlace(p.Window->frameGeometry().size(), area, keep);
        p.At = at;
        if (p.Window->pos() != at)
            p.Window->move(at);
        keep.push_back(QRect(at, p.Window->frameGeometry().size()));
    }
}

bool ToolWindowPlacer::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == &form_) {
        if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)
            PlaceSoon();
        return false;
    }
    for (Placed& p : windows_)
        if (p.Window == watched && type == QEvent::Move && p.Window->isVisible() && p.Window->pos() != p.At
            && p.Window->frameGeometry().topLeft() != p.At)
            p.Moved = true;
    return false;
}
