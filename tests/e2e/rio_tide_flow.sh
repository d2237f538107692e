#!/usr/bin/env bash
# The tide table at Rio de Janeiro under a real X server: the demo's GPS log
# moved to (-22.9, -43.2), where no chart lies, opens the start's window on the
# world grid at the ship; "Exibir", "Tábua de Marés" there shows the day of
# Ilha Fiscal RJ, a station of the program's own Brazilian tide file (Debian's
# has none on this coast). The table's text is read from the window through
# the clipboard. A PNG of the screen per step.
# Usage: rio_tide_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
python3 -c 'import tkinter' 2>/dev/null || { echo "no tkinter to read the clipboard: skipped"; exit 77; }
[ -f "$(dirname "$VELMORA")/Data/Tides/ticon4-brazil.tcd" ] || { echo "no tide file beside the program"; exit 1; }
mkdir -p "$OUT"
python3 "$SOURCE/scripts/nmea-replay" move "$SOURCE/demo/humminbird-M37-11361_3.nmea" -22.9 -43.2 >"$OUT/rio.nmea"
REPLAY_LOG="$OUT/rio.nmea"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1
# no chart (the demo's lies at the Mississippi, and the start would show it),
# and the ship's last position at Rio
rm -f "$HOME_DIR/Cartas/11361_3.KAP"
sed -i 's/^Latitude=28.9890/Latitude=-22.9000/; s/^Longitude=-89.1350/Longitude=-43.2000/' "$HOME_DIR/orvodef.ini"

start_main_window
for _ in $(seq 300); do paints | grep -q '^carta=' && break; sleep 0.1; done
paints | grep -q '^carta=' || { shot 00-no-chart; fail "no chart window at the ship"; }
WINDOW=$(program_window '^VELMORA' 1)
sleep 1
shot 01-rio

# 2. "Exibir", "Tábua de Marés"
open_tide_table

# 3. the table's text: a click in it, all of it copied, the clipboard read
eval "$(xdotool getwindowgeometry --shell "$TIDES")"
xdotool mousemove --window "$TIDES" $((WIDTH / 2)) $((HEIGHT * 3 / 4)) click 1 sleep 0.3 \
  key --clearmodifiers ctrl+a sleep 0.2 key --clearmodifiers ctrl+c
sleep 0.5
TEXT=$(python3 -c 'import tkinter; r = tkinter.Tk(); r.withdraw(); print(r.clipboard_get())' 2>/dev/null || true)
printf '%s\n' "$TEXT" >"$OUT/table.txt"
# the station's place as the user's locale writes numbers
M=$(locale decimal_point 2>/dev/null || echo .)
head -1 <<<"$TEXT" | grep -qxF "Ilha Fiscal RJ @ -22${M}897000 -43${M}165000" ||
  { shot 03-wrong-table; fail "the table is not Ilha Fiscal's: $(head -3 <<<"$TEXT")"; }
[ "$(grep -c 'GMT.h = ' <<<"$TEXT")" -eq 25 ] || { shot 03-wrong-table; fail "not 25 heights: $TEXT"; }
echo "table: $(head -1 <<<"$TEXT"), 25 heights"

xdotool windowactivate --sync "$TIDES" key Escape 2>/dev/null || true
window_gone '^T.*bua de Mar' || { shot 04-tides-stay; fail "Escape did not close the tide table"; }
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "all steps done"
