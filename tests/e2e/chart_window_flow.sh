#!/usr/bin/env bash
# The chart window under a real X server: opens a chart with "velmora --chart",
# drags it, draws a zoom window, a route, a polygon and a circle with the
# pointer driven by xdotool, then finishes a route through the popup menu
# with a typed name, and saves a PNG of the screen after each step.
# Usage: chart_window_flow.sh <velmora binary> <chart file> <output folder>
set -euo pipefail
VELMORA="$1"
CHART="$2"
OUT="$3"
if [ ! -f "$CHART" ]; then
  echo "no chart $CHART: skipped"
  exit 77
fi
mkdir -p "$OUT"
rm -f "$OUT"/*.png
HOME_DIR="$(mktemp -d)"
source "$(dirname "$0")/../../scripts/free-display.sh"
start_xvfb 1280x900x24 || { echo "FAIL: no X server" >&2; exit 1; }
APP_PID=""
cleanup() {
  if [ -n "$APP_PID" ]; then kill "$APP_PID" 2>/dev/null || true; fi
  kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$HOME_DIR"
}
trap cleanup EXIT
export VELMORA_HOME="$HOME_DIR"
unset QT_QPA_PLATFORM
# libxkbcommon-x11 reads the server's keymap names with strndup past their
# end: the sanitizer's strict string checks would stop the program before
# its window shows. The X library's read is not ours to mend.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"
fi
for _ in $(seq 50); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done

shot() {
  sleep 0.5
  import -window root "$OUT/$1.png"
  echo "saved $OUT/$1.png"
}

# Starts the program (optionally armed with a mode) and finds its window's
# chart area origin on the screen.
start() {
  if [ -n "$APP_PID" ]; then
    kill "$APP_PID" 2>/dev/null || true
    wait "$APP_PID" 2>/dev/null || true
  fi
  "$VELMORA" --chart "$CHART" "$@" >/dev/null 2>&1 &
  APP_PID=$!
  WINDOW=$(xdotool search --sync --onlyvisible --pid "$APP_PID" | head -1)
  xdotool windowmove --sync "$WINDOW" 0 0
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  OX=$X
  OY=$Y
}

at() { # client point -> screen point
  echo "$(( OX + $1 )) $(( OY + $2 ))"
}

click() {
  xdotool mousemove $(at "$1" "$2") sleep 0.15 click 1 sleep 0.15
}

differs() { # two shots must not be the same picture; a slow server gets a few more looks
  for _ in 1 2 3 4 5; do
    cmp -s "$OUT/$1.png" "$OUT/$2.png" || return 0
    sleep 1
    import -window root "$OUT/$2.png"
  done
  echo "FAIL: $2 shows the same as $1" >&2
  exit 1
}

# 1. open
start
xdotool mousemove $(at 500 400)
shot 01-open

# 2. drag the chart by (-200, -120)
xdotool mousemove $(at 600 450) mousedown 1 sleep 0.2 mousemove $(at 550 420) sleep 0.2 mousemove $(at 400 330) sleep 0.3
shot 02-dragging
xdotool mouseup 1
xdotool mousemove $(at 420 340)
shot 03-dragged
differs 01-open 03-dragged

# 3. zoom window
start --mode zoom-window
xdotool mousemove $(at 300 250) mousedown 1 sleep 0.2 mousemove $(at 450 350) sleep 0.2 mousemove $(at 600 450) sleep 0.3
shot 04-zoom-window-drawn
xdotool mouseup 1
sleep 0.5
shot 05-zoomed
differs 04-zoom-window-drawn 05-zoomed

# 4. route of three legs
start --mode route
click 200 200
click 450 260
click 600 450
xdotool mousemove $(at 800 400)
shot 06-route
differs 01-open 06-route

# 5. polygon zone
start --mode zone
click 300 200
click 700 220
click 650 550
click 320 500
xdotool mousemove $(at 300 210)
shot 07-polygon
differs 01-open 07-polygon

# 6. circle zone: the press sets the centre, the pointer the radius
start --mode circle
click 500 380
xdotool mousemove $(at 650 380)
shot 08-circle
differs 01-open 08-circle

# 7. popup: four vertices, a right click opens the menu (it adds no vertex),
# "Termina" is picked from it with the keys and the route gets a typed name
start --mode route
click 150 180
click 400 220
click 550 420
click 300 520
xdotool mousemove $(at 700 330) sleep 0.15
shot 09-route-before-popup
xdotool click 3
shot 10-popup
differs 09-route-before-popup 10-popup
# a route's menu opens with "Cancela", "Cancela último ponto", "Termina"
xdotool key --delay 150 Down Down Down
shot 11-popup-termina
xdotool key Return
NAME_WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^Nome$' | head -1 || true)
if [ -z "$NAME_WINDOW" ]; then
  echo "FAIL: \"Termina\" asked no route name" >&2
  exit 1
fi
xdotool windowfocus --sync "$NAME_WINDOW"
xdotool type --delay 80 RIO1
shot 12-route-name
xdotool key Return
sleep 0.5
if xdotool search --onlyvisible --name '^Nome$' >/dev/null 2>&1; then
  echo "FAIL: the route name query stayed open" >&2
  exit 1
fi
xdotool mousemove $(at 900 650)
shot 13-route-finished
differs 11-popup-termina 13-route-finished

echo "all steps done"
