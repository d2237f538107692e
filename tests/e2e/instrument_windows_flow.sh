#!/usr/bin/env bash
# The instrument windows under a real X server with a window manager, over
# the whole program on the demo with its feed: at the first activation the
# thirteen windows stand in one column under the Lat/Lon window; dragged by
# the Lat/Lon window's black square the column follows; the group dragged
# out past the chart area's right edge comes back inside with "Default
# todos" from the Lat/Lon window's popup. When the toolbar has its "CtrlNav"
# button (SPEEDBUTTON12_X, its middle from the main window's left, on the
# toolbar's row), releasing and pressing it slides the Lat/Lon window to the
# chart area's right edge and shows them all. A PNG of the screen each step.
# Usage: instrument_windows_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1

# The Lat/Lon window's black square in a PNG, "X Y" of its upper-left
# corner on the screen (a solid 7 x 7 black block with no black on its left
# and right), and how far the windows' grey right edge runs down from there:
# "X Y RUN".
square() {
  convert "$1" ppm:- | python3 -c '
import sys
sys.path.insert(0, sys.argv[1])
from ppm_picture import read_ppm
w, h, px = read_ppm(sys.stdin.buffer.read())
def dark(x, y):
    i = 3 * (y * w + x)
    return px[i] < 40 and px[i + 1] < 40 and px[i + 2] < 40
# the shadow line of the sizing border
def edge(x, y):
    i = 3 * (y * w + x)
    return px[i] == px[i + 1] == px[i + 2] and 90 <= px[i] <= 150
for y in range(h - 8):
    for x in range(1, w - 8):
        if not dark(x, y) or not dark(x + 6, y + 6):
            continue
        if all(dark(x + i, y + j) for i in range(7) for j in range(7)) \
                and not dark(x - 1, y + 3) and not dark(x + 7, y + 3) and not dark(x + 3, y - 1):
            # the window: square at client (CW - 10, 2), a 4-pixel border: right edge at x + 13
            right, run, yy = x + 13, 0, y
            while yy < h and edge(right, yy):
                run += 1
                yy += 1
            print(x, y, run)
            sys.exit(0)
print("none")
' "$(dirname "$0")"
}

# Drags with the left button from (x, y) by (dx, dy) on the screen, in steps.
drag() {
  local x=$1 y=$2 dx=$3 dy=$4
  xdotool mousemove "$x" "$y" sleep 0.2 mousedown 1 sleep 0.2
  for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((x + dx * i / 10)) $((y + dy * i / 10)) sleep 0.05
  done
  xdotool mouseup 1 sleep 0.8
}

# Moves the pointer off the windows, takes the PNG named and reads the
# square in it: SQ, "X Y RUN" or "none".
look() {
  xdotool mousemove $((MX + 100)) $((MY + 300))
  sleep 0.5
  shot "$1"
  SQ=$(square "$OUT/$1.png")
}

start_main_window
await_start_chart 11361_3
MAIN="$WINDOW"
sleep 3
read -r MX MY <<<"$(corner "$MAIN")"
MW=$(xwininfo -id "$MAIN" | sed -n 's/.*Width: *//p')

# 1. the column at the first activation
look 01-stacked
read -r SX SY RUN <<<"$SQ"
[ "$SX" != "none" ] || fail "no Lat/Lon window (its black square) on the screen"
echo "square at $SX,$SY; right edge grey for $RUN px"
[ "$RUN" -ge 300 ] || fail "the windows under the Lat/Lon window do not form a column ($RUN px)"

# 2. the square drags the group: the square moved by the drag, the column with it
drag $((SX + 3)) $((SY + 3)) -300 120
look 02-group-dragged
read -r GX GY GRUN <<<"$SQ"
[ "$GX" != "none" ] || fail "the Lat/Lon window is gone after the group drag"
echo "square at $GX,$GY; right edge grey for $GRUN px"
[ $((GX - SX)) -le -290 ] && [ $((GX - SX)) -ge -310 ] && [ $((GY - SY)) -ge 110 ] && [ $((GY - SY)) -le 130 ] \
  || fail "the square did not follow the drag: $SX,$SY -> $GX,$GY"
[ "$GRUN" -ge 300 ] || fail "the column did not follow the Lat/Lon window ($GRUN px)"

# 3. the Lat/Lon window alone (dragged by its caption zone left of the
# square; the window is 213 px wide at 1280 x 800, the square 14 px left of
# its right edge) out past the right edge, then "Default todos" (the popup's
# third item) from the lower half of what is left in sight
WL=$((GX + 14 - 213))
drag $((WL + 40)) $((GY + 3)) 420 0
WL=$((WL + 420))
look 03-out-right
read -r OX _ <<<"$SQ"
[ "$OX" = "none" ] || fail "the Lat/Lon window's square is still in sight at $OX after the drag out"
open_popup_at $((WL + 40)) $((GY + 40)) || { shot 04-no-popup; fail "no popup on the Lat/Lon window"; }
xdotool key --clearmodifiers Down Down Down Return
# a slow machine moves and repaints thirteen windows in more than a second
for _ in 1 2 3 4 5 6 7 8; do
  sleep 1
  look 04-default
  read -r DX DY DRUN <<<"$SQ"
  [ "$DX" != "none" ] && [ "$DRUN" -ge 300 ] && break
done
[ "$DX" != "none" ] || fail "no Lat/Lon window after \"Default todos\""
echo "square at $DX,$DY; right edge grey for $DRUN px"
[ $((DX + 14)) -le $((MX + MW)) ] || fail "\"Default todos\" left the Lat/Lon window past the right edge"
[ "$DRUN" -ge 300 ] || fail "\"Default todos\" did not stack the column ($DRUN px)"

# 4. the toolbar's "CtrlNav", when the toolbar has it: up hides them, down
# slides the Lat/Lon window to the right edge and shows them
# "CtrlNav" is the right group's second button, where the program placed
# it, on the 46-px toolbar's row under the menu bar
SPEEDBUTTON12_X=${SPEEDBUTTON12_X:-$(bar_x SpeedButton12)}
SPEEDBUTTON12_Y=${SPEEDBUTTON12_Y:-46}
if [ -n "${SPEEDBUTTON12_X:-}" ]; then
  drag $((DX + 3)) $((DY + 3)) -500 0
  xdotool mousemove $((MX + SPEEDBUTTON12_X)) $((MY + ${SPEEDBUTTON12_Y:-40})) click 1 sleep 0.8 click 1 sleep 1
  look 05-slide
  read -r LX LY _ <<<"$SQ"
  [ "$LX" != "none" ] || fail "no Lat/Lon window after the slide"
  [ $((LX + 14)) -le $((MX + MW - 5)) ] && [ $((LX + 14)) -ge $((MX + MW - 40)) ] \
    || fail "the slide left the Lat/Lon window at $LX"
else
  echo "no SPEEDBUTTON12_X: the toolbar's slide is not driven"
fi
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "all steps done"
