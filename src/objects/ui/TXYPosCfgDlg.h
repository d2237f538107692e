#pragma once
// TXYPosCfgDlg: distances east-west and north-south from the XY reference
// point, a quadrant and a name, read by the caller after result 1.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

class TXYPosCfgDlg final : public QDialog
{
public:
    explicit TXYPosCfgDlg(QWidget* owner);

    double XDistance = 0.0; // nautical miles, not negative
    double YDistance = 0.0;
    char Quadrant = '1';
    QString WaypointName;

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // Closes with 1 when both distances read; otherwise stays open.
    void Button1Click();
};
