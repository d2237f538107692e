#!/usr/bin/env bash
# The alarm banner under a real X server at 1280 x 800, 1920 x 1080 and
# 1024 x 600, over the whole program on the demo with its feed and a
# shallow-water limit of 10 m (the log sounds 2 to 2.6 m): the banner
# "Profundidade menor que a mínima!" comes, and a PNG is taken in a phase of
# its blinking that shows the letters. In each, the letters lie wholly inside
# the banner (none cut at its edges), and the banner leaves clear the left
# toolbar with the MOB button and the column of instruments at the right edge.
# Usage: alarm_banner_flow.sh <velmora binary> <source folder> <output folder> [WxH]
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
if [ $# -lt 4 ]; then
  for screen in 1280x800 1920x1080 1024x600; do
    bash "$0" "$VELMORA" "$SOURCE" "$OUT/$screen" "$screen"
  done
  exit 0
fi
X_SCREEN="${4}x24"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1
# the guard zone's least depth is the shallow-water limit the options load
sed -i 's/^AntiGrndProf=.*/AntiGrndProf=10/; s/^MinDepth=.*/MinDepth=10/' "$HOME_DIR/orvodef.ini"
printf '[Defaults]\r\nAlarmInterval=20\r\nVisualAlarmDuration=3\r\n' >>"$HOME_DIR/orvodef.ini"

start_main_window
await_start_chart 11361_3

# The banner in a PNG: "LEFT TOP RIGHT BOTTOM" of its red band and of the
# dark letters inside it; "quiet" when no band shows, "none" when its letters
# have the band's colour at that moment.
banner() {
  convert "$1" ppm:- | python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
from ppm_picture import read_ppm
w, h, px = read_ppm(sys.stdin.buffer.read())
def red(x, y):
    i = 3 * (y * w + x)
    return px[i] == 255 and px[i + 1] == 0 and px[i + 2] == 0
def dark(x, y):
    i = 3 * (y * w + x)
    return px[i] < 60 and px[i + 1] < 60 and px[i + 2] < 60
# a banner row: a third of the screen red or more
rows = [y for y in range(h) if sum(red(x, y) for x in range(0, w, 4)) * 4 > w // 3]
if not rows:
    print("quiet"); sys.exit(0)
top, bottom = rows[0], rows[-1]
middle = (top + bottom) // 2
cols = [x for x in range(w) if red(x, middle)]
left, right = cols[0], cols[-1]
letters = [(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1) if dark(x, y)]
if not letters:
    print("none"); sys.exit(0)
xs = [p[0] for p in letters]; ys = [p[1] for p in letters]
print(left, top, right, bottom, min(xs), min(ys), max(xs), max(ys))
' "$(dirname "$0")"
}

# a picture between two banners, then one of a banner showing its letters
reference=""
found=""
for i in $(seq 400); do
  import -window root "$OUT/try.png"
  b=$(banner "$OUT/try.png")
  if [ -z "$reference" ]; then
    if [ "$b" = "quiet" ]; then
      reference=1
      mv "$OUT/try.png" "$OUT/between-$4.png"
    fi
  elif [ "$b" != "none" ] && [ "$b" != "quiet" ]; then
    found="$b"
    mv "$OUT/try.png" "$OUT/banner-$4.png"
    break
  fi
  sleep 0.1
done
rm -f "$OUT/try.png"
[ -n "$reference" ] || { shot no-quiet; fail "no moment without the banner"; }
[ -n "$found" ] || { shot no-banner; fail "no alarm banner with its letters"; }
echo "saved $OUT/between-$4.png and $OUT/banner-$4.png"
read -r L T R B TL TT TR TB <<<"$found"
echo "banner $L,$T-$R,$B letters $TL,$TT-$TR,$TB on $4"
H="${4#*x}"
# the letters inside the band, a pixel of red at least all round: none cut
[ "$TT" -gt "$T" ] && [ "$TB" -lt "$B" ] || fail "the letters' tops or tails are cut ($TT-$TB in $T-$B)"
[ "$TL" -gt "$L" ] && [ "$TR" -lt "$R" ] || fail "the text runs past the banner's ends ($TL-$TR in $L-$R)"
[ "$B" -lt "$H" ] || fail "the banner runs off the screen"
# the left toolbar (MOB at its foot) stays in sight
[ "$L" -ge 30 ] || fail "the banner covers the left toolbar and its MOB button (left edge $L)"
# the lowest instrument value: the lowest red of the instruments' column (the
# blue values' columns) between banners
XTE=$(convert "$OUT/between-$4.png" ppm:- | python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
from ppm_picture import read_ppm
w, h, px = read_ppm(sys.stdin.buffer.read())
def rgb(x, y):
    i = 3 * (y * w + x)
    return px[i], px[i + 1], px[i + 2]
blue = [x for y in range(0, h, 2) for x in range(w // 2, w) if rgb(x, y) == (0, 0, 255)]
if not blue:
    print("none"); sys.exit(0)
left, right = min(blue), max(blue)
red = [(x, y) for y in range(h) for x in range(left, right + 1) if rgb(x, y) == (255, 0, 0)]
if not red:
    print("none"); sys.exit(0)
low = max(p[1] for p in red)
xs = [p[0] for p in red if p[1] == low]
print(min(xs), low, max(xs))
' "$(dirname "$0")")
[ "$XTE" != "none" ] || fail "no instrument values found between banners"
read -r XL XY XR <<<"$XTE"
echo "lowest instrument value at $XL-$XR, $XY"
if [ "$XR" -ge "$L" ] && [ "$XL" -le "$R" ] && [ "$XY" -ge "$T" ] && [ "$XY" -le "$B" ]; then
  fail "the banner ($L,$T-$R,$B) covers the lowest instrument value at $XL-$XR, $XY"
fi
echo "the whole text in the banner, clear of the toolbar and the instruments"
