#!/usr/bin/env bash
# The approach panel and the target plot under a real X server, over the
# whole program on the demo with its feed and a work area of 500 targets
# around the ship. "Exibir", "Controle do PMA" (Alt+E, P) shows the panel; the keyboard
# picks the first target of its list; "Exibir", "Rastreador" shows the
# plot, whose layouts switch with its last button; "Rastreador" again hides
# it. A PNG of the screen at each step.
# Usage: traffic_windows_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1
# targets over the chart's pixels around the ship's first fix
# (11361_3: 3.615e-5 degrees of latitude and 4.113e-5 of longitude a pixel)
python3 "$SOURCE/tests/e2e/busy_work_area.py" "$HOME_DIR/Data" "$HOME_DIR/Cartas/11361_3.KAP" \
  28.989 -89.135 3.615e-5 4.113e-5

start_main_window
await_start_chart 11361_3
MAIN="$WINDOW"
sleep 3
shot 01-main

# the panel: shown by its menu command
# "Exibir", "Controle do PMA" (Alt+E, P)
pma() { xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+e sleep 0.5 key p; }
# "Exibir", then "Rastreador", the fifth item below "Alarmes"
rastreador() {
  xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+e sleep 0.5 key --delay 150 Down Down Down Down Down Return
}
pma
PANEL=$(program_window '^Controle do PMA$' 100)
[ -n "$PANEL" ] || { shot 02-no-panel; fail "no approach panel"; }
sleep 1.5
shot 02-panel

# its list drops down refilled: the blank, the route's 200 waypoints, then the
# targets; End picks the last target
read -r PX PY <<<"$(corner "$PANEL")"
xdotool mousemove $((PX + 150)) $((PY + 237)) click 1
sleep 0.8
shot 03-list
xdotool key End Return
sleep 2.5
shot 04-following
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"

# the panel hidden by its command again; the plot: "Rastreador"
pma
sleep 0.5
window_gone '^Controle do PMA$' || fail "the second \"Controle do PMA\" left the panel shown"
shot 05-panel-hidden
rastreador
PLOT=$(program_window '^Radar$' 100)
[ -n "$PLOT" ] || { shot 06-no-plot; fail "no target plot"; }
sleep 2.5
shot 06-plot-compact
read -r RX RY <<<"$(corner "$PLOT")"
# ">>": the large layout
xdotool mousemove $((RX + 326 - 18)) $((RY + 360 - 12)) click 1
sleep 2.5
shot 07-plot-large
# "zoom-" twice: 4 M
read -r RX RY <<<"$(corner "$PLOT")"
xdotool mousemove $((RX + 86)) $((RY + 540 - 12)) click 1 sleep 0.3 click 1
sleep 2.5
shot 08-plot-zoomed-out
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
# "Rastreador" again hides it
rastreador
window_gone '^Radar$' || { shot 09-plot-stayed; fail "the second Rastreador left the plot shown"; }
shot 09-plot-hidden
echo "traffic windows flow passed"
