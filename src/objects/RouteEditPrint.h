#pragma once
// The printed route: what the route editor's "Imprime" hands to the printed
// lists. The printing lives in the user interface and is installed by the
// program; until then (and in tests that install none) nothing prints.
#include "geo/Geopoint.h"
#include "objects/RouteEditGrid.h"

#include <QString>

struct RouteEditPrintJob {
    RouteEditGrid grid;
    GeoPoint reference;
    double departure = 0.0;
    QString name;
};

class RouteEditPrinter
{
public:
    virtual ~RouteEditPrinter() = default;
    // Asks for the printer and prints the route grid.
    virtual void PrintRoute(const RouteEditPrintJob& job) = 0;
};

// Installs the printer (null: none) and gives back the one replaced.
RouteEditPrinter* SetRouteEditPrinter(RouteEditPrinter* printer);
RouteEditPrinter* InstalledRouteEditPrinter();
