#pragma once
// TTargetsListDlg, "Lista de Alvos": the targets in nine orders, a page each
// (by distance, closest approach, time to it, name, length, speed, the
// dangerous ones, destination, type), and an overview page with commands.
// Rows, selections and commands hold target handles: a refresh that reorders
// the rows, or a target renamed or removed by the navigation cycle, never
// moves a selection or a command to another target.
#include "traffic/TargetHandle.h"
#include "traffic/TargetListRows.h"

#include <QDialog>

#include <array>
#include <functional>

class GeoCanvas;
class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class TargetListModel;

class TTargetsListDlg final : public QDialog
{
public:
    // The chart view is looked up at each use (it may close meanwhile).
    using CanvasSource = std::function<GeoCanvas*()>;
    // Save (true) or open dialog in folder with a proposed name; "" cancelled.
    using FileChooser = std::function<QString(QWidget* parent, bool save, const QString& folder,
                                              const QString& proposed, const QString& filter)>;
    static FileChooser DialogChooser();

    TTargetsListDlg(QWidget* owner, CanvasSource canvas, std::function<void()> repaint,
                    FileChooser chooser = DialogChooser(), const QString& targetsFolder = QString());
    ~TTargetsListDlg() override;

    // The main window's "Alvos": the dialog on the active chart view, its
    // overview page hidden, "Perigosos" shown, modal.
    static void Alvos1Click(QWidget* owner, CanvasSource canvas, std::function<void()> repaint);

    QTabWidget* PageControl1 = nullptr;
    std::array<QWidget*, kTargetListPageCount> TabSheets{};
    std::array<QTableView*, kTargetListPageCount> StringGrids{};
    QLabel* Label1 = nullptr;  // the overview's number of targets
    QLabel* Label14 = nullptr; // dangerous: count " / " targets examined
    QLabel* Label16 = nullptr; // number of targets
    QCheckBox* CheckBox1 = nullptr; // "refresh"
    QCheckBox* CheckBox2 = nullptr; // "tpma = 0" by time to approach
    QCheckBox* CheckBox3 = nullptr; // "tpma = 0" by approach
    QPushButton* Button1 = nullptr; // "Fecha"
    QPushButton* Button2 = nullptr; // "Edita"
    QPushButton* Button3 = nullptr; // "Visualiza" (overview)
    QPushButton* Button4 = nullptr; // "Remove"
    QPushButton* Button5 = nullptr; // "Limpa"
    QPushButton* Button6 = nullptr; // "Salva"
    QPushButton* Button7 = nullptr; // "Carrega"
    QPushButton* Button8 = nullptr; // "Navega"
    QPushButton* Button9 = nullptr; // "Visualiza"
    QTimer* Timer1 = nullptr;

    TargetListModel* Model(TargetListPage page) const;
    QTableView* Grid(TargetListPage page) const;
    TargetListPage ShownPage() const;
    void ShowPage(TargetListPage page);
    // The shown page rebuilt now, the others when next shown.
    void RefreshAll();
    // The target of a page's selected row; unset when none.
    TargetHandle SelectedTarget(TargetListPage page) const;
    // Selects a target's row (none when the page does not list it).
    void SelectTarget(TargetListPage page, TargetHandle handle);

    void StringGridDblClick(TargetListPage page);
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void Button7Click();
    void Button8Click();
    void Button9Click();
    void CheckBox2Click();
    void Timer1Timer();

protected:
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    void SetCaptions();
    void BuildPage(TargetListPage page);
    void FitColumns(TargetListPage page);
    TargetListInput Input(TargetListPage page) const;
    void Repaint();
    QString TargetsFolder() const;

    CanvasSource canvas_;
    std::function<void()> repaint_;
    FileChooser chooser_;
    QString targetsFolder_;
    std::array<TargetListModel*, kTargetListPageCount> models_{};
    std::array<bool, kTargetListPageCount> stale_{};
    std::array<bool, kTargetListPageCount> fitted_{};
};
