/*
 * Keeps a small strip of tool buttons beside the toolbar group under the mouse. An enter event on
 * a watched bar starts a 500 ms timer. Each tick passes the cursor position to Follow, which gets
 * a layout from FlyoutAt, and Apply turns that layout into button faces, commands and a window
 * position. The timer stops itself once the strip is hidden and the mouse has left the watched
 * bars.
 */
#include "shell/ui/TMovBtnsForm.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QTimer>
#include <QToolButton>

TMovBtnsForm::TMovBtnsForm(FlyoutToolbar& toolbar, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), toolbar_(toolbar)
{
    setObjectName(QStringLiteral("MovBtnsForm"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(104, 196);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("SpeedButton%1").arg(i + 1));
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->hide();
        // Captures the index, not a command: Apply rewrites commands_ with each layout it shows,
        // so a click runs what the button stands for at that moment.
        connect(button, &QToolButton::clicked, this, [this, i] { toolbar_.Run(commands_[i]); });
        buttons_[i] = button;
    }
    SpeedButton1 = buttons_[0];
    SpeedButton2 = buttons_[1];
    SpeedButton3 = buttons_[2];
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TMovBtnsForm::Watch(QWidget* bar)
{
    if (!bar)
        return;
    // The guarded pointer turns null when its bar is destroyed, and OverWatchedBar then skips it.
    bars_.emplace_back(bar);
    bar->installEventFilter(this);
}

bool TMovBtnsForm::eventFilter(QObject* watched, QEvent* event)
{
    // the mouse came onto a bar (or straight onto one of its buttons, which
    // enters the bar too)
    if (event->type() == QEvent::Enter && !Timer1->isActive())
        Timer1->start();
    return QWidget::eventFilter(watched, event);
}

bool TMovBtnsForm::OverWatchedBar(const QPoint& mouse) const
{
    for (const QPointer<QWidget>& bar : bars_)
        if (bar && bar->isVisible() && QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()).contains(mouse))
            return true;
    return false;
}

void TMovBtnsForm::Timer1Timer()
{
    const QPoint mouse = QCursor::pos();
    // Follow runs before the stop test because it may show or hide the strip. A strip that is
    // still visible keeps the clock going even when the mouse is off the bars.
    Follow(mouse);
    if (!isVisible() && !OverWatchedBar(mouse))
        Timer1->stop();
}

void TMovBtnsForm::Follow(const QPoint& mouse)
{
    // another window of ours in front (a monitor, a dialog) closes the strip:
    // it would stay drawn over that window
    const QWidget* under = QApplication::widgetAt(mouse);
    const QWidget* front = under ? under->window() : nullptr;
    const QWidget* home = parentWidget() ? parentWidget()->window() : nullptr;
    if (QApplication::activeModalWidget() || (front && front != this && front != home)) {
        Apply(FlyoutLayout{});
        return;
    }
    // A hidden widget still reports its last geometry, so an empty rectangle is passed instead.
    Apply(FlyoutAt(mouse, toolbar_.Places(), isVisible() ? geometry() : QRect()));
}

void TMovBtnsForm::Apply(const FlyoutLayout& layout)
{
    if (layout.Group == FlyoutGroup::None) {
        hide();
        toolbar_.ShowZoomButton(false);
        return;
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const FlyoutButton& b = layout.Buttons[i];
        QToolButton* button = buttons_[i];
        commands_[i] = b.Command;
        if (!b.Shown) {
            button->hide();
            continue;
        }
        button->setIcon(toolbar_.Glyph(b.Source));
        button->setText(toolbar_.Caption(b.Source));
        button->setToolTip(toolbar_.Hint(b.Source));
        button->setGeometry(b.Geometry);
        button->show();
    }
    // Comes after the loop so that a hidden strip does not appear with the faces of the previous
    // group.
    setGeometry(layout.Geometry);
    toolbar_.ShowZoomButton(layout.ZoomButtonShown);
    if (!isVisible())
        show();
}
