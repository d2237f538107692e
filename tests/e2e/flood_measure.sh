# Sourced by the flood flows, after x_session.sh: what a serial port logged
# of its sentences, the demo's program folder
# with the black box recording every INTERVAL seconds, and the measure of the
# real program while a companion floods one of its inputs with lines, then
# random bytes. The chart is panned and each move timed until its frame is
# drawn (before the flood too, for the machine's own pace), the program's
# resident memory read, and the black box's records checked over the flood.
INTERVAL=2

# The demo's settings with the black box on, its files in HOME_DIR/Log, and
# the own ship's fix from the port given (COM1, EXT, ...).
flood_settings() {
  mkdir -p "$HOME_DIR/Cartas" "$HOME_DIR/SOUNDS" "$HOME_DIR/Log"
  sed -e "s/^SerialPort=.*/SerialPort=$1/" -e '/^\[BlackBox\]/,/^\[/s/^Enabled=.*/Enabled=Y/' \
    -e "/^\[BlackBox\]/a SaveInterval=$INTERVAL" "$SOURCE/demo/orvodef.ini" >"$HOME_DIR/orvodef.ini"
  grep -q "^SaveInterval=$INTERVAL" "$HOME_DIR/orvodef.ini" || fail "the demo settings have no black box section"
  cp "$SOURCE/demo/11361_3.KAP" "$HOME_DIR/Cartas/"
  cp "$SOURCE/resources/symbols.ini" "$HOME_DIR/" 2>/dev/null || true
  printf '[Directories]\r\nLog=%s\r\n' "$HOME_DIR/Log" >>"$HOME_DIR/orvodef.ini"
}

flood_rss() { awk '/^VmRSS/{print $2}' "/proc/$APP_PID/status"; }
flood_probe() { python3 "$SOURCE/tests/e2e/pan_probe.py" "$VELMORA_FRAME_LOG" "$1" "$2" ${3:+"$3"}; }

# With the program started and its input open, the companion FEED waiting
# for HOME_DIR/go: starts the flood and pans through it until the command
# given says the random bytes were taken, then until the companion has
# written its statistics (OUT/feed.txt). Sets t0 and t1 (the flood's span,
# seconds of the clock) and rss0 to rss3 (kB before, 5 s into the lines,
# after the random bytes, at the end); the pans are in OUT/pans.txt, the
# times of the moves during the flood in OUT/pan-times.txt.
measure_flood() {
  local taken="$1" feed="$2"
  PAN="$OUT/pans.txt"
  TIMES="$OUT/pan-times.txt"
  : >"$PAN"
  : >"$TIMES"
  flood_probe 60 quiet | tee -a "$PAN"
  # a window the pointer misses (not maximised) answers no move: the flood
  # would only be waited through
  grep -q '^pan quiet: .* 60 over 100 ms' "$PAN" && { shot 00-quiet; fail "the chart answered no move before the flood"; }
  sleep 2
  rss0=$(flood_rss)
  t0=$(date +%s.%N)
  touch "$HOME_DIR/go"
  sleep 5
  rss1=$(flood_rss)
  flood_probe 60 lines "$TIMES" | tee -a "$PAN"
  shot 01-lines
  sleep 5
  flood_probe 60 lines "$TIMES" | tee -a "$PAN"
  # the random bytes follow the lines
  for _ in $(seq $(( SECONDS_FED * 10 + 600 ))); do
    "$taken" && break
    flood_probe 10 garbage "$TIMES" >>"$PAN"
  done
  rss2=$(flood_rss)
  flood_probe 60 after-garbage "$TIMES" | tee -a "$PAN"
  shot 02-after-garbage
  while [ ! -s "$OUT/feed.txt" ]; do
    kill -0 "$feed" 2>/dev/null || [ -s "$OUT/feed.txt" ] || fail "the companion stopped: $(cat "$OUT/feed.txt" 2>/dev/null)"
    sleep 0.1
  done
  t1=$(date +%s.%N)
  rss3=$(flood_rss)
  flood_probe 30 end | tee -a "$PAN"
}

# The measure's lines of the report: memory, pans, the black box.
flood_report() {
  echo "resident memory: $rss0 kB before, $rss1 kB 5 s into the lines, $rss2 kB after the garbage, $rss3 kB at the end"
  grep -v ' garbage: ' "$PAN" || true
  # none when the window had taken the garbage before a pan could start
  awk '/ garbage: /{m = $9 > m ? $9 : m; n += $11} END {print "pans while the garbage came: longest " m + 0 " ms, " n + 0 " over 100 ms"}' "$PAN"
  sort -n "$TIMES" | awk '{t[NR] = $1} END {r = int(0.95 * NR + 0.999); print "pans during the flood: " NR " moves, 95th percentile " t[r] " ms, longest " t[NR] " ms"}'
  local trk
  trk=$(ls "$HOME_DIR"/Log/*.trk | head -1)
  cp "$trk" "$OUT/blackbox.trk"
  python3 "$SOURCE/tests/e2e/blackbox_gaps.py" "$OUT/blackbox.trk" "$t0" "$t1" "$INTERVAL"
}

# Fails when a pan during the flood waited over 100 ms for its frame, the
# memory grew past 40 MB from its level early in the flood, or the black box
# missed a record of its interval, as the report given says.
judge_flood() {
  local p95 longest grow
  p95=$(sed -n 's/^pans during the flood: .* percentile \([0-9.]*\) ms.*/\1/p' "$1")
  longest=$(sed -n 's/^pans during the flood: .* longest \([0-9.]*\) ms/\1/p' "$1")
  python3 -c "import sys; sys.exit(0 if $longest <= 100 else 1)" \
    || fail "a pan waited $longest ms for its frame (95th percentile $p95 ms)"
  grow=$(( rss3 - rss1 ))
  [ "$grow" -le 40960 ] || fail "the memory grew by $grow kB"
  grep -q '^black box: every interval recorded' "$1" || fail "the black box missed records"
}

# The counts a serial port logs once it has been silent for 10 s (waited for
# up to 20 s) and the companion's statistics (OUT/feed.txt): counts, the log's
# line; sent and behind, the sentences written and how far the writing fell
# behind; taken, the sentences the port handed to the window.
port_counts() {
  # (the log is in Windows-1252: only its plain letters are matched)
  for _ in $(seq 200); do grep -aq "janela, fila m" "$HOME_DIR/log.txt" 2>/dev/null && break; sleep 0.1; done
  counts=$(grep -a "janela, fila m" "$HOME_DIR/log.txt" | tail -1 | iconv -f WINDOWS-1252 -t UTF-8 || true)
  [ -n "$counts" ] || fail "the port logged no counts"
  sent=$(awk '/^sent/{print $2}' "$OUT/feed.txt")
  behind=$(awk '/^behind/{print $2}' "$OUT/feed.txt")
  taken=$(echo "$counts" | sed -n 's/.*: \([0-9]*\) sentenças à janela.*/\1/p')
}
