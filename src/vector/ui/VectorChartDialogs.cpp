/*
 * Opens the vector cell dialog modally, with the 3-D view on request from inside it, and passes
 * chart properties on to the raster dialogs, doing nothing when none were given.
 */
#include "vector/ui/VectorChartDialogs.h"

#include "vector/ui/TS57MapCfgDlg.h"
#include "vector/ui/TView3DFormDlg.h"

void VectorChartDialogs::ShowVectorCellDialog(GeoCanvas& view, int x, int y, double latitude,
                                              double longitude, ViewChart& cell)
{
    TS57MapCfgDlg dialog(owner_, y, x, &view, longitude, latitude, cell,
                         [this](ViewChart& chart) { ShowChartProperties(chart); });
    // Capturing the local dialog by reference holds because both exec calls finish before it is
    // destroyed.
    dialog.Open3DView = [&dialog] {
        TView3DFormDlg view3d(&dialog, [&dialog] { dialog.PlaceShipInTerrain(); });
        view3d.exec();
    };
    dialog.exec();
}

void VectorChartDialogs::ShowChartProperties(ViewChart& chart)
{
    if (raster_)
        raster_->ShowChartProperties(chart);
}
