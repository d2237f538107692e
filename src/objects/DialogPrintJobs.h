#pragma once
// What the waypoint list and the route editor hand to their printed lists:
// the grid as the dialog shows it (header row first) and the start line of
// the reference position and departure.
#include "objects/BandedReport.h"
#include "objects/ListPrintForms.h"

struct RouteEditPrintJob;
struct WaypointsListPrint;

ListPrintGrid PrintGridOf(const WaypointsListPrint& list);
ListPrintStart PrintStartOf(const WaypointsListPrint& list);
ListPrintGrid PrintGridOf(const RouteEditPrintJob& job);
ListPrintStart PrintStartOf(const RouteEditPrintJob& job);

// The printed lists on the chosen target; false when nothing was printed.
bool PrintWaypointsList(const WaypointsListPrint& list, const ReportTarget& target);
bool PrintRouteEdit(const RouteEditPrintJob& job, const ReportTarget& target);
