#include "vector/ui/VectorChartDialogs.h"

#include "vector/ui/TS57MapCfgDlg.h"

void VectorChartDialogs::ShowVectorCellDialog(GeoCanvas& view, int x, int y, double latitude,
                                              double longitude, ViewChart& cell)
{
    TS57MapCfgDlg dialog(owner_, y, x, &view, longitude, latitude, cell,
                         [this](ViewChart& chart) { ShowChartProperties(chart); });
    dialog.exec();
}

void VectorChartDialogs::ShowChartProperties(ViewChart& chart)
{
    if (raster_)
        raster_->ShowChartProperties(chart);
}
