#pragma once
// TNoticeCfgDlg ("Edita Aviso"): a notice's number, text, validity, type and
// points, on the copy the caller hands it; the caller takes the copy back
// only when the dialog ends with OK.
#include "objects/Markslist.h"
#include "objects/ObjectDialogs.h"
#include "objects/ui/RouteGridCells.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TNoticeCfgDlg final : public QDialog
{
public:
    // newNotice: the number and dates are proposed rather than read.
    TNoticeCfgDlg(QWidget* owner, NoticeEdit& edit, bool newNotice);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr;
    QLineEdit* Edit1 = nullptr;     // number
    QPlainTextEdit* Memo1 = nullptr; // text
    QLineEdit* MaskEdit2 = nullptr; // valid from
    QLineEdit* MaskEdit3 = nullptr; // valid until
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QLineEdit* Edit2 = nullptr; // total distance
    QPushButton* Button1 = nullptr; // Novo
    QPushButton* Button2 = nullptr; // Remove
    QPushButton* Button3 = nullptr; // Ok
    QPushButton* Button4 = nullptr; // Cancela

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void FillGrid();
    bool IsArea() const;

    void StringGrid1SelectCell();
    void StringGrid1KeyDown(int key);
    QString StringGrid1GetEditText(int column, int row);
    QString StringGrid1GetEditMask(int column) const;
    void StringGrid1SetEditText(int column, int row, const QString& text);

private:
    int SelectedRow() const; // from 1, 0 when none
    void RepaintMainWindow();

    NoticeEdit& edit_;
    MaskedGridPort port_;
    MarkListEditing editing_;
    bool filling_ = false;
};
