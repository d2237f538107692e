#include "shell/ui/ToolWindowPlacer.h"

#include "shell/Globals.h"
#include "shell/ToolWindowPlacement.h"
#include "shell/ui/TInstrumentForm.h"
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

bool ToolWindowPlacer::Reserved(QRect& area, std::vector<QRect>& keep, const QWidget* except) const
{
    QWidget* client = form_.centralWidget();
    if (!client)
        return false;
    area = GlobalRect(client);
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
        return false;

    keep.clear();
    for (const QWidget* w : std::initializer_list<const QWidget*>{form_.menuBar(), form_.SpeedPanel, form_.ObjectPanel})
        if (const QRect r = GlobalRect(w); !r.isEmpty())
            keep.push_back(r);
    // the readouts the navigator watches
    for (int i = 0; i < kInstrumentWindows; ++i)
        if (const QRect r = GlobalRect(InstrumentForm(i)); !r.isEmpty())
            keep.push_back(r);
    for (const TMDIChild* child : form_.ChartWindows())
        if (const QRect r = MenuButtonRect(child); !r.isEmpty())
            keep.push_back(r);
    for (const Placed& p : windows_)
        if (p.Window && p.Window != except && p.Moved && p.Window->isVisible())
            keep.push_back(p.Window->frameGeometry());
    for (const QPointer<QWidget>& monitor : monitors_)
        if (monitor && monitor != except && monitor->isVisible())
            keep.push_back(monitor->frameGeometry());
    return true;
}

void ToolWindowPlacer::Place()
{
    pending_ = false;
    QRect area;
    std::vector<QRect> keep;
    if (!Reserved(area, keep, nullptr))
        return;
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

void ToolWindowPlacer::KeepClear(QWidget* window)
{
    if (!window || !window->isVisible())
        return;
    QRect area;
    std::vector<QRect> keep;
    if (!Reserved(area, keep, window))
        return;
    for (const Placed& p : windows_)
        if (p.Window && p.Window != window && !p.Moved && p.Window->isVisible())
            keep.push_back(p.Window->frameGeometry());
    const QPoint at = KeptClear(window->frameGeometry(), area, keep);
    if (at != window->frameGeometry().topLeft())
        window->move(at);
}

void ToolWindowPlacer::ShowClear(QWidget* window)
{
    if (!window)
        return;
    if (std::none_of(monitors_.begin(), monitors_.end(), [window](const QPointer<QWidget>& m) { return m == window; }))
        monitors_.emplace_back(window);
    KeepClear(window);
    // the frame the window manager adds at the first showing changes what fits
    QPointer<QWidget> shown(window);
    QTimer::singleShot(0, this, [this, shown] { KeepClear(shown); });
}

bool ToolWindowPlacer::BroughtBack(Placed& p)
{
    QRect area;
    std::vector<QRect> keep;
    if (!p.Window || !Reserved(area, keep, p.Window) || LiesClear(p.Window->frameGeometry(), area, keep))
        return false;
    p.Moved = false;
    PlaceSoon();
    return true;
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
        if (type == QEvent::WindowStateChange
            && (p.Window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))) {
            // a tool window snapped by its title bar comes back to its place
            p.Window->setWindowState(Qt::WindowNoState);
            p.Moved = false;
            PlaceSoon();
        } else if (type == QEvent::Move && p.Window->isVisible() && p.Window->pos() != p.At
            && p.Window->frameGeometry().topLeft() != p.At) {
            // the window manager's own moves right after a showing are not the navigator's;
            // nor is a place over the bars, the readouts or off the screen
            if (p.Shown.isValid() && p.Shown.elapsed() < kSettleMs)
                PlaceSoon();
            else if (!BroughtBack(p))
                p.Moved = true;
        }
        // a new size (the radar plot's compact form) or the frame the window
        // manager adds at the first showing changes what fits where
        else if (type == QEvent::Resize || type == QEvent::Show) {
            if (type == QEvent::Show)
                p.Shown.start();
            // a window the navigator moved stays, unless it grew over what
            // must stay in sight or shows again where it is no longer clear
            if (!p.Moved)
                PlaceSoon();
            else
                BroughtBack(p);
        }
    }
    return false;
}
