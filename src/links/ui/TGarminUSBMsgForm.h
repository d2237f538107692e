#pragma once
// A small borderless message window that stays on top, centred on the
// screen; once its timer is switched on it closes itself 3000 ms later.
#include <QWidget>

class QPlainTextEdit;
class QTimer;

class TGarminUSBMsgForm : public QWidget
{
public:
    explicit TGarminUSBMsgForm(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1 = nullptr;
    QTimer* Timer1 = nullptr;

    void Timer1Timer();

protected:
    void showEvent(QShowEvent* event) override;
};
