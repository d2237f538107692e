#!/usr/bin/env bash
# The real program on the demo chart under a busy AIS channel: the GPS port
# (a pseudo-terminal) carries the own ship's fix and a position report a
# second from each of COUNT vessels (5,000 unless AIS_FLOOD_COUNT says
# otherwise), with static data from one in thirty, for SECONDS seconds (60
# unless AIS_FLOOD_SECONDS says otherwise). Meanwhile the chart is dragged.
# Printed: the sentences written and those the port handed to the window
# (the program's log, once the port falls silent), the most that waited for
# the window at once, the program's processor time over the feed, and the
# frame times of the drag, how soon the window answered each move of a pan,
# and the newest time the target list shows, read from its window after the
# drag. Fails when a sentence was dropped, a vessel
# is missing from what the port handed over, the drag drew no frame, or the
# newest time of the first list page shown, or of one shown 3 s after the list
# opened, was 2 s old or older when the page was asked for, or the pan's moves
# waited over 100 ms for their frames (the slowest 5 % aside).
# Usage: ais_flood_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
COUNT="${AIS_FLOOD_COUNT:-5000}"
# the longest a pan's move may wait for its frame, in ms (all but the slowest
# 5 %); AIS_FLOOD_PAN_BOUND_MS=none prints the times without judging them
PAN_BOUND_MS="${AIS_FLOOD_PAN_BOUND_MS:-100}"
SECONDS_FED="${AIS_FLOOD_SECONDS:-60}"
for f in demo/orvodef.ini demo/11361_3.KAP; do
  [ -f "$SOURCE/$f" ] || { echo "no $SOURCE/$f: skipped"; exit 77; }
