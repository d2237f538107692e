#pragma once
// Pictures of a chart as a chart view shows it, written to PNG files: what the
// program shows of its demo chart until the chart window exists.
#include <QString>
#include <QStringList>

class ViewChartFactory;

// Opens the chart in a view of width x height, centred on the chart, and
// renders it at its native resolution, twice as large, and zoomed out as far
// as the window allows up to half size (north up, with the graticule and the
// scale bar). The paths of the files
// written into folder, named after the chart; empty with error set when the
// chart cannot be shown.
QStringList RenderChartSnapshots(ViewChartFactory& charts, const QString& chartPath,
                                 const QString& folder, int width, int height, QString& error);
