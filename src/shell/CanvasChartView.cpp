#include "shell/CanvasChartView.h"

#include "view/Geocanvas.h"

void CanvasChartView::SetRelativeMove(bool on)
{
    view_.SetRelativeMove(on);
}

void CanvasChartView::SetAutoChart(bool on)
{
    view_.SetAutoChart(on);
}

void CanvasChartView::SetAutoChartScroll(bool on)
{
    view_.SetAutoChartScroll(on);
}

void CanvasChartView::SetBestChart(bool on)
{
    view_.SetBestChart(on);
}

bool CanvasChartView::SetQuilt(bool on)
{
    return view_.SetQuilt(on);
}

bool CanvasChartView::SetAlways1To1(bool on)
{
    return view_.SetAlways1To1(on);
}

bool CanvasChartView::SetPickObjects(bool on)
{
    return view_.SetPickObjects(on);
}

bool CanvasChartView::SetPaintScale(bool on)
{
    return view_.SetPaintScale(on);
}

void CanvasChartView::SetCourseUp(bool on)
{
    view_.SetCourseUp(on);
}

void CanvasChartView::ForceRender()
{
    view_.SetForceRender();
}

void CanvasChartView::FreeTileCache()
{
    view_.FreeTileCache();
}

void CanvasChartView::SetTargetsShowName(bool)
{
    // The view has no target list yet: targets come with the traffic layer,
    // and the record's ShowTargetName (taken on "Ok") is what they will read.
}
