#pragma once
// The texts of the chart properties dialog, read from a chart once: its
// catalogue data, the shift of its datum to WGS-84, its file's date and the
// bounds of its outline.
#include <QString>

class Map;

struct ChartProperties {
    QString DatumShiftLatitude;  // "dlat = -0.00100", empty without a shift
    QString DatumShiftLongitude; // "dlon = ..."
    QString FileDate;            // "dd/mm/yyyy" of the chart file; empty when it is missing
    QString ChartId;
    QString Title;
    QString Edition;
    QString FilePath;
    QString Projection;
    QString Datum;
    QString Scale;               // "1:50000"
    QString Kind;
    QString Bounds;              // one line; empty without an outline
};

ChartProperties ChartPropertiesOf(Map& chart, int decimals);
