#pragma once
// TWaypointsListDlg: every waypoint in a grid with bearing, distance, time to
// go and arrival from the own ship at a speed per row; names, times to go,
// speeds, positions and radii edited cell by cell; waypoints centred on,
// removed, created, saved, loaded, edited, printed and navigated to.
// The grid's header row is its own, so grid row r shows waypoint r.
#include "objects/Waypointslist.h"
#include "objects/ui/RouteGridCells.h"

#include <QDialog>

#include <functional>

class GeoCanvas;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QPushButton;
class QTableWidget;
class WayPoint;

// The dialogs of other units the list opens; unset, their buttons are off.
struct WaypointsListHooks {
    std::function<void(GeoCanvas*)> NewUtm;                     // the UTM entry dialog, modal
    std::function<void(const WaypointsListPrint&)> Print;       // print dialog, then the printed list
    // File dialogs: the chosen path, empty when cancelled.
    std::function<QString(const QString& folder, const QString& name)> SaveFileName;
    std::function<QString(const QString& folder)> OpenFileName;
};

class TWaypointsListDlg final : public QDialog
{
public:
    // Without a chart view the grid stays empty and the commands do nothing.
    TWaypointsListDlg(QWidget* owner, GeoCanvas* canvas);

    WaypointsListHooks Hooks;

    QTableWidget* StringGrid1 = nullptr;
    QLabel* Label1 = nullptr;
    QDateTimeEdit* MaskEdit1 = nullptr; // departure
    QPushButton *Button2 = nullptr, *Button3 = nullptr, *Button8 = nullptr, *Button5 = nullptr,
                *Button6 = nullptr, *Button7 = nullptr, *Button4 = nullptr, *Button10 = nullptr,
                *Button11 = nullptr, *Button12 = nullptr, *Button1 = nullptr, *Button9 = nullptr;
    QCheckBox* CheckBox1 = nullptr;

    void FillGrid();
    void Button1Click();  // Fecha
    void Button2Click();  // Visualiza
    void Button3Click();  // Remove
    void Button4Click();  // Navega
    void Button5Click();  // Novo
    void Button6Click();  // Salva
    void Button7Click();  // Carrega
    void Button8Click();  // Limpa
    void Button10Click(); // Edita
    void Button11Click(); // Imprime
    void Button12Click(); // Novo UTM
    void CheckBox1Click();
    void MaskEdit1Change();

    // The grid's editing, called by the grid and its cell editors.
    void StringGridSelectCell();
    void StringGridKeyDown(int key);
    QString StringGridGetEditText(int column, int row);
    void StringGridEditorOpened(const QString& value);
    QString StringGridGetEditMask(int column) const;
    void StringGridSetEditText(int column, int row, const QString& text);

    const WaypointListModel& Model() const { return model_; }

private:
    // The selected data row's waypoint index, -1 when none.
    int SelectedIndex() const;
    // The waypoint shown on that row, when it is still that row's waypoint.
    WayPoint* SelectedWaypoint() const;
    void RepaintMainWindow();
    QString WaypointsFolder() const;

    GeoCanvas* canvas_ = nullptr;
    WaypointListModel model_;
    MaskedGridPort port_;
    std::vector<const WayPoint*> shown_; // the waypoint each data row was filled from
    bool filling_ = false;
};