done
mkdir -p "$OUT"
rm -f "$OUT"/*.png
source "$(dirname "$0")/x_session.sh"
source "$(dirname "$0")/flood_measure.sh"
mkdir -p "$HOME_DIR/Cartas" "$HOME_DIR/SOUNDS"
cp "$SOURCE/demo/orvodef.ini" "$HOME_DIR/"
cp "$SOURCE/demo/11361_3.KAP" "$HOME_DIR/Cartas/"
cp "$SOURCE/resources/symbols.ini" "$HOME_DIR/" 2>/dev/null || true
GPS_LINK="$HOME_DIR/gps.pty"
printf '[Ports]\r\nCOM1=%s\r\n' "$GPS_LINK" >> "$HOME_DIR/orvodef.ini"
start_fed_session
python3 "$SOURCE/tests/e2e/ais_flood.py" "$GPS_LINK" "$COUNT" "$SECONDS_FED" 28.989 -89.135 "$OUT/feed.txt" \
  "$HOME_DIR/go" &
FEED=$!
PIDS+=("$FEED")
for _ in $(seq 100); do [ -e "$GPS_LINK" ] && break; sleep 0.1; done
[ -e "$GPS_LINK" ] || fail "the feed made no pseudo-terminal"

start_main_window
ticks() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }
CLK=$(getconf CLK_TCK)
# the feed starts once the port is open (opening flushes the line) and the
# start-up's own work is done
for _ in $(seq 300); do grep -aq "gps.pty @ 4800 Ok" "$HOME_DIR/log.txt" 2>/dev/null && break; sleep 0.1; done
grep -aq "gps.pty @ 4800 Ok" "$HOME_DIR/log.txt" || fail "the program did not open its port"
sleep 5
cpu0=$(ticks); t0=$(date +%s.%N)
touch "$HOME_DIR/go"
sleep 10
shot 01-fed
: >"$VELMORA_FRAME_LOG"
# the reports come meanwhile: the chart dragged, and how soon the window
# answers each move while the targets are drawn again and again
PAN_TIMES="$OUT/pan-times.txt"
: >"$PAN_TIMES"
python3 "$SOURCE/tests/e2e/pan_probe.py" "$VELMORA_FRAME_LOG" 100 flood "$PAN_TIMES" | tee "$OUT/pan.txt"
# "Objetos", "Listar", "Alvos" (Alt+O, L, A): the list opens on its dangerous
# page; its first tab's page is built when shown, and the newest "Data/Hora"
# among its first rows is that of the last reports taken
MAIN=$(program_window '^VELMORA' 1)
xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+o sleep 0.5 key --delay 200 l a
LIST=$(program_window '^Lista de Alvos$' 100)
[ -n "$LIST" ] || { shot 02-no-list; fail "no target list after Alvos"; }
sleep 0.5
read -r LX LY < <(corner "$LIST")
# the first tab's page, its first row's last column, "Data/Hora"
opened=$(python3 "$SOURCE/tests/e2e/list_times.py" 20 $((LX + 60)) $((LY + 22)) $((LX + 60)) $((LY + 70))) \
  || { shot 02-list; fail "no time read from the target list"; }
shot 02-list
# a page shown 3 s later ("Por nome"), once the opening's own work is behind
sleep 3
listed=$(python3 "$SOURCE/tests/e2e/list_times.py" 20 $((LX + 415)) $((LY + 22)) $((LX + 60)) $((LY + 70))) \
  || { shot 02-list-by-name; fail "no time read from the target list"; }
shot 02-list-by-name
# the list's times say how fresh the reports are only while they come
[ -s "$OUT/feed.txt" ] && fail "the feed ended before the target list was read (AIS_FLOOD_SECONDS too short)"
xdotool windowactivate --sync "$LIST" key Escape
window_gone '^Lista de Alvos$' || fail "the target list stayed open after Esc"
# the feed's last second written: its statistics appear
for _ in $(seq $(( SECONDS_FED * 20 + 600 ))); do [ -s "$OUT/feed.txt" ] && break; sleep 0.05; done
cpu1=$(ticks); t1=$(date +%s.%N)
wait "$FEED" || true
shot 03-after-feed
# silent for 10 s, the port writes its counts to the log
port_counts
dropped=$(echo "$counts" | sed -n 's/.* \([0-9]*\) descartadas.*/\1/p')
cpu=$(python3 -c "print(f'{100 * ($cpu1 - $cpu0) / $CLK / ($t1 - $t0):.1f}')")
{
  echo "vessels $COUNT, seconds $SECONDS_FED"
  echo "sentences written $sent (the writer at most ${behind} s behind its schedule)"
  echo "port: $counts"
  echo "processor over the feed: $cpu % of one core"
  echo "target list (ages of the newest \"Data/Hora\" in s, when the page was asked for and when copied):"
  echo "  the first page shown, at its opening: $opened"
  echo "  a page shown 3 s later: $listed"
  cat "$OUT/pan.txt"
  sort -n "$PAN_TIMES" | awk '{t[NR] = $1} END {r = int(0.95 * NR + 0.999); print "pan answers under the feed: " NR " moves, 95th percentile " t[r] " ms, longest " t[NR] " ms"}'
  python3 "$SOURCE/scripts/frame-times" "$VELMORA_FRAME_LOG" || true
} | tee "$OUT/ais-flood.txt"
for page in "$opened" "$listed"; do
  age=$(sed -n 's/.* asked \(-\?[0-9.]*\) .*/\1/p' <<<"$page")
  python3 -c "import sys; sys.exit(0 if $age < 2 else 1)" || fail "the target list's newest time was $age s old when asked for"
done
[ "$taken" = "$sent" ] || fail "written $sent, handed to the window $taken"
[ "$dropped" = "0" ] || fail "$dropped sentences dropped"
grep -aq "descartadas (fila cheia)" "$HOME_DIR/log.txt" && fail "the queue to the window overflowed"
queued=$(echo "$counts" | sed -n 's/.*fila máxima \([0-9]*\).*/\1/p')
echo "at most $queued sentences waited for the window, $(python3 -c "print(f'{$queued / ($sent / $SECONDS_FED):.2f}')") s of the feed"
grep -q '^drag: ' "$OUT/ais-flood.txt" || fail "the drag drew no frame"
# a move may come while the targets are being drawn and wait for that frame:
# the navigator feels the slowest moves, but a 2-core machine shared with
# other work has its stalls, so the bound is on all but the slowest 5 %
p95=$(sed -n 's/^pan answers under the feed: .* percentile \([0-9.]*\) ms.*/\1/p' "$OUT/ais-flood.txt")
[ "$PAN_BOUND_MS" = none ] || python3 -c "import sys; sys.exit(0 if $p95 <= $PAN_BOUND_MS else 1)" \
  || fail "the window answered pans in $p95 ms (95th percentile) under the feed"
echo "all steps done"
