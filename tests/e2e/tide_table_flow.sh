#!/usr/bin/env bash
# The demo's tide table under a real X server: the program on the shipped
# demo folder (the vector kernel on at opening, the chart 11361_3 at the
# Mississippi delta); "Exibir", "Tábua de Marés" opens the table of the
# station nearest the chart's centre, South Pass, with its 25 hourly heights.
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
xdotool windowactivate --sync "$TIDES" key Escape 2>/dev/null || true
window_gone '^T.*bua de Mar' || { shot 03-tides-stay; fail "Escape did not close the tide table"; }
shot 03-closed
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "all steps done"
