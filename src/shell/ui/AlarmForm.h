#pragma once
// TAlarmForm: the alarm banner, a captionless strip across the bottom of the
// main window, as high as its letters, yellow or red, its bold text blinking
// every 200 ms. A banner with a duration hides when it runs out; one without stays
// until an update with no alarm.
#include "shell/AlarmPresentation.h"

#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

class QTextEdit;
class QTimer;
class TAlarmHistoryForm;

// Where the banner goes on the main window: across its whole height and width
// in the touch-screen layout, else at the bottom of its client rectangle.
QRect AlarmBannerGeometry(bool touchScreen, const QSize& window, const QRect& client, int height);

class TAlarmForm final : public QWidget, public AlarmBanner
{
public:
    // The letters' largest and smallest pixel sizes: a long text on a narrow
    // window takes smaller letters rather than losing its end.
    static constexpr int kFontPixels = 32;
    static constexpr int kSmallestFontPixels = 10;
    static constexpr int kTextMargin = 2;
    static constexpr int kBlinkMs = 200;

    // owner: the main window, on which the banner lies; history: where every
    // text shown also goes (may be null).
    TAlarmForm(QWidget* owner, TAlarmHistoryForm* history);

    bool ShowAlarm(const QString& text, int durationMs, QRgb colour) override;
    void HideAlarm() override;
    void HideIfUntimed() override;

    void SetTouchScreenLayout(bool on) { touchScreen_ = on; }
    // The charts' area the banner lies across, at its bottom (empty: the
    // owner's bottom as AlarmBannerGeometry places it), and the instrument
    // values and buttons it must not lie over; both in the owner's
    // coordinates.
    std::function<QRect()> Area;
    std::function<std::vector<QRect>()> KeepClear;
    QColor TextColour() const;
    QColor BackgroundColour() const { return background_; }

    QTextEdit* RichEdit1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    bool TimedAlarm = false;
    bool BlinkPhase = false;

private:
    // Letters that fit the text on one line, then the place for that height.
    void Place(const QString& text);
    void Timer1Timer();
    void Timer2Timer();
    void Paint(const QColor& text);

    TAlarmHistoryForm* history_;
    QColor background_{kAlarmYellow};
    QColor text_{Qt::black};
    bool touchScreen_ = false;
};
