#!/usr/bin/env bash
# The chart dialogs of the main window under a real X server, on the demo:
# the overview shows the chart with the view's frame and a click in its
# middle moves the view; "Abrir Carta" lists the catalogue; "Imprime" writes
# chart.bmp of the window's chart area into the program folder and asks
# before printing; "Converte .MAP em .KAP" turns an OZI-calibrated image
# into MAP0001_1.kap under Data/OziMaps, which "Abrir Carta" then lists.
# A PNG of the screen per step.
# Usage: chart_dialogs_flow.sh <velmora binary> <source folder> <data folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
DATA="$3"
OUT="$4"
OZI="$DATA/ozi/02-merc"
if [ ! -f "$OZI/merc-wgs84.map" ]; then
  echo "no $OZI/merc-wgs84.map: skipped"
  exit 77
fi
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1
mkdir -p "$HOME_DIR/maps"
cp "$OZI/merc-wgs84.map" "$OZI/merc-wgs84.jpg" "$HOME_DIR/maps/"

start_main_window
await_start_chart 11361_3
sleep 1
shot 01-demo
read -r WX WY <<<"$(corner "$WINDOW")"
# "Arquivo" (Alt+A) opens on "Abrir Carta"; the keys after it pick an item
arquivo() { xdotool windowactivate --sync "$WINDOW" key --clearmodifiers alt+a sleep 0.5 key --delay 150 "$@"; }
# a toolbar button by its middle's x, below the menu bar, above the overview
# window's frame (the window manager puts it over the toolbar's foot)
button() { xdotool mousemove $((WX + $1)) $((WY + 35)) click 1; }
# The window whose title matches, waited for up to the given tenths of a
# second, then shot under the given name; a shot and a failure when none
# shows. A failure is said on standard error: the caller takes standard output.
shown() {
  local id
  id=$(program_window "$1" "$2")
  [ -n "$id" ] || { shot "$3-missing" >&2; fail "no window $1" >&2; }
  sleep 0.5
  shot "$3" >&2
  echo "$id"
}

# 1. the overview: a click in its middle moves the view (a new repaint)
OVERVIEW=$(program_window '^RadaDore$' 100)
[ -n "$OVERVIEW" ] || fail "no overview window"
read -r OX OY <<<"$(corner "$OVERVIEW")"
eval "$(xdotool getwindowgeometry --shell "$OVERVIEW")"
before=$(paints | wc -l)
xdotool mousemove $((OX + WIDTH / 2)) $((OY + HEIGHT / 2)) sleep 0.2 click 1
for _ in $(seq 50); do [ "$(paints | wc -l)" -gt "$before" ] && break; sleep 0.1; done
[ "$(paints | wc -l)" -gt "$before" ] || { shot 02-no-move; fail "a click in the overview did not move the view"; }
sleep 1
shot 02-overview-click

# 2. "Arquivo", "Abrir Carta" lists the catalogue
arquivo a
OPEN=$(shown '^Carta$' 100 03-open-chart)
xdotool windowactivate --sync "$OPEN" key Escape 2>/dev/null || true
window_gone '^Carta$' || fail "Escape did not close the chart-opening dialog"

# 3. "Imprime": "Gera" writes chart.bmp of the window's chart area,
# then the print question comes; Escape answers it without printing
button "$(bar_x SpeedButton4)"
PRINT=$(shown '^Impress.*o e gera.*o de arquivo$' 100 04-print-dialog)
xdotool windowactivate --sync "$PRINT" key Return 2>/dev/null || true
QUESTION=$(shown '^Impress[^ ]*o$' 300 05-print-question)
xdotool windowactivate --sync "$QUESTION" key Escape 2>/dev/null || true
window_gone '^Impress.*o' || fail "the print dialog stayed"
[ -f "$HOME_DIR/chart.bmp" ] || fail "no chart.bmp in the program folder"
python3 - "$HOME_DIR/chart.bmp" <<'EOF' || fail "chart.bmp is no whole BMP"
import struct, sys, os
data = open(sys.argv[1], "rb").read(54)
size, = struct.unpack_from("<I", data, 2)
w, h = struct.unpack_from("<ii", data, 18)
assert data[:2] == b"BM" and size == os.path.getsize(sys.argv[1]), (data[:2], size)
assert w > 600 and h > 300, (w, h)
print("chart.bmp", w, "x", h)
EOF

# 4. "Importar mapa OZI .MAP", the twelfth item below "Abrir Carta": the
# calibration's path typed, "&Gerar"
arquivo Down Down Down Down Down Down Down Down Down Down Down Down Return
OZIFORM=$(shown '^Converte .MAP em .KAP$' 100 06-ozi-form)
xdotool windowactivate --sync "$OZIFORM" 2>/dev/null || true
xdotool type --delay 20 "$HOME_DIR/maps/merc-wgs84.map"
sleep 0.3
shot 07-ozi-form-filled
xdotool key alt+g
window_gone '^Converte .MAP em .KAP$' || { shot 08-ozi-stays; fail "the conversion window stayed"; }
[ -f "$HOME_DIR/Data/OziMaps/MAP0001_1.kap" ] || { shot 08-no-kap; fail "no MAP0001_1.kap"; }
ls "$HOME_DIR/maps" | grep -qi '\.bmp$' && fail "a bitmap was left beside the calibration"

# 5. "Abrir Carta" lists the converted chart
arquivo a
OPEN=$(shown '^Carta$' 100 08-open-chart-again)
# its second line (at (60, 90) of the client area) is the converted chart,
# whose information fills the pane when clicked
read -r DX DY <<<"$(corner "$OPEN")"
xdotool mousemove $((DX + 60)) $((DY + 90)) sleep 0.2 click 1
sleep 0.5
shot 09-converted-chart-chosen
xdotool windowactivate --sync "$OPEN" key Escape 2>/dev/null || true
window_gone '^Carta$' || fail "Escape did not close the chart-opening dialog"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "all steps done"
