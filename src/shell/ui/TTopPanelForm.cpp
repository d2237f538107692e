/*
 * Builds a black bar of white labels with two buttons and places them by hand for a given width. A
 * one-second timer rewrites the clock, and the show and hide events start and stop it. The button
 * clicks go out through two callbacks that the owner sets; the chart labels are only created and
 * placed here, and their texts come from outside.
 */
#include "shell/ui/TTopPanelForm.h"

#include "config/ui/NightWidgets.h"

#include "platform/StringTable.h"
#include "shell/TouchPanel.h"
#include "platform/ViewFont.h"

#include <QLabel>
#include <QLocale>
#include <QTimer>
#include <QToolButton>

// The C locale keeps the digits and the order of the parts the same whatever the system's
// language. Hours run from 00 to 23, each part with a leading zero.
QString TopPanelClockText(const QDateTime& time)
{
    return QLocale::c().toString(time, QStringLiteral("dd/MM/yy  HH:mm:ss"));
}

namespace {

// The font size is in pixels, to match the fixed pixel rows that ApplyLayout gives the labels.
QLabel* PanelLabel(QWidget* owner, const char* name, const QString& hint, int pixels, bool bold)
{
    auto* label = new QLabel(owner);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(hint);
    QFont font(ViewFontFace());
    font.setPixelSize(pixels);
    font.setBold(bold);
    label->setFont(font);
    SetScreenColour(*label, QPalette::WindowText, Qt::white);
    return label;
}

} // namespace

TTopPanelForm::TTopPanelForm(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("TopPanelForm"));
    // A child widget does not paint its own Window colour unless this is set; without it the white
    // texts would stand on the parent's background.
    setAutoFillBackground(true);
    SetScreenColour(*this, QPalette::Window, Qt::black);
    lblHoraCorrente = PanelLabel(this, "lblHoraCorrente", QStringLiteral("Data corrente"), 14, true);
    lblCaption = PanelLabel(this, "lblCaption", QStringLiteral("Número da carta / Datum da carta"), 13, true);
    lblInfo = PanelLabel(this, "lblInfo", QStringLiteral("Posição do cursor do mouse"), 13, false);
    lblMapEd = PanelLabel(this, "lblMapEd", QString(), 11, false);
    ProductLabel = PanelLabel(this, "ProductLabel", QString(), 18, true);
    ProductLabel->setText(QStringLiteral("VELMORA"));
    MOBSpeedButton = new QToolButton(this);
    MOBSpeedButton->setObjectName(QStringLiteral("MOBSpeedButton"));
    MOBSpeedButton->setText(QStringLiteral("MOB"));
    MOBSpeedButton->setToolTip(LoadStr(1003));
    // A click on the bar leaves the keyboard focus where it was.
    MOBSpeedButton->setFocusPolicy(Qt::NoFocus);
    sbFecha = new QToolButton(this);
    sbFecha->setObjectName(QStringLiteral("sbFecha"));
    sbFecha->setText(QStringLiteral("X"));
    sbFecha->setToolTip(LoadStr(1002));
    sbFecha->setFocusPolicy(Qt::NoFocus);
    connect(MOBSpeedButton, &QToolButton::clicked, this, [this] { MOBSpeedButtonClick(); });
    connect(sbFecha, &QToolButton::clicked, this, [this] { sbFechaClick(); });
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // Gives every child a valid place before the owner passes the real width.
    ApplyLayout(799);
}

void TTopPanelForm::ApplyLayout(int clientWidth)
{
    const TopPanelLayout l = TopPanelLayoutFor(clientWidth);
    const int buttonTop = (TopPanelLayout::Height - l.ButtonSize) / 2;
    resize(l.Width, TopPanelLayout::Height);
    sbFecha->setGeometry(l.ExitLeft, buttonTop, l.ButtonSize, l.ButtonSize);
    MOBSpeedButton->setGeometry(l.MobLeft, buttonTop, l.ButtonSize, l.ButtonSize);
    // the texts share what the buttons leave: clock and product at the left,
    // chart title and edition, then the cursor position
    const int room = std::max(0, l.MobLeft - 4);
    lblHoraCorrente->setGeometry(4, 2, 190, 18);
    ProductLabel->setGeometry(4, 20, 190, 20);
    const int textLeft = 200;
    // Never negative: on a bar so narrow that the buttons begin at 204 or less, the chart texts
    // get width 0. With MobLeft at 704, room is 700 and the texts share 500.
    const int textWidth = std::max(0, room - textLeft);
    lblCaption->setGeometry(textLeft, 2, textWidth * 3 / 5, 18);
    // Takes the remainder instead of two fifths, so rounding leaves no gap: a width of 501 splits
    // into 300 and 201.
    lblMapEd->setGeometry(textLeft + textWidth * 3 / 5, 2, textWidth - textWidth * 3 / 5, 18);
    lblInfo->setGeometry(textLeft, 21, textWidth, 18);
}

void TTopPanelForm::Timer1Timer()
{
    lblHoraCorrente->setText(TopPanelClockText(QDateTime::currentDateTime()));
}

void TTopPanelForm::showEvent(QShowEvent* event)
{
    // The first tick comes a second after the start, so the text is set here first; otherwise the
    // bar would show an empty or old time until then.
    Timer1Timer();
    Timer1->start();
    QWidget::showEvent(event);
}

void TTopPanelForm::hideEvent(QHideEvent* event)
{
    // A hidden bar needs no ticks; showEvent starts them again.
    Timer1->stop();
    QWidget::hideEvent(event);
}

void TTopPanelForm::sbFechaClick()
{
    // Calling an empty std::function throws, so a click does nothing until the owner has set the
    // callback. The man-overboard button follows the same rule.
    if (CloseMainWindow)
        CloseMainWindow();
}

void TTopPanelForm::MOBSpeedButtonClick()
{
    if (ManOverboard)
        ManOverboard();
}
