#pragma once
// The printed lists of the object dialogs: the waypoint list, the route
// editor, the points of a track and the icon list. Each form takes the texts
// of its dialog's grid, asks for a report title and prints one line per data
// row under the title and the column headers (BandedReport). The caller shows
// the print dialog first and hands the chosen printer as the target.
#include "objects/BandedReport.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

// A list dialog's grid as it shows it: row 0 the header row, then the data rows.
struct ListPrintGrid {
    QList<QStringList> rows;
};

// Where the waypoint and route lists start: the reference position and the
// start time of the start line.
struct ListPrintStart {
    double latitude = 0.0;
    double longitude = 0.0;
    QDateTime time;
};

class ListPrintForm
{
public:
    virtual ~ListPrintForm() = default;

    // Report events: the row counter starts over (false: the grid has no row,
    // nothing is printed); the next data row's printed cells (false: none left).
    bool QuickRep1BeforePrint();
    bool QuickRep1NeedData(QStringList& cells);

    // The texts the last print entry put on the report.
    const BandedReport& Report() const { return report_; }

protected:
    ListPrintForm(QString defaultTitle, QStringList headers, int firstColumn, int lastColumn);
    // The shared print entry; false when nothing was printed (no grid, the
    // title query cancelled, or the device refused).
    bool PrintGrid(const ListPrintGrid* grid, const QString& proposedTitle, const ListPrintStart* start,
                   const ReportTarget& target);

private:
    QString defaultTitle_;
    QStringList headers_;
    int firstColumn_;
    int lastColumn_;
    const ListPrintGrid* grid_ = nullptr;
    int row_ = 0;
    BandedReport report_;
};

class TWaypointsListPrintDlg final : public ListPrintForm
{
public:
    TWaypointsListPrintDlg();
    bool Print(const ListPrintGrid* grid, const ListPrintStart& start, const ReportTarget& target);
};

class TRouteEditPrintDlg final : public ListPrintForm
{
public:
    TRouteEditPrintDlg();
    bool Print(const ListPrintGrid* grid, const ListPrintStart& start, const QString& routeName,
               const ReportTarget& target);
};

class TTrackPrintDlg final : public ListPrintForm
{
public:
    TTrackPrintDlg();
    bool Print(const ListPrintGrid* grid, const QString& trackName, const ReportTarget& target);
};

class TIconeListPrintDlg final : public ListPrintForm
{
public:
    TIconeListPrintDlg();
    bool Print(const ListPrintGrid* grid, const ReportTarget& target);
};
