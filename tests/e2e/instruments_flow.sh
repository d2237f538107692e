#!/usr/bin/env bash
# The instruments under a real X server with a window manager: the program
# on the demo folder with a GPS fed by a pseudo-terminal that replays the demo
# log. The NMEA monitor is opened as a user does, from the options dialog's
# "Interfaces" page; it must show the feed's lines, and the lines it writes
# to the program log ("grava no log") must give gpsd's gpsdecode fixes along
# the demo track. A PNG of the screen after each step.
# Usage: instruments_flow.sh <velmora binary> <source folder> <output folder>
set -euo pipefail
VELMORA="$1"
SOURCE="$2"
OUT="$3"
command -v gpsdecode >/dev/null || { echo "no gpsdecode (Debian package gpsd-clients): skipped"; exit 77; }
source "$(dirname "$0")/demo_session.sh"

# The visible window whose title matches, waited for up to 10 s.
find_window() {
  local window=""
  for _ in $(seq 100); do
    window=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  echo "$window"
}

# Where the flow clicks, in each window's client area (DejaVu Sans, as
# scripts/setup installs it): the options dialog's "Interfaces" tab and its "Testa NMEA" button; the
# monitor's "grava no log" box (its text).
TAB_INTERFACES_X=320 TAB_Y=17
TEST_NMEA_X=52 TEST_NMEA_Y=290
LOG_BOX_X=240 LOG_BOX_Y=298
# the options dialog's "Rede" tab and its "Cliente/Servidor" button
TAB_REDE_X=384 SHARING_BUTTON_X=69 SHARING_BUTTON_Y=384
# "Opções": xdotool's reading of a title outside ASCII depends on its locale
OPTIONS_PATTERN='^Op.*es$'


# gpsdecode's JSON ($1) holds at least 5 fixes, each a position of the
# replayed log, and they move; $2 names the capture in the messages.
fixes_along_track() {
  python3 - "$1" "$SOURCE/demo/humminbird-M37-11361_3.nmea" "$(dirname "$0")" "$2" <<'EOF'
import json, sys
sys.path.insert(0, sys.argv[3])
from demo_track import DemoTrack
track = DemoTrack(sys.argv[2])
fixes = []
for line in open(sys.argv[1]):
    try:
        report = json.loads(line)
    except ValueError:
        continue
    if report.get("class") == "TPV" and "lat" in report and "lon" in report:
        fixes.append((report["lat"], report["lon"]))
off = [f for f in fixes if not track.holds(*f)]
print("%d fixes from the %s, %d off the demo track" % (len(fixes), sys.argv[4], len(off)))
if len(fixes) < 5:
    sys.exit("fewer than 5 fixes")
if off:
    sys.exit("a fix off the demo track: %r" % (off[0],))
if len(set(fixes)) < 3:
    sys.exit("the fixes do not move along the track")
EOF
}

# Sharing over TCP: this installation serves the feed on SHARE_PORT and is a
# client of a peer installation (a small listener here) on PEER_PORT.
SHARE_PORT=$(( 20000 + RANDOM % 20000 ))
PEER_PORT=$(( SHARE_PORT + 1 ))
printf '[ExtItf]\r\nServerPort=%s\r\nSrv0=127.0.0.1;%s\r\n' "$SHARE_PORT" "$PEER_PORT" >> "$HOME_DIR/orvodef.ini"
python3 - "$PEER_PORT" <<'EOF' &
import socket, sys
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", int(sys.argv[1])))
listener.listen(4)
peers = []
while True:
    peer, _ = listener.accept()
    peers.append(peer)
EOF
PIDS+=($!)

# 1. the demo feed runs: the main window shows 11361_3 ("SOUTH PASS") and the
# GPS state says a fix came
"$VELMORA" >"$HOME_DIR/run.out" 2>&1 &
APP_PID=$!
MAIN=$(find_window '^VELMORA')
[ -n "$MAIN" ] || fail "no main window"
xdotool windowactivate "$MAIN" 2>/dev/null || true
[ -n "$(find_window '^VELMORA - \[SOUTH PASS\]')" ] || fail "no window shows 11361_3 (SOUTH PASS)"
sleep 3
shot 01-demo-feed
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
grep -a -q 'gps.pty @ 4800 Ok' "$HOME_DIR/log.txt" || fail "the GPS port on the replay did not open"

# 2. the options dialog ("Exibir", "Opções"), its "Interfaces" page
xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
xdotool key --clearmodifiers alt+e sleep 0.5 key s
OPTIONS=$(find_window "$OPTIONS_PATTERN")
[ -n "$OPTIONS" ] || { shot 02-no-options; fail "no options dialog"; }
sleep 0.5
click_at "$OPTIONS" "$TAB_INTERFACES_X" "$TAB_Y"
shot 02-options-interfaces

