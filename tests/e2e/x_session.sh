# Sourced by the X flows, after the caller has made OUT: a program folder
# HOME_DIR of the run's own, removed at the end with whatever the run started
# (PIDS, and the program APP_PID, which the caller starts); fail, which shows
# the end of the program's log and output; shot, a PNG of the screen in OUT;
# start_x_session, a private X server with a window manager, the program's
# environment pointed at it (the servers' ids join PIDS).
HOME_DIR="$(mktemp -d)"
DISPLAY_NUMBER=$(( 500 + RANDOM % 400 ))
while [ -e "/tmp/.X11-unix/X$DISPLAY_NUMBER" ]; do DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1)); done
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

start_x_session() {
  export DISPLAY=":$DISPLAY_NUMBER"
  unset QT_QPA_PLATFORM
  # libxkbcommon-x11 reads the server's keymap names with strndup past their
  # end: the sanitizer's strict string checks would stop the program before
  # its window shows. The X library's read is not ours to mend.
  if [ -n "${ASAN_OPTIONS:-}" ]; then
    export ASAN_OPTIONS="${ASAN_OPTIONS//strict_string_checks=1/strict_string_checks=0}"
  fi
  Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  PIDS+=($!)
  for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done
  # a bare X server leaves a maximised window tiny and never activates it
  openbox >/dev/null 2>&1 &
  PIDS+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
  done
}
