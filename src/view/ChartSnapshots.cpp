/*
 * Paints one chart in a canvas of its own and saves it as up to three PNG pictures.
 * RenderChartSnapshots changes the global Settings, lets RenderSnapshots open, centre, zoom and
 * paint, and puts the settings back. Settings are shared, so a view painted elsewhere during the
 * call would show the changed ones too.
 */
#include "view/ChartSnapshots.h"

#include <QDir>
#include <QFileInfo>

#include "config/Settings.h"
#include "platform/DeviceContext.h"
#include "view/Geocanvas.h"
#include "view/TileCache.h"

namespace {

QStringList RenderSnapshots(ViewChartFactory& charts, const QString& chartPath, const QString& folder,
                            int width, int height, QString& error)
{
    QStringList written;
    // Declared before the view and so destroyed after it, since the services hand the view this
    // address.
    TileCache tiles;
    ViewServices services;
    services.Charts = &charts;
    services.Tiles = &tiles;
    GeoCanvas view(services);
    if (!view.BaseGrid()) {
        error = QStringLiteral("the view has no grid");
        return written;
    }
    view.SetClientRect(0, 0, width, height);
    if (!view.OpenChart(chartPath, true)) {
        error = QStringLiteral("cannot open %1").arg(chartPath);
        return written;
    }
    view.UpdateScrollLimits(view.ClientRect());
    view.CenterOnChart();
    if (!QDir().mkpath(folder)) {
        error = QStringLiteral("cannot make %1").arg(folder);
        return written;
    }
    const QString name = QFileInfo(chartPath).completeBaseName();
    const ViewRect r = view.ClientRect();
    // native, twice as large, then zoomed out as far as the window allows (up to half size)
    const double zooms[3] = {1.0, 0.5, 4.0};
    for (double zoom : zooms) {
        // The factors build on one another: 1, then 0.5, then 0.5 * 4 = 2, which is half size. A
        // zoom that is refused skips its picture.
        if (zoom != 1.0 && view.ZoomByResampling(zoom, width / 2.0, height / 2.0, DatumShift::Off) != 0)
            continue;
        DeviceContext dc(width, height);
        if (!view.Paint(dc, r, r, false, false)) {
            // Pictures saved before a failure stay in the returned list, so a caller has to look
            // at error as well.
            error = QStringLiteral("cannot paint %1").arg(chartPath);
            break;
        }
        dc.Flush();
        // Named after the resampling reached, which may differ from the one asked for.
        const QString path = QDir(folder).filePath(
            QStringLiteral("%1_zoom%2.png").arg(name).arg(view.Resampling(), 0, 'g', 3));
        if (!dc.Image()->save(path)) {
            error = QStringLiteral("cannot write %1").arg(path);
            break;
        }
        written << path;
    }
    return written;
}

} // namespace

QStringList RenderChartSnapshots(ViewChartFactory& charts, const QString& chartPath,
                                 const QString& folder, int width, int height, QString& error)
{
    // the chart itself, north up, with its graticule and scale bar: no quilt
    const bool quilt = Settings.ChartQuilt, grid = Settings.GridVisible, scale = Settings.PaintScale,
               courseUp = Settings.CourseUp;
    Settings.ChartQuilt = Settings.CourseUp = false;
    Settings.GridVisible = Settings.PaintScale = true;
    QStringList written = RenderSnapshots(charts, chartPath, folder, width, height, error);
    // Restored here because RenderSnapshots has several early returns.
    Settings.ChartQuilt = quilt;
    Settings.GridVisible = grid;
    Settings.PaintScale = scale;
    Settings.CourseUp = courseUp;
    return written;
}
