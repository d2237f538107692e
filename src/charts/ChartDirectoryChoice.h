#pragma once
// The rules of the chart-directory dialog: which folder a highlighted tree
// item adds, which files of a folder are charts, and the catalogue rebuilt
// from the edited directory list.
#include <QString>
#include <QStringList>

class Atlas;

// The folder the tree starts at.
QString ChartDirectoryTreeRoot();

// The path a highlighted folder adds: a final "/" is cut, except from "/"
// itself; empty when nothing is to be added.
QString DirectoryToAdd(const QString& highlighted);

// The chart files of a folder as the dialog lists them: "*.kap", "*.cap" and
// "*.7cb" files of the folder and the "*.hdr" files of its CHARTHDR folder
// ("CHARTHDR/<name>.hdr"), names matched whatever their case, sorted.
QStringList ChartFilesIn(const QString& folder);

// The catalogue's directories in order, empty ones skipped.
QStringList CatalogueDirectories(const Atlas& atlas);

// Empties the catalogue, adds the directories in order and builds it again
// with the vector cells; the number of charts catalogued, -1 when the
// catalogue could not be emptied (a build was running).
int RebuildCatalogue(Atlas& atlas, const QStringList& directories);
