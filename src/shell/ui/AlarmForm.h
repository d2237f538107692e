#pragma once
// TAlarmForm: the alarm banner, a captionless strip 30 pixels high across the
// bottom of the main window, yellow or red, its bold text blinking every
// 200 ms. A banner with a duration hides when it runs out; one without stays
// until an update with no alarm.
#include "shell/AlarmPresentation.h"

#include <QRect>
#include <QWidget>

class QTextEdit;
class QTimer;
class TAlarmHistoryForm;

// Where the banner goes on the main window: across its whole height and width
// in the touch-screen layout, else at the bottom of its client rectangle.
QRect AlarmBannerGeometry(bool touchScreen, const QSize& window, const QRect& client, int height);

class TAlarmForm final : public QWidget, public AlarmBanner
{
public:
    static constexpr int kClientHeight = 30;
    static constexpr int kBlinkMs = 200;

    // owner: the main window, on which the banner lies; history: where every
    // text shown also goes (may be null).
    TAlarmForm(QWidget* owner, TAlarmHistoryForm* history);

    bool ShowAlarm(const QString& text, int durationMs, QRgb colour) override;
    void HideAlarm() override;
    void HideIfUntimed() override;

    void SetTouchScreenLayout(bool on) { touchScreen_ = on; }
    QColor TextColour() const;
    QColor BackgroundColour() const { return background_; }

    QTextEdit* RichEdit1 = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;
    bool TimedAlarm = false;
    bool BlinkPhase = false;

private:
    void Place();
    void Timer1Timer();
    void Timer2Timer();
    void Paint(const QColor& text);

    TAlarmHistoryForm* history_;
    QColor background_{kAlarmYellow};
    QColor text_{Qt::black};
    bool touchScreen_ = false;
};
