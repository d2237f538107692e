#!/usr/bin/env python3
"""A busy companion program on the external interface, for the flow of the real program.

  ext_itf_flood.py PORT RATE SECONDS GARBAGE LAT LON STATS GO

Once the file GO exists, connects twice to 127.0.0.1:PORT. On the first connection it writes, for
SECONDS seconds, RATE lines a second in ten parts: the own ship's fix (OBJ=NAVE) sailing north-east
from LAT, LON, and the rest target lines (OBJ=ALVO) for 200 targets around it. Then it writes GARBAGE
random bytes in one go and closes. The second connection carries only the own ship's fix, ten a
second, for the whole run and 15 s after the garbage, so that the black box has a position to record
throughout. STATS gets the lines written, how far the writing fell behind its schedule, in seconds,
and the moments (the clock of time.time()) the garbage began and ended.
"""
import math
import os
import random
import socket
import sys
import threading
import time


def nave(lat, lon):
    return "OBJ=NAVE,LAT=%.6f,LON=%.6f,SOG=6.0,COG=45.0,GPSVALID=A\r\n" % (lat, lon)


def alvo(i, lat, lon, t):
    a = 2 * math.pi * i / 200 + t / 60
    return "OBJ=ALVO,NOME=T%03d,LAT=%.6f,LON=%.6f,SOG=5.0,COG=%.1f\r\n" % (
        i, lat + 0.05 * math.sin(a), lon + 0.05 * math.cos(a), math.degrees(a) % 360)


def connect(port):
    for _ in range(100):
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=30)
        except OSError:
            time.sleep(0.1)
    sys.exit("no connection to port %d" % port)


def main():
    port, rate, seconds, garbage = (int(a) for a in sys.argv[1:5])
    lat0, lon0 = float(sys.argv[5]), float(sys.argv[6])
    stats, go = sys.argv[7], sys.argv[8]
    while not os.path.exists(go):
        time.sleep(0.05)
    start = time.time()

    def position(t):
        # 6 knots north-east
        d = 6.0 / 3600 * t / 60 / math.sqrt(2)
        return lat0 + d, lon0 + d / math.cos(math.radians(lat0))

    done = threading.Event()

    def fixes():
        s = connect(port)
        n = 0
        while not done.wait(max(0.0, start + n / 10 - time.time())):
            s.sendall(nave(*position(time.time() - start)).encode("ascii"))
            n += 1
        s.close()

    fixer = threading.Thread(target=fixes)
    fixer.start()

    s = connect(port)
    written = 0
    behind = 0.0
    per_part = rate // 10
    for part in range(seconds * 10):
        due = start + part / 10
        now = time.time()
        if now < due:
            time.sleep(due - now)
        else:
            behind = max(behind, now - due)
        t = time.time() - start
        lat, lon = position(t)
        lines = [nave(lat, lon)]
        lines += [alvo((part * per_part + i) % 200, lat, lon, t) for i in range(per_part - 1)]
        s.sendall("".join(lines).encode("ascii"))
        written += len(lines)
    garbage_start = time.time()
    s.sendall(random.Random(57).randbytes(garbage))
    s.close()
    garbage_end = time.time()
    time.sleep(15)
    done.set()
    fixer.join()
    with open(stats, "w") as out:
        out.write("sent %d\nbehind %.3f\ngarbage %.3f %.3f\n" % (written, behind, garbage_start, garbage_end))


if __name__ == "__main__":
    main()
