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

#include <algorithm>
#include <initializer_list>

namespace {

// How long after a window shows its moves are the window manager's
constexpr qint64 kSettleMs = 1000;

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
    if (std::any_of(windows_.begin(), windows_.end(), [window](const Placed& p) { return p.Window == window; }))
        return;
    windows_.push_back({window, QPoint(), false, QElapsedTimer()});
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
    // below the toolbar and right of the object bar, even where nothing fits
    if (const QRect bar = GlobalRect(form_.SpeedPanel); !bar.isEmpty())
        area.setTop(std::max(area.top(), bar.bottom() + 1));
    if (const QRect bar = GlobalRect(form_.ObjectPanel); !bar.isEmpty() && bar.left() <= area.left())
        area.setLeft(std::max(area.left(), bar.right() + 1));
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
    for (Placed& p : windows_) {
        if (p.Window != watched)
            continue;
        if (type == QEvent::Move && p.Window->isVisible() && p.Window->pos() != p.At
            && p.Window->frameGeometry().topLeft() != p.At) {
            // the window manager's own moves right after a showing are not the navigator's
            if (p.Shown.isValid() && p.Shown.elapsed() < kSettleMs)
                PlaceSoon();
            else
                p.Moved = true;
        }
        // a new size (the radar plot's compact form) or the frame the window
        // manager adds at the first showing changes what fits where
        else if (!p.Moved && (type == QEvent::Resize || type == QEvent::Show)) {
            if (type == QEvent::Show)
                p.Shown.start();
            PlaceSoon();
        }
    }
    return false;
}
