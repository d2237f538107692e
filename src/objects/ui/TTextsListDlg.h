#pragma once
// TTextsListDlg: the texts of the chart view, located, removed, edited or
// cleared from a read-only list.
#include <QDialog>

class GeoCanvas;
class QLabel;
class QPushButton;
class QTableWidget;

class TTextsListDlg final : public QDialog
{
public:
    // Without a chart view the list stays empty and the commands do nothing.
    TTextsListDlg(QWidget* owner, GeoCanvas* canvas);

    QTableWidget* StringGrid1 = nullptr;
    QLabel* Label1 = nullptr; // count
    QPushButton* Button1 = nullptr; // Visualiza
    QPushButton* Button2 = nullptr; // Remove
    QPushButton* Button3 = nullptr; // Edita
    QPushButton* Button4 = nullptr; // Limpa
    QPushButton* Button5 = nullptr; // Fecha

    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void FillGrid();

private:
    int SelectedRow() const; // text index, -1 none
    void RepaintMainWindow();

    GeoCanvas* canvas_ = nullptr;
};
