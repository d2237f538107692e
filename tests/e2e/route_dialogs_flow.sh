#!/usr/bin/env bash
# The route dialogs under a real X server: a route of three waypoints is
# drawn on a chart opened with "velmora --chart" and finished through the
# popup menu with a typed name; the popup on one of its waypoints opens the
# route editor ("Propriedades da rota"), and the popup's "Lista" > "Rotas"
# the route list, whose "Edita" opens the editor again; its "Salva" writes
# the route and its waypoints, read back for the name and the three clicked
# positions. A PNG of the screen at each step.
# Usage: route_dialogs_flow.sh <velmora binary> <chart file> <output folder>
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
# the list's "Salva" proposes the waypoints folder of the data folder
mkdir -p "$HOME_DIR/Waypoints"

# 1. a route of three waypoints, finished with "Termina" and named
start_chart --mode route
draw_route RIO1
shot 01-route

# 2. the popup on the middle waypoint: its last items are "Propriedades da
# rota" and "Propriedades"
popup 450 260
shot 02-waypoint-popup
xdotool key --delay 150 Up Up Return
EDITOR=$(window_named "Edita rota" "Propriedades da rota")
sleep 0.5
shot 03-route-editor
focus_window "$EDITOR"
xdotool key Escape
gone "Edita rota" "Esc in the editor"

# 3. the route list from the popup of a bare point, and the editor from it
popup 800 600
shot 04-bare-popup
# from the bottom: "Propriedades", "Fixa Posição Aqui", "Centraliza Ponto",
# "Centraliza Posição", "Lista"; its submenu opens on "Rotas"
xdotool key --delay 150 Up Up Up Up Up Right
sleep 0.3
xdotool key Return
LIST=$(window_named "Lista de rotas" "Lista > Rotas")
sleep 0.5
shot 05-route-list
focus_window "$LIST"
# "Edita": the third button of the list's first row of buttons
click_in "$LIST" 50 50
EDITOR=$(window_named "Edita rota" "Edita")
sleep 0.5
shot 06-route-editor-from-list
focus_window "$EDITOR"
xdotool key Escape
gone "Edita rota" "Esc in the editor from the list"

# 4. "Salva", the first button of the second row: the route file names its
# three waypoints' files, written beside it, each at the point clicked
FILE="$HOME_DIR/Waypoints/RIO1.rte"
save_from "$LIST" 11 26 "$FILE" 07-save-dialog
grep -q '^Wp3=' "$FILE" && fail "the route has more than three waypoints: $(cat "$FILE")"
wp() { sed -n "s/^Wp$1=//p" "$FILE" | tr -d '\r'; }
python3 "$(dirname "$0")/object_files.py" "$FILE" Name=RIO1 \
  "$(wp 0)" at=200,200,20 "$(wp 1)" at=450,260,20 "$(wp 2)" at=600,450,20 \
  || fail "the saved route is not the one drawn: $(cat "$FILE")"
focus_window "$LIST"
xdotool key Escape
gone "Lista de rotas" "Esc in the list"
echo "all steps done"
