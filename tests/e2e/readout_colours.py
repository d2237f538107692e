"""What a screenshot shows of the instrument windows and the alarm banner.

  readout_colours.py box PNG        the box "LEFT TOP RIGHT BOTTOM" round the blue instrument
                                    values in the screen's right half, or "none"
  readout_colours.py count PNG BOX  "BLUE GREY": the pixels of the values' blue (0, 0, 255) and of
                                    the stale values' grey (128, 128, 128) inside the box
  readout_colours.py banner PNG     "red" when a red band (a third of a row or more red) shows,
                                    else "quiet"
  readout_colours.py ink PNG        the dark pixels (text) of a window's picture
"""
import subprocess
import sys

from ppm_picture import read_ppm

BLUE = (0, 0, 255)
GREY = (128, 128, 128)
RED = (255, 0, 0)


def picture(path):
    data = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    width, height, px = read_ppm(data)

    def rgb(x, y):
        i = 3 * (y * width + x)
        return px[i], px[i + 1], px[i + 2]

    return width, height, rgb


def main():
    what, path = sys.argv[1], sys.argv[2]
    w, h, rgb = picture(path)
    if what == "box":
        found = [(x, y) for y in range(0, h, 2) for x in range(w // 2, w) if rgb(x, y) == BLUE]
        if not found:
            print("none")
            return
        xs = [p[0] for p in found]
        ys = [p[1] for p in found]
        print(min(xs), min(ys), max(xs), max(ys))
    elif what == "count":
        left, top, right, bottom = (int(v) for v in sys.argv[3].split())
        blue = grey = 0
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                c = rgb(x, y)
                blue += c == BLUE
                grey += c == GREY
        print(blue, grey)
    elif what == "banner":
        rows = [y for y in range(h) if sum(rgb(x, y) == RED for x in range(0, w, 4)) * 4 > w // 3]
        print("red" if rows else "quiet")
    elif what == "ink":
        print(sum(1 for y in range(h) for x in range(w) if max(rgb(x, y)) < 80))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