# 3. its "Testa NMEA" button shows the monitor; the options dialog is closed
# so that the monitor takes the pointer
click_at "$OPTIONS" "$TEST_NMEA_X" "$TEST_NMEA_Y"
MONITOR=$(find_window '^Teste da interface dados$')
[ -n "$MONITOR" ] || { shot 03-no-monitor; fail "the button showed no monitor"; }
xdotool windowactivate --sync "$OPTIONS" key --clearmodifiers Escape 2>/dev/null || true
for _ in $(seq 50); do xdotool search --onlyvisible --name "$OPTIONS_PATTERN" >/dev/null 2>&1 || break; sleep 0.1; done
sleep 0.5
shot 03-monitor-open

# 4. "grava no log": the monitor's lines go to the program log too; after
# 15 s of feed they are the capture
xdotool windowactivate --sync "$MONITOR" 2>/dev/null || true
click_at "$MONITOR" "$LOG_BOX_X" "$LOG_BOX_Y"
sleep 15
shot 04-monitor-lines
# A monitor line is "S <port> <sentence>", the sentence as received; its
# checksum must still match what it carries.
python3 - "$HOME_DIR/log.txt" >"$OUT/capture.nmea" <<'EOF'
import re, sys
def checksum(body):
    value = 0
    for ch in body:
        value ^= ord(ch)
    return "%02X" % value
for line in open(sys.argv[1], encoding="latin-1"):
    m = re.search(r" [SR] \S+ \$([A-Z][A-Z0-9]{2,5},[^*]*)\*([0-9A-F]{2})\s*$", line)
    if m and checksum(m.group(1)) == m.group(2):
        print("$%s*%s" % m.groups())
EOF
lines=$(wc -l <"$OUT/capture.nmea")
echo "$lines monitor lines captured"
[ "$lines" -ge 20 ] || fail "the monitor wrote fewer than 20 sentences to the program log"

# 5. gpsdecode on the capture: fixes, each a position of the replayed log
gpsdecode <"$OUT/capture.nmea" >"$OUT/capture.json" 2>"$OUT/gpsdecode.err" || true
fixes_along_track "$OUT/capture.json" "monitor capture" || fail "gpsdecode gives no fixes along the demo track"
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"

# 6. sharing: a client of this installation's server receives the feed for
# 12 s; gpsdecode gives fixes along the demo track from what it received
python3 - "$SHARE_PORT" "$OUT/share-capture.nmea" <<'EOF' || fail "no client could read the shared feed"
import socket, sys, time
s = socket.create_connection(("127.0.0.1", int(sys.argv[1])), timeout=5)
s.settimeout(1)
got = b""
end = time.time() + 12
while time.time() < end:
    try:
        chunk = s.recv(65536)
    except socket.timeout:
        continue
    if not chunk:
        break
    got += chunk
open(sys.argv[2], "wb").write(got)
EOF
shared=$(grep -c '^\$' "$OUT/share-capture.nmea" || true)
echo "$shared shared sentences received"
[ "$shared" -ge 20 ] || fail "the sharing server sent fewer than 20 sentences in 12 s"
gpsdecode <"$OUT/share-capture.nmea" >"$OUT/share-capture.json" 2>>"$OUT/gpsdecode.err" || true
fixes_along_track "$OUT/share-capture.json" "shared feed" \
  || fail "gpsdecode gives no fixes along the demo track from the shared feed"
grep -a -q "ClientSocketConnect .*RemotePort = $PEER_PORT" "$HOME_DIR/log.txt" \
  || fail "this installation did not connect to its peer"

# 7. the sharing window, from the options dialog's "Rede" page: the peer's
# row on its "Cliente" page reads CONECTADO (look at the PNG)
xdotool windowactivate --sync "$MAIN" 2>/dev/null || true
xdotool key --clearmodifiers alt+e sleep 0.5 key s
OPTIONS=$(find_window "$OPTIONS_PATTERN")
[ -n "$OPTIONS" ] || { shot 05-no-options; fail "no options dialog"; }
sleep 0.5
click_at "$OPTIONS" "$TAB_REDE_X" "$TAB_Y"
click_at "$OPTIONS" "$SHARING_BUTTON_X" "$SHARING_BUTTON_Y"
SHARING=$(find_window '^Cliente/Servidor$')
[ -n "$SHARING" ] || { shot 05-no-sharing; fail "the button showed no sharing window"; }
xdotool windowactivate --sync "$OPTIONS" key --clearmodifiers Escape 2>/dev/null || true
for _ in $(seq 50); do xdotool search --onlyvisible --name "$OPTIONS_PATTERN" >/dev/null 2>&1 || break; sleep 0.1; done
sleep 0.5
shot 05-sharing-server
xdotool windowactivate --sync "$SHARING" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+Tab
sleep 1
shot 06-sharing-client
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended"
echo "all steps done"
