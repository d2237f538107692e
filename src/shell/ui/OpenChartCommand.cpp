/*
 * Lets the user pick a chart from the atlas, opens it in a new or the active window, and reports a
 * failure. Only the path and whether a window was open leave the dialog's block, so the dialog is
 * gone before the chart opens.
 */
#include "shell/ui/OpenChartCommand.h"

#include <QListWidget>
#include <optional>

#include "charts/ChartOpenFailure.h"
#include "charts/ui/TOpenChartDlg.h"
#include "platform/Messages.h"
#include "platform/StringTable.h"
#include "shell/Globals.h"
#include "shell/ui/TMainForm.h"
#include "view/Geocanvas.h"
#include "view/ui/ChildWin.h"

void OpenChartFromAtlas(TMainForm& frame)
{
    // without a position the dialog offers no filter (a ship at 0°N 0° is a position)
    std::optional<GeoPoint> ship;
    double latitude = 0, longitude = 0;
    if (OwnVessel.GetPositionDegrees(latitude, longitude))
        ship.emplace(latitude, longitude);
    QString path;
    bool noWindow = false;
    {
        TOpenChartDlg dialog(&frame, ship ? &*ship : nullptr, &ChartAtlas);
        if (dialog.exec() == 1 && dialog.ListBox1->currentItem()) {
            // The list text is the key into the atlas. An unknown name gives a negative index and
            // leaves the path empty, so nothing is opened.
            const int index = ChartAtlas.FindChart(dialog.ListBox1->currentItem()->text().toUtf8().constData());
            if (const Map* chart = index < 0 ? nullptr : ChartAtlas.GetChart(index)) {
                path = QString::fromUtf8(chart->GetFilePath());
                noWindow = frame.ChartWindows().isEmpty();
            }
        }
    }
    if (!path.isEmpty()) {
        bool opened = false;
        if (noWindow) {
            // chosen by the user: the next update does not swap it for the chart at the ship
            TMDIChild* child = frame.OpenChartWindow(path, true);
            // A window alone is not success: its canvas must also hold a chart.
            opened = child && child->Canvas() && child->Canvas()->CurrentChart();
        } else if (GeoCanvas* view = frame.ActiveCanvas()) {
            // With windows open but no active view, opened stays false and the failure message
            // appears.
            opened = view->OpenChart(path, true);
            if (opened) {
                view->UpdateScrollLimits(view->ClientRect());
                view->CenterOnChart();
            }
        }
        if (!opened)
            ShowMessage(ChartOpenFailureText(path), LoadStr(1111), MB_OK, MB_ICONERROR);
    }
    // Runs after a cancelled dialog too.
    if (GeoCanvas* view = frame.ActiveCanvas())
        view->SetForceRender();
    frame.RefreshChartWindows();
}
