# Shared by the scripts: the repository root, the data root, the build folders.
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The data root: VELMORA_TEST_DATA, else ../shared/data beside the checkout (or one level further
# up for a checkout in a folder of its own). Tests whose data is absent report themselves skipped.
if [ -z "${VELMORA_TEST_DATA:-}" ]; then
  for candidate in "$ROOT/../shared/data" "$ROOT/../../shared/data"; do
    if [ -d "$candidate" ]; then VELMORA_TEST_DATA="$(cd "$candidate" && pwd)"; break; fi
  done
  VELMORA_TEST_DATA="${VELMORA_TEST_DATA:-$ROOT/../shared/data}"
fi
export VELMORA_TEST_DATA
JOBS="${JOBS:-$(nproc)}"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"

configure_release() {
  cmake -S "$ROOT" -B "$BUILD_DIR/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELMORA_WERROR=ON "$@" >/dev/null
}

# The demo's program folder (VELMORA_HOME, else build/demo-home): the chart
# 11361_3, the shipped orvodef.ini, symbols and sounds; files already there
# are kept. The GPS port COM1 is GPS_LINK, a path inside the folder.
prepare_demo_home() {
  export VELMORA_HOME="${VELMORA_HOME:-$BUILD_DIR/demo-home}"
  mkdir -p "$VELMORA_HOME/Cartas"
  cp -n "$ROOT/demo/orvodef.ini" "$VELMORA_HOME/"
  cp -n "$ROOT/demo/11361_3.KAP" "$VELMORA_HOME/Cartas/"
  cp -n "$ROOT/resources/symbols.ini" "$VELMORA_HOME/"
  # the icon pictures of the symbol library; pictures the navigator added stay
  mkdir -p "$VELMORA_HOME/Data/SYMBOLS"
  cp -rn "$ROOT"/resources/symbols/. "$VELMORA_HOME/Data/SYMBOLS/"
  mkdir -p "$VELMORA_HOME/SOUNDS"
  cp -n "$ROOT"/resources/sounds/*.wav "$VELMORA_HOME/SOUNDS/"
  # the spoken course's words the build made; recordings already there are kept
  cp -n "$BUILD_DIR"/release/SOUNDS/*.wav "$VELMORA_HOME/SOUNDS/" 2>/dev/null || true
  GPS_LINK="$VELMORA_HOME/gps.pty"
  local ini
  for ini in "$VELMORA_HOME/orvodef.ini" "$VELMORA_HOME/orvo.ini"; do
    if [ -f "$ini" ] && ! grep -qi '^\[Ports\]' "$ini"; then
      printf '[Ports]\r\nCOM1=%s\r\n' "$GPS_LINK" >> "$ini"
    fi
  done
}

# Replays the demo's NMEA log at its own pace on the pseudo-terminal GPS_LINK;
# GPS_PID is the replay's id.
serve_demo_gps() {
  python3 "$ROOT/scripts/nmea-replay" serve "$ROOT/demo/humminbird-M37-11361_3.nmea" "$GPS_LINK" &
  GPS_PID=$!
  for _ in $(seq 50); do [ -e "$GPS_LINK" ] && break; sleep 0.1; done
}
