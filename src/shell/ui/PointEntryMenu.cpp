/*
 * Adds the commands for entering waypoints by UTM or by XY offset and for switching the XY
 * display. The display state and its reference point are globals: PosioXY1Click sets them, and
 * WaypointXY1Click measures its offsets from that reference. The callbacks give access to the
 * active canvas and the repaint.
 */
#include "shell/ui/PointEntryMenu.h"

#include "geo/Utilities.h"
#include "objects/Xyposcfg.h"
#include "objects/ui/TRefPtCfgDlg.h"
#include "objects/ui/TUTMPosCfgDlg.h"
#include "objects/ui/TXYPosCfgDlg.h"
#include "shell/Globals.h"
#include "traffic/Vessel.h"
#include "view/Geocanvas.h"

#include <QAction>
#include <QMainWindow>
#include <QMenuBar>

PointEntryMenu::PointEntryMenu(QMainWindow& form, std::function<GeoCanvas*()> activeCanvas,
                               std::function<void()> refresh, std::function<void()> xyChanged)
    : QObject(&form), form_(form), activeCanvas_(std::move(activeCanvas)), refresh_(std::move(refresh)),
      xyChanged_(std::move(xyChanged))
{
    // the items of the window's menu tree; a window without them gets them on its menu bar
    const auto item = [&form](const char* name, const char* caption) {
        // Found by object name, so renaming an item in the window's menu tree would put a second
        // one on the menu bar.
        auto* action = form.findChild<QAction*>(QLatin1String(name));
        if (!action) {
            action = form.menuBar()->addAction(QString::fromUtf8(caption));
            action->setObjectName(QLatin1String(name));
        }
        return action;
    };
    WaypointUTM1 = item("WaypointUTM1", "Waypoint UTM");
    PosioXY1 = item("PosioXY1", "Posição XY");
    PosioXY1->setCheckable(true);
    PosioXY1->setChecked(XYDisplayOn);
    WaypointXY1 = item("WaypointXY1", "Waypoint XY");
    WaypointXY1->setVisible(XYDisplayOn);
    connect(WaypointUTM1, &QAction::triggered, this, [this] { WaypointUTM1Click(); });
    connect(PosioXY1, &QAction::triggered, this, [this] { PosioXY1Click(); });
    connect(WaypointXY1, &QAction::triggered, this, [this] { WaypointXY1Click(); });
}

void PointEntryMenu::WaypointUTM1Click()
{
    // Made once and shown again on later clicks; being modeless, it gets the callbacks so that it
    // can ask for the canvas later.
    if (!UTMPosCfgDlg)
        UTMPosCfgDlg = new TUTMPosCfgDlg(&form_, activeCanvas_, refresh_);
    UTMPosCfgDlg->show();
    UTMPosCfgDlg->raise();
}

void PointEntryMenu::PosioXY1Click()
{
    // The action has toggled its own check already: the state before is the global's.
    const bool wasOn = XYDisplayOn;
    // The reference is preset only when the display was off; otherwise the dialog opens on the
    // point already in use.
    if (!wasOn) {
        // a ship without a position starts the display from 0 N, 0 E
        double lat = 0.0, lon = 0.0;
        if (!OwnVessel.GetPositionDegrees(lat, lon))
            lat = lon = 0.0;
        XYReferencePoint.Set(lat, lon);
    }
    TRefPtCfgDlg dialog(&form_, &XYReferencePoint);
    XYDisplayOn = XYDisplayAfter(dialog.exec(), wasOn);
    // The click has already flipped the check mark, so it is set again from the outcome, which
    // also covers a cancelled dialog.
    PosioXY1->setChecked(XYDisplayOn);
    WaypointXY1->setVisible(XYDisplayOn);
    if (xyChanged_)
        xyChanged_();
}

void PointEntryMenu::WaypointXY1Click()
{
    TXYPosCfgDlg dialog(&form_);
    if (dialog.exec() == 1) {
        double lat = 0.0, lon = 0.0;
        // Builds a short terminated string: a Quadrant of '2' gives "Q2".
        const char quadrant[] = {'Q', dialog.Quadrant, '\0'};
        Utilities().QuadrantOffsetToLatLon(dialog.XDistance, dialog.YDistance, quadrant,
                                           XYReferencePoint.Lat.Degrees(), XYReferencePoint.Lon.Degrees(), lat, lon);
        // Without an active canvas no waypoint is added.
        if (GeoCanvas* canvas = activeCanvas_ ? activeCanvas_() : nullptr)
            canvas->AddWaypoint(dialog.WaypointName, lat, lon, false, 0.0, false);
    }
    // The refresh also follows a cancelled dialog.
    if (refresh_)
        refresh_();
}
