#pragma once
// TGreatCircleDlg: the great circle between two waypoints of the list (its
// distance, initial course and rhumb distance) and the waypoints, and route,
// made along it at a spacing.
#include <QDialog>

#include <vector>

class GreatCircleTarget;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WayPoint;

class TGreatCircleDlg final : public QDialog
{
public:
    // The waypoints in list order; the target receives what is generated.
    TGreatCircleDlg(QWidget* owner, std::vector<WayPoint*> waypoints, GreatCircleTarget* target);

    QLabel* Label1 = nullptr;
    QComboBox* ComboBox1 = nullptr; // origin
    QLabel* Label2 = nullptr;
    QComboBox* ComboBox2 = nullptr; // destination
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit1 = nullptr; // great-circle distance
    QLabel* Label8 = nullptr;
    QLineEdit* Edit6 = nullptr; // rhumb distance
    QLabel* Label4 = nullptr;
    QLineEdit* Edit2 = nullptr; // initial course
    QLabel* Label6 = nullptr;
    QLineEdit* Edit4 = nullptr; // route name and waypoint prefix
    QLabel* Label7 = nullptr;
    QLineEdit* Edit5 = nullptr; // spacing
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    void ComboBox1Change();
    void ComboBox2Change();
    void Button1Click();

private:
    void Recompute();

    std::vector<WayPoint*> waypoints_;
    GreatCircleTarget* target_ = nullptr;
    int origin_ = -1;
    int destination_ = -1;
};

// TGreatCircleParmsDlg: asks the spacing between waypoints ("500 M" at first).
class TGreatCircleParmsDlg final : public QDialog
{
public:
    explicit TGreatCircleParmsDlg(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button1 = nullptr;
};
