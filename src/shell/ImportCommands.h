#pragma once
// The main window's import commands apart from their dialogs: where the open
// dialogs start and what they offer, the UTM zone prompt, and how the
// polygons of a KML file become zones of a chart view.
#include "platform/FileDialogTexts.h"
#include <QString>

class GeoCanvas;
struct KmlTables;

// An open dialog of an import command: its folder, filter and suffix.
struct ImportFileChoice
{
    QString Folder;
    QString Filter;         // as a file dialog takes it: "SHP (*.shp)"
    QString DefaultSuffix;  // without "*.": "shp"
};

// "Data" of the program folder, shapefiles.
ImportFileChoice ShapefileChoice();
// "Data/Import" of the program folder, KML files.
ImportFileChoice KmlChoice();


// The UTM zone prompt: caption, question and the zone it proposes.
struct UtmZonePrompt
{
    QString Caption;
    QString Question;
    QString Proposed;
};
UtmZonePrompt UtmZoneQuestion();
// The shapefile commands' one failure text.
QString ShapefileImportFailedText();

// The head of the KML zones' names: the file's name without its folder,
// its last four characters (".kml") cut when it has more than four.
QString KmlNameBase(const QString& path);

// What the KML command did to the view.
struct KmlImport
{
    bool Read = false;
    // Why the file was not read: the reader's text, else the general one.
    QString Error;
    int Zones = 0;  // zones added to the view
    // The view was centred on the first polygon's box here.
    bool Centred = false;
    double CentreLatitude = 0, CentreLongitude = 0;
    // What the reader's limits left out, for the user; empty when nothing.
    QString Dropped;
};

// Every polygon of the file becomes a transparent, unsaved zone of the view
// (Kmlreader's zone rule); the view is centred on the middle of the first
// polygon's outer box.
KmlImport ImportKmlZones(GeoCanvas& view, const QString& path);

// The polygons, holes and styles the reader's limits dropped; empty when none.
QString KmlDroppedText(const KmlTables& tables);
