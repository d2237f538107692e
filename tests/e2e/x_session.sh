# Sourced by the X flows: a private X server on DISPLAY_NUMBER with a window
# manager, the program's environment pointed at it. The servers' ids join the
# caller's PIDS for its cleanup.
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
