#!/usr/bin/env bash
# The GPS lost at sea, under a real X server over the whole program on the
# demo: the replay that feeds COM1 stops and its pseudo-terminal goes, as an
# adapter pulled out. Within 3 s the instrument windows' position, speed and
# course turn from their blue to the stale grey (their texts kept); past the
# no-data time a red banner comes; the alarm history then holds its line; 35 s
# after the loss the readouts are still grey.
# Usage: gps_stale_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1
REPLAY_PID="${PIDS[${#PIDS[@]}-1]}"
COLOURS="$(dirname "$0")/readout_colours.py"

start_main_window
await_start_chart 11361_3
# a few fixes into the readouts
sleep 6
shot 01-fix
BOX=$(python3 "$COLOURS" box "$OUT/01-fix.png")
[ "$BOX" != "none" ] || fail "no blue instrument values with the feed on"
read -r BLUE_FIX GREY_FIX <<<"$(python3 "$COLOURS" count "$OUT/01-fix.png" "$BOX")"
echo "with the fix: $BLUE_FIX blue, $GREY_FIX grey value pixels in $BOX"

# "Exibir", "Alarmes - história" (the first item below "Alarmes"): its
# picture as PNG name, and the count of its dark (text) pixels in INK
history() {
  xdotool windowactivate --sync "$WINDOW" key --clearmodifiers alt+e sleep 0.5 key --delay 150 Down Return
  local window
  window=$(program_window 'alarmes' 50)
  [ -n "$window" ] || { shot "$1-no-history"; fail "no alarm history window"; }
  sleep 1
  import -window "$window" "$OUT/$1.png"
  echo "saved $OUT/$1.png"
  INK=$(python3 "$COLOURS" ink "$OUT/$1.png")
  # the history is modal: it has the keyboard
  xdotool key --clearmodifiers Escape
  window_gone 'alarmes' || fail "the alarm history stayed open"
}
history 01-history
INK_BEFORE=$INK

# the adapter goes: the replay closes its side and takes the device's name away
kill "$REPLAY_PID"
for _ in $(seq 50); do [ -e "$GPS_LINK" ] || break; sleep 0.1; done
[ ! -e "$GPS_LINK" ] || fail "the replay's pseudo-terminal stayed"
LOST_US=${EPOCHREALTIME//[.,]/}
sleep 3
shot 02-lost
read -r BLUE_LOST GREY_LOST <<<"$(python3 "$COLOURS" count "$OUT/02-lost.png" "$BOX")"
echo "3 s after the loss: $BLUE_LOST blue, $GREY_LOST grey value pixels"
# position, speed and course dimmed: most of the blue gone to grey (the
# depth and heading windows keep theirs)
[ "$GREY_LOST" -gt $((GREY_FIX + 200)) ] || fail "the readouts did not turn grey ($GREY_FIX -> $GREY_LOST)"
[ "$BLUE_LOST" -lt $((BLUE_FIX / 2)) ] || fail "the readouts kept their blue ($BLUE_FIX -> $BLUE_LOST)"

# the no-data alarm: a red banner once 10 s have passed without a sentence
banner_at=""
for _ in $(seq 200); do
  import -window root "$OUT/try.png"
  if [ "$(python3 "$COLOURS" banner "$OUT/try.png")" = "red" ]; then
    banner_at=$(( (${EPOCHREALTIME//[.,]/} - LOST_US) / 1000 ))
    mv "$OUT/try.png" "$OUT/03-banner.png"
    break
  fi
  sleep 0.1
done
rm -f "$OUT/try.png"
[ -n "$banner_at" ] || { shot 03-no-banner; fail "no red banner after the loss"; }
echo "saved $OUT/03-banner.png, $banner_at ms after the loss"

# its line heads the alarm history
history 04-history
echo "alarm history: $INK_BEFORE dark pixels before the loss, $INK after"
[ "$INK" -gt $((INK_BEFORE + 100)) ] || fail "the alarm history holds no new line"

# the issue's moment: 35 s after the loss, still grey
while [ $(( (${EPOCHREALTIME//[.,]/} - LOST_US) / 1000 )) -lt 35000 ]; do sleep 0.5; done
shot 05-35s
read -r BLUE_LATE GREY_LATE <<<"$(python3 "$COLOURS" count "$OUT/05-35s.png" "$BOX")"
echo "35 s after the loss: $BLUE_LATE blue, $GREY_LATE grey value pixels"
[ "$GREY_LATE" -gt $((GREY_FIX + 200)) ] && [ "$BLUE_LATE" -lt $((BLUE_FIX / 2)) ] \
  || fail "35 s after the loss the readouts look current again"
echo "the loss dimmed the readouts at once and raised the red no-data banner"
