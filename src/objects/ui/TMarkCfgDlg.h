#pragma once
// TMarkCfgDlg: one bearing reading to a named landmark. "Próxima" records it
// and stays ready for the next; "Marca Pos" records the fix instead.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TMarkCfgDlg final : public QDialog
{
public:
    explicit TMarkCfgDlg(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr; // the landmark's name
    QLabel* Label2 = nullptr;
    QLineEdit* MaskEdit1 = nullptr; // the reading, "000° T"
    QPushButton* Button1 = nullptr; // Próxima
    QPushButton* Button3 = nullptr; // Marca Pos
    QPushButton* Button2 = nullptr; // Cancela
    bool Fix = false;

    void Button3Click();
    // The typed name and reading; false when the reading does not read.
    QString Name() const;
    bool Reading(double& bearing) const;
};
