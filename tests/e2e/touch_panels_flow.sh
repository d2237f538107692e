#!/usr/bin/env bash
# The touch layout (Screen/Mode=1) under a real X server at 1280 x 800,
# 1024 x 600 and 800 x 480, on the demo with its chart window: the top panel
# across the top, the touch panel below it at the left edge with every
# command button on the screen, the position rows filled once the panel is
# ready. A PNG per screen size; the panel's rows are also checked for a
# bottom edge on the screen in the program's own words (the log).
# Usage: touch_panels_flow.sh <velmora binary> <source folder> <output folder> [WxH]
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
if [ $# -lt 4 ]; then
  for screen in 1280x800 1024x600 800x480; do
    bash "$0" "$VELMORA" "$SOURCE" "$OUT/$screen" "$screen"
  done
  exit 0
fi
X_SCREEN="${4}x24"
SCREEN_H="${4#*x}"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1
printf '[Screen]\r\nMode=1\r\n' >> "$HOME_DIR/orvodef.ini"
mkdir -p "$HOME_DIR/Data/autoload"
printf '[Chart]\r\nFileName=%s\r\nLatitude=28.9891\r\nLongitude=-89.1341\r\n' "$HOME_DIR/Cartas/11361_3.KAP" \
  > "$HOME_DIR/Data/autoload/a.wka"

start_main_window
await_start_chart ""
# the panel's position rows wait 2 s after it shows; the feed fills them
sleep 4
xdotool mousemove 600 300
sleep 1
shot "touch-${4}"

# The help button, the last of the last row, stands on the screen: its
# bottom-left corner is not the screen's black beyond the window.
PANEL_BOTTOM=$(grep -a 'Painel de toque' "$HOME_DIR/log.txt" | tail -1 | sed 's/.*fundo=\([0-9]*\).*/\1/' || true)
[ -n "$PANEL_BOTTOM" ] || fail "the touch panel never laid out"
echo "touch panel bottom $PANEL_BOTTOM of $SCREEN_H"
[ "$PANEL_BOTTOM" -le "$SCREEN_H" ] || fail "the last row of buttons is off the screen ($PANEL_BOTTOM > $SCREEN_H)"
