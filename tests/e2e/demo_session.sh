# Sourced by the flows that run the whole program on the demo: an empty
# program folder with the shipped defaults (orvodef.ini, the chart 11361_3),
# a real X server with a window manager, and a GPS fed by a pseudo-terminal
# that replays the demo log moved onto the chart (COM1; REPLAY_LOG names
# another log to replay). Expects VELMORA, SOURCE and OUT; sets HOME_DIR, DISPLAY, PIDS and APP_PID (the program, which
# the caller starts), and gives fail and shot. Exits 77 (skipped) when the
# demo is not there.
for f in demo/orvodef.ini demo/11361_3.KAP demo/humminbird-M37-11361_3.nmea scripts/nmea-replay; do
  if [ ! -f "$SOURCE/$f" ]; then
    echo "no $SOURCE/$f: skipped"
    exit 77
  fi
done
mkdir -p "$OUT"
rm -f "$OUT"/*.png
# shellcheck source=x_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

# The program folder as scripts/run prepares it; COM1 is the replay's pty.
mkdir -p "$HOME_DIR/Cartas" "$HOME_DIR/SOUNDS"
cp "$SOURCE/demo/orvodef.ini" "$HOME_DIR/"
cp "$SOURCE/demo/11361_3.KAP" "$HOME_DIR/Cartas/"
cp "$SOURCE/resources/symbols.ini" "$HOME_DIR/" 2>/dev/null || true
mkdir -p "$HOME_DIR/Data/SYMBOLS"
cp -r "$SOURCE"/resources/symbols/. "$HOME_DIR/Data/SYMBOLS/"
cp "$SOURCE"/resources/sounds/*.wav "$HOME_DIR/SOUNDS/" 2>/dev/null || true
# the spoken course's words, spoken by the build beside the program
cp "$(dirname "$VELMORA")"/SOUNDS/*.wav "$HOME_DIR/SOUNDS/" 2>/dev/null || true
GPS_LINK="$HOME_DIR/gps.pty"
printf '[Ports]\r\nCOM1=%s\r\n' "$GPS_LINK" >> "$HOME_DIR/orvodef.ini"
export VELMORA_HOME="$HOME_DIR"
start_x_session
python3 "$SOURCE/scripts/nmea-replay" serve "${REPLAY_LOG:-$SOURCE/demo/humminbird-M37-11361_3.nmea}" "$GPS_LINK" &
PIDS+=($!)
for _ in $(seq 100); do [ -e "$GPS_LINK" ] && break; sleep 0.1; done
[ -e "$GPS_LINK" ] || fail "the replay made no pseudo-terminal"

# "Exibir", "Tábua de Marés": sets TIDES to the tide table's window (a shot
# and a failure when none opens). The item, without a mnemonic, is the tenth
# below "Alarmes"; the title's letters outside ASCII are matched by ".*":
# whether xdotool reads them depends on its locale.
open_tide_table() {
  xdotool windowactivate --sync "$WINDOW" key --clearmodifiers alt+e sleep 0.5 \
    key --delay 150 Down Down Down Down Down Down Down Down Down Down Return
  TIDES=$(program_window '^T.*bua de Mar' 200)
  [ -n "$TIDES" ] || { shot 02-no-tides; fail "no tide table"; }
  sleep 1
  shot 02-tide-table
}
