# Sourced by the X flows, after the caller has made OUT: a program folder
# HOME_DIR of the run's own, removed at the end with whatever the run started
# (PIDS, and the program APP_PID, which the caller starts); fail, which shows
# the end of the program's log and output; shot, a PNG of the screen in OUT;
# paints, program_window, window_gone, drag_chart, corner, focus_window and open_popup_at, what the flows ask of
# the program's windows; start_x_session, a private X server with a window manager, the program's
# environment pointed at it (the servers' ids join PIDS), and start_fed_session for the flows that feed it.
HOME_DIR="$(mktemp -d)"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/free-display.sh"
PIDS=()
APP_PID=""
cleanup() {
  if [ -n "$APP_PID" ]; then kill -CONT "$APP_PID" 2>/dev/null || true; kill "$APP_PID" 2>/dev/null || true; fi
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$HOME_DIR"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  if [ -f "$HOME_DIR/log.txt" ]; then tail -n 40 "$HOME_DIR/log.txt"; fi
  if [ -f "$HOME_DIR/run.out" ]; then tail -n 20 "$HOME_DIR/run.out"; fi
  exit 1
}
shot() {
  import -window root "$OUT/$1.png"
  echo "saved $OUT/$1.png"
}

# The trace of the chart repaints, one line per repaint (VELMORA_TRACE_PAINT).
paints() {
  grep -a ' Pintura carta=' "$HOME_DIR/log.txt" 2>/dev/null | sed 's/^.* Pintura //' || true
}

