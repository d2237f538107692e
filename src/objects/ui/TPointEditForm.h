#pragma once
// TPointEditForm: the position editor the waypoint, zone and vessel dialogs
// open. The caller writes PointLatitude and PointLongitude (WGS-84), shows it
// modally and reads them back on result 1.
#include "objects/Pointedit.h"

#include <QDialog>

class GeoCanvas;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TPointEditForm final : public QDialog
{
    Q_OBJECT

public:
    TPointEditForm(QWidget* owner, GeoCanvas* canvas);

    double PointLatitude = 0.0;
    double PointLongitude = 0.0;

    QComboBox* ComboBox2 = nullptr; // datum
    QGroupBox* GroupBox1 = nullptr;
    QLineEdit* MaskEdit1 = nullptr;
    QLineEdit* MaskEdit2 = nullptr;
    QSpinBox* UpDown1 = nullptr;
    QSpinBox* UpDown2 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QLineEdit* Edit6 = nullptr;
    QLineEdit* Edit7 = nullptr;
    QLineEdit* Edit8 = nullptr;
    QLineEdit* Edit9 = nullptr;
    QLineEdit* Edit10 = nullptr;
    QLineEdit* Edit11 = nullptr;
    QLineEdit* Edit12 = nullptr;
    QComboBox* ComboBox3 = nullptr; // waypoints
    QGroupBox* GroupBox2 = nullptr;
    QComboBox* ComboBox1 = nullptr; // UTM zone
    QLineEdit* Edit1 = nullptr;     // northing
    QLineEdit* Edit2 = nullptr;     // easting
    QGroupBox* GroupBox3 = nullptr;
    QLineEdit* Edit3 = nullptr; // distance
    QLineEdit* Edit4 = nullptr; // bearing
    QPushButton* Button3 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    void FormShow();
    void MaskEdit1Change();
    void Edit5Change();
    void Edit7Change();
    void Edit1Change();
    void ComboBox2Change();
    void ComboBox3Change();
    void UpDown1Click(bool up);
    void UpDown2Click(bool up);
    void Button3Click();
    // Ok: closes only when every field holds what the point shows; else says
    // what is wrong with the first one that does not read.
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Copies the model's texts into the controls (only those that differ, so
    // the one being typed in keeps its cursor) and its point out.
    void ShowModel();
    void Nudged(QSpinBox* updown, int value, bool latitude);
    // The chart view's waypoints (the program's list when there is no view).
    LinkedList<WayPoint>& Waypoints() const;

    bool Updating = false;
    GeoCanvas* canvas_ = nullptr;
    PointEditModel model_;
};

// Shows the point editor modally on the position given; true with the
// edited position when it closes with OK, the position untouched otherwise.
bool EditPointInForm(QWidget* owner, GeoCanvas* canvas, double& latitude, double& longitude);
