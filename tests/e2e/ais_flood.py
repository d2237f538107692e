#!/usr/bin/env python3
"""A busy AIS channel on a pseudo-terminal, for the flow of the real program.

  ais_flood.py LINK COUNT SECONDS LAT LON STATS [GO]

Links LINK to a new pseudo-terminal and writes into it, each second for SECONDS seconds, the own
ship's RMC at LAT, LON and an AIS position report (message 1) from each of COUNT vessels around it,
spread over the second in ten parts, with static data (message 5) from one vessel in thirty. The
writes block when the program does not read, so that nothing is lost on this side. STATS gets the
number of sentences written and how far the writing fell behind its schedule, in seconds. With GO,
the writing starts once that file exists (the program has opened its port: opening flushes the line).
"""
import math
import os
import sys
import time

from pty_link import PtyLink


def checksum(body):
    value = 0
    for ch in body:
        value ^= ord(ch)
    return "%02X" % value


class Bits:
    def __init__(self, size):
        self.bits = [0] * size

    def put(self, first, width, value):
        value &= (1 << width) - 1
        for i in range(width):
            self.bits[first + i] = (value >> (width - 1 - i)) & 1

    def text(self, first, chars, value):
        for i in range(chars):
            c = ord(value[i]) if i < len(value) else 64
            self.put(first + 6 * i, 6, c - 64 if c >= 64 else c)

    def sentence(self):
        bits = self.bits + [0] * (-len(self.bits) % 6)
        fill = len(bits) - len(self.bits)
        out = []
        for i in range(0, len(bits), 6):
            v = 0
            for b in bits[i:i + 6]:
                v = (v << 1) | b
            out.append(chr(v + 48 if v < 40 else v + 56))
        body = "AIVDM,1,1,,A,%s,%d" % ("".join(out), fill)
        return "!%s*%s\r\n" % (body, checksum(body))


def position_report(mmsi, lat, lon, knots=5.2, course=123.4):
    b = Bits(168)
    b.put(0, 6, 1)
    b.put(8, 30, mmsi)
    b.put(42, 8, -128)
    b.put(50, 10, round(knots * 10))
    b.put(61, 28, round(lon * 600000))
    b.put(89, 27, round(lat * 600000))
    b.put(116, 12, round(course * 10))
    b.put(128, 9, 511)
    b.put(137, 6, 60)
    return b.sentence()


def static_data(mmsi, name):
    b = Bits(424)
    b.put(0, 6, 5)
    b.put(8, 30, mmsi)
    b.text(70, 7, "PU1234")
    b.text(112, 20, name)
    return b.sentence()


def rmc(lat, lon):
    t = time.gmtime()
    la, lo = abs(lat), abs(lon)
    body = "GPRMC,%02d%02d%02d,A,%02d%07.4f,%s,%03d%07.4f,%s,0.0,0.0,%02d%02d%02d,," % (
        t.tm_hour, t.tm_min, t.tm_sec, int(la), (la - int(la)) * 60, "S" if lat < 0 else "N",
        int(lo), (lo - int(lo)) * 60, "W" if lon < 0 else "E", t.tm_mday, t.tm_mon, t.tm_year % 100)
    return "$%s*%s\r\n" % (body, checksum(body))


def main():
    if len(sys.argv) not in (7, 8):
        sys.exit(__doc__)
    link, count, seconds = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    lat0, lon0, stats = float(sys.argv[4]), float(sys.argv[5]), sys.argv[6]
    port = PtyLink(link)
    # the vessels' places stay; each second moves them all a little
    places = [(lat0 + 0.05 * math.sin(i * 0.37), lon0 + 0.05 * math.cos(i * 0.71)) for i in range(count)]
    if len(sys.argv) == 8:
        for _ in range(1200):
            if os.path.exists(sys.argv[7]) or port.stopped:
                break
            time.sleep(0.05)
    sent = 0
    behind = 0.0
    start = time.monotonic()
    try:
        for second in range(seconds):
            for part in range(10):
                due = start + second + part / 10.0
                wait = due - time.monotonic()
                if wait > 0:
                    time.sleep(wait)
                else:
                    behind = max(behind, -wait)
                if port.stopped:
                    break
                chunk = [rmc(lat0, lon0)] if part == 0 else []
                for i in range(part, count, 10):
                    lat, lon = places[i]
                    chunk.append(position_report(710000000 + i, lat + second * 1e-5, lon + second * 1e-5))
                    if (i + second) % 30 == 0:
                        chunk.append(static_data(710000000 + i, "NAVIO %d" % i))
                port.write("".join(chunk).encode("latin-1"))
                sent += len(chunk)
            if port.stopped:
                break
    finally:
        with open(stats, "w") as f:
            f.write("sent %d\nbehind %.3f\n" % (sent, behind))
        port.close()


if __name__ == "__main__":
    main()
