# Sourced by the X flows that drive one chart window ("velmora --chart"),
# after x_session.sh: start_chart, the program on a chart with extra
# arguments, its window moved to the corner; at, a point of the window on the
# screen; click and popup, the left and right button there; window_named, the
# id of a window of that exact title once it shows (the step fails without
# one); gone, that window closed (the step fails while it stays); click_in,
# a click at a place of a dialog; save_from, a list's "Salva" answered in
# the file dialog it opens.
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
popup() { open_popup_at $(at "$1" "$2") || { shot no-popup; fail "no popup at $1,$2"; }; }
window_named() {
  local id
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -1 || true)
  [ -n "$id" ] || { echo "FAIL: no window \"$1\" ($2)" >&2; exit 1; }
  echo "$id"
}
gone() {
  window_gone "^$1\$" || fail "window \"$1\" stayed open ($2)"
}
# Clicks inside a window at a fraction of its width and a distance from its
# bottom edge (the dialogs put their buttons there).
click_in() {
  local info
  info=$(xdotool getwindowgeometry --shell "$1")
  eval "$info"
  xdotool mousemove --window "$1" $(( WIDTH * $2 / 100 )) $(( HEIGHT - $3 )) sleep 0.15 click 1 sleep 0.3
}
# A list's "Salva" (at a fraction of the list's width and a distance from
# its bottom) answered with Return in the file dialog, which proposes the
# object's name in the kind's folder of the data folder; waits up to 5 s for
# the file expected there.
save_from() {
  local dialog
  click_in "$1" "$2" "$3"
  for _ in $(seq 100); do
    dialog=$(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^(Save|Salvar)' 2>/dev/null | head -1 || true)
    [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || { shot "no-save-dialog"; fail "no file dialog for \"Salva\" ($4)"; }
  sleep 0.5
  shot "$5"
  xdotool key Return
  for _ in $(seq 50); do [ -s "$4" ] && break; sleep 0.1; done
  [ -s "$4" ] || { shot "no-saved-file"; fail "\"Salva\" wrote no $4"; }
}
# A route of three waypoints drawn in route mode and finished through the popup
# ("Termina") with the name typed.
draw_route() {
  click 200 200
  click 450 260
  click 600 450
  popup 700 330
  xdotool key --delay 150 Down Down Down Return
  local name
  name=$(window_named Nome "Termina")
  focus_window "$name"
  xdotool type --delay 80 "$1"
  xdotool key Return
  gone Nome "route name"
  sleep 0.5
}
