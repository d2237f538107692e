#!/usr/bin/env python3
"""How soon the chart window answers a pan: drags the chart from the right edge of a 1280 x 800
screen in STEPS moves of 3 px, sent through the X test extension on one connection, and after each
move waits for the program's frame log (VELMORA_FRAME_LOG) to show a frame of the dragged picture.
The chart is drawn anew where a drag ends: a probe waits a second
before its first move so as not to time that drawing. Prints one line: the label, the moves, the median and the longest time from a move's flush to the
X server to its frame, and how many took over 100 ms (a move with no frame within 2 s counts as
2 s). With TIMES, appends each move's time in milliseconds to that file, one a line.

  pan_probe.py FRAME_LOG STEPS LABEL [TIMES]
"""
import ctypes
import os
import statistics
import sys
import time


def size(path):
    try:
        return os.path.getsize(path)
    except OSError:
        return 0


def dragged_since(path, offset):
    try:
        with open(path, "rb") as log:
            log.seek(offset)
            return any(line.startswith(b"drag ") for line in log.read().splitlines())
    except OSError:
        return False


class Pointer:
    """The pointer moved and pressed through the X test extension."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            sys.exit("no X display")

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x11.XSync(self.display, 0)

    def button(self, down):
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1 if down else 0, 0)
        self.x11.XSync(self.display, 0)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def main():
    log, steps, label = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    pointer = Pointer()
    x, y = 1235, 420
    pointer.move(x, y)
    # the chart drawn anew where the drag before this one left it is no answer to this one
    time.sleep(1)
    pointer.button(True)
    times = []
    try:
        for i in range(steps):
            before = size(log)
            dx = -3 if (i // 10) % 2 == 0 else 3
            x, y = x + dx, y + (-2 if dx < 0 else 2)
            pointer.move(x, y)
            moved = time.monotonic()
            while not dragged_since(log, before) and time.monotonic() - moved < 2:
                time.sleep(0.001)
            times.append(time.monotonic() - moved)
            time.sleep(0.02)
    finally:
        pointer.button(False)
        pointer.close()
    ms = [t * 1000 for t in times]
    if len(sys.argv) > 4:
        with open(sys.argv[4], "a") as out:
            out.writelines("%.1f\n" % t for t in ms)
    print("pan %s: %d moves, median %.1f ms, longest %.1f ms, %d over 100 ms"
          % (label, len(ms), statistics.median(ms), max(ms), sum(1 for t in ms if t > 100)))


if __name__ == "__main__":
    main()
