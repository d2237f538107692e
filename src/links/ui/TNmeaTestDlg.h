#pragma once
// The test feeder window: a script, its speed and the feeder's output. The
// NmeaFeeder plays the script; the window runs its clock while it ticks.
#include "links/NmeaFeeder.h"

#include <QDialog>

class Nmea;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;

class TNmeaTestDlg : public QDialog
{
public:
    // input may be none; it outlives the window.
    explicit TNmeaTestDlg(Nmea* input, QWidget* parent = nullptr);

    QPlainTextEdit *Memo1 = nullptr, *Memo2 = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QTimer* Timer1 = nullptr;

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Timer1Timer();

    const NmeaFeeder& Feeder() const { return feeder_; }

private:
    void Show();

    NmeaFeeder feeder_;
    Nmea* input_;
};
