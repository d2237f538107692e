# Sourced: start_xvfb <screen geometry> starts a virtual X server on a display
# the server itself finds free and exports DISPLAY; XVFB_PID is its id. The
# server is asked, not the /tmp sockets: a server of another root (a chroot)
# holds its display through an abstract socket that /tmp does not show.
start_xvfb() {
  local numberfile
  numberfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$numberfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$numberfile" ] && break; sleep 0.1; done
  local number
  number=$(head -n 1 "$numberfile")
  rm -f "$numberfile"
  [ -n "$number" ] || return 1
  export DISPLAY=":$number"
}

# start_xvfb, then openbox when installed, waited for until it holds the
# display (a bare X server leaves a maximised window tiny and never activates
# it); WM_PID is its id, empty without one.
start_xvfb_with_wm() {
  start_xvfb "$1" || return 1
  WM_PID=""
  if command -v openbox >/dev/null; then
    openbox >/dev/null 2>&1 &
    WM_PID=$!
    for _ in $(seq 50); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
      sleep 0.1
    done
  fi
}
