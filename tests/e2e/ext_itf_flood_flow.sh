#!/usr/bin/env bash
# The real program on the demo chart with the external interface on and the
# black box recording every 2 s, under a companion that sends RATE lines a
# second (2,000 unless EXT_ITF_RATE says otherwise) for SECONDS seconds (30
# unless EXT_ITF_SECONDS says otherwise), the own ship's fix and target
# lines, then 2 MB of random bytes in one go; a second connection carries the
# fix alone throughout. Meanwhile the chart is panned and each move timed
# until its frame is drawn (before the flood too, for the machine's own
# pace), and the program's resident memory is read.
# Fails when a pan during the flood waits over 100 ms for its frame, the
# black box misses a record of its interval, the memory grows past 40 MB
# from its level early in the flood, a line is dropped, or fewer lines reach
# the window than were sent.
# Usage: ext_itf_flood_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
RATE="${EXT_ITF_RATE:-2000}"
SECONDS_FED="${EXT_ITF_SECONDS:-30}"
GARBAGE=$((2 * 1024 * 1024))
for f in demo/orvodef.ini demo/11361_3.KAP; do
  [ -f "$SOURCE/$f" ] || { echo "no $SOURCE/$f: skipped"; exit 77; }
done
for tool in xdotool import python3 Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
mkdir -p "$OUT"
rm -f "$OUT"/*.png
source "$(dirname "$0")/x_session.sh"
source "$(dirname "$0")/flood_measure.sh"
# the own ship's fix from the external interface
flood_settings EXT
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '[ExtItf]\r\nEnabled=Y\r\nPortRx=%s\r\nPortTx=0\r\nStartApp=N\r\n' "$PORT" >>"$HOME_DIR/orvodef.ini"
start_fed_session
python3 "$SOURCE/tests/e2e/ext_itf_flood.py" "$PORT" "$RATE" "$SECONDS_FED" "$GARBAGE" 28.989 -89.135 \
  "$OUT/feed.txt" "$HOME_DIR/go" &
FEED=$!
PIDS+=("$FEED")

start_main_window
for _ in $(seq 300); do grep -aq "TCP Srv $PORT open" "$HOME_DIR/log.txt" 2>/dev/null && break
  ss -ltn 2>/dev/null | grep -q "127.0.0.1:$PORT " && break; sleep 0.1; done
ss -ltn | grep -q "127.0.0.1:$PORT " || fail "the program does not listen on 127.0.0.1:$PORT"
sleep 5
# the connection closed, the program logs what it handed over
garbage_taken() { grep -aq "TCP Srv $PORT: .* linhas" "$HOME_DIR/log.txt" 2>/dev/null; }
measure_flood garbage_taken "$FEED"
wait "$FEED" || fail "the companion stopped: $(cat "$OUT/feed.txt" 2>/dev/null)"
kill "$APP_PID"
for _ in $(seq 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
APP_PID=""

sent=$(awk '/^sent/{print $2}' "$OUT/feed.txt")
behind=$(awk '/^behind/{print $2}' "$OUT/feed.txt")
# (the log is in Windows-1252: only its plain letters are matched)
counts=$(grep -a "TCP Srv $PORT: " "$HOME_DIR/log.txt" | iconv -f WINDOWS-1252 -t UTF-8 || true)
flood=$(echo "$counts" | awk '{for (i = 1; i < NF; i++) if ($(i + 1) == "linhas") print $i}' | sort -n | tail -1)
{
  echo "lines a second $RATE for $SECONDS_FED s, then $GARBAGE random bytes"
  echo "lines written $sent (the writer at most $behind s behind its schedule)"
  echo "$counts"
  flood_report
} | tee "$OUT/ext-itf-flood.txt"
# the random bytes hold lines too: the flood's connection handed over at
# least what was sent
[ -n "$flood" ] && [ "$flood" -ge "$sent" ] || fail "written $sent lines, handed to the window $flood"
grep -aq "descartadas (fila cheia)" "$HOME_DIR/log.txt" && fail "the queue to the window overflowed"
judge_flood "$OUT/ext-itf-flood.txt"
echo "all steps done"
