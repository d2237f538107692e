#pragma once
// What the chart-opening dialog shows of the catalogue: the chart list (all
// charts, or those whose outline box holds the own ship), the two quilting
// lists, the information lines of a chart and the rule that lets a chart go
// to the KAP-to-bitmap window. The dialog only puts these into its controls.
#include <QString>
#include <QStringList>

class Atlas;
class GeoPoint;

// Chart ids of the catalogue, sorted as a sorted list box sorts them (case
// ignored). With a position and the filter on, only the charts whose
// outline box holds it; without a position the filter has no effect.
QStringList ChartListIds(const Atlas* atlas, const GeoPoint* position, bool filter);

// Ids of the charts that may and may not be quilted, in catalogue order;
// vector cells are in neither.
struct QuiltLists {
    QStringList Quiltable;
    QStringList NotQuiltable;
};
QuiltLists ChartQuiltLists(const Atlas* atlas);

// Sets or clears the quilt flag of the chart with that id; false when the
// catalogue has none.
bool SetChartQuilt(Atlas* atlas, const QString& chartId, bool quilt);
// Every catalogued chart's quilt flag.
void SetAllChartsQuilt(Atlas* atlas, bool quilt);

// The information pane of a chart: its lines, the one shown in bold (the
// title), and whether the chart may be saved as a bitmap.
struct ChartInfo {
    QStringList Lines;
    int BoldLine = -1;
    bool BitmapAllowed = false;
};
// Empty without a catalogue or a chart of that id.
ChartInfo ChartInfoOf(const Atlas* atlas, const QString& chartId, int decimals);

// A chart goes to the KAP-to-bitmap window when its path, in upper case,
// contains "KAP".
bool BitmapExportAllowed(const QString& chartPath);
// The bitmap of a chart in the program folder: its file name less the last
// three characters, then "BMP" (1501.KAP gives <folder>/1501.BMP).
QString BitmapTargetPath(const QString& programFolder, const QString& chartPath);
