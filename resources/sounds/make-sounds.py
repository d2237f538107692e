#!/usr/bin/env python3
"""Writes the alarm wave files: simple tones made here, 16-bit mono PCM at
22050 Hz, each about a second long with soft edges so that it does not click.
Run from this folder: python3 make-sounds.py"""
import math
import struct
import wave

RATE = 22050


def tone(parts, name):
    samples = []
    for freq, ms, level in parts:
        n = int(RATE * ms / 1000)
        edge = min(n // 4, int(RATE * 0.01))
        for i in range(n):
            ramp = 1.0
            if edge and i < edge:
                ramp = i / edge
            elif edge and i >= n - edge:
                ramp = (n - 1 - i) / edge
            value = level * ramp * math.sin(2 * math.pi * freq * i / RATE) if freq else 0.0
            samples.append(int(value * 32767))
    with wave.open(name, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples))


# waypoint: two rising notes
tone([(660, 250, 0.5), (0, 80, 0), (880, 350, 0.5)], "wpt.wav")
# cross-track error: three short high beeps
tone([(1200, 150, 0.5), (0, 80, 0)] * 3, "xte.wav")
# zone and danger: a low two-tone warble
tone([(440, 180, 0.6), (330, 180, 0.6)] * 3, "zone.wav")
# closest point of approach: two equal beeps
tone([(988, 200, 0.5), (0, 120, 0), (988, 200, 0.5)], "pma.wav")
# GPS, interface and depth: a falling pair
tone([(784, 300, 0.5), (0, 60, 0), (523, 450, 0.5)], "gps.wav")
