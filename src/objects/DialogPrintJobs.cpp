/*
 * Turns the data of two dialogs, a waypoint list and a route edit, into the grid and start values
 * their print forms take. Each Print function builds its grid, creates the form and returns the
 * form's result. The overloads of PrintGridOf and PrintStartOf keep the conversion separate from
 * the printing.
 */
#include "objects/DialogPrintJobs.h"

#include "geo/Geoobject.h"
#include "objects/RouteEditPrint.h"
#include "objects/Waypointslist.h"

namespace {

ListPrintStart StartAt(const GeoPoint& reference, double departure)
{
    ListPrintStart start;
    start.latitude = reference.Lat.Degrees();
    start.longitude = reference.Lon.Degrees();
    start.time = DaysToDateTime(departure);
    return start;
}

QStringList RowTexts(const RouteEditRow& row)
{
    QStringList texts;
    for (const QString& text : row)
        texts << text;
    return texts;
}

} // namespace

ListPrintGrid PrintGridOf(const WaypointsListPrint& list)
{
    ListPrintGrid grid;
    // Rows are passed on as they come, with no header row added here.
    for (const QStringList& row : list.rows)
        grid.rows << row;
    return grid;
}

ListPrintStart PrintStartOf(const WaypointsListPrint& list)
{
    return StartAt(list.reference, list.departure);
}

ListPrintGrid PrintGridOf(const RouteEditPrintJob& job)
{
    ListPrintGrid grid;
    // The header goes in as row 0, so data row i of the job becomes grid row i + 1.
    grid.rows << RowTexts(job.grid.header);
    for (const RouteEditRow& row : job.grid.rows)
        grid.rows << RowTexts(row);
    return grid;
}

ListPrintStart PrintStartOf(const RouteEditPrintJob& job)
{
    return StartAt(job.reference, job.departure);
}

bool PrintWaypointsList(const WaypointsListPrint& list, const ReportTarget& target)
{
    const ListPrintGrid grid = PrintGridOf(list);
    TWaypointsListPrintDlg form;
    return form.Print(&grid, PrintStartOf(list), target);
}

bool PrintRouteEdit(const RouteEditPrintJob& job, const ReportTarget& target)
{
    // The form receives the grid by pointer, so this local must live until Print returns.
    const ListPrintGrid grid = PrintGridOf(job);
    TRouteEditPrintDlg form;
    return form.Print(&grid, PrintStartOf(job), job.name, target);
}
