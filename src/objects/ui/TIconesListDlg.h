#pragma once
// TIconesListDlg: the icons of the chart view in a grid, their positions,
// titles and contents edited cell by cell (an edit applies when its editor
// ends with Enter), located, removed, cleared, added, saved, loaded, edited
// and printed. The grid's header row is its own, so grid row r shows icon r.
#include "objects/Markslist.h"
#include "objects/ui/RouteGridCells.h"

#include <QDialog>

#include <functional>

class GeoCanvas;
class QPushButton;
class QTableWidget;

class TIconesListDlg final : public QDialog
{
public:
    // Without a chart view the grid stays empty and the commands do nothing.
    TIconesListDlg(QWidget* owner, GeoCanvas* canvas);

    QTableWidget* StringGrid1 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr, *Button6 = nullptr, *Button7 = nullptr, *Button8 = nullptr,
                *Button9 = nullptr;

    void Button1Click(); // Visualiza
    void Button2Click(); // Remove
    void Button3Click(); // Limpa
    void Button4Click(); // Novo
    void Button5Click(); // Salva
    void Button6Click(); // Carrega
    void Button8Click(); // Edita
    void Button9Click(); // Imprime
    void FillGrid();

    void StringGrid1SelectCell();
    void StringGrid1KeyDown(int key);
    QString StringGrid1GetEditText(int column, int row);
    QString StringGrid1GetEditMask(int column) const;
    void StringGrid1SetEditText(int column, int row, const QString& text);

    // The file dialogs ("Salva" proposes a path, "Carrega" none): the chosen
    // path, empty when cancelled. Tests replace them.
    std::function<QString(const QString& proposed)> ChooseSaveFile;
    std::function<QString(const QString& folder)> ChooseLoadFile;
    // The printed list behind the print dialog; tests replace it.
    std::function<void(QWidget*, const QList<QStringList>& rows)> PrintList;

private:
    int SelectedRow() const; // icon index, -1 none
    void RepaintMainWindow();

    GeoCanvas* canvas_ = nullptr;
    MarkListEditing editing_;
    MaskedGridPort port_;
    bool filling_ = false;
};
