/*
 * Shows one read-only text box in a frameless topmost window placed in the middle of the primary
 * screen. The constructor leaves Timer1 stopped, so the window stays open until the timer is
 * started from outside.
 */
#include "links/ui/TGarminUSBMsgForm.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

TGarminUSBMsgForm::TGarminUSBMsgForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("GarminUSBMsgForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setEnabled(false);
    layout->addWidget(Memo1);
    resize(320, 120);
    Timer1 = new QTimer(this);
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

void TGarminUSBMsgForm::Timer1Timer()
{
    // A QTimer repeats by default; stopping it makes one start give one close.
    Timer1->stop();
    close();
}

void TGarminUSBMsgForm::showEvent(QShowEvent* event)
{
    // Without a primary screen the window keeps its position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QWidget::showEvent(event);
}
