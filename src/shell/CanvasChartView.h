#pragma once
// The options model's chart view on a chart window's GeoCanvas: the chart
// switches of the settings record through the view's setters, a new render
// and the tile cache.
#include "config/SettingsPorts.h"

class GeoCanvas;

class CanvasChartView final : public ChartViewPort
{
public:
    explicit CanvasChartView(GeoCanvas& view) : view_(view) {}

    void SetRelativeMove(bool on) override;
    void SetAutoChart(bool on) override;
    void SetAutoChartScroll(bool on) override;
    void SetBestChart(bool on) override;
    bool SetQuilt(bool on) override;
    bool SetAlways1To1(bool on) override;
    bool SetPickObjects(bool on) override;
    bool SetPaintScale(bool on) override;
    void SetCourseUp(bool on) override;
    void ForceRender() override;
    void FreeTileCache() override;
    void SetTargetsShowName(bool on) override;

private:
    GeoCanvas& view_;
};
