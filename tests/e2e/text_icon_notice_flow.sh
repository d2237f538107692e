#!/usr/bin/env bash
# The text, icon and notice dialogs under a real X server, on a chart opened
# with "velmora --chart": a text placed by a click ("--mode text") and typed,
# a notice read from the data folder edited through the popup's
# "Propriedades" and written back to its file, then an icon placed by a click
# ("--mode icon") with a picture of the symbol library chosen by keyboard,
# saved from the icon list and its file read back. A PNG of the screen at
# each step.
# (The chart shows 28°59.407' N 089°08.558' W at (300, 250) and
# 28°58.909' N 089°07.692' W at (650, 480) of its window.)
# Usage: text_icon_notice_flow.sh <velmora binary> <chart file> <output folder>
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

# a standard notice at what the chart window shows at (700, 600)
printf '[Notice]\r\nNumber=AVISO1\r\nText=Boia apagada\r\nInitialValDate=45700.000000\r\nFinalValDate=47800.000000\r\nType=STND\r\nP0=28.977487 -89.126138\r\n' \
  >"$HOME_DIR/AVISO1.not"
# the icon pictures the program ships, in the symbol library of the data
# folder (the program folder itself while no settings name one)
mkdir -p "$HOME_DIR/SYMBOLS"
cp -r "$(dirname "$0")/../../resources/symbols/." "$HOME_DIR/SYMBOLS/"
# the icon list's "Salva" proposes the icons folder of the data folder
mkdir -p "$HOME_DIR/Icones"

# shellcheck source=chart_popup.sh
source "$(dirname "$0")/chart_popup.sh"
stop() {
  kill "$APP_PID" 2>/dev/null || true
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
}
window_named() {
  local id
  # a sanitizer build on a slow machine takes seconds to open a dialog
  id=$(timeout 20 xdotool search --sync --onlyvisible --name "^$1\$" | head -1 || true)
  # on stderr: the caller reads the window's id from stdout
  [ -n "$id" ] || fail "no window \"$1\" ($2)" >&2
  echo "$id"
}

# 1. a text by a click
start_chart --mode text
shot 01-chart-with-notice
click 300 250
DIALOG=$(window_named "Propriedades do Texto" "click in text mode")
focus_window "$DIALOG"
sleep 0.3
xdotool type --delay 60 "Pedra/ Submersa"
sleep 0.3
shot 02-text-dialog
xdotool key Return
gone "Propriedades do Texto" "Ok"
sleep 0.5
shot 03-text-placed

# 2. the notice's properties from the popup on its symbol: the number edited
popup 700 600
shot 04-notice-popup
xdotool key --delay 150 Up Return
DIALOG=$(window_named "Edita Aviso" "Propriedades")
focus_window "$DIALOG"
sleep 0.3
xdotool key End
xdotool type --delay 60 "B"
sleep 0.3
shot 05-notice-dialog
xdotool key Return
gone "Edita Aviso" "Ok"
grep -q "Number=AVISO1B" "$HOME_DIR/AVISO1.not" || fail "the notice file was not written: $(cat "$HOME_DIR/AVISO1.not")"
sleep 0.5
shot 06-notice-edited
stop

# 3. an icon by a click, its picture chosen with the keyboard
start_chart --mode icon
click 500 300
# the "Í": xdotool reads a title outside ASCII as its locale allows (none under LC_ALL=C)
DIALOG=$(window_named "Propriedades do .*cone" "click in icon mode")
focus_window "$DIALOG"
sleep 0.3
# title, content, "Procura", categories, pictures: the first category's
# pictures come with the first current, Down takes the second ("boia")
xdotool key --delay 120 Tab Tab Tab Tab Down
sleep 0.3
shot 07-icon-dialog
xdotool key Return
gone "Propriedades do .*cone" "Ok"
sleep 0.5
shot 08-icon-placed
# the buoy's own green where it was placed, the chart around it
GREEN=$(convert "$OUT/08-icon-placed.png" -crop "24x24+$((OX + 488))+$((OY + 288))" +repage -fill white +opaque 'rgb(20,140,60)' \
  -fill black -opaque 'rgb(20,140,60)' -format '%[fx:int(w*h*(1-mean))]' info:)
echo "buoy green pixels at the click: $GREEN"
[ "$GREEN" -ge 40 ] || fail "the icon is not drawn with its picture ($GREEN green pixels)"

# 4. the popup's "Lista" > "Ícones" (the item after "Rotas"), its "Salva"
# for the icon: the file holds the title, the picture and the place clicked
popup 800 600
xdotool key --delay 150 Up Up Up Up Up Right
sleep 0.3
xdotool key --delay 150 Down Return
LIST=$(window_named "Lista de .*cones" "Lista > Ícones")
sleep 0.5
shot 09-icon-list
FILE="$HOME_DIR/Icones/Boia.icn"
save_from "$LIST" 50 25 "$FILE" 10-save-icon
LC_ALL=C grep -aq '^BitmapFile=.*boia\.bmp' "$FILE" || fail "the icon saved has not its picture: $(cat "$FILE")"
python3 "$(dirname "$0")/object_files.py" "$FILE" "Title=Boia" at=500,300,20 \
  || fail "the icon saved is not the one placed: $(cat "$FILE")"
stop
echo "all steps done"
