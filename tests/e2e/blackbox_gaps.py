#!/usr/bin/env python3
"""Whether a black box file holds one record per interval between two moments.

  blackbox_gaps.py TRK START END INTERVAL

START and END are seconds of time.time(); the records' date and time (ddmmyyyy,hhmmss, local time)
(after the record's kind letter) are read to the second. The navigation cycle offers a position once a second and the black box takes
the first offer once INTERVAL seconds have passed: records lie INTERVAL or INTERVAL + 1 s apart
(the cycle's jitter, and the clock's resolution). Prints "black box: every interval recorded" with
the records, the span and the longest gap, or "black box: missed records" when two records between
START and END lie further apart than that.
"""
import re
import sys
import time


def main():
    path, start, end, interval = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
    stamps = []
    with open(path, encoding="latin-1") as trk:
        for line in trk:
            m = re.match(r"^(?:[A-Z],)?(\d{2})(\d{2})(\d{4}),(\d{2})(\d{2})(\d{2}),", line)
            if m:
                d, mo, y, h, mi, s = (int(g) for g in m.groups())
                stamps.append(time.mktime((y, mo, d, h, mi, s, 0, 0, -1)))
    inside = [t for t in stamps if start <= t <= end]
    if len(inside) < 2:
        print("black box: missed records (%d records in the flood, %d in the file)" % (len(inside), len(stamps)))
        return
    gaps = [b - a for a, b in zip(inside, inside[1:])]
    span = inside[-1] - inside[0]
    longest = max(gaps)
    ok = longest <= interval + 1
    print("black box: %s (%d records over %.0f s, interval %d s, longest gap %.0f s)"
          % ("every interval recorded" if ok else "missed records", len(inside), span, interval, longest))


if __name__ == "__main__":
    main()
