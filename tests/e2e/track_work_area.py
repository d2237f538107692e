#!/usr/bin/env python3
"""Writes a track of the demo log's fixes (date, time, position, speed and
course of each RMC sentence, the last depth sounded before it) into a data
folder's "Tracks" folder, and a work area in its auto-load folder that opens
the chart on the track's start with that track, so that the program shows it at start.
Usage: track_work_area.py <data folder> <chart file> <demo log>"""
import os
import sys


def compact(value, hemisphere, width):
    # "2859.3400" -> degrees and minutes with three decimals, no point: "2859340"
    degrees, minutes = value[:width], float(value[width:])
    return f"{degrees}{minutes:06.3f}".replace(".", "") + hemisphere


def degrees(value, hemisphere, width):
    d = int(value[:width]) + float(value[width:]) / 60.0
    return -d if hemisphere in ("S", "W") else d


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    data, chart, log = sys.argv[1:4]
    records = []
    first = None
    depth = None
    for line in open(log, encoding="latin-1"):
        f = line.strip().split("*")[0].split(",")
        if f[0].endswith("DPT") and len(f) > 1 and f[1]:
            depth = float(f[1])
        if not f[0].endswith("RMC") or len(f) < 10 or f[2] != "A":
            continue
        if first is None:
            first = (degrees(f[3], f[4], 2), degrees(f[5], f[6], 3))
        day = f[9][:2] + f[9][2:4] + "20" + f[9][4:6]
        sounding = f"{depth:.2f}" if depth is not None else "-"
        records.append(f"G,{day},{f[1][:6]},{compact(f[3], f[4], 2)},{compact(f[5], f[6], 3)},"
                       f"{float(f[7]):.2f},{int(float(f[8])):03d}, ,{sounding}")
    if not records:
        sys.exit("no fixes in " + log)
    tracks = os.path.join(data, "Tracks")
    autoload = os.path.join(data, "autoload")
    for folder in (tracks, autoload):
        os.makedirs(folder, exist_ok=True)
    track = os.path.join(tracks, "Demo.trk")
    with open(track, "w", encoding="cp1252", newline="\r\n") as out:
        out.write("\n".join(records) + "\n")
    with open(os.path.join(autoload, "track.wka"), "w", encoding="cp1252", newline="\r\n") as out:
        # the chart window opens on the track's start
        out.write(f"[Chart]\nFileName={chart}\nLatitude={first[0]:.6f}\nLongitude={first[1]:.6f}\n"
                  f"[Tracks]\nTrack0={track}\n")
    print(f"{len(records)} records in {track}")


if __name__ == "__main__":
    main()
