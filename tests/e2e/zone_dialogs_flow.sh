#!/usr/bin/env bash
# The zone dialogs under a real X server, on a chart opened with
# "velmora --chart": the popup's "Lista" > "Zonas" opens the zone list, whose
# "Nova" opens the polygon editor; "Novo Pt" there opens the point editor and
# adds the position typed there; closing the editor with a name typed lists
# the new zone. Then a circle drawn on the chart ("--mode circle") and
# finished with the popup's "Termina" opens the circle editor, and "&Ok"
# makes the zone. Each zone is saved with the list's "Salva" and its file
# read back for its name, kind and position. A PNG of the screen at each
# step.
# Usage: zone_dialogs_flow.sh <velmora binary> <chart file> <output folder>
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
# the list's "Salva" proposes the zones folder of the data folder
mkdir -p "$HOME_DIR/Areas"

# The zone list from the popup of a bare point: from the bottom
# "Propriedades", "Fixa Posição Aqui", "Centraliza Ponto", "Centraliza
# Posição", "Lista"; its submenu opens on "Rotas", and "Zonas" is the fifth
# item after it ("Ícones", "Marcações", "Fixos de Posição Visual", "Texto")
open_zone_list() {
  popup 800 600
  xdotool key --delay 150 Up Up Up Up Up Right
  sleep 0.3
  xdotool key --delay 150 Down Down Down Down Down Return
  window_named "Lista de .*reas" "$1"
}

# 1. the zone list
start_chart
LIST=$(open_zone_list "Lista > Zonas")
sleep 0.5
shot 01-zone-list

# 2. "Nova": the grid has the focus, and the buttons follow it in the tab
# order Visualiza, Remove, Fecha, Salva, Carrega, Edita, Limpa, Nova
focus_window "$LIST"
xdotool key --delay 100 Tab Tab Tab Tab Tab Tab Tab Tab space
EDITOR=$(window_named "Edita Poligonal" "Nova")
sleep 0.5
shot 02-polygon-editor

# 3. "Novo Pt" (grid, Remove Pt, Fecha, Novo Pt) opens the point editor,
# at 0° 0° with no vertex yet; the position typed in decimal degrees, its
# "&Ok" adds the vertex
focus_window "$EDITOR"
xdotool key --delay 100 Tab Tab Tab space
POINT=$(window_named "Editor de ponto" "Novo Pt")
sleep 0.5
focus_window "$POINT"
xdotool mousemove --window "$POINT" 244 80 sleep 0.15 click 1 key ctrl+a
xdotool type --delay 60 28.98
xdotool mousemove --window "$POINT" 244 109 sleep 0.15 click 1 key ctrl+a
xdotool type --delay 60 -- -89.13
sleep 0.3
shot 03-point-editor
xdotool key alt+o
gone "Editor de ponto" "OK in the point editor"
sleep 0.3
focus_window "$EDITOR"
# its name
xdotool mousemove --window "$EDITOR" 741 23 sleep 0.15 click 1
xdotool type --delay 60 Fundeio
sleep 0.3
shot 04-polygon-with-vertex
xdotool key Escape
gone "Edita Poligonal" "Esc in the polygon editor"
sleep 0.5
shot 05-list-with-new-zone
# "Salva", the third button of the column, for the new zone, selected: an
# open polygon of the one vertex typed, under the name typed
FILE="$HOME_DIR/Areas/Fundeio.zon"
save_from "$LIST" 90 188 "$FILE" 06-save-polygon
grep -q '^P1=' "$FILE" && fail "the new zone has more than one vertex: $(cat "$FILE")"
python3 "$CHECK" "$FILE" Name=Fundeio Type=POLY Closed=N NumBuracos=0 near=28.98,-89.13,1 \
  || fail "the zone saved is not the one made: $(cat "$FILE")"
focus_window "$LIST"
xdotool key Escape
gone "Lista de .*reas" "Esc in the list"
kill "$APP_PID" 2>/dev/null || true
wait "$APP_PID" 2>/dev/null || true
APP_PID=""

# 4. a circle drawn on the chart: the centre clicked, the rim where the
# popup's "Termina" is asked for
start_chart --mode circle
click 500 380
xdotool mousemove $(at 600 380) sleep 0.3
popup 620 380
shot 07-circle-popup
# "Termina", below "Cancela"
xdotool key --delay 150 Down Down Return
CIRCLE=$(window_named "Edita C.*rculo" "circle drawn")
sleep 0.5
focus_window "$CIRCLE"
# its name
xdotool mousemove --window "$CIRCLE" 140 23 sleep 0.15 click 1
xdotool type --delay 60 Boia
sleep 0.3
shot 08-circle-editor
xdotool key alt+o
gone "Edita C.*rculo" "OK in the circle editor"
sleep 0.5
shot 09-circle-on-chart

# 5. the zone list's "Salva" for the circle: its centre where it was
# clicked
LIST=$(open_zone_list "Lista > Zonas with the circle")
sleep 0.5
FILE="$HOME_DIR/Areas/Boia.zon"
save_from "$LIST" 90 188 "$FILE" 10-save-circle
python3 "$CHECK" "$FILE" Name=Boia Type=CIRCULAR at=500,380,20 \
  || fail "the circle saved is not the one drawn: $(cat "$FILE")"
focus_window "$LIST"
xdotool key Escape
gone "Lista de .*reas" "Esc in the list with the circle"
echo "all steps done"
