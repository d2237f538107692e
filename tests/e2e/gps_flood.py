#!/usr/bin/env python3
"""A GPS port under a flood, for the flow of the real program.

  gps_flood.py LINK RATE SECONDS GARBAGE LAT LON DEMO AIS STATS GO

Links LINK to a new pseudo-terminal. Once the file GO exists (the program has opened its port:
opening flushes the line), writes for SECONDS seconds RATE sentences a second in ten parts: each part
the own ship's RMC at LAT, LON with the time of now, then the demo log DEMO's depth, water and
course sentences and the recorded single-part AIS reports of AIS, in turn. Then GARBAGE random bytes,
with the fix between blocks of them so that the own ship keeps its position while they come, then
the fix alone, ten a second, for 15 s; the file GO.noise is made once the random bytes are in the
line. The writes block when the program does not read, so nothing
is lost on this side. STATS gets the valid sentences written, how far the writing fell behind its
schedule, in seconds, and the moments (the clock of time.time()) the garbage began and ended.
"""
import os
import random
import sys
import time

from ais_flood import checksum, rmc
from pty_link import PtyLink

GARBAGE_BLOCK = 16 * 1024


def valid(line):
    """A whole sentence whose checksum holds."""
    if len(line) < 4 or line[0] not in "$!" or line[-3] != "*":
        return False
    return checksum(line[1:-3]) == line[-2:].upper()


def sentences(demo, ais):
    with open(demo, encoding="latin-1") as f:
        # the demo's own fixes and clock are of its day, not of now
        out = [l.strip() for l in f if l[3:6] in ("DPT", "MTW", "VTG")]
    with open(ais, encoding="latin-1") as f:
        out += [l.strip() for l in f if l.startswith("!AIVDM,1,1,")]
    out = [l for l in out if valid(l)]
    if not out:
        sys.exit("no valid sentences in %s and %s" % (demo, ais))
    return [(l + "\r\n").encode("latin-1") for l in out]


def main():
    if len(sys.argv) != 11:
        sys.exit(__doc__)
    link, rate, seconds, garbage = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
    lat, lon = float(sys.argv[5]), float(sys.argv[6])
    others = sentences(sys.argv[7], sys.argv[8])
    stats, go = sys.argv[9], sys.argv[10]
    port = PtyLink(link)
    write = port.write

    def fix():
        write(rmc(lat, lon).encode("ascii"))

    while not os.path.exists(go) and not port.stopped:
        time.sleep(0.05)
    sent = 0
    behind = 0.0
    per_part = rate // 10
    turn = 0
    start = time.monotonic()
    garbage_start = garbage_end = time.time()
    try:
        for part in range(seconds * 10):
            if port.stopped:
                break
            wait = start + part / 10 - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            else:
                behind = max(behind, -wait)
            fix()
            chunk = [others[(turn + i) % len(others)] for i in range(per_part - 1)]
            turn += per_part - 1
            write(b"".join(chunk))
            sent += per_part
        garbage_start = time.time()
        noise = random.Random(57).randbytes(garbage)
        for at in range(0, garbage, GARBAGE_BLOCK):
            if port.stopped:
                break
            write(noise[at:at + GARBAGE_BLOCK])
            # the line the noise left open ends before the fix
            write(b"\r\n")
            fix()
            sent += 1
        garbage_end = time.time()
        open(go + ".noise", "w").close()
        after = time.monotonic()
        for n in range(150):
            if port.stopped:
                break
            wait = after + n / 10 - time.monotonic()
            if wait > 0:
                time.sleep(wait)
            fix()
            sent += 1
    finally:
        with open(stats, "w") as f:
            f.write("sent %d\nbehind %.3f\ngarbage %.3f %.3f\n" % (sent, behind, garbage_start, garbage_end))
        port.close()


if __name__ == "__main__":
    main()
