#pragma once
// TWaypointCfgDlg: one waypoint's name, comment, position, arrival radius,
// largest cross-track error, drawing choices and Garmin symbol, applied by OK;
// its navigation button makes the waypoint the destination at once.
#include "geo/ObjectHold.h"
#include "objects/Waypointcfg.h"

#include <QDialog>

#include <functional>

class GeoCanvas;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class WayPoint;

class TWaypointCfgDlg final : public QDialog
{
public:
    // Without a waypoint the controls stay empty and OK changes nothing;
    // without a chart view the navigation button is off. A waypoint
    // destroyed while the dialog shows closes it as cancelled.
    TWaypointCfgDlg(QWidget* owner, WayPoint* waypoint, GeoCanvas* canvas);

    // The point editor: given a position, true with the edited one on OK.
    // Unset, "..." is off.
    std::function<bool(double& latitude, double& longitude)> EditPoint;

    QTabWidget* Geral = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label6 = nullptr;
    QLineEdit* Edit3 = nullptr; // name
    QPlainTextEdit* Memo1 = nullptr;
    QLineEdit* MaskEdit1 = nullptr; // latitude
    QLineEdit* MaskEdit2 = nullptr; // longitude
    QPushButton* Button3 = nullptr; // "..."
    QLineEdit* Edit1 = nullptr;     // arrival radius
    QLineEdit* Edit2 = nullptr;     // largest XTE
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QLineEdit* Edit4 = nullptr;     // Garmin code
    QPushButton* Button5 = nullptr; // reset
    QPushButton* NAVSpeedButton = nullptr;
    QPushButton* Button1 = nullptr; // Ok
    QPushButton* Button2 = nullptr; // Cancela

    void Button1Click();
    void Button3Click();
    void Button5Click();
    void ListBox1Click();
    void NAVSpeedButtonClick();
    void FormShow();
    // What the controls hold now.
    WaypointCfgFields Typed() const;

    int exec() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    WayPoint* Live();

    ObjectHold<WayPoint> waypoint_;
    GeoCanvas* canvas_ = nullptr;
    WaypointCfgEdit edit_;
    QString openedLatitude_, openedLongitude_; // what the masks read right after filling
    QString pickedLatitude_, pickedLongitude_;         // the point editor's texts
    QString pickedMaskLatitude_, pickedMaskLongitude_; // what the masks read of them
};
