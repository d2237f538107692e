#pragma once
// TWptPickDlg: an ordered list of positions picked from the waypoints or
// from the records of one track, taken by the polygon editor after OK.
#include "objects/Waypointpick.h"

#include <QDialog>

#include <vector>

class GeoCanvas;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class TWptPickDlg final : public QDialog
{
public:
    // Without a chart view nothing is listed and nothing extracted.
    TWptPickDlg(QWidget* owner, GeoCanvas* canvas);

    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QPushButton *Button1 = nullptr, *Button2 = nullptr, *Button3 = nullptr, *Button4 = nullptr,
                *Button5 = nullptr;

    void Button3Click(); // >>
    void Button4Click(); // <<
    void Button5Click(); // reverte
    void ComboBox1Change();

    // One position per picked entry that still stands for one, in order.
    std::vector<GeoPoint> ExtractPoints() const;

private:
    void ShowPicked();

    GeoCanvas* canvas_ = nullptr;
    WaypointPickModel model_;
    bool filling_ = false;
};
