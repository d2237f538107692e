#pragma once
// TTopPanelForm: the bar across the top of the main window in the touch
// layout: the clock, the active chart's title, edition and cursor position,
// and the exit and man-overboard buttons.
#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;
class QToolButton;

// "dd/mm/yy  hh:nn:ss": two blanks between date and time.
QString TopPanelClockText(const QDateTime& time);

class TTopPanelForm final : public QWidget
{
public:
    explicit TTopPanelForm(QWidget* owner = nullptr);

    // Across the client area of the given width, its buttons at the right.
    void ApplyLayout(int clientWidth);
    void Timer1Timer();

    // The main window's close (with its question) and its man-overboard command.
    std::function<void()> CloseMainWindow;
    std::function<void()> ManOverboard;

    QLabel *lblHoraCorrente = nullptr, *lblCaption = nullptr, *lblInfo = nullptr, *lblMapEd = nullptr;
    QLabel* ProductLabel = nullptr;
    QToolButton *MOBSpeedButton = nullptr, *sbFecha = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    // The clock runs while the bar shows, and shows the time at once.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void sbFechaClick();
    void MOBSpeedButtonClick();
};
