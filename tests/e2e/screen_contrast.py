"""Contrast and brightness measured on a screenshot (a PPM that convert
wrote), with the relative luminance and contrast ratio of WCAG 2.

  screen_contrast.py brightest PICTURE [X Y W H]...
      the mean luminance of the brightest 64 x 64 square (steps of 32),
      leaving out the squares that touch the rectangles given (the window
      manager's frames, which keep the desktop's colours)
  screen_contrast.py blocks PICTURE X Y W H ROWS
      the region cut into ROWS rows: for each, the contrast between its
      background (the median luminance) and its ink (the 99.5th percentile,
      or the 0.5th where the ink is darker than the background)
  screen_contrast.py faces PICTURE X Y W H PICTURE X Y W H
      the contrast between two controls' faces (each rectangle's commonest
      colour): a control in one state and one in the other, in one picture
      or in two
  screen_contrast.py toggled PICTURE PICTURE X Y W H
      a control in one state and then in the other, in the same place of
      two pictures: the contrast between the commonest colours of the
      pixels that changed in the rectangle (a tick and the box's face
      where it lay), and how many changed
  screen_contrast.py lightest PICTURE X Y W H
      the luminance of the rectangle's lightest pixel
  screen_contrast.py inks DAY NIGHT
      the pixels drawn in near-black ink by day (soundings, dangers, text),
      found again in the night picture of the same view: for each, the
      contrast of its night colour against the commonest colour about it;
      the median and the 10th percentile, and the rows the night picture
      was shifted by
"""
import sys

sys.path.insert(0, __import__("os").path.dirname(__file__))
from ppm_picture import read_ppm

LINEAR = [(c / 255 / 12.92) if c / 255 <= 0.04045 else ((c / 255 + 0.055) / 1.055) ** 2.4 for c in range(256)]


def luminance(r, g, b):
    return 0.2126 * LINEAR[r] + 0.7152 * LINEAR[g] + 0.0722 * LINEAR[b]


def ratio(a, b):
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


def picture(path):
    width, height, pixels = read_ppm(open(path, "rb").read())
    lum = [luminance(pixels[i], pixels[i + 1], pixels[i + 2]) for i in range(0, len(pixels), 3)]
    return width, height, pixels, lum


def brightest(path, skipped):
    width, height, _, lum = picture(path)
    best = 0
    for y in range(0, height - 63, 32):
        for x in range(0, width - 63, 32):
            if any(x < sx + sw and sx < x + 64 and y < sy + sh and sy < y + 64 for sx, sy, sw, sh in skipped):
                continue
            total = sum(sum(lum[(y + dy) * width + x:(y + dy) * width + x + 64]) for dy in range(0, 64, 2))
            best = max(best, total / (32 * 64))
    print("%.4f" % best)


def blocks(path, x, y, w, h, rows):
    width, _, _, lum = picture(path)
    out = []
    for r in range(rows):
        top, bottom = y + r * h // rows, y + (r + 1) * h // rows
        values = sorted(lum[row * width + x + col] for row in range(top, bottom) for col in range(w))
        background = values[len(values) // 2]
        light, dark = values[int(len(values) * 0.995)], values[int(len(values) * 0.005)]
        ink = light if light - background >= background - dark else dark
        out.append("%.2f" % ratio(ink, background))
    print(" ".join(out))


def face(pixels, width, x, y, w, h):
    counts = {}
    for row in range(y, y + h):
        for col in range(x, x + w):
            i = 3 * (row * width + col)
            key = tuple(pixels[i:i + 3])
            counts[key] = counts.get(key, 0) + 1
    return max(counts, key=counts.get)


def faces(first_path, first, second_path, second):
    width, _, pixels, _ = picture(first_path)
    a = face(pixels, width, *first)
    width, _, pixels, _ = picture(second_path)
    b = face(pixels, width, *second)
    print("%.2f %s %s" % (ratio(luminance(*a), luminance(*b)), "%d,%d,%d" % a, "%d,%d,%d" % b))


def toggled(first_path, second_path, x, y, w, h):
    width, _, first, _ = picture(first_path)
    _, _, second, _ = picture(second_path)
    a, b = {}, {}
    for row in range(y, y + h):
        for col in range(x, x + w):
            i = 3 * (row * width + col)
            one, other = tuple(first[i:i + 3]), tuple(second[i:i + 3])
            if one != other:
                a[one] = a.get(one, 0) + 1
                b[other] = b.get(other, 0) + 1
    if not a:
        print("1.00 0")
        return
    one, other = max(a, key=a.get), max(b, key=b.get)
    print("%.2f %d %s %s" % (ratio(luminance(*one), luminance(*other)), sum(a.values()),
                             "%d,%d,%d" % one, "%d,%d,%d" % other))


def lightest(path, x, y, w, h):
    width, _, _, lum = picture(path)
    print("%.4f" % max(lum[row * width + col] for row in range(y, y + h) for col in range(x, x + w)))


def inks(day_path, night_path):
    width, height, _, day = picture(day_path)
    w2, h2, night_pixels, night = picture(night_path)
    assert (width, height) == (w2, h2)
    # the night picture may sit higher (no menu bar, no caption, the view
    # centred in a taller window): the shift that lays the most dark day ink
    # on light night ink
    marks = [(x, y) for y in range(100, height - 100) for x in range(260, width - 40) if day[y * width + x] <= 0.004]
    shift = max(range(-80, 81), key=lambda d: sum(1 for x, y in marks if night[(y + d) * width + x] >= 0.1))
    found = []
    for x, y in marks:
        counts = {}
        light = 0
        for dy in range(-6, 7, 2):
            for dx in range(-6, 7, 2):
                i = (y + dy) * width + x + dx
                if day[i] > 0.004:
                    j = i + shift * width
                    key = tuple(night_pixels[3 * j:3 * j + 3])
                    counts[key] = counts.get(key, 0) + 1
                    light += day[i] > 0.2
        # ink on a light area by day, not the black beyond the cell
        if light < 20:
            continue
        around = max(counts, key=counts.get)
        found.append(ratio(night[(y + shift) * width + x], luminance(*around)))
    found.sort()
    if not found:
        print("0 0 0 %d" % shift)
        return
    print("%d %.2f %.2f %d" % (len(found), found[len(found) // 2], found[len(found) // 10], shift))


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "brightest":
        numbers = list(map(int, sys.argv[3:]))
        brightest(sys.argv[2], [numbers[i:i + 4] for i in range(0, len(numbers) - 3, 4)])
    elif what == "blocks":
        blocks(sys.argv[2], *map(int, sys.argv[3:8]))
    elif what == "faces":
        faces(sys.argv[2], list(map(int, sys.argv[3:7])), sys.argv[7], list(map(int, sys.argv[8:12])))
    elif what == "toggled":
        toggled(sys.argv[2], sys.argv[3], *map(int, sys.argv[4:8]))
    elif what == "lightest":
        lightest(sys.argv[2], *map(int, sys.argv[3:7]))
    elif what == "inks":
        inks(sys.argv[2], sys.argv[3])
    else:
        sys.exit("unknown measure " + what)
