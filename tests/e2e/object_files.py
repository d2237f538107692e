#!/usr/bin/env python3
"""Checks of the object files the program writes (waypoints, routes,
zones: "Key=Value" lines under one section), all in one run:

  object_files.py FILE CHECK... [FILE CHECK...]...

where a CHECK applies to the FILE before it:
  KEY=VALUE        the file's KEY holds exactly VALUE
  near=LAT,LON,M   its position (keys Latitude and Longitude, or the
                   latitude and longitude of key P0) lies within M metres
                   of LAT, LON
  at=X,Y,M         its position lies within M metres of what the chart
                   window of 11361_3 ("velmora --chart", 1024 x 768,
                   centred on the chart) shows at (X, Y) of its window
Each failed check is said on standard error; the exit status is 1 then.
"""
import math
import sys

# Two points of that window, read from its status bar: 28°59.407' N
# 089°08.558' W at (300, 250) and 28°58.909' N 089°07.692' W at (650, 480).
# Over a few miles the chart's Mercator plane is linear in both axes.
X0, Y0, LAT0, LON0 = 300, 250, 28 + 59.407 / 60, -(89 + 8.558 / 60)
X1, Y1, LAT1, LON1 = 650, 480, 28 + 58.909 / 60, -(89 + 7.692 / 60)


def values(path):
    found = {}
    with open(path, encoding="utf-8", errors="replace") as text:
        for line in text:
            key, sep, value = line.rstrip("\r\n").partition("=")
            if sep and key not in found:
                found[key] = value
    return found


def metres(lat_a, lon_a, lat_b, lon_b):
    north = (lat_b - lat_a) * 1852 * 60
    east = (lon_b - lon_a) * 1852 * 60 * math.cos(math.radians((lat_a + lat_b) / 2))
    return math.hypot(north, east)


def window_position(x, y):
    lat = LAT0 + (y - Y0) * (LAT1 - LAT0) / (Y1 - Y0)
    lon = LON0 + (x - X0) * (LON1 - LON0) / (X1 - X0)
    return lat, lon


def position(found):
    if "Latitude" in found and "Longitude" in found:
        return float(found["Latitude"]), float(found["Longitude"])
    lat, lon = found["P0"].split()[:2]
    return float(lat), float(lon)


def check(path, found, test):
    key, _, want = test.partition("=")
    if key in ("near", "at"):
        a, b, limit = (float(v) for v in want.split(","))
        want_lat, want_lon = window_position(a, b) if key == "at" else (a, b)
        try:
            lat, lon = position(found)
        except (KeyError, ValueError):
            return f"{path} has no position"
        off = metres(lat, lon, want_lat, want_lon)
        if off > limit:
            return f"{path}: {lat:.6f} {lon:.6f} lies {off:.1f} m from {want_lat:.6f} {want_lon:.6f} ({test})"
        return None
    if found.get(key) != want:
        return f"{path}: {key} is {found.get(key)!r}, not {want!r}"
    return None


def main(argv):
    faults = []
    path, found = None, {}
    for arg in argv:
        if "=" not in arg:
            path = arg
            try:
                found = values(path)
            except OSError as error:
                faults.append(f"{path}: {error}")
                found = {}
            continue
        if path is None:
            print(__doc__, file=sys.stderr)
            return 2
        fault = check(path, found, arg)
        if fault:
            faults.append(fault)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
