#pragma once
// TMovBtnsForm: the toolbar fly-out, a borderless strip of up to three flat
// buttons beside a toolbar group while the mouse rests on it.
#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

#include "shell/Flyouts.h"

class QTimer;
class QToolButton;

class TMovBtnsForm final : public QWidget
{
public:
    TMovBtnsForm(FlyoutToolbar& toolbar, QWidget* owner = nullptr);

    // A bar whose buttons open fly-outs. The fly-out follows the mouse on
    // its clock from the moment the mouse enters such a bar until the mouse
    // is off every bar with the fly-out hidden; elsewhere nothing runs.
    void Watch(QWidget* bar);
    // A tick of the clock: the fly-out for the mouse where it is now.
    void Timer1Timer();
    // The same for a given screen point.
    void Follow(const QPoint& mouse);

    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    // Every 500 ms while the fly-out follows the mouse.
    QTimer* Timer1 = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Apply(const FlyoutLayout& layout);
    bool OverWatchedBar(const QPoint& mouse) const;

    std::vector<QPointer<QWidget>> bars_;

    FlyoutToolbar& toolbar_;
    std::array<QToolButton*, 3> buttons_ {};
    std::array<FlyoutCommand, 3> commands_ {};
};
