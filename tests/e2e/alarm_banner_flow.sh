#!/usr/bin/env bash
# The alarm banner under a real X server at 1280 x 800, 1920 x 1080, 1024 x 600
# and 1366 x 768, over the whole program on the demo with its feed and its
# instrument windows, for two alarms at each size. A work area opened at start
# holds a route whose first waypoint lies due north of the ship, which heads
# east-north-east, and the route list's "Navega" starts it. For the red XTE
# alarm the cross-track limit is 0,01 M, so the banner "Máximo XTE
# ultrapassado !" comes while the XTE window shows the error. For the yellow
# CPA alarm the limit is 5 M, and a vessel on an AIS port (COM3) keeps half a
# mile ahead of the ship on its course, steering the reciprocal at 10 knots
# (cpa_target.py): its closest approach lies well inside 1 M and 5 minutes, so
# the banner "Alvo irá passar muito próximo!" comes; no other alarm of that
# colour can come in that run. A PNG is taken in a phase of the banner's
# blinking that shows the letters, and one after it without the banner. In
# them, the band has the alarm's colour, the letters lie wholly inside the
# banner (none cut at its edges) and read the alarm's text (banner_text.py),
# the banner leaves clear the left toolbar with the MOB button, and the XTE
# value, the lowest of the instruments' red values, is whole on the screen
# and clear of the banner.
#
# Then both alarms again at 1280 x 800 after three presses of "Brilho" (night
# level 3): the bands keep their hues, red and yellow, no lighter than the
# level's ink, and their dark letters still read the alarm's text.
# Usage: alarm_banner_flow.sh <velmora binary> <source folder> <output folder> [WxH xte|cpa [night]]
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
if [ $# -lt 5 ]; then
  for screen in 1280x800 1920x1080 1024x600 1366x768; do
    for alarm in xte cpa; do
      bash "$0" "$VELMORA" "$SOURCE" "$OUT/$screen-$alarm" "$screen" "$alarm"
    done
  done
  for alarm in xte cpa; do
    bash "$0" "$VELMORA" "$SOURCE" "$OUT/night-$alarm" 1280x800 "$alarm" night
  done
  exit 0
fi
X_SCREEN="${4}x24"
ALARM="$5"
NIGHT="${6:-}"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1
# the alarms' settings join the demo's own [Defaults]: of two sections of a
# name the first is read; a banner 3 s long, again 10 s after
defaults() {
  awk -v add="$1" '{ print } /^\[Defaults\]\r?$/ { printf "%s", add }' "$HOME_DIR/orvodef.ini" >"$HOME_DIR/defaults.ini"
  mv "$HOME_DIR/defaults.ini" "$HOME_DIR/orvodef.ini"
  grep -q "^${1%%=*}=" "$HOME_DIR/orvodef.ini" || fail "the demo's settings have no [Defaults]"
}
defaults 'AlarmInterval=10\r\nVisualAlarmDuration=3\r\nMinPMA=1\r\nMinTPMA=5\r\n'
if [ "$ALARM" = xte ]; then
  # the banner's colour, as the screen shows it
  COLOUR="255 0 0"
  TEXT="Máximo XTE ultrapassado ! - WPT 001"
  XTE_LIMIT=0.01
else
  COLOUR="255 255 0"
  TEXT="Alvo irá passar muito próximo! CARGUEIRO"
  # the target's port joins the GPS port's mapping, the settings' last section
  tail -n 2 "$HOME_DIR/orvodef.ini" | grep -q '^\[Ports\]' || fail "the demo's port mapping is not the last section"
  AIS_LINK="$HOME_DIR/ais.pty"
  printf 'COM3=%s\r\n[ExtItf]\r\nCOM3=4800\r\n' "$AIS_LINK" >>"$HOME_DIR/orvodef.ini"
  XTE_LIMIT=5
  (cd "$SOURCE/tests/e2e" && exec python3 cpa_target.py "$AIS_LINK" "$HOME_DIR/log.txt" CARGUEIRO) &
  PIDS+=($!)
  for _ in $(seq 100); do [ -e "$AIS_LINK" ] && break; sleep 0.1; done
  [ -e "$AIS_LINK" ] || fail "the target's feed made no pseudo-terminal"
fi
# the demo's ship starts at 28°59.34'N 089°08.10'W heading ENE at 5 knots
mkdir -p "$HOME_DIR/Data/autoload" "$HOME_DIR/Data/rota"
wpt() {
  printf '[Waypoint]\r\nName=%s\r\nLatitude=%s\r\nLongitude=%s\r\nRadius=%s\r\nXTE=%s\r\n' "$1" "$2" "$3" "$4" \
    "$XTE_LIMIT" >"$HOME_DIR/Data/rota/$1.wpt"
}
wpt 001 29.010000 -89.135000 0.05
wpt 002 29.020000 -89.135000 0.05
printf '[Route]\r\nName=N\r\nWp0=%s\r\nWp1=%s\r\n' "$HOME_DIR/Data/rota/001.wpt" "$HOME_DIR/Data/rota/002.wpt" \
  >"$HOME_DIR/Data/rota/N.rte"
printf '[Chart]\r\nFileName=%s\r\nLatitude=28.9900\r\nLongitude=-89.1300\r\n[Routes]\r\nRt0=%s\r\n' \
  "$HOME_DIR/Cartas/11361_3.KAP" "$HOME_DIR/Data/rota/N.rte" >"$HOME_DIR/Data/autoload/rota.wka"

start_main_window
await_start_chart 11361_3
MAIN="$WINDOW"
if [ "$ALARM" = cpa ]; then
  for _ in $(seq 300); do grep -aq "ais.pty @ 4800 Ok" "$HOME_DIR/log.txt" && break; sleep 0.1; done
  grep -aq "ais.pty @ 4800 Ok" "$HOME_DIR/log.txt" || fail "the program did not open the target's port"
fi
sleep 2
# the route list ("Objetos", "Listar", "Rotas"), its first row, "Navega"
xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+o sleep 0.5 key l sleep 0.5 key r sleep 0.3 key Return
LIST=$(program_window '^Lista de rotas' 100)
[ -n "$LIST" ] || { shot no-list; fail "no route list"; }
sleep 0.5
xdotool mousemove --window "$LIST" 60 40 sleep 0.2 click 1
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$LIST")"
xdotool mousemove --window "$LIST" $(( WIDTH / 2 )) $(( HEIGHT - 18 )) sleep 0.2 click 1
window_gone '^Lista de rotas' || { shot list-stays; fail "the route list did not close on Navega"; }
if [ -n "$NIGHT" ]; then
  # "Brilho" three times: below the menu bar by day, at the client area's top at night
  read -r MX MY <<<"$(corner "$MAIN")"
  for y in 40 19 19; do
    xdotool mousemove $((MX + $(bar_x SpeedButton13))) $((MY + y)) click 1
    sleep 1.5
  done
  COLOUR="night-$ALARM"
  # off the toolbar, where no tooltip comes over the night chrome
  xdotool mousemove 640 300
else
  xdotool mousemove 2 2
fi

# The banner in a PNG: "LEFT TOP RIGHT BOTTOM" of its band of COLOUR and of
# the dark letters inside it; "quiet" when no band shows, "none" when its
# letters have the band's colour at that moment.
banner() {
  convert "$1" ppm:- | python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
from ppm_picture import read_ppm
w, h, px = read_ppm(sys.stdin.buffer.read())
def hue_red(r, g, b):
    return r >= 100 and g <= r // 8 and b <= r // 8
def hue_yellow(r, g, b):
    return r >= 60 and abs(r - g) <= r // 16 and b <= r // 8
if sys.argv[2].startswith("night-"):
    # at night the band is of its hue, whatever the level makes of its lightness
    hue = hue_red if sys.argv[2] == "night-xte" else hue_yellow
    def red(x, y):
        i = 3 * (y * w + x)
        return hue(px[i], px[i + 1], px[i + 2])
else:
    colour = tuple(int(v) for v in sys.argv[2].split())
    def red(x, y):
        i = 3 * (y * w + x)
        return (px[i], px[i + 1], px[i + 2]) == colour
def dark(x, y):
    i = 3 * (y * w + x)
    return px[i] < 60 and px[i + 1] < 60 and px[i + 2] < 60
# a banner row: a third of the screen in its colour or more
rows = [y for y in range(h) if sum(red(x, y) for x in range(0, w, 4)) * 4 > w // 3]
if not rows:
    print("quiet"); sys.exit(0)
top, bottom = rows[0], rows[-1]
# the run of red of the band itself, along its top row above the letters: a
# red value beside it is no part of it
left = next(x for x in range(w) if red(x, top))
right = left
while right + 1 < w and red(right + 1, top):
    right += 1
letters = [(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1) if dark(x, y)]
if not letters:
    print("none"); sys.exit(0)
xs = [p[0] for p in letters]; ys = [p[1] for p in letters]
i = 3 * (top * w + left)
print(left, top, right, bottom, min(xs), min(ys), max(xs), max(ys), "%d %d %d" % tuple(px[i:i + 3]))
' "$(dirname "$0")" "$COLOUR"
}

# a picture of a banner showing its letters, then one after it without: the
# values then are those of the alarm's moment
reference=""
found=""
for i in $(seq 600); do
  import -window root "$OUT/try.png"
  b=$(banner "$OUT/try.png")
  if [ -z "$found" ]; then
    if [ "$b" != "none" ] && [ "$b" != "quiet" ]; then
      found="$b"
      mv "$OUT/try.png" "$OUT/banner-$4.png"
    fi
  elif [ "$b" = "quiet" ]; then
    reference=1
    mv "$OUT/try.png" "$OUT/between-$4.png"
    break
  fi
  sleep 0.1
done
rm -f "$OUT/try.png"
[ -n "$found" ] || { shot no-banner; fail "no $ALARM alarm banner (colour $COLOUR) with its letters"; }
[ -n "$reference" ] || { shot no-quiet; fail "no moment without the banner after it"; }
echo "saved $OUT/between-$4.png and $OUT/banner-$4.png"
read -r L T R B TL TT TR TB BR BG BB <<<"$found"
echo "banner $L,$T-$R,$B of $BR,$BG,$BB, letters $TL,$TT-$TR,$TB on $4${NIGHT:+ at night level 3}"
H="${4#*x}"
# the letters inside the band, a pixel of red at least all round: none cut
[ "$TT" -gt "$T" ] && [ "$TB" -lt "$B" ] || fail "the letters' tops or tails are cut ($TT-$TB in $T-$B)"
[ "$TL" -gt "$L" ] && [ "$TR" -lt "$R" ] || fail "the text runs past the banner's ends ($TL-$TR in $L-$R)"
[ "$B" -lt "$H" ] || fail "the banner runs off the screen"
# the letters read the alarm's text
(cd "$(dirname "$0")" && python3 banner_text.py "$OUT/banner-$4.png" "$TL" "$TT" "$TR" "$TB" "$TEXT") \
  || fail "the banner does not read \"$TEXT\""
# the left toolbar (MOB at its foot) stays in sight
[ "$L" -ge 30 ] || fail "the banner covers the left toolbar and its MOB button (left edge $L)"
if [ -n "$NIGHT" ]; then
  # as the rest of the screen, no lighter than night level 3's ink (0.189, the readouts' grey)
  LUMINANCE=$(cd "$(dirname "$0")" && python3 -c 'import sys; from screen_contrast import luminance
print("%.3f" % luminance(*map(int, sys.argv[1:4])))' "$BR" "$BG" "$BB")
  echo "the night banner's luminance $LUMINANCE"
  python3 -c 'import sys; sys.exit(float(sys.argv[1]) > 0.19)' "$LUMINANCE" \
    || fail "the night banner ($BR,$BG,$BB) is lighter than the level's ink"
  # the instruments' values take the level's colours: their places were checked by day
  echo "the whole text in the night banner, of its hue, clear of the toolbar"
  exit 0
fi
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
# the red values down the column, apart where a row has none: the depth
# offset and, lowest, the cross-track error
rows = sorted(set(p[1] for p in red))
groups = [[rows[0]]]
for y in rows[1:]:
    if y - groups[-1][-1] > 3:
        groups.append([])
    groups[-1].append(y)
if len(groups) < 2:
    print("one"); sys.exit(0)
lowest = groups[-1]
if lowest[-1] >= h - 2:
    print("cut"); sys.exit(0)
low = lowest[-1]
xs = [p[0] for p in red if p[1] in set(lowest)]
print(min(xs), lowest[0], max(xs), low)
' "$(dirname "$0")")
[ "$XTE" != "none" ] || fail "no instrument values found between banners"
[ "$XTE" != "one" ] || fail "one red value in the instruments' column: the XTE value is off the screen"
[ "$XTE" != "cut" ] || fail "the XTE value runs off the screen's bottom"
read -r XL XT XR XB <<<"$XTE"
echo "XTE value at $XL-$XR, $XT-$XB"
if [ "$XR" -ge "$L" ] && [ "$XL" -le "$R" ] && [ "$XB" -ge "$T" ] && [ "$XT" -le "$B" ]; then
  fail "the banner ($L,$T-$R,$B) covers the XTE value at $XL-$XR, $XT-$XB"
fi
echo "the whole text in the banner, clear of the toolbar and of the XTE value"
