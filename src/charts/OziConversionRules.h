#pragma once
// What the OZI conversion window decides, apart from its controls: the scale
// it accepts, where the charts go and how the catalogue learns of them, and
// the texts it shows for the converter's events.
#include <QString>

class Atlas;

// The scale denominator typed after "1:": digits only, 1 or more. "50.000",
// "1:50000" and an empty text are not scales.
bool ParseScaleDenominator(const QString& text, int& scale);

// The folder of converted charts: Data/OziMaps of the program folder.
QString OziMapsFolder(const QString& programFolder);
// The chart file of an id in that folder: "<id>_1.kap".
QString OziKapPath(const QString& folder, const QString& chartId);
// A chart id that can name a file of that folder: not empty, no folder
// separator, not "." or "..".
bool IsChartIdFileName(const QString& chartId);
// Two directory texts naming the same folder (separators doubled or ending
// the text, "." and ".." steps, relative or absolute).
bool SameDirectory(const QString& a, const QString& b);

// Adds the folder to the catalogue's directories unless one of them is the
// same folder; true when it was added.
bool AddCatalogueDirectory(Atlas& atlas, const QString& folder);
// Makes the catalogue list a chart just written: its former entry is dropped
// and the directories scanned again.
void CatalogueConvertedChart(Atlas& atlas, const QString& kapPath);

// The status line for a converter event (the record tag, the row, a step),
// and whether the event sets one at all.
bool OziStatusText(int eventId, const void* data, QString& text);
// The message of a failure: "Error #<code> - <name>", then a line that says
// what is wrong in Portuguese; for a datum or
// projection that cannot be converted a line naming it.
QString OziErrorMessage(int code, const char* name, const char* subject = nullptr);
