#pragma once
// TMapCfgDlg ("Propriedades da Carta"): the catalogue and calibration data of
// one chart, read-only. The chart is read while the dialog is made and not
// kept.
#include <QDialog>

class Map;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TMapCfgDlg final : public QDialog
{
public:
    TMapCfgDlg(QWidget* owner, Map& chart);

    QPlainTextEdit* Memo1 = nullptr;  // title
    QLineEdit* Edit1 = nullptr;       // scale
    QLineEdit* Edit2 = nullptr;       // projection
    QLineEdit* Edit3 = nullptr;       // datum
    QPushButton* Button1 = nullptr;
    QLineEdit* Edit5 = nullptr;       // chart id
    QLineEdit* Edit6 = nullptr;       // chart kind
    QPlainTextEdit* Memo2 = nullptr;  // file path
    QPlainTextEdit* Memo3 = nullptr;  // bounds
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* Edit4 = nullptr;       // edition
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;        // latitude shift
    QLabel* Label12 = nullptr;        // longitude shift
    QLabel* Label13 = nullptr;        // file date
};
