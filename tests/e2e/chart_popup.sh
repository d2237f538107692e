# Sourced by the X flows that drive one chart window ("velmora --chart"),
# after x_session.sh: start_chart, the program on a chart with extra
# arguments, its window moved to the corner; at, a point of the window on the
# screen; click and popup, the left and right button there; window_named, the
# id of a window of that exact title once it shows (the step fails without
# one); gone, that window closed (the step fails while it stays).
start_chart() {
  "$VELMORA" --chart "$CHART" "$@" >"$HOME_DIR/run.out" 2>&1 &
  APP_PID=$!
  WINDOW=$(xdotool search --sync --onlyvisible --pid "$APP_PID" | head -1)
  xdotool windowmove --sync "$WINDOW" 0 0
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
  OX=$X
  OY=$Y
}
at() { echo "$(( OX + $1 )) $(( OY + $2 ))"; }
click() { xdotool mousemove $(at "$1" "$2") sleep 0.15 click 1 sleep 0.15; }
popup() { xdotool mousemove $(at "$1" "$2") sleep 0.15 click 3 sleep 0.5; }
window_named() {
  local id
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -1 || true)
  [ -n "$id" ] || { echo "FAIL: no window \"$1\" ($2)" >&2; exit 1; }
  echo "$id"
}
gone() {
  window_gone "^$1\$" || fail "window \"$1\" stayed open ($2)"
}
# A route of three legs drawn in route mode and finished through the popup
# ("Termina") with the name typed.
draw_route() {
  click 200 200
  click 450 260
  click 600 450
  popup 700 330
  xdotool key --delay 150 Down Down Down Return
  local name
  name=$(window_named Nome "Termina")
  xdotool windowfocus --sync "$name"
  xdotool type --delay 80 "$1"
  xdotool key Return
  gone Nome "route name"
  sleep 0.5
}
