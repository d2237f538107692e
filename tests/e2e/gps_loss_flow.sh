#!/usr/bin/env bash
# A GPS unplugged at sea and plugged in again, twice, under a real X server:
# the whole program on the demo with its feed, whose pseudo-terminal goes
# away (the replay ends, its link at COM1's path with it) for about 5 s and
# is made again at the same path. Each time the program says in its log
# that the device is lost within 2 s, opens the new one by itself within 5 s
# of its return and says so, and the position it shows moves again. The
# settings still name COM1 at the end. A PNG of the screen each step.
# Usage: gps_loss_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1
# the replay demo_session started feeds COM1 until the flow unplugs it
REPLAY_PID="${PIDS[-1]}"
AWAY_S=5

LOST='GPS COM1: dispositivo perdido'
BACK='GPS COM1: dispositivo de volta'
count() { grep -a -c "$1" "$HOME_DIR/log.txt" 2>/dev/null || true; }
# the log's lines after the last one holding $1
after_last() { awk -v pat="$1" 'index($0, pat) { n = NR } { line[NR] = $0 } END { for (i = n + 1; i <= NR; i++) print line[i] }' "$HOME_DIR/log.txt"; }
# the Lat/Lon readout, the first instrument at the right edge of a 1280 x 800 screen
readout() { convert "$OUT/$1.png" -crop 200x50+1075+140 +repage "$OUT/$1-latlon.png"; md5sum <"$OUT/$1-latlon.png"; }
# waits up to $2 tenths of a second until the log holds $3 lines with $1
await_count() {
  for _ in $(seq "$2"); do [ "$(count "$1")" -ge "$3" ] && return 0; sleep 0.1; done
  [ "$(count "$1")" -ge "$3" ]
}

start_main_window
await_start_chart 11361_3
grep -a -q 'gps.pty @ 4800 Ok' "$HOME_DIR/log.txt" || fail "the GPS port on the replay did not open"
sleep 4
shot 01-feed

for round in 1 2; do
  # 1. unplugged: the replay ends, its terminal and the link at COM1's path go
  kill "$REPLAY_PID"
  for _ in $(seq 50); do kill -0 "$REPLAY_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$REPLAY_PID" 2>/dev/null && fail "the replay did not end"
  [ -e "$GPS_LINK" ] && fail "the replay left its link"
  await_count "$LOST" 20 "$round" || { shot "0${round}-no-loss"; fail "round $round: no loss in the log within 2 s"; }
  sleep 1
  shot "0${round}-lost"
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"

  # >>> The readouts and alarms while the fix is lost: their checks go here
  # (stale position, SOG, COG, BTW, DTG, TTG, ETA, XTE; the no-data alarm and
  # its history line), on the shot "0${round}-lost" and the log. <<<

  sleep $((AWAY_S - 1))
  # 2. plugged in again at the same path
  python3 "$SOURCE/scripts/nmea-replay" serve "$SOURCE/demo/humminbird-M37-11361_3.nmea" "$GPS_LINK" &
  REPLAY_PID=$!
  PIDS+=("$REPLAY_PID")
  for _ in $(seq 50); do [ -e "$GPS_LINK" ] && break; sleep 0.1; done
  [ -e "$GPS_LINK" ] || fail "the replay made no pseudo-terminal"
  await_count "$BACK" 50 "$round" || { shot "0${round}-not-back"; fail "round $round: the device was not opened again within 5 s"; }
  grep -a "$LOST\|$BACK" "$HOME_DIR/log.txt" | tail -2

  # 3. the feed goes on: the fix the chart is painted with moves, and so
  # does the position readout
  sleep 4
  shot "0${round}-back"
  sleep 4
  shot "0${round}-back-later"
  fixes=$(after_last "$BACK" | grep -a -o 'Pintura carta=[^ ]* fix=[-0-9][^n]*' | sed 's/.*fix=//' | sort -u | wc -l)
  echo "round $round: $fixes different fixes painted since the return"
  [ "$fixes" -ge 2 ] || fail "round $round: the painted fix does not move after the return"
  [ "$(readout "0${round}-back")" != "$(readout "0${round}-back-later")" ] \
    || fail "round $round: the position readout does not move after the return"
done

# a loss changes no setting: the working settings still read COM1
tr -d '\r' <"$HOME_DIR/redov.ini" | awk '/^\[/{s=$0} s=="[GPS]" && /^SerialPort=/' | grep -qx 'SerialPort=COM1' \
  || fail "the GPS port setting changed"
echo "all steps done"
