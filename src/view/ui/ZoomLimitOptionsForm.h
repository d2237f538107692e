#pragma once
// TZoomLimitOptionsForm: asked when a zoom reaches the limit of the chart:
// stay, open the next chart or switch quilting on. Choice holds the answer.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

class TZoomLimitOptionsForm final : public QDialog
{
public:
    explicit TZoomLimitOptionsForm(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    QRadioButton* RadioButton1 = nullptr; // stay
    QRadioButton* RadioButton2 = nullptr; // open the next chart
    QRadioButton* RadioButton3 = nullptr; // switch quilting on
    QPushButton* Button1 = nullptr;
    // 1, 2 or 3 for the first checked button, 0 when none is checked.
    int Choice = 0;

    void Button1Click();
};
