#!/usr/bin/env python3
"""Writes a work area full of objects into a data folder's auto-load
folder (its objects' files beside it in "busy"), so that the program opens it at start: a chart centred on a
position, 500 targets on a 25 x 20 lattice, 100 round zones of 1,000
vertices on a 10 x 10 lattice and a route through 200 waypoints on a
20 x 10 lattice, all within a window of the chart's pixels around the centre.
Usage: busy_work_area.py <data folder> <chart file> <latitude> <longitude>
       <degrees of latitude per pixel> <degrees of longitude per pixel>"""
import math
import os
import sys

WIDTH, HEIGHT = 1100, 560  # pixels of the chart the objects spread over


def write(path, section, pairs):
    with open(path, "w", encoding="cp1252", newline="\r\n") as out:
        out.write(f"[{section}]\n")
        for key, value in pairs:
            out.write(f"{key}={value}\n")


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    data, chart = sys.argv[1], sys.argv[2]
    lat0, lon0, dlat, dlon = (float(v) for v in sys.argv[3:7])

    def at(x, y):
        # pixels from the window's upper-left corner; north is up
        return lat0 - (y - HEIGHT / 2) * dlat, lon0 + (x - WIDTH / 2) * dlon

    def vertex(lat, lon):
        return f"{lat:.6f} {lon:.6f}"

    objects = os.path.join(data, "busy")
    autoload = os.path.join(data, "autoload")
    for folder in (objects, autoload):
        os.makedirs(folder, exist_ok=True)
    targets, zones, waypoints = [], [], []
    for i in range(500):
        lat, lon = at(25 + (i % 25) * (WIDTH - 50) / 24, 20 + (i // 25) * (HEIGHT - 40) / 19)
        path = os.path.join(objects, f"ALV{i}.trg")
        write(path, "Target", [("Name", f"ALV{i}"), ("Latitude", f"{lat:.6f}"), ("Longitude", f"{lon:.6f}"),
                               ("Speed", "8"), ("Course", "45")])
        targets.append(path)
    for k in range(100):
        cx, cy = 60 + (k % 10) * (WIDTH - 120) / 9, 50 + (k // 10) * (HEIGHT - 100) / 9
        ring = [vertex(*at(cx + 20 * math.cos(2 * math.pi * i / 1000), cy + 20 * math.sin(2 * math.pi * i / 1000)))
                for i in range(1000)]
        path = os.path.join(objects, f"Z{k}.are")
        write(path, "Area", [("Name", f"Z{k}"), ("Type", "POLY")] + [(f"P{i}", v) for i, v in enumerate(ring)]
              + [("NumBuracos", "0"), ("Color", "000|000|255"), ("Closed", "S"), ("Visible", "S")])
        zones.append(path)
    for i in range(200):
        lat, lon = at(30 + (i % 20) * (WIDTH - 60) / 19, 30 + (i // 20) * (HEIGHT - 60) / 9)
        path = os.path.join(objects, f"W{i}.wpt")
        write(path, "Waypoint", [("Name", f"W{i}"), ("Latitude", f"{lat:.6f}"), ("Longitude", f"{lon:.6f}")])
        waypoints.append(path)
    route = os.path.join(objects, "R.rte")
    write(route, "Route", [("Name", "R")] + [(f"Wp{i}", p) for i, p in enumerate(waypoints)])

    write(os.path.join(autoload, "busy.wka"), "Chart",
          [("FileName", chart), ("Latitude", f"{lat0:.6f}"), ("Longitude", f"{lon0:.6f}")])
    with open(os.path.join(autoload, "busy.wka"), "a", encoding="cp1252", newline="\r\n") as out:
        out.write("[Routes]\n" + f"Rt0={route}\n")
        out.write("[Targets]\n" + "".join(f"Trg{i}={p}\n" for i, p in enumerate(targets)))
        out.write("[Areas]\n" + "".join(f"Area{i}={p}\n" for i, p in enumerate(zones)))


if __name__ == "__main__":
    main()
