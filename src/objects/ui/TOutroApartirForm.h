#pragma once
// TOutroApartirForm: a distance, a bearing and a repeat count, from which the
// chart window makes a chain of waypoints starting at a waypoint.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class TOutroApartirForm final : public QDialog
{
    Q_OBJECT

public:
    explicit TOutroApartirForm(QWidget* owner);

    QLineEdit* Edit1 = nullptr; // distance
    QLabel* Label3 = nullptr;   // its unit
    QLineEdit* Edit2 = nullptr; // bearing
    QSpinBox* UpDown1 = nullptr; // repeat count, its own edit is Edit3
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
};

class GeoCanvas;
class GeoObject;

// The chart window's command: when the object is a waypoint of the view, asks
// for the step and makes the chain from it; true when waypoints were made.
// The form is the owner's window's one instance: it offers the last step again.
bool ChainFromWaypoint(QWidget* owner, GeoCanvas& view, GeoObject* object);
