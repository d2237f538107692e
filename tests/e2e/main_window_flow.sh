#!/usr/bin/env bash
# The main window under a real X server with a window manager: an empty
# program folder with the shipped defaults (orvodef.ini, the chart 11361_3)
# and a GPS fed by a pseudo-terminal that replays the demo log moved onto the
# chart. Checks that a window shows 11361_3 within 5 s with the ship on the
# last fix and moving, that the close question's box decides whether the
# chart windows come back at the next start, and that a second instance says
# so, ends and changes no file. A PNG of the screen after each step.
# Usage: main_window_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1

# shellcheck source=program_close.sh
source "$(dirname "$0")/program_close.sh"

# 1. first start: within 5 s a chart window shows 11361_3, whose title is
# "SOUTH PASS": the main window's title carries the maximised chart window's
# (FIRST_SHOW_MS may allow more: a sanitizer build starts several times slower)
LIMIT=${FIRST_SHOW_MS:-5000}
start
shown=""
while [ "$(elapsed_ms)" -lt $((LIMIT + 1000)) ]; do
  if xdotool search --onlyvisible --name '^VELMORA - \[SOUTH PASS\]' >/dev/null 2>&1; then shown=$(elapsed_ms); break; fi
  sleep 0.05
done
sleep 0.5
shot 01-first-start
[ -n "$shown" ] && [ "$shown" -le "$LIMIT" ] || fail "no window shows 11361_3 (SOUTH PASS) within $LIMIT ms"
echo "11361_3 shown after $shown ms"
for _ in $(seq 100); do paints | grep -q . && break; sleep 0.1; done
[ "$(paints | head -1 | cut -d' ' -f1)" = "carta=11361_3" ] || fail "the first repaint is not of 11361_3"

# 2. the ship follows the fixes: every repaint draws it within 1 px of the
# last fix, which is a position of the replayed log, and it moves on at least
# 10 repaints
for _ in $(seq 600); do
  n=$(paints | grep -c '^carta=11361_3 fix=[-0-9]' || true)
  [ "$n" -ge 25 ] && break
  sleep 0.1
done
shot 02-ship-following
paints >"$OUT/paints.txt"
python3 - "$OUT/paints.txt" "$SOURCE/demo/humminbird-M37-11361_3.nmea" "$(dirname "$0")" <<'EOF' || fail "the ship does not follow the fixes"
import math, sys
sys.path.insert(0, sys.argv[3])
from demo_track import DemoTrack
track = DemoTrack(sys.argv[2])
rows = 0
moves = 0
last = None
for line in open(sys.argv[1]):
    words = line.split()
    if len(words) != 7 or words[0] != "carta=11361_3" or words[1] == "fix=-":
        continue
    lat, lon = float(words[1][4:]), float(words[2])
    if words[3] == "navio=-" or words[5] == "fixpx=-":
        sys.exit("a repaint without the ship or the fix placed: " + line)
    ship = (math.trunc(float(words[3][6:])), math.trunc(float(words[4])))
    fix = (float(words[5][6:]), float(words[6]))
    if not track.holds(lat, lon):
        sys.exit("fix not in the replayed log: " + line)
    if abs(ship[0] - fix[0]) > 1 or abs(ship[1] - fix[1]) > 1:
        sys.exit("ship drawn more than 1 px from the last fix: " + line)
    if last is not None and ship != last:
        moves += 1
    last = ship
    rows += 1
print("%d repaints with a fix, the ship drawn within 1 px of it in all, moved on %d" % (rows, moves))
if moves < 10:
    sys.exit("the ship moved on fewer than 10 repaints")
EOF

