/*
 * Opens the modal, read-only properties dialog for a view's chart, when the view is a
 * MapViewChart.
 */
#include "charts/ui/ChartPropertiesDialogs.h"

#include "charts/ui/TMapCfgDlg.h"
#include "view/MapViewChart.h"

void ChartPropertiesDialogs::ShowChartProperties(ViewChart& chart)
{
    auto* held = dynamic_cast<MapViewChart*>(&chart);
    if (!held)
        return;
    TMapCfgDlg dialog(owner_, held->Chart());
    dialog.exec();
}
