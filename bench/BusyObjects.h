#pragma once
// The objects of a busy chart window, spread over a view's client area on
// lattices so that every one of them is on screen: targets, round polygon
// zones and one route through its own waypoints. The program-wide lists own
// them; a BusyObjects empties those lists when it ends.
#include <QString>
#include <cmath>
#include <vector>

#include "geo/Geopoint.h"
#include "objects/Route.h"
#include "objects/Waypoint.h"
#include "objects/Zone.h"
#include "shell/Globals.h"
#include "traffic/Target.h"
#include "view/Geocanvas.h"

struct BusyObjectCounts {
    int Targets = 0;     // on a 25-column lattice
    int Zones = 0;       // on a 10-column lattice
    int ZoneVertices = 0;
    double ZoneRadius = 0; // pixels
    int RouteWaypoints = 0; // on a 20-column lattice; none: no route
};

class BusyObjects {
public:
    BusyObjects(GeoCanvas& view, const BusyObjectCounts& counts) : View_(view)
    {
        const ViewRect client = view.ClientRect();
        const double w = client.Right - client.Left, h = client.Bottom - client.Top;
        for (int i = 0; i < counts.Targets; ++i) {
            const GeoPoint p = At(25 + (i % 25) * (w - 50) / 24.0, 20 + (i / 25) * (h - 40) / 19.0);
            view.AddTarget(QStringLiteral("ALV%1").arg(i), p.Lat.Degrees(), p.Lon.Degrees(), 45, 8);
        }
        for (int k = 0; k < counts.Zones; ++k) {
            const double cx = 60 + (k % 10) * (w - 120) / 9.0, cy = 50 + (k / 10) * (h - 100) / 9.0;
            std::vector<GeoPoint> ring;
            ring.reserve(static_cast<size_t>(counts.ZoneVertices));
            for (int i = 0; i < counts.ZoneVertices; ++i) {
                const double a = 2 * M_PI * i / counts.ZoneVertices;
                ring.push_back(At(cx + counts.ZoneRadius * std::cos(a), cy + counts.ZoneRadius * std::sin(a)));
            }
            ZoneList.Append(new Zone(Zone::KindPolygon, QStringLiteral("Z%1").arg(k), ring, 0xff, 0, 1, true, false,
                                     false, 255, false, true, true));
        }
        if (counts.RouteWaypoints <= 0)
            return;
        auto* route = new Route();
        route->SetName(QStringLiteral("R"));
        for (int i = 0; i < counts.RouteWaypoints; ++i) {
            const GeoPoint p = At(30 + (i % 20) * (w - 60) / 19.0, 30 + (i / 20) * (h - 60) / 9.0);
            auto* waypoint = new WayPoint(p.Lat.Degrees(), p.Lon.Degrees(), 0, QStringLiteral("W%1").arg(i));
            WaypointList.Append(waypoint);
            route->AddWaypoint(waypoint);
        }
        RouteList.Append(route);
    }
    ~BusyObjects()
    {
        RouteList.DeleteAll();
        WaypointList.DeleteAll();
        TargetList.DeleteAll();
        ZoneList.DeleteAll();
    }
    BusyObjects(const BusyObjects&) = delete;
    BusyObjects& operator=(const BusyObjects&) = delete;

private:
    GeoPoint At(double x, double y) const
    {
        double lat = 0, lon = 0;
        View_.ScreenToGeo(x, y, lat, lon, View_.ClientRect(), DatumShift::On);
        return GeoPoint(lat, lon);
    }

    GeoCanvas& View_;
};