# The program's first visible window whose title matches, waited for up to
# the given tenths of a second; empty when none shows.
program_window() {
  local found=""
  for _ in $(seq "$2"); do
    found=$(xdotool search --all --onlyvisible --pid "$APP_PID" --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}

# Waits up to 5 s until no visible window of the program has a matching
# title; false when one stays.
window_gone() {
  for _ in $(seq 50); do
    xdotool search --all --onlyvisible --pid "$APP_PID" --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# A bar button's place in its bar, "LEFT TOP WIDTH HEIGHT", as the program
# last placed it (its trace under VELMORA_TRACE_PAINT); empty when none was
# traced. The toolbar and the object bar start at the client area's left edge.
bar_place() {
  { grep -a " Barra $1=" "$HOME_DIR/log.txt" 2>/dev/null || true; } | tail -n 1 | sed 's/^.* Barra [^=]*=//' | tr -d '\r'
}

# The x of a bar button's middle in its bar; a failure when the program traced no place for it.
bar_x() {
  local left width
  read -r left _ width _ <<<"$(bar_place "$1")"
  [ -n "$width" ] || fail "no place of $1 in the program's trace"
  echo $((left + width / 2))
}

# Gives a window the keyboard's focus, asked again until it has it (the
# window manager may hand the focus to another window as a dialog closes,
# after the first asking), for up to 10 s; a failure when it never has it.
focus_window() {
  for _ in $(seq 50); do
    xdotool windowfocus "$1" 2>/dev/null || true
    sleep 0.2
    [ "$(xdotool getwindowfocus 2>/dev/null || true)" = "$1" ] && return 0
  done
  shot no-focus
  fail "window $1 never had the focus"
}

# How many windows of the program are in sight (a popup menu is one).
shown_windows() {
  { xdotool search --all --onlyvisible --pid "$APP_PID" --name '' 2>/dev/null || true; } | wc -l
}

# Right-clicks at (x, y) on the screen and waits up to 15 s for the popup
# menu to show (a slow machine opens it late and keys sent before it would go
# to the window under it); false when none shows.
open_popup_at() {
  local before
  before=$(shown_windows)
  xdotool mousemove "$1" "$2" sleep 0.3 click 3
  for _ in $(seq 150); do
    if [ "$(shown_windows)" -gt "$before" ]; then sleep 0.3; return 0; fi
    sleep 0.1
  done
  return 1
}

# Clicks at (x, y) of a window's client area.
click_at() {
  local x y
  read -r x y <<<"$(corner "$1")"
  xdotool mousemove $((x + $2)) $((y + $3)) sleep 0.15 click 1 sleep 0.3
}

# The thirteen instrument windows stored hidden in the settings file given:
# where a flow's pictures or pointer need the chart's right part.
hide_instrument_windows() {
  printf '[NavCtrls]\r\n' >>"$1"
  local w
  for w in LatLon COG DPT DPTOffset HDG SOG WPT RTE BRG DTG TTG ETA XTE; do
    printf '%sVisible=N\r\n' "$w" >>"$1"
  done
}

# A drag of 100 steps of 3 px, about 60 steps a second, from the right edge
# of a 1280 x 800 screen's chart, where no object lies: a press on an object
# (the ship in the middle, a zone, a target) picks it instead of dragging.
drag_chart() {
  xdotool mousemove 1235 420 mousedown 1
  local i
  for i in $(seq 100); do
    if [ $(( (i / 25) % 2 )) -eq 0 ]; then xdotool mousemove_relative -- -3 -2; else xdotool mousemove_relative -- 3 2; fi
    sleep 0.016
  done
  xdotool mouseup 1
}

# The upper-left corner of a window's client area on the screen: "X Y".
corner() {
  local info
  info=$(xwininfo -id "$1")
  echo "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") $(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")"
}

start_x_session() {
  unset QT_QPA_PLATFORM
  # libxkbcommon-x11 reads the server's keymap names with strndup past their
  # end: the sanitizer's strict string checks would stop the program before
  # its window shows. The X library's read is not ours to mend.
  if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"
  fi
  start_xvfb "${X_SCREEN:-1280x800x24}" || fail "no X server"
  PIDS+=("$XVFB_PID")
  for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  # a bare X server leaves a maximised window tiny and never activates it:
  # without a manager the flows would drive windows of other places and
  # sizes, so a manager that never takes the display ends the flow
  local wm_pid="" ready=""
  for _ in $(seq 600); do
    if [ -z "$wm_pid" ] || ! kill -0 "$wm_pid" 2>/dev/null; then
      # started again should it have ended before it took the display
      openbox >>"$HOME_DIR/openbox.out" 2>&1 &
      wm_pid=$!
      PIDS+=("$wm_pid")
    fi
    # ready once it names itself and says it activates windows (xdotool refuses
    # to activate under a manager that has not said so yet)
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' \
      && xprop -root _NET_SUPPORTED 2>/dev/null | grep -q '_NET_ACTIVE_WINDOW'; then
      ready=1
      break
    fi
    sleep 0.1
  done
  if [ -z "$ready" ]; then
    tail -n 20 "$HOME_DIR/openbox.out" 2>/dev/null || true
    fail "the window manager did not take the display in 60 s"
  fi
}

# For a flow that feeds the program: its folder is HOME_DIR, its frame log
# OUT/frames.log (emptied), the instrument windows of HOME_DIR/orvodef.ini
# hidden, the X session started, and the feed's start file and statistics
# (HOME_DIR/go, OUT/feed.txt) removed.
start_fed_session() {
  export VELMORA_HOME="$HOME_DIR"
  export VELMORA_FRAME_LOG="$OUT/frames.log"
  rm -f "$VELMORA_FRAME_LOG"
  hide_instrument_windows "$HOME_DIR/orvodef.ini"
  start_x_session
  rm -f "$HOME_DIR/go" "$OUT/feed.txt"
}

# Starts the whole program (its output in run.out) and waits up to 30 s for
# its main window, activated: WINDOW.
start_main_window() {
  "$VELMORA" >"$HOME_DIR/run.out" 2>&1 &
  APP_PID=$!
  WINDOW=$(program_window '^VELMORA' 300)
  [ -n "$WINDOW" ] || fail "no main window"
  xdotool windowactivate "$WINDOW" 2>/dev/null || true
}

# Waits up to 30 s for the first repaint of the chart named, or of any chart
# when the name is empty (a shot and a failure when none comes), then takes WINDOW again: the start-up's windows
# carry the program's name too, the main window is the one left.
await_start_chart() {
  for _ in $(seq 300); do paints | grep -q "^carta=$1" && break; sleep 0.1; done
  paints | grep -q "^carta=$1" || { shot 00-no-chart; fail "no chart window shows $1"; }
  WINDOW=$(program_window '^VELMORA' 1)
  [ -n "$WINDOW" ] || fail "no main window after the start"
}
