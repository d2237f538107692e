#pragma once
// What the spreadsheet export window does, without the window: the list of
// waypoints with their ticks, the options, and the export itself (template
// check, rows, workbook, durable save, messages). The window only shows it.
#include "geo/ObjectHold.h"
#include "objects/SpreadsheetRows.h"
#include "objects/XlsxTemplate.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class WayPoint;
template <class T>
class LinkedList;

// Under the program folder.
QString RaymarineTemplatePath();
QString RaymarineDefaultOutputPath();
QString RaymarineExportFolder();

// A workbook with the sheet "Waypoints": the kept cells (the template's
// heading) and the rows from row 2, every value a text cell. Empty when the
// writer fails.
QByteArray BuildWaypointWorkbook(const SheetCells& kept, const std::vector<SpreadsheetRow>& rows);

class RaymarineExport
{
public:
    // Entries hold the waypoints themselves: a waypoint that arrives or goes
    // while the window is open moves no tick onto another one.
    struct Entry {
        std::unique_ptr<ObjectHold<WayPoint>> waypoint;
        QString name;
        bool ticked = true;
    };

    RaymarineExport();

    // The window is shown: numbered names off, the default output, one
    // ticked entry per waypoint of the list in order. Comments and group stay.
    void Fill(LinkedList<WayPoint>& waypoints);
    void TickAll(bool ticked);
    std::vector<Entry>& Entries() { return entries_; }

    bool numberedNames = false;
    bool comments = false;
    QString group = QStringLiteral("My Waypoints");
    QString outputPath;
    QString separatorText = QStringLiteral(".");

    // Writes the workbook; the rows written, or -1 after a message. progress
    // gets (entry index, entry count) before each entry.
    int Export(const std::function<void(int, int)>& progress = {});

private:
    std::vector<Entry> entries_;
};
