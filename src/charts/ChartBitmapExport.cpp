/*
 * Loads a chart into a local NoaaMap and has it write itself as a bitmap, its progress events
 * passed on to the caller's function.
 */
#include "charts/ChartBitmapExport.h"

#include "charts/Chartimages.h"
#include "charts/Noaamap.h"

namespace {

int Forward(void* user, int event, void* data)
{
    const auto* progress = static_cast<const ChartBitmapProgress*>(user);
    const int value = event == BitmapExportStart && data ? *static_cast<int*>(data) : 0;
    if (progress && *progress)
        (*progress)(event, value);
    return 1;
}

} // namespace

bool ExportChartBitmap(const QString& chartPath, const QString& bitmapPath, const ChartBitmapProgress& progress)
{
    NoaaMap chart;
    // The cast only fits the untyped user pointer: Forward turns it back to const, and the
    // referenced function outlives the local chart.
    chart.SetProgressCallback(const_cast<ChartBitmapProgress*>(&progress), &Forward);
    for (int event : {BitmapExportStart, BitmapExportRow, BitmapExportEnd})
        chart.RegisterProgressEvent(event);
    // a chart that did not load must not leave a bitmap of whatever it holds
    if (!chart.Load(chartPath.toUtf8().constData()))
        return false;
    return chart.SaveAsBitmap(bitmapPath.toUtf8().constData());
}
