#pragma once
// TUTMPosCfgDlg: makes waypoints from a UTM zone, northing and easting on a
// chosen ellipsoid, one per "Cria", and stays open for the next.
// The chart view is asked for at each "Cria": the main window's instance lives
// the whole run, and the chart window active when it was made may be gone.
#include <QDialog>

#include <functional>

class GeoCanvas;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TUTMPosCfgDlg final : public QDialog
{
public:
    using CanvasSource = std::function<GeoCanvas*()>;
    // canvas: the chart view to add to (null or giving null: convert only);
    // repaint: after a waypoint was added.
    TUTMPosCfgDlg(QWidget* owner, CanvasSource canvas, std::function<void()> repaint);

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr; // zone
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr; // northing
    QLabel* Label3 = nullptr;
    QLineEdit* Edit3 = nullptr; // easting
    QLabel* Label4 = nullptr;
    QComboBox* ComboBox2 = nullptr; // ellipsoid
    QLabel* Label6 = nullptr;
    QLineEdit* Edit1 = nullptr; // name
    QPushButton* Button1 = nullptr;
    QLabel* Label5 = nullptr;

    void Button1Click();

private:
    CanvasSource canvas_;
    std::function<void()> repaint_;
};

// The waypoint list's own instance, shown modally on its chart view.
void ShowUtmWaypointDialog(QWidget* owner, GeoCanvas* canvas);
