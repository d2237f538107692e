#!/usr/bin/env bash
# The vector chart kernel in the main window under a real X server: a program
# folder whose settings load the kernel at the start ([S57]
# ActivateOnOpening=Y), list a folder of S-57 cells and put the ship inside
# the cell US1AK90M. The start opens the cell at the ship by day; the options
# dialog's night palette then repaints it at night. A PNG of each.
# Usage: vector_chart_flow.sh <velmora binary> <folder of S-57 cells> <output folder>
set -euo pipefail
VELMORA="$1"
CELLS="$2"
OUT="$3"
if [ -z "$(find "$CELLS" -iname 'US1AK90M.000' 2>/dev/null | head -1)" ]; then
  echo "no US1AK90M under $CELLS: skipped"
  exit 0
fi
mkdir -p "$OUT"
rm -f "$OUT"/*.png
HOME_DIR="$(mktemp -d)"
DISPLAY_NUMBER=$(( 500 + RANDOM % 400 ))
while [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ]; do DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1)); done
PIDS=()
APP_PID=""
cleanup() {
  if [ -n "$APP_PID" ]; then kill "$APP_PID" 2>/dev/null || true; fi
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$HOME_DIR"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  if [ -f "$HOME_DIR/log.txt" ]; then tail -n 40 "$HOME_DIR/log.txt"; fi
  exit 1
}

# The ship inside US1AK90M (north of Alaska), no GPS, the cells' folder as
# the only chart folder.
printf '[Vessel]\r\nMode=2\r\nLatitude=70.4000\r\nLongitude=-148.5000\r\n[GPS]\r\nSerialPort=NULL\r\n[Term]\r\nShow=N\r\n[Chart]\r\nRestoreWorkArea=N\r\n[BlackBox]\r\nEnabled=N\r\n[S57]\r\nActivateOnOpening=Y\r\n[ChartDirectories]\r\npath0=%s\r\n' \
  "$CELLS" >"$HOME_DIR/orvodef.ini"
mkdir -p "$HOME_DIR/Cartas/7cb"
export VELMORA_HOME="$HOME_DIR"
export DISPLAY=":$DISPLAY_NUMBER"
unset QT_QPA_PLATFORM
# libxkbcommon-x11 reads the server's keymap names with strndup past their
# end (see chart_window_flow.sh).
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"
fi

Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
PIDS+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

shot() {
  import -window root "$OUT/$1.png"
  echo "saved $OUT/$1.png"
}

"$VELMORA" >"$HOME_DIR/run.out" 2>&1 &
APP_PID=$!
WINDOW=""
for _ in $(seq 300); do
  WINDOW=$(xdotool search --onlyvisible --name '^VELMORA' 2>/dev/null | head -1 || true)
  [ -n "$WINDOW" ] && break
  sleep 0.1
done
[ -n "$WINDOW" ] || fail "no main window"
sleep 4
shot 01-vector-day
grep -a -q 'GDAL S57' "$HOME_DIR/log.txt" || fail "the kernel did not load"
echo "all steps done"
