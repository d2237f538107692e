# Sourced by the flows that start and close the whole program themselves,
# after demo_session.sh (or x_session.sh) and with SOURCE set: start, which
# starts the program and activates its main window; elapsed_ms since that
# start; close_program, which answers the close question as a user does.
start() {
  "$VELMORA" >"$HOME_DIR/run.out" 2>&1 &
  APP_PID=$!
  STARTED_US=${EPOCHREALTIME//[.,]/}
  # the deferred start waits for the window's first activation: a window
  # manager may keep the focus where it was, as a user's click would not
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --pid "$APP_PID" --name '^VELMORA' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || fail "no main window"
  xdotool windowactivate "$window" 2>/dev/null || true
}

elapsed_ms() {
  echo $(( (${EPOCHREALTIME//[.,]/} - STARTED_US) / 1000 ))
}

# Waits for the program's main window and answers the close question: its
# box clicked once when the first argument is "toggle", then OK. With a third
# argument "paused" it returns once the program has stopped itself at the
# close step named by VELMORA_CLOSE_PAUSE instead of waiting for its end.
close_program() {
  local window
  window=$(xdotool search --onlyvisible --name '^VELMORA' | head -1 || true)
  [ -n "$window" ] || fail "no main window to close"
  local dialog=""
  # the title is not ASCII, and whether xdotool can read such a window name
  # depends on its locale: its letters outside ASCII are matched by ".*".
  # A key sent while the window is still busy opening its work areas can be
  # lost under load: it is sent again while no question shows.
  for attempt in 1 2 3; do
    xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
    for _ in $(seq 100); do
      dialog=$(xdotool search --onlyvisible --name "$CLOSE_PATTERN" | head -1 || true)
      [ -n "$dialog" ] && break
      sleep 0.1
    done
    [ -n "$dialog" ] && break
  done
  [ -n "$dialog" ] || { shot "$2-no-close-question"; fail "no close question"; }
  sleep 0.3
  # the client area's place on the screen, without the frame
  X=$(xwininfo -id "$dialog" | sed -n 's/.*Absolute upper-left X: *//p')
  Y=$(xwininfo -id "$dialog" | sed -n 's/.*Absolute upper-left Y: *//p')
  shot "$2-close-question"
  if [ "$1" = toggle ]; then
    # the box's text starts at (30, 88) of the dialog's client area
    xdotool mousemove $((X + 60)) $((Y + 97)) click 1
    sleep 0.3
  fi
  shot "$2-close-answered"
  xdotool windowactivate --sync "$dialog" key --clearmodifiers Return
  if [ "${3:-}" = paused ]; then
    for _ in $(seq 150); do
      [ "$(awk '{print $3}' "/proc/$APP_PID/stat" 2>/dev/null)" = T ] && return 0
      kill -0 "$APP_PID" 2>/dev/null || break
      sleep 0.1
    done
    fail "the close never stopped at $VELMORA_CLOSE_PAUSE"
  fi
  for _ in $(seq 150); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$APP_PID" 2>/dev/null; then fail "the program did not end after the close question"; fi
  # a crash while closing (a timer firing into freed windows) shows only here
  local status=0
  wait "$APP_PID" || status=$?
  APP_PID=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status after the close question"
}
CLOSE_PATTERN="$(python3 - "$SOURCE/resources/strings" <<'EOF'
import glob, re, sys
for path in glob.glob(sys.argv[1] + "/*.tsv"):
    for line in open(path, encoding="utf-8"):
        parts = line.rstrip("\n").split("\t")
        if len(parts) >= 2 and parts[0] == "4832":
            print("^" + re.sub(r"[^\x00-\x7f]+", ".*", parts[1]) + "$")
            sys.exit(0)
EOF
)"
[ -n "$CLOSE_PATTERN" ] || fail "no caption of the close question in the string table"
