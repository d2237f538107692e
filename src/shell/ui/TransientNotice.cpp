/*
 * Shows a text in a frameless label over the owner's client area, or the primary screen, and
 * leaves its end to a timer whose close also deletes it.
 */
#include "shell/ui/TransientNotice.h"

#include "shell/TrackCommands.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <algorithm>

QWidget* ShowTransientMessage(const QString& text, int milliseconds, QWidget* owner)
{
    auto* notice = new QLabel(text, owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    notice->setObjectName(QStringLiteral("TransientNotice"));
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setAttribute(Qt::WA_ShowWithoutActivating);
    notice->setAlignment(Qt::AlignCenter);
    notice->setAutoFillBackground(true);
    notice->setBackgroundRole(QPalette::Button);
    QFont font = notice->font();
    font.setPixelSize(TransientNoticeLayout::FontPixels);
    notice->setFont(font);
    notice->setMargin(8);
    notice->setFixedHeight(TransientNoticeLayout::Height);
    notice->setMinimumWidth(350);
    // The size must be settled before the move below, which takes half of it off the centre: a
    // width of 350 shifts the left edge 175 to the left.
    notice->adjustSize();
    QRect area;
    // A hidden owner stays the parent, but the screen gives the position.
    if (owner && owner->isVisible())
        area = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        notice->move(area.center() - QPoint(notice->width() / 2, notice->height() / 2));
    notice->show();
    // A negative time counts as zero; with the notice as context, the timer lapses if the notice
    // is deleted first.
    QTimer::singleShot(std::max(0, milliseconds), notice, &QWidget::close);
    return notice;
}
