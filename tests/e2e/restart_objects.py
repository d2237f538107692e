#!/usr/bin/env python3
"""Two jobs for the restart-cycle flow.
seed <data folder> <chart file> <latitude> <longitude>: writes objects of
every kind into the data folder's kind subfolders, and a work area in its
auto-load folder that opens the chart with them: three waypoints, a route
out and back over them (A B C B A), a zone, a text, an icon, an estimated
position and a track that is being recorded.
state <data folder>: prints what the auto-load set names, one line per
object (kind, name, position, and a route's legs by waypoint file), and the
route's visits that name one file; exits 1 when a named file is missing."""
import configparser
import os
import sys


def write(path, section, pairs):
    with open(path, "w", encoding="cp1252", newline="\r\n") as out:
        out.write(f"[{section}]\n")
        for key, value in pairs:
            out.write(f"{key}={value}\n")


def seed(data, chart, lat0, lon0):
    paths = {}
    for kind in ("Waypoints", "Areas", "Texts", "Icones", "Epos", "Tracks", "autoload"):
        os.makedirs(os.path.join(data, kind), exist_ok=True)
    waypoints = []
    for i, name in enumerate(("Ida A", "Ida B", "Ida C")):
        path = os.path.join(data, "Waypoints", f"{name}.wpt")
        write(path, "Waypoint", [("Name", name), ("Latitude", f"{lat0 + 0.002 * i:.6f}"),
                                 ("Longitude", f"{lon0 + 0.003 * i:.6f}")])
        waypoints.append(path)
    route = os.path.join(data, "Waypoints", "Vai e volta.rte")
    visits = [waypoints[k] for k in (0, 1, 2, 1, 0)]
    write(route, "Route", [("Name", "Vai e volta")] + [(f"Wp{i}", p) for i, p in enumerate(visits)])
    zone = os.path.join(data, "Areas", "Fundeio.zon")
    ring = [(lat0 - 0.004, lon0 - 0.004), (lat0 - 0.004, lon0 + 0.004), (lat0 - 0.008, lon0)]
    write(zone, "Area", [("Name", "Fundeio"), ("Type", "POLY")]
          + [(f"P{i}", f"{a:.6f} {b:.6f}") for i, (a, b) in enumerate(ring)]
          + [("NumBuracos", "0"), ("Color", "000|000|255"), ("Closed", "S"), ("Visible", "S")])
    text = os.path.join(data, "Texts", "Boia.ant")
    write(text, "Anota", [("Name", "Boia"), ("Latitude", f"{lat0 + 0.004:.6f}"), ("Longitude", f"{lon0:.6f}")])
    icon = os.path.join(data, "Icones", "Farol.icn")
    write(icon, "Icone", [("Title", "Farol"), ("Latitude", f"{lat0 + 0.005:.6f}"), ("Longitude", f"{lon0:.6f}")])
    epos = os.path.join(data, "Epos", "PE.epo")
    write(epos, "EstimatedPosition", [("DateTime", "45000.500000"), ("Latitude", f"{lat0 + 0.006:.6f}"),
                                      ("Longitude", f"{lon0:.6f}"), ("Course", "45.0 T"), ("Speed", "6.00 nós")])
    track = os.path.join(data, "Tracks", "gravando.trk")
    open(track, "w").close()
    area = os.path.join(data, "autoload", "seed.wka")
    with open(area, "w", encoding="cp1252", newline="\r\n") as out:
        out.write(f"[Chart]\nFileName={chart}\nLatitude={lat0:.6f}\nLongitude={lon0:.6f}\n")
        out.write(f"[Routes]\nRt0={route}\n[Waypoints]\n" + "".join(f"Wp{i}={p}\n" for i, p in enumerate(waypoints)))
        out.write(f"[EPos]\nEp0={epos}\n[Anotas]\nAnota0={text}\n[Icones]\nICN0={icon}\n[Areas]\nArea0={zone}\n")
        out.write(f"[Tracks]\nTrack0={track}\nTrack0SaveInterval=1\nTrack0DeltaCourse=0\n"
                  f"Track0DeltaDistance=0.000000\nTrack0Logic=OR\nTrack0Active=Y\n")


def read(path):
    parser = configparser.RawConfigParser(strict=False)
    parser.optionxform = str
    with open(path, encoding="cp1252") as f:
        parser.read_file(f)
    return parser


def values(parser, section, key):
    out = []
    n = 0
    while parser.has_option(section, key % n) and parser.get(section, key % n):
        out.append(parser.get(section, key % n))
        n += 1
    return out


def state(data):
    autoload = os.path.join(data, "autoload")
    areas = sorted(f for f in os.listdir(autoload) if f.lower().endswith(".wka"))
    lines, missing = [], []
    kinds = [("Waypoints", "Wp%d", "Waypoint", "Name"), ("EPos", "Ep%d", "EstimatedPosition", None),
             ("Anotas", "Anota%d", "Anota", "Name"), ("Icones", "ICN%d", "Icone", "Title"),
             ("Areas", "Area%d", "Area", "Name")]
    for name in areas:
        area = read(os.path.join(autoload, name))
        for section, key, object_section, name_key in kinds:
            for path in values(area, section, key):
                if not os.path.isfile(path):
                    missing.append(path)
                    continue
                o = read(path)
                s = object_section if o.has_section(object_section) else o.sections()[0]
                label = o.get(s, name_key, fallback="") if name_key else ""
                where = " ".join(o.get(s, k, fallback="") for k in ("Latitude", "Longitude", "P0", "P1", "P2") if
                                 o.has_option(s, k))
                lines.append(f"{section} {label} {where}")
        for path in values(area, "Routes", "Rt%d"):
            if not os.path.isfile(path):
                missing.append(path)
                continue
            visits = values(read(path), "Route", "Wp%d")
            for v in visits:
                if not os.path.isfile(v):
                    missing.append(v)
            legs = " ".join(os.path.basename(v) for v in visits)
            lines.append(f"Route {read(path).get('Route', 'Name')} {legs}")
        for path in values(area, "Tracks", "Track%d"):
            if not os.path.isfile(path):
                missing.append(path)
            active = area.get("Tracks", "Track0Active", fallback="")
            lines.append(f"Track {os.path.basename(path)} {active}")
    for line in sorted(lines):
        print(line)
    if missing:
        print("missing: " + " ".join(missing), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    if len(sys.argv) == 6 and sys.argv[1] == "seed":
        seed(sys.argv[2], sys.argv[3], float(sys.argv[4]), float(sys.argv[5]))
    elif len(sys.argv) == 3 and sys.argv[1] == "state":
        state(sys.argv[2])
    else:
        sys.exit(__doc__)
