#pragma once
// TMovBtnsForm: the toolbar fly-out, a borderless strip of up to three flat
// buttons beside a toolbar group while the mouse rests on it.
#include <QWidget>

#include <array>

#include "shell/Flyouts.h"

class QToolButton;

class TMovBtnsForm final : public QWidget
{
public:
    TMovBtnsForm(FlyoutToolbar& toolbar, QWidget* owner = nullptr);

    // The main window's timer: the fly-out for the mouse where it is now.
    void Timer1Timer();
    // The same for a given screen point.
    void Follow(const QPoint& mouse);

    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QToolButton* SpeedButton3 = nullptr;

private:
    void Apply(const FlyoutLayout& layout);

    FlyoutToolbar& toolbar_;
    std::array<QToolButton*, 3> buttons_ {};
    std::array<FlyoutCommand, 3> commands_ {};
};
