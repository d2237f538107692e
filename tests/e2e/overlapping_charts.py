#!/usr/bin/env python3
"""Four charts that overlap around a point, made from one real BSB/KAP chart,
for a quilt of several charts where the data holds no two charts of one area.

Each is a copy of the chart whose outline (PLY) is the quarter of its outline
box on one side of LAT, LON, reaching OVERLAP degrees past them into its
neighbours; it carries a chart number of its own (NU=<number>-NW, ...) and
its RGB colours a shade apart from the others' (one bit of a component), so a
quilt of them merges a palette of each. The rows and reference points are the
chart's own: every copy shows each place where the chart shows it. Written as
<FOLDER>/<name>_NW.KAP, _NE, _SW and _SE; the row index at the end of the
file is moved by what the header's length changed.

Usage: overlapping_charts.py KAP FOLDER LAT LON OVERLAP"""
import os
import re
import struct
import sys

QUARTERS = ("NW", "NE", "SW", "SE")


def split_header(data):
    """The header's text and what follows it (from the 0x1A that ends it)."""
    end = data.find(b"\x1a")
    if end < 0:
        sys.exit("no end of header in the chart")
    return data[:end].decode("latin-1"), end


def outline_box(text):
    points = [(float(m.group(1)), float(m.group(2)))
              for m in re.finditer(r"^PLY/\d+,\s*(-?[0-9.]+)\s*,\s*(-?[0-9.]+)", text, re.M)]
    if not points:
        sys.exit("the chart has no PLY outline")
    lats = [p[0] for p in points]
    lons = [p[1] for p in points]
    return max(lats), min(lons), min(lats), max(lons)


def quarter_header(text, quarter, box, lat, lon, overlap, shade):
    north, west, south, east = box
    n = north if quarter[0] == "N" else min(north, lat + overlap)
    s = max(south, lat - overlap) if quarter[0] == "N" else south
    w = west if quarter[1] == "W" else max(west, lon - overlap)
    e = min(east, lon + overlap) if quarter[1] == "W" else east
    if not (n > s and e > w):
        sys.exit(f"the point leaves no {quarter} quarter of the chart")
    corners = [(n, w), (n, e), (s, e), (s, w)]
    ply = "".join(f"PLY/{i},{la:.10f},{lo:.10f}\r\n" for i, (la, lo) in enumerate(corners, 1))
    lines = text.split("\r\n")
    out = []
    placed = False
    for line in lines:
        if line.startswith("PLY/"):
            if not placed:
                out.append(ply.rstrip("\r\n"))
                placed = True
            continue
        m = re.match(r"^RGB/(\d+),(\d+),(\d+),(\d+)$", line)
        if m:
            rgb = [int(v) for v in m.groups()[1:]]
            rgb[shade % 3] ^= 1
            line = f"RGB/{m.group(1)},{rgb[0]},{rgb[1]},{rgb[2]}"
        out.append(line)
    header = "\r\n".join(out)
    header, count = re.subn(r"(NU=)([^,\r\n]*)", lambda m: m.group(1) + m.group(2) + "-" + quarter, header, count=1)
    if count != 1:
        sys.exit("the chart has no NU= field")
    return header


def write_copy(data, end, header, path):
    """The chart with its header replaced: the rows' offsets at the end of
    the file (four bytes each, then the table's own offset) moved with it."""
    new = header.encode("latin-1")
    delta = len(new) - end
    table = struct.unpack(">I", data[-4:])[0]
    rows = (len(data) - 4 - table) // 4
    if table <= end or table + 4 * rows + 4 != len(data):
        sys.exit("the chart's row index is not where its last four bytes say")
    offsets = struct.unpack(f">{rows}I", data[table:table + 4 * rows])
    body = bytearray(new)
    body += data[end:table]
    body += struct.pack(f">{rows}I", *(o + delta for o in offsets))
    body += struct.pack(">I", table + delta)
    with open(path, "wb") as f:
        f.write(body)


def main():
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    kap, folder = sys.argv[1], sys.argv[2]
    lat, lon, overlap = (float(v) for v in sys.argv[3:6])
    with open(kap, "rb") as f:
        data = f.read()
    text, end = split_header(data)
    box = outline_box(text)
    base = os.path.splitext(os.path.basename(kap))[0]
    os.makedirs(folder, exist_ok=True)
    for shade, quarter in enumerate(QUARTERS):
        header = quarter_header(text, quarter, box, lat, lon, overlap, shade)
        write_copy(data, end, header, os.path.join(folder, f"{base}_{quarter}.KAP"))


if __name__ == "__main__":
    main()
