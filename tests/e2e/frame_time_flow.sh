#!/usr/bin/env bash
# Frame times of the real program under a real X server: the demo chart with
# the demo feed running and a work area of many objects opened at start (500
# targets, 100 zones of 1,000 vertices, a route of 200 waypoints), a drag of
# 100 steps, then ten wheel steps in and ten out. Then the same scene course
# up on a quilt of four overlapping charts (made from the demo chart by
# overlapping_charts.py) while the feed turns the ship, in a session of its
# own (its pictures and figures in OUT/courseup). The program logs each
# paint's time (VELMORA_FRAME_LOG) and scripts/frame-times prints their median
# and 95th percentile. The figures are printed, never checked: a shared
# machine's timing is no test result; the run fails only when the program
# draws no frames, the drag draws none of its own or the course-up view
# draws no frame of its own.
# Usage: frame_time_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_FRAME_LOG="$OUT/frames.log"
rm -f "$VELMORA_FRAME_LOG"
# the drag starts at the chart's right edge, where the instrument windows stand
hide_instrument_windows "$HOME_DIR/orvodef.ini"
# the objects spread over the chart's pixels around the ship's first fix
# (11361_3: 3.615e-5 degrees of latitude and 4.113e-5 of longitude a pixel)
python3 "$SOURCE/tests/e2e/busy_work_area.py" "$HOME_DIR/Data" "$HOME_DIR/Cartas/11361_3.KAP" \
  28.989 -89.135 3.615e-5 4.113e-5

"$VELMORA" >"$HOME_DIR/run.out" 2>&1 &
APP_PID=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --pid "$APP_PID" --name '^VELMORA' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || fail "no main window"
xdotool windowactivate "$window" 2>/dev/null || true
for _ in $(seq 120); do
  xdotool search --onlyvisible --name '^VELMORA - \[SOUTH PASS\]' >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool search --onlyvisible --name '^VELMORA - \[SOUTH PASS\]' >/dev/null 2>&1 || fail "no window shows 11361_3"
# the feed moves the ship meanwhile
sleep 2
shot 01-before
: >"$VELMORA_FRAME_LOG"

drag_chart
sleep 0.5
shot 02-dragged

# zoom in and out at the centre with the wheel
for _ in $(seq 10); do xdotool mousemove 640 420 click 4; sleep 0.15; done
shot 03-zoomed-in
for _ in $(seq 10); do xdotool mousemove 640 420 click 5; sleep 0.15; done
sleep 0.5
shot 04-zoomed-out

[ -s "$VELMORA_FRAME_LOG" ] || fail "the program logged no frames"
python3 "$SOURCE/scripts/frame-times" "$VELMORA_FRAME_LOG" | tee "$OUT/frame-times.txt"
grep -q '^paint: ' "$OUT/frame-times.txt" || fail "no frame was drawn by the view"
grep -q '^drag: ' "$OUT/frame-times.txt" || fail "the drag drew no frame"
kill "$APP_PID" 2>/dev/null || true
wait "$APP_PID" 2>/dev/null || true
APP_PID=""

course_up_session() (
  OUT="$OUT/courseup"
  source "$(dirname "$0")/demo_session.sh"
  export VELMORA_FRAME_LOG="$OUT/frames.log"
  rm -f "$VELMORA_FRAME_LOG" "$HOME_DIR/Cartas/11361_3.KAP"
  python3 "$SOURCE/tests/e2e/overlapping_charts.py" "$SOURCE/demo/11361_3.KAP" "$HOME_DIR/Cartas" \
    28.989 -89.135 0.006
  hide_instrument_windows "$HOME_DIR/orvodef.ini"
  sed -i 's/^\[Chart\]\r\?$/[Chart]\r\nCourseUp=Y\r/' "$HOME_DIR/orvodef.ini"
  python3 "$SOURCE/tests/e2e/busy_work_area.py" "$HOME_DIR/Data" "$HOME_DIR/Cartas/11361_3_NW.KAP" \
    28.989 -89.135 3.615e-5 4.113e-5
  start_main_window
  for _ in $(seq 300); do paints_started=$(grep -c . "$VELMORA_FRAME_LOG" 2>/dev/null || true)
    [ "${paints_started:-0}" -gt 0 ] && break; sleep 0.1; done
  # the start is over; the feed turns the ship meanwhile
  sleep 3
  shot 05-course-up-start
  : >"$VELMORA_FRAME_LOG"
  sleep "${COURSE_UP_SECONDS:-30}"
  shot 06-course-up-end
  [ -s "$VELMORA_FRAME_LOG" ] || fail "the course-up view logged no frames"
  echo "course up, quilt of four charts:"
  python3 "$SOURCE/scripts/frame-times" "$VELMORA_FRAME_LOG" | tee "$OUT/frame-times.txt"
  grep -q '^paint: ' "$OUT/frame-times.txt" || fail "no course-up frame was drawn by the view"
)
course_up_session
echo "all steps done"
