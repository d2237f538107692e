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
