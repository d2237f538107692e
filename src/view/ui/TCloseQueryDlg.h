#pragma once
// TCloseQueryDlg: the question asked when the program is to end, with the
// choice to save the work areas for the next start.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TCloseQueryDlg final : public QDialog
{
public:
    explicit TCloseQueryDlg(QWidget* owner = nullptr);

    void SetCaptions();

    QLabel* Label1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button1 = nullptr; // OK
    QPushButton* Button2 = nullptr; // cancel
};

// Asks the question modally; the box goes into Settings.RestoreWorkArea
// whichever button closed it. True when the program may end.
bool AskToClose(TCloseQueryDlg& dialog);
