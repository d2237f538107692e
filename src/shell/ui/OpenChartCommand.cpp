#include "shell/ui/OpenChartCommand.h"

#include <QListWidget>
#include <optional>

#include "charts/ui/TOpenChartDlg.h"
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
            const int index = ChartAtlas.FindChart(dialog.ListBox1->currentItem()->text().toUtf8().constData());
            if (const Map* chart = index < 0 ? nullptr : ChartAtlas.GetChart(index)) {
                path = QString::fromUtf8(chart->GetFilePath());
                noWindow = frame.ChartWindows().isEmpty();
            }
        }
    }
    if (!path.isEmpty()) {
        if (noWindow) {
            // chosen by the user: the next update does not swap it for the chart at the ship
            frame.OpenChartWindow(path, true);
        } else if (GeoCanvas* view = frame.ActiveCanvas()) {
            if (view->OpenChart(path, true)) {
                view->UpdateScrollLimits(view->ClientRect());
                view->CenterOnChart();
            }
        }
    }
    if (GeoCanvas* view = frame.ActiveCanvas())
        view->SetForceRender();
    frame.RefreshChartWindows();
}
