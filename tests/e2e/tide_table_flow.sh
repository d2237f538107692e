#!/usr/bin/env bash
# The demo's tide table under a real X server: the program on the shipped
# demo folder (the vector kernel on at opening, the chart 11361_3 at the
# Mississippi delta); "Exibir", "Tábua de Marés" opens the table of the
# station nearest the chart's centre, South Pass, with its 25 hourly heights;
# a day stepped in the date field redraws them at once.
# A PNG of the screen per step.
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

# 3. a day stepped up in the date field (its day digits clicked, the Up key)
# redraws the heights at once, while the focus stays in the field: the
# heights' box differs before any other control is touched
read -r TX TY <<<"$(corner "$TIDES")"
heights() { import -window "$TIDES" -crop 500x200+15+360 +repage "$HOME_DIR/$1.png"; md5sum <"$HOME_DIR/$1.png"; }
BEFORE=$(heights heights-before)
xdotool mousemove $((TX + 462)) $((TY + 44)) click 1 sleep 0.3 key Up
sleep 1
shot 02b-next-day
AFTER=$(heights heights-after)
[ "$BEFORE" != "$AFTER" ] || fail "the heights stayed those of the old day after a day was picked"
xdotool windowactivate --sync "$TIDES" key Escape 2>/dev/null || true
window_gone '^T.*bua de Mar' || { shot 04-tides-stay; fail "Escape did not close the tide table"; }
shot 04-closed
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "all steps done"
