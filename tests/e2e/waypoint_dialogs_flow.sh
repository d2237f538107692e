#!/usr/bin/env bash
# The waypoint dialogs under a real X server, on a chart opened with
# "velmora --chart" and a route of three legs drawn on it: the popup's
# "Lista" > "Waypoints" opens the waypoint list; the popup on a waypoint its
# route editor ("Propriedades da rota"); "Propriedades" the waypoint's
# properties, whose "..." opens the point editor; the list's "Novo UTM" its
# own UTM dialog, which makes a waypoint the list then shows; its "Salva"
# writes the waypoint's file, read back for its name and position. A PNG of
# the screen at each step.
# Usage: waypoint_dialogs_flow.sh <velmora binary> <chart file> <output folder>
set -euo pipefail
VELMORA="$1"
CHART="$2"
OUT="$3"
if [ ! -f "$CHART" ]; then
  echo "no chart $CHART: skipped"
  exit 77
fi
mkdir -p "$OUT"
rm -f "$OUT"/*.png
# shellcheck source=x_session.sh
source "$(dirname "$0")/x_session.sh"
export VELMORA_HOME="$HOME_DIR"
start_x_session

# shellcheck source=chart_popup.sh
source "$(dirname "$0")/chart_popup.sh"
CHECK="$(dirname "$0")/object_files.py"

# The popup of a bare point: "Lista" is its fifth item from the bottom,
# "Waypoints" the last of that submenu.
open_waypoint_list() {
  popup 800 600
  xdotool key --delay 150 Up Up Up Up Up Right
  sleep 0.3
  xdotool key --delay 150 Up Return
  window_named "Lista de Waypoints" "$1"
}

# the list's "Salva" proposes the waypoints folder of the data folder
mkdir -p "$HOME_DIR/Waypoints"

# 1. a route of three waypoints, finished with "Termina" and named
start_chart --mode route
draw_route RIO1

# 2. the waypoint list
LIST=$(open_waypoint_list "Lista > Waypoints")
sleep 0.5
shot 01-waypoint-list
focus_window "$LIST"
xdotool key Escape
gone "Lista de Waypoints" "Esc in the list"

# 3. the route editor from the popup on the middle waypoint
popup 450 260
xdotool key --delay 150 Up Up Return
EDITOR=$(window_named "Edita rota" "Propriedades da rota")
sleep 0.5
shot 02-route-editor
focus_window "$EDITOR"
xdotool key Escape
gone "Edita rota" "Esc in the editor"

# 4. the waypoint's properties, then "..." (right of the position) opens the
# point editor on it
popup 450 260
xdotool key --delay 150 Up Return
PROPS=$(window_named "Propriedades do Waypoint" "Propriedades")
sleep 0.5
shot 03-waypoint-properties
eval "$(xdotool getwindowgeometry --shell "$PROPS")"
DOTS_X=$(( WIDTH - 64 ))
DOTS_Y=152
xdotool mousemove --window "$PROPS" "$DOTS_X" "$DOTS_Y" sleep 0.15 click 1
POINT=$(window_named "Editor de ponto" "...")
sleep 0.5
shot 04-point-editor
focus_window "$POINT"
xdotool key Escape
gone "Editor de ponto" "Esc in the point editor"
focus_window "$PROPS"
xdotool key Escape
gone "Propriedades do Waypoint" "Esc in the properties"

# 5. the list's "Novo UTM": zone, northing, easting, ellipsoid and name in
# focus order, then "Cria"; the list shows the new waypoint
LIST=$(open_waypoint_list "Lista > Waypoints again")
sleep 0.3
# "Novo UTM": the fourth button of the second row of buttons
click_in "$LIST" 58 24
UTM=$(window_named "Cria waypoint em UTM" "Novo UTM")
focus_window "$UTM"
xdotool key Tab
xdotool type --delay 60 7460000
xdotool key Tab
xdotool type --delay 60 680000
xdotool key Tab Tab
xdotool type --delay 60 UTM1
sleep 0.3
shot 05-utm-dialog
xdotool key Tab space
sleep 0.5
shot 06-utm-made
xdotool key Escape
gone "Cria waypoint em UTM" "Esc in the UTM dialog"
sleep 0.5
shot 07-list-with-utm-waypoint

# 6. the new waypoint's row (the fourth, below the route's three), then
# "Salva", the fifth button of the first row: its file holds the name and
# the position PROJ gives for 23K 680000 E 7460000 N on WGS-84
xdotool mousemove --window "$LIST" 158 135 sleep 0.15 click 1 sleep 0.3
FILE="$HOME_DIR/Waypoints/UTM1.wpt"
save_from "$LIST" 74 52 "$FILE" 08-save-dialog
python3 "$CHECK" "$FILE" Name=UTM1 near=-22.9584847,-43.2443149,1 || fail "UTM1 saved wrong"
focus_window "$LIST"
xdotool key Escape
gone "Lista de Waypoints" "Esc in the list again"
echo "all steps done"
