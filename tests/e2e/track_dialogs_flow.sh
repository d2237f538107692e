#!/usr/bin/env bash
# The track dialogs under a real X server, over the whole program on the
# demo: a work area opened at start holds a track of the demo log's fixes.
# "Rastro", "Listar Rastros" (Alt+R, L) opens the track list; "Edita" the track's
# properties; the speed graph's page, where a click sets the cursor; the points page prints the grid to a PDF (the print dialog's file
# printer, the title proposed); "Cria rota" makes a route of the track, which the chart shows
# once the dialogs close. A PNG of the screen at each step.
# Usage: track_dialogs_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1
# the print dialog offers a PDF in the current folder when it lies in the
# home folder: both are the run's own
export HOME="$HOME_DIR"
cd "$HOME_DIR"
rm -f "$OUT"/*.pdf "$OUT"/*.txt

python3 "$SOURCE/tests/e2e/track_work_area.py" "$HOME_DIR/Data" "$HOME_DIR/Cartas/11361_3.KAP" \
  "$SOURCE/demo/humminbird-M37-11361_3.nmea" || fail "no track written"

start_main_window
await_start_chart 11361_3
MAIN="$WINDOW"
sleep 3
shot 01-main

# 1. the track list with the work area's track
xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+r sleep 0.5 key l
LIST=$(program_window '^Lista de Rastros$' 100)
[ -n "$LIST" ] || { shot 02-no-list; echo "no track list" >&2; fail "no track list"; }
sleep 0.5
shot 02-track-list
eval "$(xdotool getwindowgeometry --shell "$LIST")"
LIST_W=$WIDTH
LIST_H=$HEIGHT
# the first row, then "Edita", the second of the seven buttons under the grid
xdotool mousemove --window "$LIST" 60 40 sleep 0.2 click 1
xdotool mousemove --window "$LIST" $(( LIST_W * 3 / 14 )) $(( LIST_H - 20 )) sleep 0.2 click 1
PROPS=$(program_window '^Propriedades do Rastro$' 100)
[ -n "$PROPS" ] || { shot 03-no-properties; echo "no track properties" >&2; fail "no track properties"; }
sleep 0.5
shot 03-properties

# 2. the speed graph, its page's tab clicked (keys sent to a new dialog may
# come before it takes them); a click in the graph sets its cursor. The tabs
# and buttons lie where the shipped fonts put them in this 853 x 515 dialog.
eval "$(xdotool getwindowgeometry --shell "$PROPS")"
PROPS_H=$HEIGHT
read -r PX PY <<<"$(corner "$PROPS")"
at_props() { xdotool mousemove $(( PX + $1 )) $(( PY + $2 )) sleep 0.3 click 1 sleep 0.5; }
at_props 252 24
shot 04-graph
at_props 280 200
shot 05-graph-cursor

# 3. the points page, "Imprime": the print dialog's file printer
at_props 150 24
shot 06-points
BUTTONS_Y=$(( PROPS_H - 62 ))
at_props 100 "$BUTTONS_Y"
PRINT=$(program_window '^(Print|Imprimir)' 100)
[ -n "$PRINT" ] || { shot 07-no-print-dialog; echo "no print dialog" >&2; fail "no print dialog"; }
sleep 0.5
shot 07-print-dialog
xdotool windowactivate --sync "$PRINT" key Return
window_gone '^(Print|Imprimir)' || fail "the print dialog stayed open"
# the report's title, proposed as the track's name
TITLE=$(program_window '^T.*tulo$' 100)
[ -n "$TITLE" ] || { shot 08-no-title; echo "no title question" >&2; fail "no title question"; }
sleep 0.3
shot 08-title
xdotool windowactivate --sync "$TITLE" key Return
window_gone '^T.*tulo$' || fail "the title question stayed open"
PDF="$HOME_DIR/print.pdf"
for _ in $(seq 100); do [ -s "$PDF" ] && break; sleep 0.1; done
[ -s "$PDF" ] || { echo "no PDF printed" >&2; fail "no PDF printed"; }
cp "$PDF" "$OUT/track-points.pdf"
pdftotext -layout "$PDF" "$OUT/track-points.txt"
for text in "Latitude" "Longitude" "Veloc." "nós" "Demo"; do
  grep -q "$text" "$OUT/track-points.txt" || { echo "the printed points lack \"$text\"" >&2; fail "PDF without $text"; }
done
sleep 0.3
shot 09-printed

# 4. "Cria rota": a route of the track in the chart window
at_props 265 "$BUTTONS_Y"
sleep 0.5
shot 10-route-made
xdotool windowactivate --sync "$PROPS" key Escape
window_gone '^Propriedades do Rastro$' || fail "the properties stayed open"
xdotool windowactivate --sync "$LIST" key Escape
window_gone '^Lista de Rastros$' || fail "the list stayed open"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
sleep 1
shot 11-route-on-chart
echo "track dialogs flow passed"
