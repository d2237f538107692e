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
INTERVAL=2
for f in demo/orvodef.ini demo/11361_3.KAP; do
  [ -f "$SOURCE/$f" ] || { echo "no $SOURCE/$f: skipped"; exit 77; }
done
for tool in xdotool import python3 Xvfb openbox; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
mkdir -p "$OUT"
rm -f "$OUT"/*.png
source "$(dirname "$0")/x_session.sh"
mkdir -p "$HOME_DIR/Cartas" "$HOME_DIR/SOUNDS" "$HOME_DIR/Log"
# the demo's settings, the own ship's fix from the external interface
sed -e 's/^SerialPort=.*/SerialPort=EXT/' -e '/^\[BlackBox\]/,/^\[/s/^Enabled=.*/Enabled=Y/' \
  -e "/^\[BlackBox\]/a SaveInterval=$INTERVAL" "$SOURCE/demo/orvodef.ini" >"$HOME_DIR/orvodef.ini"
grep -q "^SaveInterval=$INTERVAL" "$HOME_DIR/orvodef.ini" || fail "the demo settings have no black box section"
cp "$SOURCE/demo/11361_3.KAP" "$HOME_DIR/Cartas/"
cp "$SOURCE/resources/symbols.ini" "$HOME_DIR/" 2>/dev/null || true
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '[ExtItf]\r\nEnabled=Y\r\nPortRx=%s\r\nPortTx=0\r\nStartApp=N\r\n' "$PORT" >>"$HOME_DIR/orvodef.ini"
printf '[Directories]\r\nLog=%s\r\n' "$HOME_DIR/Log" >>"$HOME_DIR/orvodef.ini"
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
rss() { awk '/^VmRSS/{print $2}' "/proc/$APP_PID/status"; }
PAN="$OUT/pans.txt"
TIMES="$OUT/pan-times.txt"
: >"$PAN"
: >"$TIMES"
probe() { python3 "$SOURCE/tests/e2e/pan_probe.py" "$VELMORA_FRAME_LOG" "$1" "$2" ${3:+"$3"}; }
probe 60 quiet | tee -a "$PAN"
sleep 2
rss0=$(rss)
t0=$(date +%s.%N)
touch "$HOME_DIR/go"
sleep 5
rss1=$(rss)
probe 60 lines "$TIMES" | tee -a "$PAN"
shot 01-lines
sleep 5
probe 60 lines "$TIMES" | tee -a "$PAN"
# the garbage follows the lines
for _ in $(seq $(( SECONDS_FED * 10 + 600 ))); do
  grep -aq "TCP Srv $PORT: .* linhas" "$HOME_DIR/log.txt" 2>/dev/null && break
  probe 10 garbage "$TIMES" >>"$PAN"
done
rss2=$(rss)
probe 60 after-garbage "$TIMES" | tee -a "$PAN"
shot 02-after-garbage
wait "$FEED" || fail "the companion stopped: $(cat "$OUT/feed.txt" 2>/dev/null)"
t1=$(date +%s.%N)
rss3=$(rss)
probe 30 end | tee -a "$PAN"
kill "$APP_PID"
for _ in $(seq 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
APP_PID=""

sent=$(awk '/^sent/{print $2}' "$OUT/feed.txt")
behind=$(awk '/^behind/{print $2}' "$OUT/feed.txt")
# (the log is in Windows-1252: only its plain letters are matched)
counts=$(grep -a "TCP Srv $PORT: " "$HOME_DIR/log.txt" | iconv -f WINDOWS-1252 -t UTF-8 || true)
flood=$(echo "$counts" | awk '{for (i = 1; i < NF; i++) if ($(i + 1) == "linhas") print $i}' | sort -n | tail -1)
trk=$(ls "$HOME_DIR"/Log/*.trk | head -1)
cp "$trk" "$OUT/blackbox.trk"
{
  echo "lines a second $RATE for $SECONDS_FED s, then $GARBAGE random bytes"
  echo "lines written $sent (the writer at most $behind s behind its schedule)"
  echo "$counts"
  echo "resident memory: $rss0 kB before, $rss1 kB 5 s into the lines, $rss2 kB after the garbage, $rss3 kB at the end"
  cat "$PAN" | grep -v ' garbage: ' || true
  # none when the window had taken the garbage before a pan could start
  awk '/ garbage: /{m = $9 > m ? $9 : m; n += $11} END {print "pans while the garbage came: longest " m + 0 " ms, " n + 0 " over 100 ms"}' "$PAN"
  sort -n "$TIMES" | awk '{t[NR] = $1} END {r = int(0.95 * NR + 0.999); print "pans during the flood: " NR " moves, 95th percentile " t[r] " ms, longest " t[NR] " ms"}'
  python3 "$SOURCE/tests/e2e/blackbox_gaps.py" "$OUT/blackbox.trk" "$t0" "$t1" "$INTERVAL"
} | tee "$OUT/ext-itf-flood.txt"
# the random bytes hold lines too: the flood's connection handed over at
# least what was sent
[ -n "$flood" ] && [ "$flood" -ge "$sent" ] || fail "written $sent lines, handed to the window $flood"
grep -aq "descartadas (fila cheia)" "$HOME_DIR/log.txt" && fail "the queue to the window overflowed"
p95=$(sed -n 's/^pans during the flood: .* percentile \([0-9.]*\) ms.*/\1/p' "$OUT/ext-itf-flood.txt")
longest=$(sed -n 's/^pans during the flood: .* longest \([0-9.]*\) ms/\1/p' "$OUT/ext-itf-flood.txt")
python3 -c "import sys; sys.exit(0 if $longest <= 100 else 1)" \
  || fail "a pan waited $longest ms for its frame (95th percentile $p95 ms)"
grow=$(( rss3 - rss1 ))
[ "$grow" -le 40960 ] || fail "the memory grew by $grow kB"
grep -q '^black box: every interval recorded' "$OUT/ext-itf-flood.txt" || fail "the black box missed records"
echo "all steps done"
