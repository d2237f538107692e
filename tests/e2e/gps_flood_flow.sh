#!/usr/bin/env bash
# The real program on the demo chart with the black box recording every 2 s
# and its GPS port (a pseudo-terminal) under a companion that writes RATE
# sentences a second (2,000 unless GPS_FLOOD_RATE says otherwise) for SECONDS
# seconds (20 unless GPS_FLOOD_SECONDS says otherwise): the own ship's fix,
# the demo's depth, water and course sentences and recorded AIS reports; then
# 2 MB of random bytes with the fix between blocks of them, then the fix
# alone. The pans, memory and black box are measured as in the external
# interface's flood (flood_measure.sh).
# Fails as that flow does, and when the port's queue to the window
# overflowed or the port handed over fewer sentences than were written.
# Usage: gps_flood_flow.sh <velmora binary> <source folder> <AIS log> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
AIS="$3"
OUT="$4"
RATE="${GPS_FLOOD_RATE:-2000}"
SECONDS_FED="${GPS_FLOOD_SECONDS:-20}"
GARBAGE=$((2 * 1024 * 1024))
for f in demo/orvodef.ini demo/11361_3.KAP demo/humminbird-M37-11361_3.nmea; do
  [ -f "$SOURCE/$f" ] || { echo "no $SOURCE/$f: skipped"; exit 77; }
done
[ -f "$AIS" ] || { echo "no $AIS: skipped"; exit 77; }
for tool in xdotool import python3 Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
mkdir -p "$OUT"
rm -f "$OUT"/*.png
source "$(dirname "$0")/x_session.sh"
source "$(dirname "$0")/flood_measure.sh"
flood_settings COM1
GPS_LINK="$HOME_DIR/gps.pty"
printf '[Ports]\r\nCOM1=%s\r\n' "$GPS_LINK" >>"$HOME_DIR/orvodef.ini"
start_fed_session
python3 "$SOURCE/tests/e2e/gps_flood.py" "$GPS_LINK" "$RATE" "$SECONDS_FED" "$GARBAGE" 28.989 -89.135 \
  "$SOURCE/demo/humminbird-M37-11361_3.nmea" "$AIS" "$OUT/feed.txt" "$HOME_DIR/go" &
FEED=$!
PIDS+=("$FEED")
for _ in $(seq 100); do [ -e "$GPS_LINK" ] && break; sleep 0.1; done
[ -e "$GPS_LINK" ] || fail "the feed made no pseudo-terminal"

start_main_window
# the feed starts once the port is open (opening flushes the line)
for _ in $(seq 300); do grep -aq "gps.pty @ 4800 Ok" "$HOME_DIR/log.txt" 2>/dev/null && break; sleep 0.1; done
grep -aq "gps.pty @ 4800 Ok" "$HOME_DIR/log.txt" || fail "the program did not open its port"
sleep 5
garbage_taken() { [ -e "$HOME_DIR/go.noise" ]; }
measure_flood garbage_taken "$FEED"
wait "$FEED" || true
# silent for 10 s, the port writes its counts to the log
port_counts
kill "$APP_PID"
for _ in $(seq 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
APP_PID=""
full=$(echo "$counts" | sed -n 's/.*(fila cheia \([0-9]*\),.*/\1/p')
{
  echo "sentences a second $RATE for $SECONDS_FED s, then $GARBAGE random bytes"
  echo "valid sentences written $sent (the writer at most $behind s behind its schedule)"
  echo "port: $counts"
  flood_report
} | tee "$OUT/gps-flood.txt"
[ "$full" = "0" ] || fail "$full sentences dropped: the queue to the window was full"
# the random bytes may hold a sentence by chance: at least what was written
[ -n "$taken" ] && [ "$taken" -ge "$sent" ] || fail "written $sent sentences, handed to the window $taken"
judge_flood "$OUT/gps-flood.txt"
echo "all steps done"
