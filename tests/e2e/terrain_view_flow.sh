#!/usr/bin/env bash
# The terrain of a vector cell and its 3-D view in the main window under a
# real X server: the start opens US1AK90M at the ship; the chart's popup
# "Propriedades" opens the vector chart properties; on "Profundidades",
# "Gera terreno" makes Terrain.raw and Terrain.bmp in the program folder;
# "3D" opens the view, which the arrow keys fly, the mouse turns, a click
# makes wire frame and Escape closes. A PNG per step; the view's caption
# (its camera) tells each move took.
# Usage: terrain_view_flow.sh <velmora binary> <source folder> <folder of S-57 cells> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
CELLS="$3"
OUT="$4"
source "$(dirname "$0")/us1ak90m_session.sh"

start_main_window

# 1. the start opens US1AK90M at the ship
await_start_chart US1AK90M
sleep 1
shot 01-cell

# 2. the chart's popup at the middle of the window, "Propriedades"
read -r WX WY <<<"$(corner "$WINDOW")"
WW=$(xwininfo -id "$WINDOW" | sed -n 's/.*Width: *//p')
WH=$(xwininfo -id "$WINDOW" | sed -n 's/.*Height: *//p')
# off the ship, which stands at the middle: a point without an object
PX=$((WX + WW / 2 + 150)); PY=$((WY + WH / 2))
open_popup_at "$PX" "$PY" || { shot 02-no-popup; fail "no popup on the chart"; }
shot 02-popup
# "Propriedades" is the menu's last item
xdotool key Up Return
DIALOG=$(program_window '^Propriedades de carta vetorial' 100)
[ -n "$DIALOG" ] || { shot 03-no-properties; fail "no vector chart properties"; }
sleep 0.5
shot 03-properties
read -r DX DY <<<"$(corner "$DIALOG")"

# 3. "Profundidades", the third tab, and "Gera terreno": the terrain of the
# whole cell at 16 x 16, "1 / 32"
xdotool mousemove $((DX + 183)) $((DY + 24)) click 1
sleep 0.5
shot 04-depths
xdotool mousemove $((DX + 100)) $((DY + 134)) click 1
for _ in $(seq 1200); do [ -f "$HOME_DIR/Terrain.bmp" ] && break; sleep 0.1; done
[ -f "$HOME_DIR/Terrain.bmp" ] || { shot 05-no-terrain; fail "no terrain within 120 s"; }
sleep 1
shot 05-terrain
size=$(stat -c %s "$HOME_DIR/Terrain.raw" 2>/dev/null || echo 0)
[ "$size" = 1048576 ] || fail "Terrain.raw has $size bytes"

# 4. "3D": the view opens with the start camera in its caption
xdotool mousemove $((DX + 100)) $((DY + 360)) click 1
VIEW=$(program_window '^P ' 100)
[ -n "$VIEW" ] || { shot 06-no-view; fail "no 3-D view"; }
sleep 1
shot 06-view3d
caption() { xdotool getwindowname "$VIEW"; }
# the caption writes its numbers as the user's locale does
MARK=$(locale decimal_point 2>/dev/null || echo .)
START=$(caption)
echo "camera at the start: $START"
case "$START" in
  "$(tr . "$MARK" <<<"P -425.7 1019.8 255.8  V -425.0 1019.1 256.0  U 0.0 1.0 0.0")") ;;
  *) fail "the view does not start at the start camera: $START" ;;
esac
position() { caption | sed 's/  V .*//'; }
view_point() { caption | sed 's/.*  V //; s/  U .*//'; }

# 5. the arrow keys fly: forwards, then sideways
xdotool windowactivate --sync "$VIEW" 2>/dev/null || true
xdotool key --delay 20 --repeat 60 Up
xdotool key --delay 20 --repeat 30 Right
sleep 0.5
shot 07-view3d-keys
AFTER_KEYS=$(position)
echo "after the keys: $(caption)"
[ "$AFTER_KEYS" != "$(tr . "$MARK" <<<"P -425.7 1019.8 255.8")" ] || fail "the arrow keys moved nothing"

# 6. the mouse turns the view, and the cursor goes back to the middle
read -r VX VY <<<"$(corner "$VIEW")"
VW=$(xwininfo -id "$VIEW" | sed -n 's/.*Width: *//p')
VH=$(xwininfo -id "$VIEW" | sed -n 's/.*Height: *//p')
BEFORE_MOUSE=$(view_point)
xdotool mousemove $((VX + VW / 2 - 120)) $((VY + VH / 2 + 30))
sleep 0.5
shot 08-view3d-mouse
AFTER_MOUSE=$(view_point)
echo "after the mouse: $(caption)"
[ "$AFTER_MOUSE" != "$BEFORE_MOUSE" ] || fail "the mouse turned nothing"
eval "$(xdotool getmouselocation --shell)"
[ "$X" = $((VX + VW / 2)) ] && [ "$Y" = $((VY + VH / 2)) ] || fail "the cursor is at $X $Y, not back in the middle"
# the move back to the middle turned nothing more
[ "$(view_point)" = "$AFTER_MOUSE" ] || fail "the re-centring turned the view"

# 7. a click: wire frame
xdotool click 1
sleep 0.5
shot 09-view3d-wire

# 8. Escape closes the view; the properties stay
xdotool key Escape
window_gone '^P ' || { shot 10-view-stays; fail "Escape did not close the 3-D view"; }
shot 10-view3d-closed
xdotool search --onlyvisible --pid "$APP_PID" --name '^Propriedades de carta vetorial' >/dev/null 2>&1 \
  || fail "the properties went with the view"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "all steps done"
