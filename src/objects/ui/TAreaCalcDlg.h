#pragma once
// TAreaCalcDlg: the topographic area of a zone's rings about an origin the
// user may change (proposed at the outer ring's centroid) at a mean height.
#include <QDialog>

#include "objects/Areacalc.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TAreaCalcDlg final : public QDialog
{
public:
    TAreaCalcDlg(QWidget* owner, AreaRings area);

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* MaskEdit1 = nullptr; // origin latitude
    QLabel* Label2 = nullptr;
    QLineEdit* MaskEdit2 = nullptr; // origin longitude
    QLabel* Label3 = nullptr;
    QLineEdit* Edit3 = nullptr; // mean height, metres
    QPushButton* Button1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button2 = nullptr;

    void Button1Click();

private:
    AreaRings area_;
};
