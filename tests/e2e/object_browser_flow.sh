#!/usr/bin/env bash
# The object browser under a real X server, over the whole program on the
# demo: the data folder holds a waypoint file, a subfolder, a link back to
# the folder itself and a FIFO named like a waypoint file. "Super Browser"
# (Alt+S) opens the browser; the keyboard walks to the disk waypoints, the
# FIFO (its preview must not block the window) and the waypoint file, whose
# preview, copied through the clipboard, shows what the file holds; Esc
# closes it and the program goes on. A PNG of the screen at each step.
# Usage: object_browser_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1

# the data folder the program makes in its folder at the first start
W="$HOME_DIR/Data/Waypoints"
mkdir -p "$W/sub"
printf '[Waypoint]\r\nName=Ilha Rasa\r\nComment=farol\r\nLatitude=57.950000\r\nLongitude=-152.450000\r\nRadius=0.100000\r\nXTE=0.250000\r\n' > "$W/Ilha.wpt"
ln -s . "$W/loop"
mkfifo "$W/A.wpt"

# the start-up's windows carry the program's name too: the main window is
# the one left once the demo chart shows
start_main_window
await_start_chart 11361_3
MAIN="$WINDOW"
sleep 4
shot 01-main

# "Objetos", then "Super Browser", the fourth item below "Listar"
xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+o sleep 0.5 key --delay 150 Down Down Down Down Return
BROWSER=$(program_window '^Super Browser$' 100)
[ -n "$BROWSER" ] || { shot 02-no-browser; fail "no browser window"; }
sleep 0.5
shot 02-browser

# root, "Em Disco", its "Waypoints": the count of the category
xdotool windowactivate --sync "$BROWSER"
xdotool key --delay 200 Home Down Down
sleep 0.3
shot 03-disk-waypoints
# open it: "sub", then the FIFO "A.wpt", then "Ilha.wpt"
xdotool key --delay 200 Right Down Down
sleep 0.5
shot 04-fifo
xdotool key --delay 200 Down
sleep 0.5
shot 05-waypoint-file
# the preview, copied whole: the file's waypoint as written there
xdotool mousemove --window "$BROWSER" 600 400 sleep 0.2 click 1 sleep 0.2 key ctrl+a ctrl+c
sleep 0.3
PREVIEW=$(python3 "$SOURCE/tests/e2e/clipboard.py")
# numbers as the user's locale writes them, the file's own with a point
MARK=$(locale decimal_point 2>/dev/null || echo .)
for text in "Ilha Rasa" "LAT:  57°57${MARK}000' N" "LON:  152°27${MARK}000' W" "RAIO:  0${MARK}100 M" "XTE:  0${MARK}250 M" \
  "ARQ:  $W/Ilha.wpt"; do
  grep -qF "$text" <<<"$PREVIEW" || fail "the preview of Ilha.wpt lacks \"$text\": $PREVIEW"
done
xdotool key Escape
window_gone '^Super Browser$' || fail "the browser stayed open after Esc (blocked?)"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
shot 06-closed
echo "object browser flow passed"
