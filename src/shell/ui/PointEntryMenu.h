#pragma once
// The main window's commands that make waypoints from other coordinates:
// "Waypoint UTM" (one dialog kept for the run, shown without waiting),
// "Posição XY" (the XY display and its reference point) and "Waypoint XY".
#include <QObject>

#include <functional>

class GeoCanvas;
class QAction;
class QMainWindow;
class TUTMPosCfgDlg;

class PointEntryMenu final : public QObject
{
public:
    // activeCanvas: the active chart window's view, asked at each use;
    // refresh: repaints every chart window; xyChanged: the chart windows take
    // the XY display and reference point again.
    PointEntryMenu(QMainWindow& form, std::function<GeoCanvas*()> activeCanvas, std::function<void()> refresh,
                   std::function<void()> xyChanged);

    QAction* WaypointUTM1 = nullptr;
    QAction* PosioXY1 = nullptr;
    QAction* WaypointXY1 = nullptr;
    TUTMPosCfgDlg* UTMPosCfgDlg = nullptr;

    void WaypointUTM1Click();
    void PosioXY1Click();
    void WaypointXY1Click();

private:
    QMainWindow& form_;
    std::function<GeoCanvas*()> activeCanvas_;
    std::function<void()> refresh_;
    std::function<void()> xyChanged_;
};