# 3. a second instance while the first runs: it says so and ends, and no
# file of the folder changes (the first one is held still meanwhile)
kill -STOP "$APP_PID"
folder_sum() {
  (cd "$HOME_DIR" && find . -type f ! -name run.out ! -name second.out -print0 | sort -z | xargs -0 sha256sum)
}
before=$(folder_sum)
"$VELMORA" >"$HOME_DIR/second.out" 2>&1 &
SECOND=$!
box=""
for _ in $(seq 100); do
  box=$(xdotool search --onlyvisible --pid "$SECOND" 2>/dev/null | head -1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
sleep 0.3
shot 03-second-instance
if [ -n "$box" ]; then xdotool windowactivate --sync "$box" key --clearmodifiers Return || true; fi
for _ in $(seq 100); do kill -0 "$SECOND" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$SECOND" 2>/dev/null; then kill "$SECOND"; kill -CONT "$APP_PID"; fail "the second instance did not end"; fi
wait "$SECOND" || { echo "the second instance ended with an error:"; head -30 "$HOME_DIR/second.out"; }
after=$(folder_sum)
kill -CONT "$APP_PID"
grep -q 'em execução' "$HOME_DIR/second.out" || fail "the second instance did not say that one runs"
[ -n "$box" ] || fail "the second instance showed no message"
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") || true; fail "the second instance changed the folder"; }
echo "the second instance said so, ended and changed no file"

# 4. close with the box unticked: no work area is kept, the setting is stored
grep -qi '^RestoreWorkArea=Y' "$HOME_DIR/orvodef.ini" || fail "the shipped defaults do not tick the box"
close_program toggle 04
grep -qi '^RestoreWorkArea=N' "$HOME_DIR/orvo.ini" || fail "the unticked box is not in orvo.ini"
[ -z "$(ls -A "$HOME_DIR/Data/autoload" 2>/dev/null || true)" ] || fail "work areas kept with the box unticked"

# 5. second start: the best chart at the ship again; close with the box ticked
start
for _ in $(seq 100); do paints | grep -q '^carta=11361_3 fix=[-0-9]' && break; sleep 0.1; done
paints | grep -q '^carta=11361_3' || fail "the second start shows no 11361_3"
if grep -a -q ' Autoload ' "$HOME_DIR/log.txt"; then fail "the second start opened a work area kept with the box unticked"; fi
sleep 1
shot 05-second-start
close_program toggle 06
grep -qi '^RestoreWorkArea=Y' "$HOME_DIR/orvo.ini" || fail "the ticked box is not in orvo.ini"
ls "$HOME_DIR"/Data/autoload/*.wka >/dev/null 2>&1 || fail "no work area kept with the box ticked"

# 6. third start: the saved work area opens
start
for _ in $(seq 100); do paints | grep -q '^carta=11361_3' && break; sleep 0.1; done
sleep 1
shot 07-work-area-restored
paints | grep -q '^carta=11361_3' || fail "the third start shows no 11361_3"
grep -a ' Autoload .*\.wka' "$HOME_DIR/log.txt" || fail "the third start opened no saved work area"
close_program keep 08

# 7. killed outright (kill -9) at each step of the close with the box ticked:
# orvo.ini stays whole, the settings as before the close or the new ones, and
# the autoload folder keeps the old work areas or holds the new one, so the
# next start opens a work area again
grep -a -q ' Fechamento parado' "$HOME_DIR/log.txt" && fail "the close stopped without being asked to"
sections() { tr -d '\r' <"$1" | grep '^\[' | sort; }
# (CLOSE_KILL_STEPS may name fewer: a sanitizer build starts the program
# slowly, and the files' outcome at each step is the release build's to check)
ALL_STEPS="Summary StopTimers FreeUtmDialog StopSharing Save0 PublishWorkAreas FreePlugins SaveSettings
           StoreSettings FreeToolWindows CloseSockets ClosePorts CloseAutoPilot CloseSimulation StopKernel
           DetachRecordings FinishSettings"
for step in ${CLOSE_KILL_STEPS:-$ALL_STEPS}; do
  export VELMORA_CLOSE_PAUSE="$step"
  start
  unset VELMORA_CLOSE_PAUSE
  # the work areas kept open and their chart windows repaint; the chart each
  # names is the one under its view's centre when it was saved, told here
  for _ in $(seq 100); do paints | grep -q '^carta=' && break; sleep 0.1; done
  paints | grep -q '^carta=' || fail "before the kill at $step: no chart window repainted"
  grep -a -q ' Autoload .*\.wka' "$HOME_DIR/log.txt" || fail "after the kill before $step: no saved work area opened"
  echo "before the kill at $step the work areas opened:" \
       "$(grep -a ' LoadChart ' "$HOME_DIR/log.txt" | sed 's/^.* LoadChart \([^ ]*\).*/\1/' | tr '\n' ' ')"
  cp "$HOME_DIR/orvo.ini" "$OUT/orvo-before.ini"
  old_set=$(cd "$HOME_DIR/Data/autoload" && ls -1 -- *.wka)
  close_program keep "09-$step" paused
  grep -a -q "Fechamento parado em $step" "$HOME_DIR/log.txt" || fail "no log line of the stop at $step"
  shot "10-stopped-at-$step"
  kill -9 "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
  ini="$HOME_DIR/orvo.ini"
  [ -s "$ini" ] || fail "killed at $step: no orvo.ini"
  if ! cmp -s "$ini" "$OUT/orvo-before.ini"; then
    [ "$(tail -c 2 "$ini" | od -An -c | tr -d ' ')" = '\r\n' ] || fail "killed at $step: orvo.ini cut short"
    [ "$(sections "$ini")" = "$(sections "$OUT/orvo-before.ini")" ] || fail "killed at $step: orvo.ini lost sections"
    grep -qi '^RestoreWorkArea=Y' "$ini" || fail "killed at $step: the new orvo.ini lost the ticked box"
  fi
  # a kill in the middle of the replacement is finished or forgotten by the
  # next start, before it reads the set: the set is read as that start will
  if [ -d "$HOME_DIR/Data/autoload.new" ]; then
    [ -d "$HOME_DIR/Data/autoload" ] && mv "$HOME_DIR/Data/autoload" "$HOME_DIR/Data/autoload.old"
    mv "$HOME_DIR/Data/autoload.new" "$HOME_DIR/Data/autoload"
  fi
  rm -rf "$HOME_DIR/Data/autoload.old" "$HOME_DIR/Data/autoload.tmp"
  new_set=$(cd "$HOME_DIR/Data/autoload" && ls -1 -- *.wka 2>/dev/null || true)
  kept=$(comm -12 <(echo "$old_set") <(echo "$new_set") | grep -c . || true)
  added=$(comm -13 <(echo "$old_set") <(echo "$new_set") | grep -c . || true)
  # the old set whole, or a new set without any of the old
  if ! { [ "$new_set" = "$old_set" ] || { [ "$kept" -eq 0 ] && [ "$added" -ge 1 ]; }; }; then
    fail "killed at $step: the autoload folder holds a mix: $kept old + $added new"
  fi
  echo "killed at $step: orvo.ini $(cmp -s "$ini" "$OUT/orvo-before.ini" && echo as before || echo new and whole)," \
       "autoload $kept old + $added new"
done
# the last kill's work areas open too
start
for _ in $(seq 100); do paints | grep -q '^carta=' && break; sleep 0.1; done
grep -a -q ' Autoload .*\.wka' "$HOME_DIR/log.txt" || fail "after the last kill: no saved work area opened"
shot 11-after-the-kills
close_program keep 12
rm -f "$OUT/orvo-before.ini"
echo "all steps done"
