#pragma once
// TEstimatedPositionsListDlg: the estimated positions of the chart view in a
// grid (time, position, course, speed), centred on, removed one by one or
// loaded from an *.epo file. The grid's header row is its own, so grid row r
// shows entry r.
#include <QDialog>

#include <functional>

class GeoCanvas;
class QPushButton;
class QTableWidget;

class TEstimatedPositionsListDlg final : public QDialog
{
public:
    // Without a chart view the grid stays empty and the commands do nothing.
    TEstimatedPositionsListDlg(QWidget* owner, GeoCanvas* canvas);

    QTableWidget* StringGrid1 = nullptr;
    QPushButton* Button2 = nullptr; // Visualiza
    QPushButton* Button1 = nullptr; // Remove
    QPushButton* Button3 = nullptr; // Carrega
    QPushButton* Button5 = nullptr; // Fecha

    void Button2Click();
    void Button1Click();
    void Button3Click();
    void FillGrid();

    // The open dialog, started in the given folder: the chosen path, empty
    // when cancelled. Tests replace it.
    std::function<QString(const QString& folder)> ChooseLoadFile;

private:
    int SelectedEntry() const; // -1 none
    // The owner is the main window or one of its chart windows: every chart
    // window shows the change at once.
    void RepaintMainWindow();

    GeoCanvas* canvas_ = nullptr;
};
