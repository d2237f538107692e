/*
 * Shows one alarm text at a time as a blinking strip and decides where it lies and how large its
 * letters are. ShowAlarm records the text, fits and places the strip, then starts the timers:
 * Timer1 ends a banner with a duration, Timer2 swaps the text colour. TimedAlarm tells
 * HideIfUntimed to leave a banner with a running duration alone.
 */
#include "shell/ui/AlarmForm.h"

#include "config/ui/NightWidgets.h"

#include "shell/ui/AlarmHistoryForm.h"

#include "shell/AlarmBannerPlace.h"

#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

QRect AlarmBannerGeometry(bool touchScreen, const QSize& window, const QRect& client, int height)
{
    if (touchScreen)
        return QRect(0, window.height() - height, window.width(), height);
    // The strip starts at x 0 and ends at the client's right edge: a client at (10, 40) of 800 by
    // 500 with height 40 gives y 500 and width 810.
    return QRect(0, client.y() + client.height() - height, client.x() + client.width(), height);
}

// With an owner the banner is a plain child widget; without one it becomes a frameless tool window
// that stays on top.
TAlarmForm::TAlarmForm(QWidget* owner, TAlarmHistoryForm* history)
    : QWidget(owner, owner ? Qt::Widget : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      history_(history)
{
    RichEdit1 = new QTextEdit(this);
    RichEdit1->document()->setDocumentMargin(kTextMargin);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    RichEdit1->setEnabled(false);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font(QStringLiteral("Arial"));
    font.setBold(true);
    font.setPixelSize(kFontPixels);
    RichEdit1->setFont(font);
    resize(width(), AlarmBannerHeight(font, kTextMargin));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(RichEdit1);

    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, &TAlarmForm::Timer1Timer);
    Timer2 = new QTimer(this);
    Timer2->setInterval(kBlinkMs);
    connect(Timer2, &QTimer::timeout, this, &TAlarmForm::Timer2Timer);
    Paint(text_);
    hide();
}

QColor TAlarmForm::TextColour() const
{
    return text_;
}

void TAlarmForm::Paint(const QColor& text)
{
    text_ = text;
    // a warning's yellow and a danger's red stay apart at night, and the dark
    // text on them stays dark
    SetScreenColour(*RichEdit1, QPalette::Base, background_, ScreenRole::Signal);
    // the blink's hidden phase: text in the background's colour is no text at any level
    SetScreenColour(*RichEdit1, QPalette::Text, text_ == background_ ? QColor(Qt::transparent) : text_,
                    ScreenRole::Background);
}

void TAlarmForm::Place(const QString& text)
{
    const QWidget* owner = parentWidget();
    const QRect area = owner && Area ? Area() : QRect();
    const int width = area.isValid() ? area.width() : owner ? owner->width() : this->width();
    QFont font = RichEdit1->font();
    // The margins on both sides and 2 spare pixels come off the width, so a band of 300 leaves 294
    // for the text.
    font.setPixelSize(FittingPixelSize(font, text, width - 2 * kTextMargin - 2, kFontPixels, kSmallestFontPixels));
    RichEdit1->setFont(font);
    const int height = AlarmBannerHeight(font, kTextMargin);
    if (!owner) {
        resize(this->width(), height);
        return;
    }
    // QRect::bottom() is the last row inside, hence the + 1: an area from 0 with height 600 and a
    // strip of 40 puts the top at 560.
    const QRect band = area.isValid() ? QRect(area.left(), area.bottom() + 1 - height, area.width(), height)
                                      : AlarmBannerGeometry(touchScreen_, owner->size(), owner->rect(), height);
    const std::vector<QRect> keepClear = KeepClear ? KeepClear() : std::vector<QRect>{};
    const int top = area.isValid() ? area.top() : 0;
    QRect place = AlarmBannerPlace(band, keepClear, top);
    // Smaller letters also make a lower strip, so the band is rebuilt on the same bottom line and
    // placed a second time.
    if (place.width() < band.width()) {
        // beside a column: the letters fit the narrower band
        font.setPixelSize(
            FittingPixelSize(font, text, place.width() - 2 * kTextMargin - 2, kFontPixels, kSmallestFontPixels));
        RichEdit1->setFont(font);
        const int narrowHeight = AlarmBannerHeight(font, kTextMargin);
        QRect narrowBand(place.left(), band.bottom() + 1 - narrowHeight, place.width(), narrowHeight);
        place = AlarmBannerPlace(narrowBand, keepClear, top);
    }
    setGeometry(place);
    raise();
}

bool TAlarmForm::ShowAlarm(const QString& text, int durationMs, QRgb colour)
{
    if (history_)
        history_->AddEntry(text);
    background_ = QColor::fromRgb(colour);
    Paint(text_);
    // placed again for every text: a longer one may need smaller letters,
    // and the windows to keep clear may have moved
    Place(text);
    if (!isVisible())
        show();
    RichEdit1->setPlainText(text);
    RichEdit1->setAlignment(Qt::AlignCenter);
    // -1 means no duration: Timer1 and TimedAlarm keep their state, so a countdown already running
    // goes on under the new text.
    if (durationMs != -1) {
        Timer1->stop();
        Timer1->setInterval(durationMs);
        Timer1->start();
        TimedAlarm = true;
    }
    Timer2->start();
    return true;
}

void TAlarmForm::HideAlarm()
{
    Timer1->stop();
    hide();
    TimedAlarm = false;
}

void TAlarmForm::HideIfUntimed()
{
    // A timed banner is left to Timer1, so an update without an alarm does not cut it short.
    if (TimedAlarm)
        return;
    Timer1->stop();
    hide();
}

void TAlarmForm::Timer1Timer()
{
    // Timer1 is not single-shot and would fire again if it were not stopped here.
    Timer1->stop();
    Timer2->stop();
    hide();
    TimedAlarm = false;
}

void TAlarmForm::Timer2Timer()
{
    // BlinkPhase false paints black and true paints the background's colour, which Paint turns
    // into transparent text; the flag flips after each tick.
    Paint(BlinkPhase ? background_ : QColor(Qt::black));
    BlinkPhase = !BlinkPhase;
}
