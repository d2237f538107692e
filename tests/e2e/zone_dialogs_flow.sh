#!/usr/bin/env bash
# The zone dialogs under a real X server, on a chart opened with
# "velmora --chart": the popup's "Lista" > "Zonas" opens the zone list, whose
# "Nova" opens the polygon editor; "Novo Pt" there opens the point editor and
# adds its position; closing the editor lists the new zone. Then a circle
# drawn on the chart ("--mode circle") opens the circle editor, and "&Ok"
# makes the zone. A PNG of the screen at each step.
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

start() {
  "$VELMORA" --chart "$CHART" "$@" >"$HOME_DIR/run.out" 2>&1 &
  APP_PID=$!
  WINDOW=$(xdotool search --sync --onlyvisible --pid "$APP_PID" | head -1)
  xdotool windowmove --sync "$WINDOW" 0 0
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  OX=$X
  OY=$Y
}
at() { echo "$(( OX + $1 )) $(( OY + $2 ))"; }
click() { xdotool mousemove $(at "$1" "$2") sleep 0.15 click 1 sleep 0.15; }
# The window whose title matches; letters outside ASCII go as ".*", since
# xdotool matches under the run's locale, which may be C. A failure is said
# on standard error: the caller takes standard output.
window_named() {
  local id
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -1 || true)
  [ -n "$id" ] || fail "no window \"$1\" ($2)" >&2
  echo "$id"
}
gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "window \"$1\" stayed open ($2)"
}

# 1. the zone list from the popup of a bare point: from the bottom
# "Propriedades", "Fixa Posição Aqui", "Centraliza Ponto", "Centraliza
# Posição", "Lista"; its submenu opens on "Rotas", and "Zonas" is the fifth
# item after it ("Ícones", "Marcações", "Fixos de Posição Visual", "Texto")
start
xdotool mousemove $(at 800 600) sleep 0.15 click 3 sleep 0.5
xdotool key --delay 150 Up Up Up Up Up Right
sleep 0.3
xdotool key --delay 150 Down Down Down Down Down Return
LIST=$(window_named "Lista de .*reas" "Lista > Zonas")
sleep 0.5
shot 01-zone-list

# 2. "Nova": the grid has the focus, and the buttons follow it in the tab
# order Visualiza, Remove, Fecha, Salva, Carrega, Edita, Limpa, Nova
xdotool windowfocus --sync "$LIST"
xdotool key --delay 100 Tab Tab Tab Tab Tab Tab Tab Tab space
EDITOR=$(window_named "Edita Poligonal" "Nova")
sleep 0.5
shot 02-polygon-editor

# 3. "Novo Pt" (grid, Remove Pt, Fecha, Novo Pt) opens the point editor;
# its "&Ok" adds the vertex
xdotool windowfocus --sync "$EDITOR"
xdotool key --delay 100 Tab Tab Tab space
POINT=$(window_named "Editor de ponto" "Novo Pt")
sleep 0.5
shot 03-point-editor
xdotool windowfocus --sync "$POINT"
xdotool key alt+o
gone "Editor de ponto" "OK in the point editor"
sleep 0.3
shot 04-polygon-with-vertex
xdotool windowfocus --sync "$EDITOR"
xdotool key Escape
gone "Edita Poligonal" "Esc in the polygon editor"
sleep 0.5
shot 05-list-with-new-zone
xdotool windowfocus --sync "$LIST"
xdotool key Escape
gone "Lista de .*reas" "Esc in the list"
kill "$APP_PID" 2>/dev/null || true
wait "$APP_PID" 2>/dev/null || true
APP_PID=""

# 4. a circle drawn on the chart: the centre clicked, the rim where the
# popup's "Termina" is asked for
start --mode circle
click 500 380
xdotool mousemove $(at 600 380) sleep 0.3
xdotool mousemove $(at 620 380) sleep 0.15 click 3 sleep 0.5
shot 06-circle-popup
xdotool key --delay 150 Down Down Down Return
CIRCLE=$(window_named "Edita C.*rculo" "circle drawn")
sleep 0.5
shot 07-circle-editor
xdotool windowfocus --sync "$CIRCLE"
xdotool key alt+o
gone "Edita C.*rculo" "OK in the circle editor"
sleep 0.5
shot 08-circle-on-chart
echo "all steps done"
