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
if [ -z "$(find "$CELLS" -iname 'US1AK90M.000' 2>/dev/null | head -1)" ]; then
  echo "no US1AK90M under $CELLS: skipped"
  exit 0
fi
mkdir -p "$OUT"
rm -f "$OUT"/*.png
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"

# The ship inside US1AK90M off Prudhoe Bay, by dead reckoning without a GPS,
# the cells' folder the only chart folder.
printf '[Vessel]\r\nMode=2\r\nLatitude=70.4000\r\nLongitude=-148.5000\r\n[GPS]\r\nSerialPort=NULL\r\n[Term]\r\nShow=N\r\n[Chart]\r\nRestoreWorkArea=N\r\n[BlackBox]\r\nEnabled=N\r\n[S57]\r\nActivateOnOpening=Y\r\n[ChartDirectories]\r\npath0=%s\r\n' \
  "$CELLS" >"$HOME_DIR/orvodef.ini"
mkdir -p "$HOME_DIR/Cartas"
cp "$SOURCE/resources/symbols.ini" "$HOME_DIR/" 2>/dev/null || true
export VELMORA_HOME="$HOME_DIR"
export VELMORA_TRACE_PAINT=1
start_x_session

"$VELMORA" >"$HOME_DIR/run.out" 2>&1 &
APP_PID=$!
WINDOW=$(program_window '^VELMORA' 300)
[ -n "$WINDOW" ] || fail "no main window"
xdotool windowactivate "$WINDOW" 2>/dev/null || true

# 1. the start opens US1AK90M at the ship
for _ in $(seq 300); do paints | grep -q '^carta=US1AK90M' && break; sleep 0.1; done
paints | grep -q '^carta=US1AK90M' || { shot 00-no-cell; fail "no chart window shows US1AK90M"; }
WINDOW=$(program_window '^VELMORA' 1)
[ -n "$WINDOW" ] || fail "no main window after the start"
sleep 1
shot 01-cell

# 2. the chart's popup at the middle of the window, "Propriedades"
read -r WX WY <<<"$(corner "$WINDOW")"
WW=$(xwininfo -id "$WINDOW" | sed -n 's/.*Width: *//p')
WH=$(xwininfo -id "$WINDOW" | sed -n 's/.*Height: *//p')
# off the ship, which stands at the middle: a point without an object
PX=$((WX + WW / 2 + 150)); PY=$((WY + WH / 2))
xdotool mousemove "$PX" "$PY" click 3
sleep 1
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
START=$(caption)
echo "camera at the start: $START"
case "$START" in
  "P -425.7 1019.8 255.8  V -425.0 1019.1 256.0  U 0.0 1.0 0.0") ;;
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
[ "$AFTER_KEYS" != "P -425.7 1019.8 255.8" ] || fail "the arrow keys moved nothing"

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
