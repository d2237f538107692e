#pragma once
// The chart properties a chart window opens at a bare point of a raster
// chart (and the vector-cell dialog for its catalogue copy): TMapCfgDlg on
// the chart behind the view's chart.
#include "view/ViewServices.h"

class QWidget;

class ChartPropertiesDialogs final : public ViewChartDialogs {
public:
    explicit ChartPropertiesDialogs(QWidget* owner) : owner_(owner) {}
    // Vector cells have their own dialog; nothing here.
    void ShowVectorCellDialog(GeoCanvas&, int, int, double, double, ViewChart&) override {}
    void ShowChartProperties(ViewChart& chart) override;

private:
    QWidget* owner_;
};
