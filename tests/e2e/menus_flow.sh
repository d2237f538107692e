#!/usr/bin/env bash
# The main window's bars and menus under a real X server, over the whole
# program on the demo: the large layout, "Exibir", "Botões Pequenos" (Alt+E,
# Q) to the small one and back; the object bar's "Waypo" puts the pointer in
# the middle of the chart window and a click there adds a waypoint, which the
# waypoint list (the chart window's popup, "Lista", "Waypoints") then shows;
# "Tela inteira" and its button back. A PNG of the screen at each step.
# Usage: menus_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
source "$(dirname "$0")/demo_session.sh"
export VELMORA_TRACE_PAINT=1

start_main_window
await_start_chart 11361_3
MAIN="$WINDOW"
sleep 3
# the pointer off the bars, so that no hover lights a button in the shots
read -r MX MY <<<"$(corner "$MAIN")"
eval "$(xdotool getwindowgeometry --shell "$MAIN")"
MW=$WIDTH
MH=$HEIGHT
xdotool mousemove $((MX + MW / 2)) $((MY + MH - 5))
shot 01-large-buttons

small_buttons() {
  xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+e sleep 0.5 key q
  sleep 1
}
small_buttons
shot 02-small-buttons
small_buttons
shot 03-large-again

# The waypoint list's client area as a picture in the given file; the list is
# closed again.
list_picture() {
  # the chart window's popup on a bare point of the land: "Lista" is its fifth
  # item from the bottom, "Waypoints" the last of that submenu
  open_popup_at $((MX + 240)) $((MY + 700)) || { shot "$2-no-popup"; fail "no popup on the chart"; }
  xdotool key --delay 150 Up Up Up Up Up Right
  sleep 0.3
  xdotool key --delay 150 Up Return
  local list
  list=$(program_window '^Lista de Waypoints$' 100)
  [ -n "$list" ] || { shot "$2-no-list"; fail "no waypoint list"; }
  sleep 1
  shot "$2"
  import -window "$list" "$HOME_DIR/$1"
  xdotool windowactivate --sync "$list" key Escape
  window_gone '^Lista de Waypoints$' || fail "the waypoint list stayed open"
}
list_picture before.png 04-list-before

# "Waypo", the object bar's first button, below the menu bar and the 46-px toolbar
xdotool mousemove $((MX + $(bar_x SpeedButton14))) $((MY + 95)) click 1
sleep 1
eval "$(xdotool getmouselocation --shell)"
echo "pointer at $X $Y, main window $MX $MY ${MW}x$MH"
shot 05-waypoint-armed
# the chart window fills the room right of the object bar and below the
# toolbar; its status line takes a little of the room's foot
ROOM_TOP=$((MY + 46 + 20))
EXPECT_X=$((MX + 46 + (MW - 46) / 2))
EXPECT_Y=$((ROOM_TOP + (MY + MH - ROOM_TOP) / 2))
dx=$((X - EXPECT_X)); dy=$((Y - EXPECT_Y))
[ "${dx#-}" -le 30 ] && [ "${dy#-}" -le 40 ] \
  || fail "the pointer is at $X $Y, not in the middle of the chart ($EXPECT_X $EXPECT_Y)"

xdotool click 1
sleep 1.5
shot 06-waypoint-added
# the armed action ends
xdotool key Escape
sleep 0.5
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"

list_picture after.png 07-list-after
DIFFERENT=$(compare -metric AE "$HOME_DIR/before.png" "$HOME_DIR/after.png" null: 2>&1 || true)
echo "list pixels changed: $DIFFERENT"
[ "$DIFFERENT" != 0 ] || fail "the waypoint list is the same after the click"

# "Tela inteira" (Alt+E, T): the chart alone over the whole screen, its
# button back at the top-left corner
read -r SW SH <<<"$(xdotool getdisplaygeometry)"
xdotool windowactivate --sync "$MAIN" key --clearmodifiers alt+e sleep 0.5 key t
sleep 2
shot 08-full-screen
eval "$(xdotool getwindowgeometry --shell "$MAIN")"
echo "full screen: window ${WIDTH}x$HEIGHT at $X $Y, screen ${SW}x$SH"
[ "$WIDTH" -ge "$SW" ] && [ "$HEIGHT" -ge "$SH" ] || fail "full screen left the window at ${WIDTH}x$HEIGHT"
# "Volta tela normal" at 2, 2
xdotool mousemove $((X + 8)) $((Y + 8)) sleep 0.3 click 1
sleep 2
shot 09-back-from-full-screen
eval "$(xdotool getwindowgeometry --shell "$MAIN")"
echo "back: window ${WIDTH}x$HEIGHT"
[ "$HEIGHT" -lt "$SH" ] || fail "the window stayed over the whole screen"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "all steps done"
