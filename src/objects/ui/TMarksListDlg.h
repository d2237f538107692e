#pragma once
// TMarksListDlg: the bearing marks of the chart view in a grid, their names,
// positions and readings edited cell by cell, removed one by one or all.
// The grid's header row is its own, so grid row r shows mark r.
#include "objects/Markslist.h"
#include "objects/ui/RouteGridCells.h"

#include <QDialog>

class GeoCanvas;
class QPushButton;
class QTableWidget;

class TMarksListDlg final : public QDialog
{
public:
    // Without a chart view the grid stays empty and the commands do nothing.
    TMarksListDlg(QWidget* owner, GeoCanvas* canvas);

    QTableWidget* StringGrid1 = nullptr;
    QPushButton* Button2 = nullptr; // Remove
    QPushButton* Button3 = nullptr; // Limpa
    QPushButton* Button1 = nullptr; // Fecha

    void Button2Click();
    void Button3Click();
    // One row a mark, in list order.
    void FillGrid();

    // The grid's editing, called by the grid and its cell editors.
    void StringGrid1SelectCell();
    void StringGrid1KeyDown(int key);
    QString StringGrid1GetEditText(int column, int row);
    QString StringGrid1GetEditMask(int column) const;
    void StringGrid1SetEditText(int column, int row, const QString& text);

private:
    int SelectedRow() const;
    // The owner is the main window or one of its chart windows: every chart
    // window shows the change at once.
    void RepaintMainWindow();

    GeoCanvas* canvas_ = nullptr;
    MarkListEditing editing_;
    MaskedGridPort port_;
    bool filling_ = false; // rows removed by a refill move the current cell
};
