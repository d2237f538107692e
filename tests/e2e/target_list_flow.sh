#!/usr/bin/env bash
# The target list under a real X server, over the whole program on the demo
# chart with the Hakefjord log (own ship and AIS traffic) replayed through a
# pseudo-terminal: "Alvos" on the menu bar opens "Lista de Alvos" on its
# dangerous page; the distance page lists the traffic; a double click on a
# row opens that target's properties; the list and the program go on after
# both close. A PNG of the screen at each step.
# Usage: target_list_flow.sh <velmora binary> <source folder> <nmea data folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
NMEA="$3"
OUT="$4"
LOG="$NMEA/Hakefjord.log"
if [ ! -f "$LOG" ]; then
  echo "no $LOG: skipped"
  exit 77
fi
REPLAY_LOG="$LOG"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1

start_main_window
await_start_chart 11361_3
MAIN="$WINDOW"
# the traffic of the first 40 s
sleep 40
shot 01-main

# "Objetos", "Listar", "Alvos" (Alt+O, L, A)
xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+o sleep 0.5 key --delay 200 l a
# "Lista de Alvos"
LIST=$(program_window '^Lista de Alvos$' 100)
[ -n "$LIST" ] || { shot 02-no-list; fail "no target list after Alvos"; }
sleep 0.5
shot 02-list-dangerous
read -r LX LY < <(corner "$LIST")

# the distance page, the first tab: every tab shows whole, so its title is
# at the left end of the tab row
xdotool mousemove $((LX + 60)) $((LY + 22)) click 1
sleep 0.5
shot 03-by-distance

# a double click on the first row opens its target's properties
xdotool mousemove $((LX + 60)) $((LY + 70)) click 1
sleep 0.3
xdotool click --repeat 2 --delay 80 1
PROPS=$(program_window '^Propriedades do Alvo$' 50)
[ -n "$PROPS" ] || { shot 04-no-properties; fail "no target properties after the double click"; }
sleep 0.5
shot 04-properties
xdotool windowactivate --sync "$PROPS" key Escape
window_gone '^Propriedades do Alvo$' || fail "the properties stayed open after Esc"
sleep 0.3
xdotool windowactivate --sync "$LIST" key Escape
window_gone '^Lista de Alvos$' || fail "the list stayed open after Esc"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
shot 05-closed
echo "target list flow passed"
