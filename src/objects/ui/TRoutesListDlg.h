#pragma once
// TRoutesListDlg: every route in a grid with its waypoints, length, time and
// arrival at a speed per row; removes, clears, edits, creates, saves, loads,
// follows and shows routes, and opens the great-circle route dialog.
#include "view/RouteListing.h"
#include "objects/ui/RouteGridCells.h"

#include <QDialog>
#include <functional>
#include <memory>

class GeoCanvas;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTimeEdit;

class TRoutesListDlg final : public QDialog
{
public:
    TRoutesListDlg(QWidget* owner, GeoCanvas* canvas);
    ~TRoutesListDlg() override;

    QTableWidget* StringGrid1 = nullptr;
    QLabel* Label1 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QTimeEdit* DateTimePicker2 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Button4 = nullptr;  // Remove
    QPushButton* Button5 = nullptr;  // Edita
    QPushButton* Button6 = nullptr;  // Nova
    QPushButton* Button1 = nullptr;  // Salva
    QPushButton* Button3 = nullptr;  // Carrega
    QPushButton* Button7 = nullptr;  // Navega
    QPushButton* Button8 = nullptr;  // Visualiza
    QPushButton* Button9 = nullptr;  // Limpa
    QPushButton* Button10 = nullptr; // Nova GC
    QPushButton* Button2 = nullptr;  // Fecha
    QLineEdit* MaskEdit1 = nullptr;

    // The file dialogs (folder, suggested name; empty: cancelled). Tests
    // answer them in place of the toolkit's.
    std::function<QString(const QString& folder, const QString& name)> ChooseSaveFile;
    std::function<QString(const QString& folder)> ChooseOpenFile;
    // The route editor shown modally for a route (null: a new one) at a speed:
    // the new route made (null when none or the route went).
    std::function<Route*(Route* route, double speed)> EditRoute;
    // The great-circle route dialog; unset until the program installs it.
    std::function<void()> OpenGreatCircle;

    RouteListModel& Model() { return *model_; }

    void FillGrid();
    void Button4Click();
    void Button1Click();
    void Button3Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void Button10Click();
    void Button2Click();
    void DateTimePicker1Change();
    void MaskEdit1Change();
    void StringGridSelectCell();
    void StringGridKeyDown(int key);
    QString StringGrid1GetEditText(int column, int row);
    QString StringGrid1GetEditMask(int column) const;
    void StringGridSetEditText(int column, int row, const QString& started, const QString& text);
    // The grid row (0 the header) selected.
    int SelectedRow() const;
    void SelectRow(int row);

protected:
    void reject() override;

private:
    // The folder the route files are kept in.
    static QString RouteFolder();
    void RepaintMainWindow();
    Route* EditInEditor(Route* route, double speed);

    GeoCanvas* canvas_;
    std::unique_ptr<RouteListModel> model_;
    MaskedGridPort port_;
    bool enterPressed_ = false;
    bool filling_ = false;
    bool refillPending_ = false;
};

// The great-circle dialog on the view's waypoints, modal; what it makes goes
// to the view's lists.
void ShowGreatCircleDialog(QWidget* owner, GeoCanvas& canvas);
