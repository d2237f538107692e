/*
 * Supplies folders, filters and texts for the import commands, and turns the polygons of a KML
 * file into zones of a chart view. ImportKmlZones has the reader fill its tables, makes one zone
 * from each polygon, hands it to the view and centres on the first. A failed read returns early
 * with an error text and leaves the view untouched.
 */
#include "shell/ImportCommands.h"

#include "objects/Kmlreader.h"
#include "objects/Zone.h"
#include "platform/AppDir.h"
#include "platform/StringTable.h"
#include "view/Geocanvas.h"

#include <QFileInfo>

ImportFileChoice ShapefileChoice()
{
    return {AppDir() + QStringLiteral("Data"), FileDialogFilter(QStringLiteral("SHP (*.shp)|*.shp")),
            FileDialogSuffix(QStringLiteral("*.shp"))};
}

ImportFileChoice KmlChoice()
{
    return {AppDir() + QStringLiteral("Data/Import"), FileDialogFilter(QStringLiteral("KML (*.kml)|*.kml")),
            FileDialogSuffix(QStringLiteral("*.kml"))};
}

UtmZonePrompt UtmZoneQuestion()
{
    return {LoadStr(5336), LoadStr(5335), QStringLiteral("25M")};
}

QString ShapefileImportFailedText()
{
    return LoadStr(5338);
}

QString KmlNameBase(const QString& path)
{
    QString name = QFileInfo(path).fileName();
    // The cut goes by length, not by suffix: "coast.kml" gives "coast", while a bare ".kml" stays
    // whole so that the zone names keep a head.
    if (name.size() > 4)
        name.chop(4);
    return name;
}

QString KmlDroppedText(const KmlTables& tables)
{
    if (tables.droppedPolygons == 0 && tables.droppedRings == 0 && tables.droppedStyles == 0)
        return QString();
    return LoadStr(5339)
        .arg(tables.droppedPolygons)
        .arg(tables.droppedRings)
        .arg(tables.droppedStyles);
}

KmlImport ImportKmlZones(GeoCanvas& view, const QString& path)
{
    KmlImport result;
    KmlTables tables;
    int status = 0;
    if (!LoadKmlPolygons(path, tables, status, result.Error)) {
        // a file that does not open leaves the reader without words
        if (result.Error.trimmed().isEmpty())
            result.Error = ShapefileImportFailedText();
        return result;
    }
    result.Read = true;
    const QString base = KmlNameBase(path);
    const int count = static_cast<int>(tables.polygons.size());
    for (int i = 0; i < count; ++i) {
        // Zone numbers start at 1. The view takes the raw pointer, and only zones it accepts are
        // counted.
        if (view.AddZone(MakeKmlZone(tables, i + 1, base).release()))
            ++result.Zones;
        // front() is valid here because the loop body runs only when there is a polygon. An outer
        // ring without points leaves Centred false.
        const KmlRing& outer = tables.polygons.front().outer;
        if (i == 0 && outer.Count() > 0) {
            result.CentreLatitude = (outer.minLatitude + outer.maxLatitude) / 2;
            result.CentreLongitude = (outer.minLongitude + outer.maxLongitude) / 2;
            result.Centred = view.CenterOn(result.CentreLatitude, result.CentreLongitude);
        }
    }
    result.Dropped = KmlDroppedText(tables);
    return result;
}
