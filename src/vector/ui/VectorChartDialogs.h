#pragma once
// The chart dialogs a chart window opens at a bare point: the vector cell's
// properties here; a raster chart's properties from the dialogs given.
#include "view/ViewServices.h"

class QWidget;

class VectorChartDialogs final : public ViewChartDialogs {
public:
    explicit VectorChartDialogs(QWidget* owner, ViewChartDialogs* rasterDialogs = nullptr)
        : owner_(owner), raster_(rasterDialogs) {}
    void ShowVectorCellDialog(GeoCanvas& view, int x, int y, double latitude, double longitude,
                              ViewChart& cell) override;
    void ShowChartProperties(ViewChart& chart) override;

private:
    QWidget* owner_;
    ViewChartDialogs* raster_;
};
