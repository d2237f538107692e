#!/usr/bin/env python3
"""A vessel on a collision course with the own ship, on an AIS port of the real program.

  cpa_target.py LINK LOG NAME

Links LINK to a new pseudo-terminal and, each second until stopped, writes a position report
(message 1) of a vessel half a nautical mile ahead of the own ship on the own course, steering the
reciprocal at 10 knots, and, every fifth second, its static data (message 5) naming it NAME. The
own ship's place is the last fix the program traced in LOG (its paint trace, VELMORA_TRACE_PAINT);
its course the bearing from a fix some 20 s older. With that course off by as much as 90 degrees,
the vessel still passes within a quarter mile in under three minutes.
"""
import collections
import math
import re
import sys
import time

from ais_flood import position_report, static_data
from pty_link import PtyLink

MMSI = 710099001
AHEAD_NM = 0.5
KNOTS = 10.0
FIX = re.compile(rb" Pintura carta=\S+ fix=(-?[0-9.]+) (-?[0-9.]+) ")


def last_fix(log):
    try:
        with open(log, "rb") as f:
            f.seek(0, 2)
            f.seek(max(0, f.tell() - 65536))
            found = FIX.findall(f.read())
    except OSError:
        return None
    return (float(found[-1][0]), float(found[-1][1])) if found else None


def bearing(a, b):
    """Degrees true from a to b, on the plane at their latitude (short distances)."""
    north = b[0] - a[0]
    east = (b[1] - a[1]) * math.cos(math.radians(a[0]))
    return math.degrees(math.atan2(east, north)) % 360


def moved(a, b, nm):
    """Where a distance nm along bearing b from a lies."""
    lat = a[0] + nm / 60 * math.cos(math.radians(b))
    lon = a[1] + nm / 60 * math.sin(math.radians(b)) / math.cos(math.radians(a[0]))
    return lat, lon


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    link, log, name = sys.argv[1:]
    port = PtyLink(link)
    fixes = collections.deque()
    second = 0
    try:
        while not port.stopped:
            now = time.monotonic()
            fix = last_fix(log)
            if fix and (not fixes or fixes[-1][1] != fix):
                fixes.append((now, fix))
            while len(fixes) > 2 and now - fixes[1][0] > 20:
                fixes.popleft()
            # the course once the ship has gone some 20 m: the fixes' own noise is far smaller
            if len(fixes) > 1 and math.dist(fixes[0][1], fixes[-1][1]) * 60 > 0.01:
                course = bearing(fixes[0][1], fixes[-1][1])
                lat, lon = moved(fixes[-1][1], course, AHEAD_NM)
                chunk = position_report(MMSI, lat, lon, KNOTS, (course + 180) % 360)
                if second % 5 == 0:
                    chunk += static_data(MMSI, name)
                port.write(chunk.encode("latin-1"))
                second += 1
            time.sleep(max(0.0, now + 1 - time.monotonic()))
    finally:
        port.close()


if __name__ == "__main__":
    main()
