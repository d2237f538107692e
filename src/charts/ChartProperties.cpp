/*
 * Gathers a chart's properties as display texts in one pass over its getters. The result is a set
 * of separate strings that can be shown without going back to the chart. The datum shift, the file
 * date and the bounds are each guarded on their own, so that one missing piece does not keep the
 * others from being filled.
 */
#include "charts/ChartProperties.h"

#include <QFileInfo>

#include "charts/Map.h"
#include "geo/CoordinateDisplay.h"
#include "geo/Geopoint.h"
#include "platform/Numbers.h"

ChartProperties ChartPropertiesOf(Map& chart, int decimals)
{
    ChartProperties p;
    double dlat = 0, dlon = 0;
    if (chart.GetDatumShift(dlat, dlon)) {
        // shown as the shift from the chart's datum to WGS-84, which the DTM
        // record holds; + 0.0 keeps a zero shift from reading "-0.00000"
        p.DatumShiftLatitude = QStringLiteral("dlat = ") + DisplayDecimalText(dlat + 0.0, 5);
        p.DatumShiftLongitude = QStringLiteral("dlon = ") + DisplayDecimalText(dlon + 0.0, 5);
    }
    const QFileInfo file(QString::fromUtf8(chart.GetFilePath()));
    if (!file.filePath().isEmpty() && file.exists())
        p.FileDate = file.lastModified().toString(QStringLiteral("dd/MM/yyyy"));
    p.ChartId = QString::fromUtf8(chart.GetChartId());
    p.Title = QString::fromUtf8(chart.GetTitle());
    p.Edition = QString::fromUtf8(chart.GetEditionDate());
    p.FilePath = QString::fromUtf8(chart.GetFilePath());
    p.Projection = QString::fromUtf8(chart.GetProjectionName());
    p.Datum = QString::fromUtf8(chart.GetDatumName());
    p.Scale = QStringLiteral("1:") + DisplayDecimalText(chart.GetScale(), 0);
    p.Kind = QString::fromUtf8(chart.GetKindName());
    GeoRegion box;
    double north = 0, west = 0, south = 0, east = 0;
    // GetOutlineBox must come first, since it fills the box whose corners are then read; the line
    // gives north and south, then west and east.
    if (chart.GetOutlineBox(box) && box.GetCorners(north, west, south, east))
        p.Bounds = DisplayCoordinate(Latitude(north), decimals) + QStringLiteral(" - ") + DisplayCoordinate(Latitude(south), decimals)
                   + QStringLiteral("   ") + DisplayCoordinate(Longitude(west), decimals) + QStringLiteral(" - ")
                   + DisplayCoordinate(Longitude(east), decimals);
    return p;
}
