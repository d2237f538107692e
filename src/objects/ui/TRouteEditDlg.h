#pragma once
// TRouteEditDlg: builds or edits one route leg by leg: the waypoints offered
// on the left, the legs in a grid on the right with distances, bearings,
// times, speeds, running totals and arrivals, a departure date and time.
// The route changes only on OK; opened for a new route, OK makes one that
// the caller takes (TakeNewRoute) and lists.
#include "view/RouteEditing.h"
#include "objects/TspRun.h"
#include "objects/ui/RouteGridCells.h"

#include <QDialog>
#include <memory>

class GeoCanvas;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTimeEdit;
class QToolButton;
class Route;
class WayPoint;
template <class T>
class LinkedList;

class TRouteEditDlg final : public QDialog
{
public:
    // row: the leg to select (-1: the empty row below the last leg).
    TRouteEditDlg(QWidget* owner, int row, double defaultSpeed, double departure, GeoCanvas* canvas,
                  LinkedList<WayPoint>* available, Route* route);
    ~TRouteEditDlg() override;

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr; // route name
    QLabel* Label2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button2 = nullptr; // <<
    QPushButton* Button1 = nullptr; // >>
    QTableWidget* StringGrid1 = nullptr;
    QLabel* Label3 = nullptr;
    QDateEdit* DateTimePicker1 = nullptr;
    QTimeEdit* DateTimePicker2 = nullptr;
    QLabel* Label6 = nullptr; // route length
    QLabel* Label4 = nullptr; // optimisation progress
    QPushButton* Button5 = nullptr; // Reverte
    QPushButton* Button6 = nullptr; // Limpa
    QPushButton* Button7 = nullptr; // Imprime
    QCheckBox* CheckBox1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QPushButton* Button3 = nullptr; // Ok
    QPushButton* Button4 = nullptr; // Cancela
    QPushButton* Button8 = nullptr; // TSP, hidden
    QCheckBox* CheckBox2 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QToolButton* NAVSpeedButton = nullptr;
    QLineEdit* MaskEdit1 = nullptr;

    RouteEditModel& Model() { return *model_; }
    // The route made by OK for a new route, now the caller's; null otherwise.
    Route* TakeNewRoute() { return model_->TakeNewRoute(); }

    void FillGrid();
    void SelectCell();
    void Button2Click();
    void Button1Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    // Whether an optimisation is running (a press of Button8 then stops it).
    bool Optimising() const { return tsp_ != nullptr; }
    void ListBoxDblClick() { Button2Click(); }
    void SpeedButton1Click() { FillGrid(); }
    void NAVSpeedButtonClick();
    void DateTimePicker1Change();
    void MaskEdit1Change();
    void StringGrid1KeyDown(int key);
    QString StringGrid1GetEditText(int column, int row);
    QString StringGrid1GetEditMask(int column, int row) const;
    void StringGrid1SetEditText(int column, int row, const QString& started, const QString& text);
    // The grid row (0 the header) selected.
    int SelectedRow() const;
    void SelectRow(int row);

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    void UpdateNavButton();
    void HeldObjectGone();

    std::unique_ptr<RouteEditModel> model_;
    MaskedGridPort port_;
    bool enterPressed_ = false;
    bool filling_ = false;
    bool refillPending_ = false;
    void TspFinished(bool ok, const std::vector<int>& tour);

    // the optimisation running, and the waypoint of each of its nodes
    std::unique_ptr<TspRun> tsp_;
    std::vector<WayPoint*> tspNodes_;
    QString tspLogFile_;
};
