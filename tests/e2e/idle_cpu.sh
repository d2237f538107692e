#!/usr/bin/env bash
# The real program's processor use while it sits idle on the demo: the
# demo's GPS replayed at its own pace, nobody at the keyboard. Printed: the
# share of one core it used over MEASURE seconds (60 unless IDLE_SECONDS says
# otherwise), north-up, course-up, and after a fleet of COUNT vessels (5,000
# unless IDLE_FLEET_COUNT says otherwise) reported for 20 s and then fell
# silent, with its targets still listed. A measure, not a test: it judges
# nothing. With IDLE_PERF set, perf records the program meanwhile into
# OUT/perf-<case>.data (call graphs by IDLE_PERF_GRAPH, default fp).
# Usage: idle_cpu.sh <velmora binary> <source folder> <output folder> [northup|courseup|fleet]...
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
shift 3
CASES=("$@")
[ "${#CASES[@]}" -gt 0 ] || CASES=(northup courseup fleet)
MEASURE="${IDLE_SECONDS:-60}"
COUNT="${IDLE_FLEET_COUNT:-5000}"
mkdir -p "$OUT"
CLK=$(getconf CLK_TCK)

# One case in a session of its own: the program on the demo's folder, the
# GPS pseudo-terminal fed by the command given, the processor read once the
# start is over.
one_case() (
  local name="$1"
  source "$SOURCE/tests/e2e/x_session.sh"
  mkdir -p "$HOME_DIR/Cartas" "$HOME_DIR/SOUNDS"
  cp "$SOURCE/demo/orvodef.ini" "$HOME_DIR/"
  cp "$SOURCE/demo/11361_3.KAP" "$HOME_DIR/Cartas/"
  cp "$SOURCE/resources/symbols.ini" "$HOME_DIR/" 2>/dev/null || true
  local link="$HOME_DIR/gps.pty"
  printf '[Ports]\r\nCOM1=%s\r\n' "$link" >>"$HOME_DIR/orvodef.ini"
  [ "$name" = courseup ] && sed -i 's/^\[Chart\]\r\?$/[Chart]\r\nCourseUp=Y\r/' "$HOME_DIR/orvodef.ini"
  export VELMORA_HOME="$HOME_DIR"
  start_x_session
  if [ "$name" = fleet ]; then
    python3 "$SOURCE/tests/e2e/ais_flood.py" "$link" "$COUNT" 20 28.989 -89.135 "$HOME_DIR/feed.txt" "$HOME_DIR/go" &
  else
    python3 "$SOURCE/scripts/nmea-replay" serve "$SOURCE/demo/humminbird-M37-11361_3.nmea" "$link" &
  fi
  PIDS+=($!)
  for _ in $(seq 100); do [ -e "$link" ] && break; sleep 0.1; done
  start_main_window
  for _ in $(seq 300); do grep -aq "gps.pty @ 4800 Ok" "$HOME_DIR/log.txt" 2>/dev/null && break; sleep 0.1; done
  if [ "$name" = fleet ]; then
    touch "$HOME_DIR/go"
    for _ in $(seq 1200); do [ -s "$HOME_DIR/feed.txt" ] && break; sleep 0.1; done
    # what the port still held reaches the window
    sleep 5
  else
    sleep 15
  fi
  ticks() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }
  local c0 c1 t0 t1
  c0=$(ticks); t0=$(date +%s.%N)
  if [ -n "${IDLE_PERF:-}" ]; then
    perf record -q --call-graph "${IDLE_PERF_GRAPH:-fp}" -o "$OUT/perf-$name.data" -p "$APP_PID" -- sleep "$MEASURE" >/dev/null 2>&1
  else
    sleep "$MEASURE"
  fi
  c1=$(ticks); t1=$(date +%s.%N)
  shot "idle-$name"
  python3 -c "print(f'$name: {100 * ($c1 - $c0) / $CLK / ($t1 - $t0):.2f} % of one core over {$t1 - $t0:.0f} s')"
)

for c in "${CASES[@]}"; do one_case "$c"; done | tee "$OUT/idle-cpu.txt"
