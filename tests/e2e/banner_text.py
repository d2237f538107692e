#!/usr/bin/env python3
"""Whether the dark letters in a box of a screenshot read a given text.

  banner_text.py PNG LEFT TOP RIGHT BOTTOM TEXT

The text is drawn by ImageMagick in the face the banner asks for (bold "Arial", as fontconfig
resolves it) at the pixel size whose line is nearest the box's width. The two renderers hint
apart by a few pixels over a line, so the screen's letters read the text when they hold as many
words, the spaces between them lie at the same places along the line (within 1.5 % of its width)
and the line is as long (within 3 %). Prints both; exits 1 when they differ.
"""
import subprocess
import sys

from ppm_picture import read_ppm


def ink(args):
    """The dark columns of a picture (ImageMagick's arguments that make it), its ink's width and height."""
    data = subprocess.run(["convert"] + args + ["-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    w, h, px = read_ppm(data)
    # dark in every channel: a red or yellow band is not
    dark = [(x, y) for y in range(h) for x in range(w) if max(px[3 * (y * w + x):3 * (y * w + x) + 3]) < 110]
    if not dark:
        return set(), 0, 0
    x0 = min(p[0] for p in dark)
    ys = [p[1] for p in dark]
    return {x - x0 for x, _ in dark}, max(p[0] for p in dark) - x0 + 1, max(ys) - min(ys) + 1


def spaces(columns, width, height):
    """The middles of the spaces between words as shares of the width: runs of empty columns
    wider than 0.3 of the letters' height (the gaps between letters of a word are half that)."""
    found, run = [], 0
    for x in range(width):
        if x in columns:
            if run > 0.3 * height:
                found.append((x - run / 2) / width)
            run = 0
        else:
            run += 1
    return found


def main():
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    png, text = sys.argv[1], sys.argv[6]
    left, top, right, bottom = (int(v) for v in sys.argv[2:6])
    shown, width, height = ink([png, "-crop", "%dx%d+%d+%d" % (right - left + 1, bottom - top + 1, left, top),
                                "+repage"])
    font = subprocess.run(["fc-match", "-f", "%{file}", "Arial:bold"], check=True, capture_output=True,
                          text=True).stdout
    best = None
    for size in range(8, 48):
        drawn = ink(["-background", "white", "-fill", "black", "-font", font, "-pointsize", str(size),
                     "label:" + text])
        if best is None or abs(drawn[1] - width) < abs(best[0][1] - width):
            best = (drawn, size)
    (drawn, w, h), size = best
    on_screen, in_text = spaces(shown, width, height), spaces(drawn, w, h)
    print("spaces at %s on the screen (%d px long), at %s drawn at %d px (%d px long)"
          % (" ".join("%.3f" % v for v in on_screen), width, " ".join("%.3f" % v for v in in_text), size, w))
    same = (len(on_screen) == len(in_text) and all(abs(a - b) < 0.015 for a, b in zip(on_screen, in_text))
            and abs(w - width) < 0.03 * width)
    sys.exit(0 if same else 1)


if __name__ == "__main__":
    main()
