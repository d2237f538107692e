#!/usr/bin/env bash
# The demo's tide table under a real X server: the program on the shipped
# demo folder (the vector kernel on at opening, the chart 11361_3 at the
# Mississippi delta); "Exibir", "Tábua de Marés" opens the table of the
# station nearest the chart's centre, South Pass, with its 25 hourly heights,
# read from the table's text through the clipboard; a day stepped in the date
# field redraws them at once. A PNG of the screen per step.
# Usage: tide_table_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1

start_main_window
await_start_chart 11361_3
grep -a -q '^ActivateOnOpening=N' "$HOME_DIR/redov.ini" 2>/dev/null && fail "the kernel did not load"
sleep 1
shot 01-demo

# 2. "Exibir", "Tábua de Marés": the tide table of the nearest station
open_tide_table

# the heights' text (the box under "Marés altas e baixas") copied whole and
# read from the clipboard while the program still holds it
xdotool mousemove --window "$TIDES" 241 462 sleep 0.2 click 1 sleep 0.2 key ctrl+a ctrl+c
sleep 0.3
python3 - "$(date +%d.%m.%Y)" "$SOURCE/tests/e2e" <<'EOF' || fail "the tide table does not show South Pass's day"
import re, sys
sys.path.insert(0, sys.argv[2])
from clipboard import text
import locale
locale.setlocale(locale.LC_ALL, "")
mark = locale.localeconv()["decimal_point"]  # the numbers as the user's locale writes them
lines = [l for l in text().splitlines() if l.strip()]
if not lines or not lines[0].startswith(f"South Pass, Louisiana @ 28{mark}990000 -89{mark}140000"):
    sys.exit(f"no South Pass header: {lines[:1]}")
rows = [re.match(r"(\d+):\s+(\S+)\s+(\d\d):00 GMT\s+h = (-?\d+" + re.escape(mark) + r"\d\d) m$", l) for l in lines[1:]]
if len(rows) != 25 or not all(rows):
    sys.exit(f"not 25 hourly rows: {lines[1:]}")
heights = [float(r.group(4).replace(mark, ".")) for r in rows]
for hour, r in enumerate(rows):
    if int(r.group(1)) != hour or int(r.group(3)) != hour % 24 or (hour < 24 and r.group(2) != sys.argv[1]):
        sys.exit(f"row {hour} is {r.group(0)}")
# a small diurnal tide in the Gulf: well within a metre, and moving
if max(abs(h) for h in heights) > 1.0 or max(heights) - min(heights) < 0.05:
    sys.exit(f"heights out of the station's range: {heights}")
EOF

# 3. a day stepped up in the date field (its day digits clicked, the Up key)
# redraws the heights at once, while the focus stays in the field: the
# heights' box differs before any other control is touched
read -r TX TY <<<"$(corner "$TIDES")"
heights() { import -window "$TIDES" -crop 500x200+15+360 +repage "$HOME_DIR/$1.png"; md5sum <"$HOME_DIR/$1.png"; }
BEFORE=$(heights heights-before)
# the date field ends the first row, its day digits 98 px left of the window's right edge
TW=$(xdotool getwindowgeometry --shell "$TIDES" | sed -n 's/^WIDTH=//p')
xdotool mousemove $((TX + TW - 98)) $((TY + 44)) click 1 sleep 0.3 key Up
sleep 1
shot 02b-next-day
AFTER=$(heights heights-after)
[ "$BEFORE" != "$AFTER" ] || fail "the heights stayed those of the old day after a day was picked"
xdotool windowactivate --sync "$TIDES" key Escape 2>/dev/null || true
window_gone '^T.*bua de Mar' || { shot 04-tides-stay; fail "Escape did not close the tide table"; }
shot 04-closed
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "all steps done"
